/*
 * Holds the per-thread position state and the shared lookup tables, copies a position from one
 * thread to another, prints it and checks it against a full recomputation. init_main and
 * init_board have to run before init_bitboard: that one writes record 0 of bbs, which a later
 * init_main would clear again, and its control sums read sqval. A helper thread receives the
 * result of another thread's position_state and hands it to copy_position, which allocates the
 * helper's arenas when needed and redirects the pointers into them. stp is expected to equal stack
 * + ply.
 */
#include "position/board.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eval/eval.h"
#include "eval/phase.h"
#include "platform/fatal.h"
#include "position/bitboard.h"
#include "position/flags.h"
#include "position/move.h"
#include "position/playmove.h"

thread_local Piece_Bitboards* bbs = nullptr;
thread_local Piece_List* piece_list[2] = {nullptr, nullptr};
thread_local uint8_t* pawn_list[2] = {nullptr, nullptr};
thread_local Stack* stack = nullptr;
thread_local Stack* stp = nullptr;
thread_local Stack* stp1 = nullptr;
thread_local int32_t ply = 0;
thread_local int32_t ply_offset = 0;
thread_local uint8_t side = WHITE;
// The default is a function that returns nullptr, so print_board can call through the pointer
// without testing it first.
const char* (*board_eco_name)() = []() -> const char* { return nullptr; };

thread_local uint8_t board[128];
thread_local uint8_t piece_offset[128];
thread_local uint8_t pawn_offset[128];

thread_local uint8_t castle_side[2] = {2, 2};
int32_t player_type[2] = {0, 0};

const int direction[2] = {1, -1};
// One rank is 16 squares in 0x88 numbering, so 112 = 16 * 7 is a8.
const int first_row[2] = {0, 112};
const int next_row[2] = {16, -16};

int32_t piece_index[256];
char board_piece_name[2][256];
uint8_t sqval[8][256];

// Square values: 1 on the rim, 3 on the ring c3-f3-f6-c6, 5 in the centre.
const uint8_t sqval_def[64] = {
    1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 3, 3, 3, 3, 1, 1,
    1, 1, 3, 5, 5, 3, 1, 1,
    1, 1, 3, 5, 5, 3, 1, 1,
    1, 1, 3, 3, 3, 3, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1,
};

// Allocates an arena the first time and clears it on every later call, so that
// a repeated initialisation starts from the same zeroed state without leaking.
template <typename T>
static void allocate(T*& p, size_t count) {
    // The clear covers count elements, so each call for the same pointer must pass the count it
    // was allocated with. The address does not change, but whatever older pointers refer to is now
    // zero.
    if (p != nullptr) {
        std::memset(static_cast<void*>(p), 0, count * sizeof(T));
        return;
    }
    p = static_cast<T*>(std::calloc(count, sizeof(T)));
    if (p == nullptr) Exit("Out of memory", 0);
}

// Affects only the calling thread's arenas, since they are thread_local. The move arrays are not
// allocated here but in init_thread_position.
void init_main() {
    allocate(bbs, BBS_SIZE);
    allocate(piece_list[WHITE], PIECE_LIST_SIZE);
    allocate(piece_list[BLACK], PIECE_LIST_SIZE);
    allocate(pawn_list[WHITE], PAWN_LIST_SIZE);
    allocate(pawn_list[BLACK], PAWN_LIST_SIZE);
    allocate(stack, STACK_SIZE);
    stp = stack;
    ply = 0;
    for (bool& d : debug) d = false;
}

// Unlike init_main, this leaves an arena that already exists untouched, so it can be called again
// in the middle of a game without losing the position. stp is likewise set only while it is still
// null.
void init_thread_position() {
    auto once = [](auto*& p, size_t count) {
        if (p == nullptr) allocate(p, count);
    };
    once(bbs, BBS_SIZE);
    once(piece_list[WHITE], PIECE_LIST_SIZE);
    once(piece_list[BLACK], PIECE_LIST_SIZE);
    once(pawn_list[WHITE], PAWN_LIST_SIZE);
    once(pawn_list[BLACK], PAWN_LIST_SIZE);
    once(stack, STACK_SIZE);
    once(movelist, MOVELIST_SIZE);
    once(movedone, MOVELIST_SIZE);
    once(moveval, MOVELIST_SIZE);
    if (stp == nullptr) stp = stack;
}

