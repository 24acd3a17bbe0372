#ifndef ZOLT_SEARCH_ORDER_H
#define ZOLT_SEARCH_ORDER_H

#include <cstdint>

#include "search/minimax.h"

// The move order of the selective search. Quiet moves (neither captures nor
// promotions) are ordered by what they did before: the two killers of the
// distance from the root, the counter move that last refuted the opponent's
// move, and a history score of side, from- and to-square that rises each
// time the move refutes a position and falls each time another quiet move
// does after it was tried. The history keeps from search to search, halved at
// each start.

const int HISTORY_MAX = 16384;   // history scores stay within +-HISTORY_MAX

extern thread_local int      history_score[2][128][128];    // [side][from][to]
extern thread_local uint32_t counter_move[2][6][128];       // [side][piece_index of the move before][its to-square]
extern thread_local uint32_t quiet_killer[MAX_KILLER_AD][2];

// Halves the history, clears the killers (the start of a search).
void age_move_order();
// Clears all of it (a new game).
void clear_move_order();

inline bool is_capture(uint32_t m)
{
    return (m & 0x3F) != 0 ||
           (((m >> 8) & 0x3F) == 1 && (((m >> 24) ^ (m >> 16)) & 7) != 0); // en passant
}
inline bool is_quiet(uint32_t m) { return !is_capture(m) && (m & 0xC0C0) == 0; }

// The quiet move m refuted the current position at `depth` (plies) after the
// quiet moves tried[0..n) had not: killers, counter move and history learn it.
void reward_quiet(uint32_t m, int depth, const uint32_t* tried, int n);
// The counter move of the move that led to the current position.
uint32_t counter_of_previous();

// The picker of a selective node: it generates the moves (all of them, the
// evasions in check, or only captures and promotions) and hands them out
//   1. the hash move,
//   2. captures and promotions that do not lose material by static exchange,
//      the dearest victim first, then the cheapest attacker,
//   3. the killers and the counter move,
//   4. the other quiet moves by history,
//   5. captures that lose material by static exchange.
// Only captures and promotions have their exchange computed, and not those
// that take a man worth at least the taker (they cannot lose).
class Selective_Picker {
public:
    void     start(uint32_t hash_move, bool captures_only);
    uint32_t next();          // NO_MOVE when none is left
    int      stage;           // stage of the move last handed out
    int      exchange;        // its static exchange value (stage 5; 0 in stage 2 when not computed)
    bool     refutation;      // it was a killer or the counter move

private:
    int first, last;
};

#endif
