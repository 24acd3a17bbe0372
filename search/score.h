#ifndef ZOLT_SEARCH_SCORE_H
#define ZOLT_SEARCH_SCORE_H

// Scores and bound flags shared by the search, the transposition table and
// the endgame knowledge. A pawn is 1000; scores are from the side to move's
// point of view.

// Special scores.
const int INFINITE_SCORE = 2000000;  // window limits and the starting best score
const int MATE_SCORE     = 999999;   // mated at the root; ad - 999999 when mated ad plies below
const int ILLEGAL_SCORE  = -999999;  // a move that left the mover's king attacked
const int NO_STATIC_EVAL = 1999998;  // empty static_eval slot of a table entry

// Bound flags of a table entry and of a search result.
const unsigned char NO_BOUND    = 4;   // no usable value
const unsigned char ON_PATH     = 8;   // position is open on the current search path
const unsigned char UPPER_BOUND = 16;  // value is an upper bound (failed low)
const unsigned char LOWER_BOUND = 32;  // value is a lower bound (failed high)
const unsigned char EXACT       = 64;  // value is exact for the stored depth
const unsigned char DEFINITE    = 128; // value is exact whatever the depth

#endif
