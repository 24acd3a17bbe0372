// Perft: counting the leaves of the legal move tree, for checking the move
// generator and the move makers against known counts.
#ifndef ZOLT_POSITION_PERFT_H
#define ZOLT_POSITION_PERFT_H

#include <cstdint>

// Leaves of the legal move tree of the current position to the depth in plies
// (depth 0 counts the position itself). Pseudo-legal moves are made and those
// that leave the king attacked dropped; on the last ply only the moves that
// might leave the king attacked (king moves, pinned men, en passant, any move
// in check) are made, the others are counted as they are generated. Stops
// short when a ply does not fit into the position arenas.
uint64_t perft(int depth);

// The same, making and unmaking every move down to the leaves.
uint64_t perft_full(int depth);

// perft, printing "move: count" for every legal root move in generation order
// (long move form), then "total: count".
uint64_t perft_divide(int depth);

#endif
