/*
 * Converts between FEN text and the engine's global position. Text is first read into local
 * storage and tested there, and only a board field that passes replaces the globals and ply 0 of
 * the stack; writing goes the other way, from the board and the current stack entry. A second,
 * stricter check works on a character grid and gives its reason in words before setup_fen_line
 * hands the fields to fen2board. init_fen must run before a position is read or written, because
 * both look letters up in the table it fills. fen2board counts the move number in plies, so
 * callers with a standard line convert it first.
 */
#include "position/fen.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eval/eval.h"
#include "eval/phase.h"
#include "platform/file.h"
#include "position/bitboard.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"

// Indexed by the piece code itself, so it is sparse; a zero entry means the code has no letter.
char fen_piece_name[2][256];

// Until this has run the table is all zero, and fen2board would refuse each board field that
// contains a man.
void init_fen() {
    std::memset(fen_piece_name, 0, sizeof(fen_piece_name));
    const uint8_t codes[6] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};
    for (int i = 0; i < 6; i++) {
        fen_piece_name[WHITE][codes[i]] = "PNBRQK"[i];
        fen_piece_name[BLACK][codes[i]] = "pnbrqk"[i];
    }
}

// Returns false so that a caller can report and fail in a single return statement.
static bool fen_warning(const char* what) {
    std::printf("warning: %s \n", what);
    return false;
}

// Reads a decimal number; false when the text holds none.
static bool read_number(const char* text, long& value) {
    if (text == nullptr) return false;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // strtol leaves end at the start when it converted nothing. Text after the digits is accepted,
    // so "12x" gives 12, and value keeps its old content on failure.
    if (end == text) return false;
    value = v;
    return true;
}

