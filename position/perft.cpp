#include "position/perft.h"

#include <cstdio>

#include "position/bitboard.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"

// Men of the side to move that are the only man between their king and an
// enemy rook, bishop or queen on the same line.
static uint64_t pinned_men() {
    const Stack* s = stp;
    int me = side, other = side ^ 1;
    int king = s->k_sq[me];
    uint64_t own = s->occupied[me].bits, enemy = s->occupied[other].bits;
    uint64_t men = s->occupied_all.bits;
    uint64_t self = uint64_t(1) << bb_bit(king);
    uint64_t pinned = 0;
    for (int d = 0; d < 8; d++) {
        uint64_t blockers = queen_master_dir[d][king].bits & ~self & men;
        if (blockers == 0) continue;
        bool ascending = d >= 2 && d <= 5;
        int first = ascending ? __builtin_ctzll(blockers) : 63 - __builtin_clzll(blockers);
        uint64_t first_bit = uint64_t(1) << first;
        if (!(own & first_bit)) continue;
        uint64_t rest = blockers & ~first_bit;
        if (rest == 0) continue;
        int second = ascending ? __builtin_ctzll(rest) : 63 - __builtin_clzll(rest);
        if (!(enemy & (uint64_t(1) << second))) continue;
        int code = board[bb_square(second)];
        uint8_t sliders = (d & 1) ? (BISHOP | QUEEN) : (ROOK | QUEEN);
        if (code & sliders) pinned |= first_bit;
    }
    return pinned;
}

// Legal moves of the current position, counted without making the moves that
// cannot leave the king attacked: when the side to move is not in check, a
// move by any man but the king that is neither pinned nor an en-passant
// capture is legal. Every other move is made and tested.
static uint64_t count_legal_moves() {
    movegen();
    const int first = stp->first_move, last = stp->last_move;
    if (stp->in_check) {
        uint64_t n = 0;
        for (int i = first; i < last; i++) {
            if (!playmove(movelist[i])) return n;
            if (!stp->moved_into_check) n++;
            undomove();
        }
        return n;
    }
    uint64_t pinned = pinned_men();
    uint64_t n = 0;
    for (int i = first; i < last; i++) {
        uint32_t m = movelist[i];
        int from = move_from(m);
        bool en_passant = move_piece(m) == PAWN && move_captured(m) == 0 &&
                          ((from ^ move_to(m)) & 7) != 0;
        if (move_piece(m) != KING && !(pinned >> bb_bit(from) & 1) && !en_passant) {
            n++;
            continue;
        }
        if (!playmove(m)) return n;
        if (!stp->moved_into_check) n++;
        undomove();
    }
    return n;
}

uint64_t perft(int depth) {
    if (depth <= 0) return 1;
    if (depth == 1) return count_legal_moves();
    movegen();
    const int first = stp->first_move, last = stp->last_move;
    uint64_t nodes = 0;
    for (int i = first; i < last; i++) {
        if (!playmove(movelist[i])) return nodes;
        if (!stp->moved_into_check) nodes += perft(depth - 1);
        undomove();
    }
    return nodes;
}

uint64_t perft_full(int depth) {
    if (depth <= 0) return 1;
    movegen();
    const int first = stp->first_move, last = stp->last_move;
    uint64_t nodes = 0;
    for (int i = first; i < last; i++) {
        if (!playmove(movelist[i])) return nodes;
        if (!stp->moved_into_check) nodes += depth == 1 ? 1 : perft_full(depth - 1);
        undomove();
    }
    return nodes;
}

uint64_t perft_divide(int depth) {
    if (depth <= 0) return 1;
    legal_movegen();
    const int first = stp->first_move, last = stp->last_move;
    uint64_t total = 0;
    for (int i = first; i < last; i++) {
        uint32_t move = movelist[i];
        if (!playmove(move)) break;
        uint64_t n = perft(depth - 1);
        undomove();
        print_move(move, ": ");
        std::printf("%llu\n", static_cast<unsigned long long>(n));
        total += n;
    }
    std::printf("total: %llu\n", static_cast<unsigned long long>(total));
    return total;
}
