/*
 * Turns move words into text and text back into a move of the current position. init_move has to
 * run first on a thread that uses the lists, because the arrays and letter tables start out empty.
 * print_move and the sprint_move family work from the word; the finders and the parser search the
 * current ply's slice of movelist, from first_move up to but not including last_move, so moves
 * must be generated before a text is parsed. The parser reduces a text to partial coordinates for
 * the finders.
 */
#include "position/move.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fatal.h"
#include "position/board.h"

thread_local uint32_t* movelist = nullptr;
thread_local uint8_t* movedone = nullptr;
thread_local int32_t* moveval = nullptr;
char move_piece_name[256];
uint8_t name2piece[256];
const char piece_letter_english[] = "KQRBN";
const char piece_letter_dutch[] = "KDTLP";
// Slot 0 has to stay English: sprint_move_english asks for it by number, and a language out of
// range falls back to it.
const char* piece_letter_index[LANGUAGES] = {piece_letter_english, piece_letter_dutch};

void init_move() {
    // The move arrays are allocated once; a repeated initialisation clears them.
    if (movelist == nullptr) {
        movelist = static_cast<uint32_t*>(std::calloc(MOVELIST_SIZE, sizeof(uint32_t)));
        movedone = static_cast<uint8_t*>(std::calloc(MOVELIST_SIZE, sizeof(uint8_t)));
        moveval = static_cast<int32_t*>(std::calloc(MOVELIST_SIZE, sizeof(int32_t)));
        if (movelist == nullptr || movedone == nullptr || moveval == nullptr) Exit("Out of memory", 0);
    } else {
        std::memset(movelist, 0, MOVELIST_SIZE * sizeof(uint32_t));
        std::memset(movedone, 0, MOVELIST_SIZE * sizeof(uint8_t));
        std::memset(moveval, 0, MOVELIST_SIZE * sizeof(int32_t));
    }

    std::memset(move_piece_name, ' ', sizeof(move_piece_name));
    move_piece_name[PAWN] = ' ';
    move_piece_name[KNIGHT] = 'N';
    move_piece_name[BISHOP] = 'B';
    move_piece_name[ROOK] = 'R';
    move_piece_name[QUEEN] = 'Q';
    move_piece_name[KING] = 'K';
    // Zero marks a character that names no man. Lower-case letters keep it, so parse_move reads
    // the b of bxc3 as a file and not as a bishop.
    std::memset(name2piece, 0, sizeof(name2piece));
    name2piece[uint8_t(' ')] = PAWN;
    name2piece[uint8_t('N')] = KNIGHT;
    name2piece[uint8_t('B')] = BISHOP;
    name2piece[uint8_t('R')] = ROOK;
    name2piece[uint8_t('Q')] = QUEEN;
    name2piece[uint8_t('K')] = KING;
}

int promotion_piece(uint32_t move) {
    switch (move & PROMOTION_MASK) {
        case PROMOTE_QUEEN: return QUEEN;
        case PROMOTE_ROOK: return ROOK;
        case PROMOTE_BISHOP: return BISHOP;
        case PROMOTE_KNIGHT: return KNIGHT;
        default: return 0;
    }
}

uint32_t promotion_bit(int piece) {
    switch (piece) {
        case QUEEN: return PROMOTE_QUEEN;
        case ROOK: return PROMOTE_ROOK;
        case BISHOP: return PROMOTE_BISHOP;
        case KNIGHT: return PROMOTE_KNIGHT;
        default: return 0;
    }
}

// A square holds its file in the low three bits and its rank from bit 4 up: 0x34 is file 4, rank
// 3, written e4. Both branches write two characters and a terminator, so the buffer needs three
// bytes.
void sprint_square(char* buffer, int square) {
    if (square == NO_SQUARE) std::strcpy(buffer, "xx");
    else std::sprintf(buffer, "%c%c", 'a' + (square & 7), '1' + ((square >> 4) & 7));
}

void print_square(const char* prefix, int square, const char* suffix) {
    char sq[4];
    sprint_square(sq, square);
    std::printf("%s%s%s", prefix, sq, suffix);
}

void print_move(uint32_t move, const char* suffix) {
    // The castling words include the king's code, so a rook going from e1 to g1 does not match and
    // is written with its squares.
    if (move == WHITE_CASTLE_KING || move == BLACK_CASTLE_KING) {
        std::printf("O-O%s", suffix);
        return;
    }
    if (move == WHITE_CASTLE_QUEEN || move == BLACK_CASTLE_QUEEN) {
        std::printf("O-O-O%s", suffix);
        return;
    }
    char from[4], to[4];
    sprint_square(from, move_from(move));
    sprint_square(to, move_to(move));
    char piece[2] = {0, 0};
    if (move_piece(move) != PAWN) piece[0] = move_piece_name[move_piece(move)];
    const char* promo = "";
    switch (move & PROMOTION_MASK) {
        case PROMOTE_KNIGHT: promo = "=N"; break;
        case PROMOTE_BISHOP: promo = "=B"; break;
        case PROMOTE_ROOK: promo = "=R"; break;
        case PROMOTE_QUEEN: promo = "=Q"; break;
    }
    std::printf("%s%s%c%s%s%s", piece, from, move_captured(move) != 0 ? 'x' : '-', to, promo, suffix);
}