// Only the board field can make this fail. The other fields fall back instead: unknown castling
// letters are skipped, an en-passant square that does not fit is dropped, and missing or
// unreadable numbers take their defaults.
bool fen2board(const char* board_field, const char* side_field, const char* castling,
               const char* ep, const char* halfmove, const char* fullmove) {
    if (board_field == nullptr) return fen_warning("empty FEN position");

    // Read the board field into a scratch board first, so that a bad field
    // leaves the current position as it was.
    uint8_t code[128] = {};
    uint8_t colour[128] = {};
    int kings[2] = {0, 0};
    // FEN lists rank 8 first, so reading starts at a8 and works down.
    int file = 0, rank = 7;
    for (int i = 0; board_field[i] != 0; i++) {
        char ch = board_field[i];
        if (ch == '/') {
            // The rank is not tested here but when a man is placed, so a closing slash after the
            // last rank is accepted. Squares a rank does not mention stay empty, which is how "//"
            // comes to mean an empty rank.
            rank--;
            file = 0;
            continue;
        }
        // Adding the digit covers both forms: "8" and "11111111" each move the file on by eight.
        if (ch >= '1' && ch <= '8') {
            file += ch - '0';
            continue;
        }
        int c = -1, piece = 0;
        // p doubles from 1 up to KING, so this search relies on the piece codes being single bits.
        // The break leaves only the inner loop; the test c < 0 ends the outer one.
        for (int col = 0; col < 2 && c < 0; col++)
            for (int p = 1; p <= KING; p <<= 1)
                if (fen_piece_name[col][p] == ch) {
                    c = col;
                    piece = p;
                    break;
                }
        if (c < 0) {
            std::printf("pos: %d char: %c \n", i, ch);
            return fen_warning("error in read_fen()");
        }
        // Must come before the square is computed, since a rank of -1 or a file of 8 would index
        // outside the 8 by 8 area of the scratch arrays.
        if (rank < 0 || file > 7) return fen_warning("FEN board has more than 64 squares");
        // Sixteen entries per rank, of which the first eight are used: e4 is 16 * 3 + 4 = 52.
        int sq = 16 * rank + file;
        if (piece == PAWN && (rank == 0 || rank == 7))
            return fen_warning("FEN board has a pawn on the first or last rank");
        if (piece == KING) kings[c]++;
        code[sq] = uint8_t(piece);
        colour[sq] = uint8_t(c);
        file++;
    }
    // The code below keeps one king square per side and one list slot for it, so a missing or
    // second king has to be refused while the old position is still intact.
    if (kings[WHITE] != 1 || kings[BLACK] != 1)
        return fen_warning("FEN board needs exactly one king of each side");

    // Clear the board and set up ply 0.
    std::memset(board, 0, sizeof(board));
    // From here on the old position is being overwritten, so no later step may fail.
    std::memset(piece_offset, 0, sizeof(piece_offset));
    std::memset(pawn_offset, 0, sizeof(pawn_offset));
    ply = 0;
    stp = stack;
    Stack* s = stp;
    std::memset(static_cast<void*>(s), 0, sizeof(Stack));
    s->first_move = s->last_move = 0;
    for (int c = 0; c < 2; c++) {
        s->piece_begin[c] = piece_list[c];
        // Slot 0 is kept for the king whatever order the squares are met in; the other pieces are
        // appended from slot 1.
        s->piece_end[c] = piece_list[c] + 1;
        s->pawn_begin[c] = s->pawn_end[c] = pawn_list[c];
        // The king adds 1, a queen 3 and any other piece 1, while pawns add nothing. A bare king
        // ends at -1, king and rook at 0, king and queen at 2.
        s->piece_power[c] = -2;
        s->removed_piece[c] = s->removed_pawn[c] = NO_SQUARE;
    }
    // Both colours share one array: White counts in entries 1 to 8, Black in 10 to 17. Entries 0
    // and 9 are never counted into, so a look one file to the left of the a-file finds no pawns.
    s->pawn_files[WHITE] = s->pawn_file_count + 1;
    s->pawn_files[BLACK] = s->pawn_file_count + 10;

    for (int rk = 7; rk >= 0; rk--) {
        for (int f = 0; f < 8; f++) {
            int sq = 16 * rk + f;
            int piece = code[sq];
            if (piece == 0) continue;
            int c = colour[sq];
            // The board holds the piece code without its colour; the colour is known only from the
            // occupied bitboards, which is why both are set together.
            board[sq] = uint8_t(piece);
            bb_set(s->occupied[c], sq);
            if (piece == KING) {
                Piece_List* e = s->piece_begin[c];
                e->code = KING;
                e->square = uint8_t(sq);
                e->control = 0;
                e->bb = bbs;
                piece_offset[sq] = 0;
                s->k_sq[c] = uint8_t(sq);
                s->piece_power[c] += 1;
            } else if (piece == PAWN) {
                // The index is taken before the end pointer moves, so it names this pawn's own
                // slot: 0 for the first pawn found, 1 for the next.
                pawn_offset[sq] = uint8_t(s->pawn_end[c] - s->pawn_begin[c]);
                *s->pawn_end[c]++ = uint8_t(sq);
                bb_set(s->pawns[c], sq);
                s->pawn_files[c][f]++;
                s->color_pawn[c][square_color(sq)]++;
            } else {
                Piece_List* e = s->piece_end[c]++;
                e->code = uint8_t(piece);
                e->square = uint8_t(sq);
                e->control = 0;
                e->bb = bbs;
                // Leads from a square back to its list entry. The first piece after the king gets
                // 1; a king has 0, as do empty squares, so the offset alone does not prove that a
                // piece is there.
                piece_offset[sq] = uint8_t(e - s->piece_begin[c]);
                s->piece_power[c] += piece == QUEEN ? 3 : 1;
                switch (piece) {
                    case QUEEN: s->queens[c]++; break;
                    case ROOK: s->rooks[c]++; break;
                    case KNIGHT: s->knights[c]++; break;
                    case BISHOP:
                        if (square_color(sq)) s->dark_bishops[c]++;
                        else s->light_bishops[c]++;
                        break;
                }
            }
        }
    }

    // Anything that does not start with 'w' counts as Black, a null field included, so callers
    // supply "w" when the field is missing.
    side = (side_field != nullptr && side_field[0] == 'w') ? WHITE : BLACK;

    // Castling rights; a right whose king or rook is not at home is dropped,
    // since castling without them would move a man that is not there.
    s->castle = 0;
    if (castling != nullptr && castling[0] != '-') {
        for (const char* p = castling; *p; p++) {
            // One bit per right, queen side before king side and White before Black; the two
            // tables below follow the same bit order.
            switch (*p) {
                case 'Q': s->castle |= 1; break;
                case 'K': s->castle |= 2; break;
                case 'q': s->castle |= 4; break;
                case 'k': s->castle |= 8; break;
            }
        }
    }
    // Indexed by bit number: e1 is 4 and e8 is 16 * 7 + 4 = 116, with the rooks on a1, h1, a8 and
    // h8.
    static const int right_king[4] = {4, 4, 116, 116};
    static const int right_rook[4] = {0, 7, 112, 119};
    for (int r = 0; r < 4; r++) {
        int c = r < 2 ? WHITE : BLACK;
        bool home = board[right_king[r]] == KING && bb_test(s->occupied[c], right_king[r]) &&
                    board[right_rook[r]] == ROOK && bb_test(s->occupied[c], right_rook[r]);
        // Clears bit r alone. With no black rook on a8, r is 2 and the mask removes the value 4,
        // the right written 'q'.
        if (!home) s->castle &= uint8_t(~(1 << r));
    }

    // En passant: the program's own form names the pawn (rank 4 or 5), the
    // standard form the square passed over (rank 3 or 6). Either way the pawn
    // of the side not to move must stand there with the square behind it empty.
    s->ep_sq = NO_SQUARE;
    if (ep != nullptr && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] >= '1' && ep[1] <= '8') {
        int f = ep[0] - 'a', r = ep[1] - '1';
        // Ranks count from 0 here, so "e3" gives r = 2, which becomes 3, and the square is 52, the
        // same as for "e4".
        if (r == 2) r = 3;
        else if (r == 5) r = 4;
        int sq = 16 * r + f;
        int mover = side ^ 1;
        int behind = sq - next_row[mover];
        // The rank test stands first because && stops there: for a field such as "e1" the square
        // behind could lie off the board and must not be read.
        bool fits = r == (mover == WHITE ? 3 : 4) && board[sq] == PAWN &&
                    bb_test(s->occupied[mover], sq) && board[behind] == 0;
        if (fits) s->ep_sq = uint8_t(sq);
    }

    long half = 0;
    if (!read_number(halfmove, half) || half < 0) half = 0;
    // the count stops at 255, as it does when moves are made
    s->trans_num = uint8_t(half > 255 ? 255 : half);
    long moves = 1;
    if (!read_number(fullmove, moves) || moves < 1) moves = 1;
    // The cap fits standard_fen2board, whose own limit of 500000 full moves gives at most 2 *
    // 499999 + 1 + 1 = 1000000 plies.
    if (moves > 1000000) moves = 1000000;
    // Stored less one, so that board2fen gets the same number back by adding 1 at ply 0.
    ply_offset = int32_t(moves - 1);

    // The values from here on are derived, so they wait until the board, the lists and the side to
    // move are final.
    s->material[WHITE] = material_of_player(WHITE);
    s->material[BLACK] = material_of_player(BLACK);
    s->act[WHITE] = s->act[BLACK] = 0;
    compute_piece_square_values();
    encode_position(s->pos_key, s->pawn_key);
    // Entry 0 of bbs is the one the list entries were pointed at above, so the next free entry is
    // 1.
    s->bb_next = bbs + 1;
    compute_bitboards(s);
    int me = side, other = side ^ 1;
    s->in_check = square_attacked(s->k_sq[me], other);
    // Set when the side to move could take the king. Such a position is recorded here, not
    // refused; fen_problem is the check that turns it away.
    s->moved_into_check = square_attacked(s->k_sq[other], me);
    castle_side[WHITE] = castle_side[BLACK] = 2;
    game_phase = 2;
    determine_phase();
    return true;
}

