#ifndef ZOLT_SEARCH_PICKER_H
#define ZOLT_SEARCH_PICKER_H

#include <cstdint>

#include "position/board.h"
#include "position/playmove.h"
#include "search/trans.h"

// The staged move picker of a full-width node. It hands out the node's moves
// one at a time, those likeliest to refute first, and generates them only
// when it must: a cut-off by the hash move costs no generation. The stages,
// each resumed where the last pick left it:
//   1. the previous iteration's main-line move, while the node is on that line
//      (the moves are generated first there);
//   2. the hash move: straight from the table while nothing is generated,
//      else if it is in the list;
//   3. generation and ordering (order_moves), with the node's in-check
//      extension;
//   4. recaptures on the square of the move that led to the node;
//   5. and 6. the node's two killer moves, if they are in the list;
//   7. winning captures (a cheaper man takes a dearer one); then, at two
//      plies and more, every move left is scored by a quiescence probe;
//   8. the rest: best probe score first, or in list order without a probe.
// A move is marked done in movedone when it is handed out, so that no stage
// gives it twice.
class Move_Picker {
public:
    // Starts the picker of a node of the given depth: hash_move is the move
    // of its table entry (NO_MOVE: none), prev_to the to-square of the move
    // that led to it (-1 at the game's first position).
    void start(uint32_t hash_move, int prev_to, int depth);
    // The next move to search in the window (alpha, beta), which scores the
    // pre-search; NO_MOVE when none is left, or when the pre-search was
    // stopped (stop_thinking is then set).
    uint32_t next(int alpha, int beta);
    // The in-check extension of the node's moves: 8 in check, 16 in check
    // with a single move, 0 otherwise and for a hash move searched before
    // the moves were generated (the count of moves is not known then).
    int check_extension() const { return generated ? in_check_extension : 0; }

private:
    uint32_t hash_move;
    int      prev_to;
    int      depth;
    int      stage;
    int      cursor;            // where the scan of stages 4, 7 and 8 resumes
    bool     generated;
    bool     hash_done;         // the hash move was handed out before generation
    bool     presearched;
    int      in_check_extension;

    void generate();
    int  find_undone(uint32_t m) const;
};

// Orders the moves of the current ply once they are generated: the main-line
// move and the hash move (full width only), recaptures on prev_to (cheapest
// man first), the killers (full width only), then captures (full width by the
// man taken, dearest first, then by the taker, cheapest first; the quiescence
// by the taker only); the rest keep the generator's order.
void order_moves(bool full_width, uint32_t hash_move, int prev_to);

// The to-square of the move that led to the current position, or -1 at the
// game's first position.
inline int previous_to_square()
{
    if (ply <= 0) return -1;
    return (int)(((stp - 1)->move_played >> 16) & 0xFF);
}

// Starts fetching the table entry of the position a move leads to before the
// move is made: the key is predicted from the moving and the captured man, the
// side to move and the en-passant square (promotions and the castling rook are
// left out; a wrong guess costs only the fetch). Always inlined: the compiler
// would otherwise drop calls of a function that only prefetches.
__attribute__((always_inline)) inline void prefetch_child(uint32_t m)
{
    const int from = (int)(m >> 24), to = (int)((m >> 16) & 0xFF);
    const int s = side;
    const int moving = board[from], captured = board[to];
    const int slot = 6 * s + piece_index[moving];
    uint32_t k0 = stp->pos_key[0] ^ black_key[0] ^ square_piece_key[from][slot][0] ^ square_piece_key[to][slot][0];
    uint32_t k1 = stp->pos_key[1] ^ black_key[1] ^ square_piece_key[from][slot][1] ^ square_piece_key[to][slot][1];
    if (captured) {
        const int cslot = 6 * (s ^ 1) + piece_index[captured];
        k0 ^= square_piece_key[to][cslot][0];
        k1 ^= square_piece_key[to][cslot][1];
    }
    if (stp->ep_sq != 255) {
        k0 ^= square_ep_key[stp->ep_sq][0];
        k1 ^= square_ep_key[stp->ep_sq][1];
    }
    if (moving == PAWN && ((to - from) & 0x3F) == 0x20) {
        k0 ^= square_ep_key[to][0];
        k1 ^= square_ep_key[to][1];
    }
    prefetch_trans(k0, k1);
}

#endif