// Copies no arrays: the thread_local names resolve to the calling thread's storage, and the
// returned pointers let another thread reach it. They are valid only as long as this thread and
// its arenas exist.
Position_State position_state() {
    Position_State s;
    s.bbs = bbs;
    for (int c = 0; c < 2; c++) {
        s.piece_list[c] = piece_list[c];
        s.pawn_list[c] = pawn_list[c];
        s.castle_side[c] = castle_side[c];
    }
    s.stack = stack;
    s.movelist = movelist;
    s.movedone = movedone;
    s.moveval = moveval;
    s.board = board;
    s.piece_offset = piece_offset;
    s.pawn_offset = pawn_offset;
    s.ply = ply;
    s.ply_offset = ply_offset;
    s.side = side;
    return s;
}

// A pointer into one of `from`'s arenas, moved to the same place in ours.
template <typename T, typename A>
static T* moved(T* p, const A* from_base, A* to_base) {
    // Works on the distance in bytes, so the pointer's type may differ from the arena's, as with a
    // uint8_t pointer into a Stack record. An end pointer 12 entries into the source list comes
    // out 12 entries into ours, and null stays null.
    if (p == nullptr) return nullptr;
    const char* q = reinterpret_cast<const char*>(p);
    return reinterpret_cast<T*>(reinterpret_cast<char*>(to_base) + (q - reinterpret_cast<const char*>(from_base)));
}

void copy_position(const Position_State& from) {
    init_thread_position();
    const Stack& top = from.stack[from.ply];
    // The records, lists and attack records of later plies lie beyond those
    // of earlier ones, so the current ply's ends bound everything in use.
    const size_t records = size_t(from.ply) + 1;
    std::memcpy(static_cast<void*>(stack), from.stack, records * sizeof(Stack));
    // bb_next is the next free record, so its distance from the base counts the records in use,
    // the dummy record 0 included.
    const size_t attack_records = size_t(top.bb_next - from.bbs);
    std::memcpy(static_cast<void*>(bbs), from.bbs, attack_records * sizeof(Piece_Bitboards));
    for (int c = 0; c < 2; c++) {
        const size_t pieces = size_t(top.piece_end[c] - from.piece_list[c]);
        std::memcpy(static_cast<void*>(piece_list[c]), from.piece_list[c], pieces * sizeof(Piece_List));
        // After the block copy each bb still points into the source thread's arena, and using it
        // would read the other thread's attack records.
        for (size_t i = 0; i < pieces; i++) piece_list[c][i].bb = moved(piece_list[c][i].bb, from.bbs, bbs);
        // the move makers copy pawn lists through whole words, which may read
        // a little past the last list
        size_t pawns = size_t(top.pawn_end[c] - from.pawn_list[c]) + 16;
        // The 16 extra bytes could run past the end of the arena when the lists are nearly full,
        // so the length is capped.
        if (pawns > size_t(PAWN_LIST_SIZE)) pawns = PAWN_LIST_SIZE;
        std::memcpy(pawn_list[c], from.pawn_list[c], pawns);
    }
    // Earlier plies need the same treatment as the current one, because unmaking a move steps back
    // onto their records and uses their pointers.
    for (size_t i = 0; i < records; i++) {
        Stack& r = stack[i];
        r.bb_next = moved(r.bb_next, from.bbs, bbs);
        for (int c = 0; c < 2; c++) {
            r.piece_begin[c] = moved(r.piece_begin[c], from.piece_list[c], piece_list[c]);
            r.piece_end[c] = moved(r.piece_end[c], from.piece_list[c], piece_list[c]);
            r.pawn_begin[c] = moved(r.pawn_begin[c], from.pawn_list[c], pawn_list[c]);
            r.pawn_end[c] = moved(r.pawn_end[c], from.pawn_list[c], pawn_list[c]);
            // pawn_files points into a pawn_file_count array inside a Stack record, so its base is
            // the stack, not the pawn list arena.
            r.pawn_files[c] = moved(r.pawn_files[c], from.stack, stack);
        }
    }
    // last_move is the exclusive end of the current position's moves, so everything from index 0
    // up to it is copied.
    const size_t moves = size_t(top.last_move);
    std::memcpy(movelist, from.movelist, moves * sizeof(uint32_t));
    std::memcpy(movedone, from.movedone, moves * sizeof(uint8_t));
    std::memcpy(moveval, from.moveval, moves * sizeof(int32_t));
    // sizeof has to be taken from this thread's array; from.board is a pointer, and its size would
    // be that of the pointer.
    std::memcpy(board, from.board, sizeof board);
    std::memcpy(piece_offset, from.piece_offset, sizeof piece_offset);
    std::memcpy(pawn_offset, from.pawn_offset, sizeof pawn_offset);
    castle_side[0] = from.castle_side[0];
    castle_side[1] = from.castle_side[1];
    ply = from.ply;
    ply_offset = from.ply_offset;
    side = from.side;
    // stp and stp1 are not part of Position_State; they are derived from the copied ply.
    stp = stack + ply;
    stp1 = stp + 1;
}

