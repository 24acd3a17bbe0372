#ifndef ZOLT_SEARCH_HISTORY_H
#define ZOLT_SEARCH_HISTORY_H

#include "eval/tb.h"
#include "position/board.h"
#include "position/move.h"

// Repetitions found through the key history instead of marks in the table.
//
// The plain search marks the positions open on its path in the
// transposition table (ON_PATH) and scores a position it meets marked as a
// draw. That mark is wrong as soon as several threads share the table: a
// position another thread has open is no repetition here. A search with
// helper threads, or one whose table replaces entries freely, therefore asks
// its own thread's key history: the state records from the game's first
// position to the current node hold every key, and a position that repeats
// one since the last irreversible move (the path from the root and the game
// positions before it) is scored as a draw.

// Set by the search entry for the search that starts: true while the search
// finds repetitions through the key history (more than one search thread, or
// the selective search), false for the table's marks.
extern bool repetition_by_history;

// Whether the position at the current ply repeats a position since the last
// irreversible move.
inline bool repeats_earlier_position() { return earlier_occurrences(ply, 1) > 0; }

// The same for the selective search, which also stops at a null move: a
// position before it cannot come back in a game through the line searched.
inline bool repeats_earlier_position_since_null()
{
    const Stack& here = stack[ply];
    for (int q = ply - 2; q >= ply - here.trans_num && q >= 0; q -= 2) {
        if (stack[q + 1].move_played == NULL_MOVE || stack[q].move_played == NULL_MOVE) return false;
        if (stack[q].pos_key[0] == here.pos_key[0] && stack[q].pos_key[1] == here.pos_key[1]) return true;
    }
    return false;
}

#endif
