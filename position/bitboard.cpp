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

// Rays without their own square, [square][direction], for the attack
// computation.
static uint64_t ray[128][8];

// Square-value sums of the knight's and the king's fixed attack sets.
static uint8_t knight_control[128];
static uint8_t king_control[128];

// Along directions whose bit number grows (north, north-east, east,
// south-east) the nearest blocker is the lowest set bit of the ray's men,
// along the others the highest. A sentinel bit past the end of the board
// stands for "no blocker", so the ray keeps all its squares.
static inline uint64_t ray_up_to_blocker_ascending(uint64_t r, uint64_t men) {
    uint64_t b = (r & men) | (uint64_t(1) << 63);
    uint64_t lowest = b & (~b + 1);
    return r & (lowest ^ (lowest - 1));
}

static inline uint64_t ray_up_to_blocker_descending(uint64_t r, uint64_t men) {
    uint64_t b = (r & men) | 1;
    uint64_t highest = uint64_t(1) << (63 - __builtin_clzll(b));
    return r & ~(highest - 1);
}

static inline uint64_t rook_attacks(int sq, uint64_t men) {
    const uint64_t* r = ray[sq];
    return ray_up_to_blocker_descending(r[0], men) | ray_up_to_blocker_ascending(r[2], men) |
           ray_up_to_blocker_ascending(r[4], men) | ray_up_to_blocker_descending(r[6], men);
}

static inline uint64_t bishop_attacks(int sq, uint64_t men) {
    const uint64_t* r = ray[sq];
    return ray_up_to_blocker_descending(r[1], men) | ray_up_to_blocker_ascending(r[3], men) |
           ray_up_to_blocker_ascending(r[5], men) | ray_up_to_blocker_descending(r[7], men);
}

// Sum of the square values of the attacked squares: one lookup per file,
// written out so that the eight loads are independent.
static inline int control_of(uint64_t all) {
    int a = sqval[0][all & 0xFF] + sqval[1][(all >> 8) & 0xFF];
    int b = sqval[2][(all >> 16) & 0xFF] + sqval[3][(all >> 24) & 0xFF];
    int c = sqval[4][(all >> 32) & 0xFF] + sqval[5][(all >> 40) & 0xFF];
    int d = sqval[6][(all >> 48) & 0xFF] + sqval[7][all >> 56];
    return (a + b + c + d) & 0xFF;
}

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
        for (int d = 0; d < 8; d++) ray[sq][d] = queen_master_dir[d][sq].bits & ~(uint64_t(1) << bb_bit(sq));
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
    for (int sq = 0; sq < 128; sq++) {
        knight_control[sq] = uint8_t(control_of(knight_master[sq].bits));
        king_control[sq] = uint8_t(control_of(king_master[sq].bits));
    }
    // The dummy record: a piece pointing at it always meets the changed squares.
    bbs[0].moves.bits = bbs[0].captures.bits = bbs[0].defends.bits = 0;
    bbs[0].all.bits = ~uint64_t(0);
}

// The blocker of each ray is the first man on it: own men are defended,
// enemy men attacked, and the ray ends there.
void compute_bitboard(bool side_is_black, Piece_List* entry, Stack* record) {
    int me = side_is_black ? BLACK : WHITE;
    uint64_t own = record->occupied[me].bits;
    uint64_t men = record->occupied_all.bits;
    int sq = entry->square;
    Piece_Bitboards* b = record->bb_next++;

    uint64_t attacks;
    int control;
    switch (entry->code) {
        case KNIGHT: attacks = knight_master[sq].bits; control = knight_control[sq]; break;
        case KING: attacks = king_master[sq].bits; control = king_control[sq]; break;
        case ROOK: attacks = rook_attacks(sq, men); control = control_of(attacks); break;
        case BISHOP: attacks = bishop_attacks(sq, men); control = control_of(attacks); break;
        default:
            attacks = rook_attacks(sq, men) | bishop_attacks(sq, men);
            control = control_of(attacks);
            break;
    }
    b->moves.bits = attacks & ~men;
    b->captures.bits = attacks & men & ~own;
    b->defends.bits = attacks & own;
    b->all.bits = attacks;
    entry->bb = b;
    entry->control = uint8_t(control);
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