void init_board() {
    // Codes that belong to no piece print as a blank.
    std::memset(board_piece_name, ' ', sizeof(board_piece_name));
    const uint8_t codes[6] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};
    // Letters are matched to codes by position, so the two strings and codes must keep the same
    // order. Pawns are o for White and x for Black.
    const char white_names[] = "oNBRQK";
    const char black_names[] = "xnbrqk";
    for (int i = 0; i < 6; i++) {
        board_piece_name[WHITE][codes[i]] = white_names[i];
        board_piece_name[BLACK][codes[i]] = black_names[i];
    }

    // Any code not set below maps to 7.
    for (int32_t& p : piece_index) p = 7;
    piece_index[KING] = 0;
    piece_index[QUEEN] = 1;
    piece_index[ROOK] = 2;
    piece_index[BISHOP] = 3;
    piece_index[KNIGHT] = 4;
    piece_index[PAWN] = 5;
    piece_index[64] = 6;
    piece_index[0] = 7;

    // Bit r of m stands for rank r + 1. On the c-file (f = 2), m = 12 selects c3 and c4 and gives
    // 3 + 3 = 6. The largest sum, a full d- or e-file, is 20 and fits a byte. control_of in
    // bitboard.cpp relies on this to value a whole set with eight lookups.
    for (int f = 0; f < 8; f++) {
        for (int m = 0; m < 256; m++) {
            int sum = 0;
            for (int r = 0; r < 8; r++)
                if (m & (1 << r)) sum += sqval_def[8 * r + f];
            sqval[f][m] = uint8_t(sum);
        }
    }
}

// Only the player types change places; side and the position stay as they are.
void swap_sides() {
    int32_t t = player_type[0];
    player_type[0] = player_type[1];
    player_type[1] = t;
}

