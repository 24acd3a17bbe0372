#include "position/perft.h"

#include <cstdio>

#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"

uint64_t perft(int depth) {
    if (depth <= 0) return 1;
    movegen();
    const int first = stp->first_move, last = stp->last_move;
    uint64_t nodes = 0;
    for (int i = first; i < last; i++) {
        if (!playmove(movelist[i])) return nodes;
        if (!stp->moved_into_check) nodes += depth == 1 ? 1 : perft(depth - 1);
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