// Each empty square is written as its own '1', so the board text has a fixed length: 64 squares, 7
// slashes and the closing zero make 72 characters.
void board2fen(char* board_out, char* side_out, char* castling, char* ep, char* halfmove,
               char* fullmove) {
    char* p = board_out;
    for (int rank = 7; rank >= 0; rank--) {
        for (int file = 0; file < 8; file++) {
            int sq = 16 * rank + file;
            if (bb_test(stp->occupied[WHITE], sq)) *p++ = fen_piece_name[WHITE][board[sq]];
            else if (bb_test(stp->occupied[BLACK], sq)) *p++ = fen_piece_name[BLACK][board[sq]];
            else *p++ = '1';
        }
        if (rank > 0) *p++ = '/';
    }
    *p = 0;
    std::strcpy(side_out, side == WHITE ? "w" : "b");
    char* q = castling;
    // Queen side first, the order by which is_standard_fen recognises this form.
    if (stp->castle & 1) *q++ = 'Q';
    if (stp->castle & 2) *q++ = 'K';
    if (stp->castle & 4) *q++ = 'q';
    if (stp->castle & 8) *q++ = 'k';
    if (q == castling) *q++ = '-';
    *q = 0;
    if (stp->ep_sq == NO_SQUARE) std::strcpy(ep, "-");
    else std::sprintf(ep, "%c%c", 'a' + file_of(stp->ep_sq), '1' + rank_of(stp->ep_sq));
    std::sprintf(halfmove, "%d", stp->trans_num);
    std::sprintf(fullmove, "%d", ply_offset + ply + 1);
}