void print_board() {
    // With silent set, determine_phase and eval are skipped too, so a caller cannot count on this
    // call to refresh them.
    if (silent) return;
    determine_phase();
    eval(true);
    // The o marks the side to move: beside the top border for Black, beside the bottom border for
    // White.
    std::printf("  +-----------------+ %s        ", side == BLACK ? "o" : " ");
    print_phase();
    for (int rank = 7; rank >= 0; rank--) {
        std::printf("%d | ", rank + 1);
        for (int file = 0; file < 8; file++) {
            int sq = 16 * rank + file;
            if (board[sq] != 0) {
                // board holds piece codes without colour, so the colour comes from the occupied
                // masks.
                int colour = bb_test(stp->occupied[BLACK], sq) ? BLACK : WHITE;
                std::printf("%c ", board_piece_name[colour][board[sq]]);
            } else {
                // Empty dark squares show a dot and light ones a blank; a1 has rank + file = 0 and
                // is dark.
                std::printf("%c ", (rank + file) % 2 == 0 ? '.' : ' ');
            }
        }
        std::printf("|  ");
        if (rank == 7) std::printf("        %s", eval_title);
        if (rank == 6) std::printf("        %s", eval_info);
        std::printf("\n");
    }
    std::printf("  +-----------------+ %s", side == WHITE ? "o \n" : "\n");
    std::printf("    A B C D E F G H \n");
    if (use_eco) {
        const char* name = board_eco_name();
        if (name != nullptr) std::printf("ECO %s\n", name);
    }
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// Invariant check

static bool report_fault(const char* what) {
    std::printf("position_is_ok: %s differs at ply %d\n", what, ply);
    return false;
}

// Rebuilds the derived values from this ply's piece and pawn lists, then compares them with the
// record. The order matters: list bounds and squares are checked before they are used as pointers
// or indexes, and the occupancy masks are confirmed before attacks are recomputed from them. The
// first difference ends the check.
bool position_is_ok() {
    const Stack* s = stp;
    if (stp != stack + ply) return report_fault("stp");
    if (ply < 0 || ply >= STACK_SIZE) return report_fault("ply");

    Bitboard occ[2] = {{0}, {0}}, pawns[2] = {{0}, {0}};
    int counts[2][5] = {};   // queens, rooks, light bishops, dark bishops, knights
    // power starts at -2 because the stored piece_power includes that offset. The king is in the
    // piece list as well, so its table values are added like those of the other pieces.
    int material[2] = {0, 0}, power[2] = {-2, -2};
    uint8_t files[19] = {};
    uint8_t colour_pawns[2][2] = {};
    int psv[3][2] = {};

    for (int c = 0; c < 2; c++) {
        const Piece_List* begin = s->piece_begin[c];
        const Piece_List* end = s->piece_end[c];
        // An empty piece list is a fault, since the king must always be there; the pawn list below
        // may be empty.
        if (begin < piece_list[c] || end > piece_list[c] + PIECE_LIST_SIZE || end <= begin)
            return report_fault("piece list bounds");
        if (begin->code != KING) return report_fault("king at piece list entry 0");
        if (s->k_sq[c] != begin->square) return report_fault("k_sq");
        for (const Piece_List* p = begin; p < end; p++) {
            int sq = p->square;
            if (!on_board(sq)) return report_fault("piece square");
            if (board[sq] != p->code) return report_fault("board of a piece");
            if (piece_offset[sq] != p - begin) return report_fault("piece_offset");
            // Both colours are tested because board has no colour: a white and a black knight
            // listed on the same square would both pass the board comparison above.
            if (bb_test(occ[0], sq) || bb_test(occ[1], sq)) return report_fault("double occupancy");
            bb_set(occ[c], sq);
            material[c] += piece_val[p->code];
            power[c] += piece_power_val[p->code];
            switch (p->code) {
                case QUEEN: counts[c][0]++; break;
                case ROOK: counts[c][1]++; break;
                case BISHOP: counts[c][square_color(sq) ? 3 : 2]++; break;
                case KNIGHT: counts[c][4]++; break;
                case KING: break;
                default: return report_fault("piece code");
            }
            for (int k = 0; k < 3; k++) psv[k][c] += piece_square_table[c][piece_index[p->code]][sq][k];
        }
        const uint8_t* pb = s->pawn_begin[c];
        const uint8_t* pe = s->pawn_end[c];
        if (pb < pawn_list[c] || pe > pawn_list[c] + PAWN_LIST_SIZE || pe < pb)
            return report_fault("pawn list bounds");
        for (const uint8_t* p = pb; p < pe; p++) {
            int sq = *p;
            if (!on_board(sq)) return report_fault("pawn square");
            if (board[sq] != PAWN) return report_fault("board of a pawn");
            if (pawn_offset[sq] != p - pb) return report_fault("pawn_offset");
            if (bb_test(occ[0], sq) || bb_test(occ[1], sq)) return report_fault("double occupancy");
            bb_set(occ[c], sq);
            bb_set(pawns[c], sq);
            material[c] += piece_val[PAWN];
            // White's files a to h land in entries 1 to 8 and Black's in 10 to 17. Entries 0, 9
            // and 18 stay zero, so the later memcmp also proves that the guards in the record are
            // zero.
            files[1 + 9 * c + file_of(sq)]++;
            colour_pawns[c][square_color(sq)]++;
        }
    }
    // The loops above show that each listed man is on the board; this pass finds the reverse
    // fault, a man on the board that is in no list.
    for (int sq = 0; sq < 128; sq++) {
        if (!on_board(sq)) continue;
        bool occupied = bb_test(occ[0], sq) || bb_test(occ[1], sq);
        if (occupied != (board[sq] != 0)) return report_fault("board of an empty square");
    }
    for (int c = 0; c < 2; c++) {
        if (s->occupied[c].bits != occ[c].bits) return report_fault("occupied");
        if (s->pawns[c].bits != pawns[c].bits) return report_fault("pawns");
        if (s->queens[c] != counts[c][0]) return report_fault("queens");
        if (s->rooks[c] != counts[c][1]) return report_fault("rooks");
        if (s->light_bishops[c] != counts[c][2]) return report_fault("light_bishops");
        if (s->dark_bishops[c] != counts[c][3]) return report_fault("dark_bishops");
        if (s->knights[c] != counts[c][4]) return report_fault("knights");
        if (s->material[c] != material[c]) return report_fault("material");
        if (s->piece_power[c] != power[c]) return report_fault("piece_power");
        for (int k = 0; k < 3; k++)
            if (s->psv[k][c] != psv[k][c]) return report_fault("psv");
        if (s->color_pawn[c][0] != colour_pawns[c][0] || s->color_pawn[c][1] != colour_pawns[c][1])
            return report_fault("color_pawn");
        // The pointer must lead into this record's own counts, at entry 1 or 10. A record still
        // carrying its parent's pointer fails here.
        if (s->pawn_files[c] != s->pawn_file_count + 1 + 9 * c) return report_fault("pawn_files");
    }
    if (std::memcmp(s->pawn_file_count, files, sizeof(files)) != 0) return report_fault("pawn_file_count");
    if (s->occupied_all.bits != (occ[0].bits | occ[1].bits)) return report_fault("occupied_all");

    uint32_t key[2], pawn_key[2];
    encode_position(key, pawn_key);
    if (key[0] != s->pos_key[0] || key[1] != s->pos_key[1]) return report_fault("pos_key");
    if (pawn_key[0] != s->pawn_key[0] || pawn_key[1] != s->pawn_key[1]) return report_fault("pawn_key");

    // Attack records: recompute each into a scratch record and compare.
    Stack scratch = *s;
    // bb_next is reset to fresh before each piece, so only the first entry is ever written.
    Piece_Bitboards fresh[64];
    Bitboard attacked[2] = {{0}, {0}};
    for (int c = 0; c < 2; c++) {
        for (const Piece_List* p = s->piece_begin[c]; p < s->piece_end[c]; p++) {
            // Record 0 is the dummy and belongs to no piece, and records from bb_next on are not
            // in use. A record below this ply's own is fine, because unchanged pieces share their
            // parent's.
            if (p->bb < bbs + 1 || p->bb >= s->bb_next) return report_fault("attack record pointer");
            // compute_bitboard stores bb and control in the entry it is given and advances
            // bb_next, so it works on copies and the live position stays unchanged.
            Piece_List copy = *p;
            scratch.bb_next = fresh;
            compute_bitboard(c == BLACK, &copy, &scratch);
            // Piece_Bitboards is four 64-bit words without padding, so comparing raw bytes is
            // exact.
            if (std::memcmp(&fresh[0], p->bb, sizeof(Piece_Bitboards)) != 0)
                return report_fault("attack record");
            if (copy.control != p->control) return report_fault("control");
            attacked[c].bits |= p->bb->all.bits;
        }
    }
    for (int c = 0; c < 2; c++)
        if (s->attacked[c].bits != attacked[c].bits) return report_fault("attacked");
    // Equality is allowed: the arena is then exactly full.
    if (s->bb_next > bbs + BBS_SIZE) return report_fault("bb_next");

    int me = side, other = side ^ 1;
    // The attacked masks cover the piece lists only, so these two results still lack checks by
    // pawns, which the loop below adds.
    bool check = bb_test(attacked[other], s->k_sq[me]);
    bool into = bb_test(attacked[me], s->k_sq[other]);
    // pawn attacks on the kings
    for (int c = 0; c < 2; c++) {
        int king = s->k_sq[c];
        int enemy = c ^ 1;
        // Looks from the king back to where an enemy pawn would have to stand. For a White king on
        // e1 the rank index is 0 + 1 = 1, and the squares tried are 19 and 21, d2 and f2.
        int from_rank = rank_of(king) + (enemy == WHITE ? -1 : 1);
        // A White king on the eighth rank, or a Black king on the first, has no rank behind it
        // from which a pawn could attack.
        if (from_rank < 0 || from_rank > 7) continue;
        for (int df = -1; df <= 1; df += 2) {
            int f = file_of(king) + df;
            if (f < 0 || f > 7) continue;
            if (bb_test(pawns[enemy], 16 * from_rank + f)) {
                // A pawn attacking the mover's king means check; one attacking the other king
                // means the last move left that king attacked.
                if (c == me) check = true;
                else into = true;
            }
        }
    }
    // The stored flag is compared as a number, so it must be exactly 0 or 1, not merely non-zero.
    if (s->in_check != check) return report_fault("in_check");
    if (s->moved_into_check != into) return report_fault("moved_into_check");
    // first_move equal to last_move is valid and means that the position has no moves in the list.
    if (s->first_move < 0 || s->last_move < s->first_move || s->last_move > MOVELIST_SIZE)
        return report_fault("move list bounds");
    return true;
}
