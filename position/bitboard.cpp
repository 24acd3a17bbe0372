#include "position/bitboard.h"

#include <cstring>

Bitboard queen_master_dir[8][128];
Bitboard rook_master[128];
Bitboard bishop_master[128];
Bitboard queen_master[128];
Bitboard knight_master[128];
Bitboard king_master[128];

// Direction steps in files and ranks: west, north-west, north, north-east,
// east, south-east, south, south-west.
static const int dir_file[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
static const int dir_rank[8] = {0, 1, 1, 1, 0, -1, -1, -1};

// Along directions whose bit number grows (north, north-east, east,
// south-east) the nearest blocker is the lowest set bit; along the others the
// highest.
static const bool dir_ascending[8] = {false, false, true, true, true, true, false, false};

static const int rook_dirs[4] = {0, 2, 4, 6};
static const int bishop_dirs[4] = {1, 3, 5, 7};
static const int queen_dirs[8] = {0, 2, 4, 6, 1, 3, 5, 7};

void init_bitboard() {
    std::memset(queen_master_dir, 0, sizeof(queen_master_dir));
    for (int sq = 0; sq < 128; sq++) {
        rook_master[sq].bits = bishop_master[sq].bits = queen_master[sq].bits = 0;
        knight_master[sq].bits = king_master[sq].bits = 0;
        if (!on_board(sq)) continue;
        int f = file_of(sq), r = rank_of(sq);
        for (int d = 0; d < 8; d++) {
            for (int ff = f, rr = r; ff >= 0 && ff < 8 && rr >= 0 && rr < 8;
                 ff += dir_file[d], rr += dir_rank[d])
                bb_set(queen_master_dir[d][sq], 16 * rr + ff);
        }
        for (int d = 0; d < 8; d += 2) rook_master[sq].bits |= queen_master_dir[d][sq].bits;
        for (int d = 1; d < 8; d += 2) bishop_master[sq].bits |= queen_master_dir[d][sq].bits;
        bb_clear(rook_master[sq], sq);
        bb_clear(bishop_master[sq], sq);
        queen_master[sq].bits = rook_master[sq].bits | bishop_master[sq].bits;

        static const int knight_df[8] = {-1, 1, -1, 1, -2, 2, -2, 2};
        static const int knight_dr[8] = {-2, -2, 2, 2, -1, -1, 1, 1};
        for (int i = 0; i < 8; i++) {
            int ff = f + knight_df[i], rr = r + knight_dr[i];
            if (ff >= 0 && ff < 8 && rr >= 0 && rr < 8) bb_set(knight_master[sq], 16 * rr + ff);
        }
        for (int df = -1; df <= 1; df++)
            for (int dr = -1; dr <= 1; dr++) {
                int ff = f + df, rr = r + dr;
                if ((df != 0 || dr != 0) && ff >= 0 && ff < 8 && rr >= 0 && rr < 8)
                    bb_set(king_master[sq], 16 * rr + ff);
            }
    }
    // The dummy record: a piece pointing at it always meets the changed squares.
    bbs[0].moves.bits = bbs[0].captures.bits = bbs[0].defends.bits = 0;
    bbs[0].all.bits = ~uint64_t(0);
}

static inline int control_of(const Bitboard& all) {
    int sum = 0;
    for (int f = 0; f < 8; f++) sum += sqval[f][all[f]];
    return sum & 0xFF;
}

void compute_bitboard(bool side_is_black, Piece_List* entry, Stack* record) {
    int me = side_is_black ? BLACK : WHITE;
    uint64_t own = record->occupied[me].bits;
    uint64_t enemy = record->occupied[me ^ 1].bits;
    uint64_t men = record->occupied_all.bits;
    int sq = entry->square;
    Piece_Bitboards* b = record->bb_next++;

    const int* dirs = nullptr;
    int ndirs = 0;
    uint64_t master = 0;
    switch (entry->code) {
        case KNIGHT: master = knight_master[sq].bits; break;
        case KING: master = king_master[sq].bits; break;
        case ROOK: master = rook_master[sq].bits; dirs = rook_dirs; ndirs = 4; break;
        case BISHOP: master = bishop_master[sq].bits; dirs = bishop_dirs; ndirs = 4; break;
        default: master = queen_master[sq].bits; dirs = queen_dirs; ndirs = 8; break;
    }
    if (dirs == nullptr) {
        b->moves.bits = master & ~men;
        b->captures.bits = master & enemy;
        b->defends.bits = master & own;
    } else {
        uint64_t moves = master, captures = 0, defends = 0;
        uint64_t self = uint64_t(1) << bb_bit(sq);
        for (int i = 0; i < ndirs; i++) {
            int d = dirs[i];
            uint64_t blockers = queen_master_dir[d][sq].bits & ~self & men;
            if (blockers == 0) continue;
            int bit = dir_ascending[d] ? __builtin_ctzll(blockers) : 63 - __builtin_clzll(blockers);
            uint64_t blocker = uint64_t(1) << bit;
            moves &= ~queen_master_dir[d][bb_square(bit)].bits;
            if (own & blocker) defends |= blocker;
            else captures |= blocker;
        }
        b->moves.bits = moves;
        b->captures.bits = captures;
        b->defends.bits = defends;
    }
    b->all.bits = b->moves.bits | b->captures.bits | b->defends.bits;
    entry->bb = b;
    entry->control = uint8_t(control_of(b->all));
}

void compute_bitboards(Stack* record) {
    record->occupied_all.bits = record->occupied[WHITE].bits | record->occupied[BLACK].bits;
    for (int c = 0; c < 2; c++) {
        record->attacked[c].bits = 0;
        for (Piece_List* p = record->piece_begin[c]; p < record->piece_end[c]; p++) {
            compute_bitboard(c == BLACK, p, record);
            record->attacked[c].bits |= p->bb->all.bits;
        }
    }
}