bool read_fen(const char* name) {
    char filename[300];
    // snprintf returns the length it needed, so a result of the buffer size or more means the name
    // was cut.
    if (std::snprintf(filename, sizeof(filename), "%s.fen", name) >= int(sizeof(filename)))
        return fen_warning("FEN file name too long");
    FILE* f = zolt_fopen(filename, "r");
    if (f == nullptr) {
        std::printf("warning: cannot open %s \n", filename);
        return false;
    }
    // Fields found in the file overwrite these from the front, so those left out at the end keep
    // their defaults.
    char words[6][100] = {"", "w", "-", "-", "0", "1"};
    int n = 0;
    char word[100];
    while (n < 6 && std::fscanf(f, "%99s", word) == 1) {
        // A full board field in the program's own form has 71 characters, so it stays under this
        // limit.
        if (std::strlen(word) >= 80) {
            std::fclose(f);
            return fen_warning("FEN field too long");
        }
        std::strcpy(words[n++], word);
    }
    std::fclose(f);
    if (n == 0) return fen_warning("empty FEN file");
    // The move number is passed on unchanged and so is taken in plies, unlike in
    // standard_fen2board.
    return fen2board(words[0], words[1], words[2], words[3], words[4], words[5]);
}

bool standard_fen2board(const char* line) {
    if (line == nullptr) return fen_warning("empty FEN position");
    char words[6][100] = {"", "w", "-", "-", "0", "1"};
    int n = 0;
    const char* p = line;
    while (n < 6) {
        while (*p && std::isspace(uint8_t(*p))) p++;
        if (!*p) break;
        const char* start = p;
        while (*p && !std::isspace(uint8_t(*p))) p++;
        size_t len = size_t(p - start);
        // One of the 100 bytes is needed for the closing zero, so a field may have at most 99
        // characters.
        if (len >= sizeof(words[0])) return fen_warning("FEN field too long");
        std::memcpy(words[n], start, len);
        words[n][len] = 0;
        n++;
    }
    if (n == 0) return fen_warning("empty FEN position");
    // The standard move number counts full moves; the program's counts plies.
    long moves = 1;
    if (!read_number(words[5], moves) || moves < 1) moves = 1;
    if (moves > 500000) moves = 500000;
    // White to move at move 1 gives 1, Black at move 1 gives 2, and Black at move 12 gives 2 * 11
    // + 1 + 1 = 24. The side test matches the one in fen2board.
    long plies = 2 * (moves - 1) + (words[1][0] == 'w' ? 0 : 1) + 1;
    std::snprintf(words[5], sizeof(words[5]), "%ld", plies);
    return fen2board(words[0], words[1], words[2], words[3], words[4], words[5]);
}

void board2standard_fen(char* buffer) {
    char* p = buffer;
    for (int rank = 7; rank >= 0; rank--) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            int sq = 16 * rank + file;
            char letter = 0;
            if (bb_test(stp->occupied[WHITE], sq)) letter = fen_piece_name[WHITE][board[sq]];
            else if (bb_test(stp->occupied[BLACK], sq)) letter = fen_piece_name[BLACK][board[sq]];
            if (letter == 0) {
                empty++;
                continue;
            }
            // A run of empty squares is written only when a man ends it; a run that reaches the
            // h-file is written after the loop, so an empty rank becomes "8".
            if (empty) *p++ = char('0' + empty);
            empty = 0;
            *p++ = letter;
        }
        if (empty) *p++ = char('0' + empty);
        if (rank > 0) *p++ = '/';
    }
    *p++ = ' ';
    *p++ = side == WHITE ? 'w' : 'b';
    *p++ = ' ';
    char* castling = p;
    if (stp->castle & 2) *p++ = 'K';
    if (stp->castle & 1) *p++ = 'Q';
    if (stp->castle & 8) *p++ = 'k';
    if (stp->castle & 4) *p++ = 'q';
    if (p == castling) *p++ = '-';
    *p++ = ' ';
    if (stp->ep_sq == NO_SQUARE) {
        *p++ = '-';
    } else {
        // the square the pawn passed over
        int passed = stp->ep_sq + (side == WHITE ? 16 : -16);
        *p++ = char('a' + file_of(passed));
        *p++ = char('1' + rank_of(passed));
    }
    // The inverse of the conversion in standard_fen2board: 24 plies are stored as 23, and 23 / 2 +
    // 1 is move 12. The division drops the half move that the side letter already shows.
    std::sprintf(p, " %d %d", stp->trans_num, (ply_offset + ply) / 2 + 1);
}

