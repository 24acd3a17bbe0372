// Move generation into the current ply's slice of movelist.
#ifndef ZOLT_POSITION_MOVEGEN_H
#define ZOLT_POSITION_MOVEGEN_H

#include <cstdint>

// Calls of the three generators (search statistics: the search entry clears
// them at the start of each search).
extern thread_local int64_t count_movegen, count_qmovegen, count_in_check_movegen;

void movegen();            // all pseudo-legal moves of the side to move
void q_movegen();          // captures and promotions
void legal_movegen();      // pseudo-legal moves minus those leaving the king attacked
void in_check_movegen();   // legal_movegen, counted separately (side to move in check)

// True when the word is one of the pseudo-legal moves of the current
// position, exactly as the generator writes it. The current move list is left
// unchanged.
bool is_generated_move(uint32_t move);

// True when the side to move has a legal move. The current move list is left
// unchanged.
bool has_legal_move();

// True when a man of side `by` attacks the square in the current position
// (pieces through the attacked masks, pawns through the pawns masks).
bool square_attacked(int square, int by);

#endif
