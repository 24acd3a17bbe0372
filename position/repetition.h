// The key history a search detects repetitions with.
#ifndef ZOLT_POSITION_REPETITION_H
#define ZOLT_POSITION_REPETITION_H

#include "position/board.h"
#include "position/move.h"

// The state records of the plies (position/board.h) hold the position key of
// every position from the game's start through the search path to the
// current one: the records of one searcher are its key history. A position
// can repeat only among the records since the last irreversible move
// (trans_num of them), with the same side to move, and not across a null
// move, which no real game contains.
//
// True when the current position occurred before: on the search path from
// the root or among the game's positions before it.
inline bool position_repeats()
{
    const Stack& here = stack[ply];
    for (int q = ply - 2; q >= ply - here.trans_num && q >= 0; q -= 2) {
        if (stack[q + 1].move_played == NULL_MOVE || stack[q].move_played == NULL_MOVE) return false;
        if (stack[q].pos_key[0] == here.pos_key[0] && stack[q].pos_key[1] == here.pos_key[1]) return true;
    }
    return false;
}

#endif