void print_moves() {
    for (int i = stp->first_move; i < stp->last_move; i++) print_move(movelist[i], " ");
    std::printf("\n");
}

// Writes the short form, which leaves out a piece's from-square: Nf3, Nxf3, exd5, exd8Q. The last
// kind is the longest and takes six bytes with its terminator.
void sprint_move_implementation(char* buffer, uint32_t move, int lang) {
    if (move == WHITE_CASTLE_KING || move == BLACK_CASTLE_KING) {
        std::strcpy(buffer, "OO");
        return;
    }
    if (move == WHITE_CASTLE_QUEEN || move == BLACK_CASTLE_QUEEN) {
        std::strcpy(buffer, "OOO");
        return;
    }
    if (lang < 0 || lang >= LANGUAGES) lang = 0;
    char* p = buffer;
    int piece = move_piece(move);
    if (piece != PAWN) {
        int idx = piece_index[piece];
        *p++ = (idx >= 0 && idx < 5) ? piece_letter_index[lang][idx] : '?';
    }
    if (move_captured(move) != 0) {
        if (piece == PAWN) *p++ = char('a' + (move_from(move) & 7));
        *p++ = 'x';
    }
    sprint_square(p, move_to(move));
    // Steps over the two square characters onto the terminator, which the promotion letter or the
    // final zero then overwrites.
    p += 2;
    switch (move & PROMOTION_MASK) {
        case PROMOTE_KNIGHT: *p++ = 'N'; break;
        case PROMOTE_BISHOP: *p++ = 'B'; break;
        case PROMOTE_ROOK: *p++ = 'R'; break;
        case PROMOTE_QUEEN: *p++ = 'Q'; break;
    }
    *p = 0;
}

void sprint_move(char* buffer, uint32_t move) { sprint_move_implementation(buffer, move, language); }

void sprint_move_english(char* buffer, uint32_t move) { sprint_move_implementation(buffer, move, 0); }

// ---------------------------------------------------------------------------
// Look-up among the generated moves of the current ply

static inline bool matches(uint32_t m, int piece, uint32_t promo_bit, int from_file, int from_rank,
                           int to_file, int to_rank) {
    // 255 switches a coordinate test off, and 0 does so for the man and the promotion. With no
    // promotion asked for, promotion moves match as well.
    int from = move_from(m), to = move_to(m);
    if (from_file != 255 && (from & 7) != from_file) return false;
    if (from_rank != 255 && (from >> 4) != from_rank) return false;
    if (to_file != 255 && (to & 7) != to_file) return false;
    if (to_rank != 255 && (to >> 4) != to_rank) return false;
    if (piece != 0 && move_piece(m) != piece) return false;
    if (promo_bit != 0 && (m & PROMOTION_MASK) != promo_bit) return false;
    return true;
}

static uint32_t criterion_bit(int promotion) {
    // A promotion criterion that names no promotion piece can match nothing.
    if (promotion == 0) return 0;
    uint32_t bit = promotion_bit(promotion);
    // All ones cannot equal a word masked with PROMOTION_MASK, so =K, which names a man without a
    // promotion bit, finds nothing.
    return bit != 0 ? bit : 0xFFFFFFFFu;
}

bool find_move(int piece, int promotion, int from_file, int from_rank, int to_file, int to_rank,
               int& index) {
    uint32_t bit = criterion_bit(promotion);
    for (int i = stp->first_move; i < stp->last_move; i++) {
        if (matches(movelist[i], piece, bit, from_file, from_rank, to_file, to_rank)) {
            index = i;
            return true;
        }
    }
    // On failure index lands one past the slice, so callers have to test the result before using
    // it.
    index = stp->last_move;
    return false;
}

int find_move_count(int piece, int promotion, int from_file, int from_rank, int to_file, int to_rank,
                    int& index) {
    uint32_t bit = criterion_bit(promotion);
    int count = 0;
    for (int i = stp->first_move; i < stp->last_move; i++) {
        if (matches(movelist[i], piece, bit, from_file, from_rank, to_file, to_rank)) {
            // The last match wins here, while find_move stops at the first. Without a match index
            // keeps its old value.
            index = i;
            count++;
        }
    }
    return count;
}