// ---------------------------------------------------------------------------
// Checking a FEN before it is set up: these read the board field into a
// grid of their own and test the check there, so that a position that is no
// position leaves the current one as it was and gets its reason in words.

// Reads the board field into grid[rank][file] (rank 0 = rank 1); '.' empty.
static const char* read_grid(const char* fen, char grid[8][8])
{
    // The letters go into the grid as they are, so upper and lower case carry the colour.
    memset(grid, '.', 64);
    int rank = 7, file = 0;
    for (const char* p = fen; *p; p++) {
        char c = *p;
        if (c == '/') {
            // Stricter than fen2board: a ninth rank is refused at its slash, even if no man
            // follows.
            if (--rank < 0) return "more than eight ranks";
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) return "a rank with more than eight squares";
        } else if (strchr("PNBRQKpnbrqk", c)) {
            if (file >= 8) return "a rank with more than eight squares";
            grid[rank][file++] = c;
        } else {
            return "an unknown character in the board field";
        }
    }
    return nullptr;
}

// Whether the square (r, f) is attacked by the men of the given colour.
static bool grid_attacked(const char grid[8][8], int r, int f, bool by_white)
{
    // Gives 0 off the board, which equals no piece letter, so the tests below need no edge checks
    // of their own.
    auto man = [&](int rr, int ff) -> char {
        if (rr < 0 || rr > 7 || ff < 0 || ff > 7) return 0;
        return grid[rr][ff];
    };
    auto own = [&](char c, char white_letter) {
        return c == (by_white ? white_letter : (char)tolower(white_letter));
    };
    // Looks from the target back to where the pawn would stand: White pawns capture upwards, so
    // one that attacks e8 is on d7 or f7, a rank lower.
    const int pawn_rank = by_white ? r - 1 : r + 1;
    if (own(man(pawn_rank, f - 1), 'P') || own(man(pawn_rank, f + 1), 'P')) return true;
    static const int knight[8][2] = {{1, 2}, {2, 1}, {-1, 2}, {-2, 1},
                                     {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
    for (const auto& d : knight)
        if (own(man(r + d[0], f + d[1]), 'N')) return true;
    for (int dr = -1; dr <= 1; dr++)
        for (int df = -1; df <= 1; df++)
            if ((dr || df) && own(man(r + dr, f + df), 'K')) return true;
    // The four straight directions come first; the test i < 4 below depends on this order to
    // choose between rook and bishop.
    static const int rays[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                   {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int i = 0; i < 8; i++) {
        int rr = r + rays[i][0], ff = f + rays[i][1];
        // Stops at the first man or past the edge, so a man behind another one does not count as
        // attacking.
        while (rr >= 0 && rr < 8 && ff >= 0 && ff < 8 && grid[rr][ff] == '.') {
            rr += rays[i][0];
            ff += rays[i][1];
        }
        char c = man(rr, ff);
        if (!c) continue;
        if (own(c, 'Q') || own(c, i < 4 ? 'R' : 'B')) return true;
    }
    return false;
}

static bool is_number(const char* s)
{
    // Digits only: unlike read_number, this refuses a sign, trailing text and the empty string.
    if (!s || !*s) return false;
    for (; *s; s++)
        if (!isdigit((unsigned char)*s)) return false;
    return true;
}

// Works on local data alone, so it can run without disturbing a game in progress. The reasons are
// string literals, which the caller must not free.
const char* fen_problem(const char* board_field, const char* side_field, const char* castling,
                        const char* ep, const char* halfmove, const char* fullmove)
{
    if (!board_field || !*board_field) return "no board field";
    if (strlen(board_field) > 79) return "the board field is too long";
    char grid[8][8];
    if (const char* why = read_grid(board_field, grid)) return why;
    int kings[2] = {0, 0};
    int king_rank[2] = {0, 0}, king_file[2] = {0, 0};
    for (int r = 0; r < 8; r++)
        for (int f = 0; f < 8; f++) {
            char c = grid[r][f];
            if (c == 'K' || c == 'k') {
                int s = c == 'K' ? 0 : 1;
                kings[s]++;
                king_rank[s] = r;
                king_file[s] = f;
            }
            if ((c == 'P' || c == 'p') && (r == 0 || r == 7)) return "a pawn on the first or last rank";
        }
    // Must precede the attack test: the king squares above hold the last king found and mean
    // something only when there is exactly one.
    if (kings[0] != 1 || kings[1] != 1) return "each side needs exactly one king";
    // strcmp gives 0 on a match, so this holds when the field is neither "w" nor "b".
    if (!side_field || (strcmp(side_field, "w") && strcmp(side_field, "b")))
        return "the side to move must be w or b";
    const int to_move = side_field[0] == 'w' ? 0 : 1;
    const int other = 1 - to_move;
    if (grid_attacked(grid, king_rank[other], king_file[other], to_move == 0))
        return "the side not to move is in check";
    // Only the letters are checked. A right without its king or rook at home passes, and fen2board
    // then drops it.
    if (castling && strcmp(castling, "-")) {
        for (const char* p = castling; *p; p++)
            if (!strchr("KQkq", *p)) return "bad castling field";
    }
    if (ep && strcmp(ep, "-")) {
        // Ranks 3 and 6 are the standard form, 4 and 5 the program's own. Whether a pawn really
        // stands there is left to fen2board, which ignores the field if not.
        if (strlen(ep) != 2 || ep[0] < 'a' || ep[0] > 'h' || !strchr("3456", ep[1]))
            return "bad en-passant field";
    }
    // a count past 255 is a real game's (nobody claimed the draw); the
    // position keeps 255, as it does when the moves are made
    if (halfmove && (!is_number(halfmove) || strlen(halfmove) > 9)) return "bad half-move clock";
    // move number 0, written by some programs for a set-up position, is
    // taken as 1
    if (fullmove && (!is_number(fullmove) || strlen(fullmove) > 6 || atoi(fullmove) > 100000))
        return "bad move number";
    return nullptr;
}

// Tries the clues one after another, and the first that speaks decides: the en-passant rank, the
// castling order, then ranks left out.
bool is_standard_fen(const char* line)
{
    // Start as empty strings, so the tests below also work when sscanf fills fewer of them.
    char men[100] = "", mover[100] = "", castling[100] = "", ep[100] = "";
    int n = sscanf(line, "%99s%99s%99s%99s", men, mover, castling, ep);
    // the en-passant field names the square passed over (standard) or the pawn
    if (n >= 4 && strlen(ep) == 2) return ep[1] == '3' || ep[1] == '6';
    // castling: the program writes the queen side first
    if (n >= 3 && (strstr(castling, "QK") || strstr(castling, "qk"))) return false;
    // A pair of one colour is needed to show the order; "Kq" or a single letter says nothing and
    // falls through.
    if (n >= 3 && (strstr(castling, "KQ") || strstr(castling, "kq"))) return true;
    // an empty rank left out ("//") is the program's own short form
    if (strstr(men, "//") || men[0] == '/' || (men[0] && men[strlen(men) - 1] == '/')) return false;
    return true;
}

bool setup_fen_line(const char* line, char* why, size_t why_size, bool standard)
{
    char f[6][100];
    const char* field[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int n = sscanf(line, "%99s%99s%99s%99s%99s%99s", f[0], f[1], f[2], f[3], f[4], f[5]);
    // sscanf returns -1 for a blank line; the loop then does nothing and the test n < 2 supplies
    // the reason. Fields not read stay null, which fen_problem accepts for the last four.
    for (int i = 0; i < n && i < 6; i++) field[i] = f[i];
    const char* problem = n < 2 ? "a FEN needs at least the board and the side to move"
                                : fen_problem(field[0], field[1], field[2], field[3], field[4],
                                              field[5]);
    if (!problem) {
        // "-" and the half-move and move numbers default like a standard FEN
        char plies[24] = "1";
        if (field[5]) snprintf(plies, sizeof plies, "%s", field[5]);
        if (standard) {
            long moves = field[5] ? atol(field[5]) : 1;
            if (moves < 1) moves = 1;
            // The same conversion as in standard_fen2board, with the side already known to be "w"
            // or "b": White to move at move 30 gives 59.
            snprintf(plies, sizeof plies, "%ld", 2 * (moves - 1) + (field[1][0] == 'b') + 1);
        }
        if (!fen2board(field[0], field[1], field[2] ? field[2] : "-", field[3] ? field[3] : "-",
                       field[4] ? field[4] : "0", plies))
            problem = "the board field could not be read";
    }
    if (problem) {
        // The text is cut to why_size if it is longer, and still ends in a zero when why_size is
        // not 0.
        if (why) snprintf(why, why_size, "%s", problem);
        return false;
    }
    return true;
}
