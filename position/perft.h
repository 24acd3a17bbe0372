// Perft: counting the leaves of the legal move tree, for checking the move
// generator and the move makers against known counts.
#ifndef ZOLT_POSITION_PERFT_H
#define ZOLT_POSITION_PERFT_H

#include <cstdint>

// Leaves of the legal move tree of the current position to the depth in plies
// (depth 0 counts the position itself). Pseudo-legal moves are made and the
// ones that leave the king attacked are dropped. Returns 0 when a ply does not
// fit into the position arenas.
uint64_t perft(int depth);

// The same, printing "move: count" for every legal root move in generation
// order (long move form), then the total.
uint64_t perft_divide(int depth);

#endif