bool find_move(int from, int to, int& index) {
    for (int i = stp->first_move; i < stp->last_move; i++) {
        if (move_from(movelist[i]) == from && move_to(movelist[i]) == to) {
            index = i;
            return true;
        }
    }
    // A miss is reported with the board and the move list, and index stays as it was. ascii2move
    // gets here for a castling text when no such move is in the list.
    std::printf("error in find_move() sq0=%d sq1=%d \n", from, to);
    print_board();
    for (int i = stp->first_move; i < stp->last_move; i++) print_move(movelist[i], " ");
    std::printf("\n");
    return false;
}

int find_move_count(int from, int to, int& index) {
    int count = 0;
    for (int i = stp->first_move; i < stp->last_move; i++) {
        if (move_from(movelist[i]) == from && move_to(movelist[i]) == to) {
            index = i;
            count++;
        }
    }
    return count;
}

// ---------------------------------------------------------------------------
// Parser

static bool starts_with(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Reads castling first, then a man's letter and up to two files and two ranks; other characters,
// such as x, - and +, are passed over. Returns the number of matches when counting, otherwise 1 or
// 0.
static int parse_move(const char* move_text, int& index, bool counting) {
    if (move_text == nullptr) return 0;
    // 4 is e1 and 116, or 0x74, is e8; the castling targets lie two files to either side.
    int king_from = side == WHITE ? 4 : 116;
    int castle_to = -1;
    // The three-part forms have to be tested first, since O-O is also the beginning of O-O-O.
    if (starts_with(move_text, "O-O-O") || starts_with(move_text, "o-o-o") || starts_with(move_text, "OOO") ||
        starts_with(move_text, "ooo"))
        castle_to = king_from - 2;
    else if (starts_with(move_text, "O-O") || starts_with(move_text, "o-o") || starts_with(move_text, "OO") ||
             starts_with(move_text, "oo"))
        castle_to = king_from + 2;
    if (castle_to >= 0) {
        // Only the king's own two-square move is castling; another man that
        // happens to stand on the king's square does not castle.
        int found = counting ? find_move_count(king_from, castle_to, index)
                             : (find_move(king_from, castle_to, index) ? 1 : 0);
        if (found > 0 && move_piece(movelist[index]) != KING) return 0;
        return found;
    }

    const char* p = move_text;
    int piece = PAWN;
    if (*p != 0 && name2piece[uint8_t(*p)] != 0) {
        piece = name2piece[uint8_t(*p)];
        p++;
    }
    int files[2] = {255, 255}, ranks[2] = {255, 255};
    int nfiles = 0, nranks = 0;
    int promotion = 0;
    for (; *p != 0; p++) {
        char c = *p;
        if (c >= 'a' && c <= 'h') {
            if (nfiles < 2) files[nfiles] = c - 'a';
            nfiles++;
        } else if (c >= '1' && c <= '8') {
            if (nranks < 2) ranks[nranks] = c - '1';
            nranks++;
        } else if (c == '=') {
            // The character after = is consumed with it, so a lower-case b there is not taken for
            // a file. An = at the end of the text is ignored.
            if (p[1] != 0) {
                promotion = name2piece[uint8_t(p[1])];
                p++;
            }
        }
    }
    // A text without a single coordinate names no move.
    if (nfiles == 0 && nranks == 0) return 0;
    if (nfiles > 2) nfiles = 2;
    if (nranks > 2) nranks = 2;

    int from_file = 255, from_rank = 255, to_file = 255, to_rank = 255;
    if (nfiles == 1 && nranks == 1) {
        to_file = files[0];
        to_rank = ranks[0];
    } else if (nfiles == 1 && nranks == 2) {
        // N1f3: the first rank belongs to the from-square, giving from_rank 0, to_file 5 and
        // to_rank 2.
        to_file = files[0];
        from_rank = ranks[0];
        to_rank = ranks[1];
    } else if (nfiles == 2 && nranks == 1) {
        // Nbd2 or exd5: the first file belongs to the from-square; exd5 gives from_file 4, to_file
        // 3 and to_rank 4.
        from_file = files[0];
        to_file = files[1];
        to_rank = ranks[0];
    } else if (nfiles == 2 && nranks == 2) {
        from_file = files[0];
        from_rank = ranks[0];
        to_file = files[1];
        to_rank = ranks[1];
        // Two full squares identify the move, and g1f3 carries no letter although a knight moves,
        // so the pawn assumed above must not act as a filter.
        piece = 0;
    } else {
        // One kind of coordinate is missing here; its entries are still 255 and match anything.
        // The text ed thus asks for a pawn move from the e-file to the d-file.
        from_file = files[0];
        from_rank = ranks[0];
        to_file = files[1];
        to_rank = ranks[1];
    }
    if (counting)
        return find_move_count(piece, promotion, from_file, from_rank, to_file, to_rank, index);
    return find_move(piece, promotion, from_file, from_rank, to_file, to_rank, index) ? 1 : 0;
}

bool ascii2move(const char* move_text, int& index) { return parse_move(move_text, index, false) != 0; }

int ascii2move_count(const char* move_text, int& index) { return parse_move(move_text, index, true); }
