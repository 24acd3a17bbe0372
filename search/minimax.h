#ifndef ZOLT_SEARCH_MINIMAX_H
#define ZOLT_SEARCH_MINIMAX_H

#include <cstdint>

#include "search/score.h"

// Sizes of the per-root-move line tables: room for every legal move of any
// chess position, and for lines of up to MAX_AD plies below the root.
const int MAX_ROOT = 256;
const int MAX_AD   = 100;
// Killer slots exist for every distance the quiescence search can reach.
const int MAX_KILLER_AD = MAX_AD + 64;

const uint32_t NO_MOVE = 0xFFFFFFFFu; // ends a line, marks an empty killer slot

extern thread_local int           ad;          // plies between the current position and the search root
extern thread_local int           cm;          // root index of the move whose subtree is searched
extern thread_local bool          in_pv;       // still walking down the previous iteration's main line
extern thread_local uint32_t    (*pv)[MAX_AD];            // pv[c][d]: last completed line of root move c
extern thread_local uint32_t    (*pvis)[MAX_AD][MAX_AD];  // pvis[c][d][d..]: best line found from distance d

// A node's new best move m: the line of the current distance becomes m and
// the line found below it (the searches of both modes share it).
inline void update_line(uint32_t m)
{
    uint32_t* line = pvis[cm][ad];
    const uint32_t* below = pvis[cm][ad + 1];
    line[ad] = m;
    for (int i = ad + 1; i < MAX_AD; i++) {
        line[i] = below[i];
        if (below[i] == NO_MOVE) break;
    }
}
extern thread_local uint32_t    (*killer)[2];             // killer[d]: best and previous best move at distance d
extern thread_local unsigned char dummy_bound; // receives the bound of the pre-search probes
extern thread_local int           sel_ad;      // the greatest distance from the root the running iteration reached

// Nodes searched: full-width (minimax), at the horizon and below it (q_search).
// Like every counter of the search statistics (position/movegen.h, eval/eval.h,
// search/driver.h, eval/tb.h) it lives with the code that counts, is 64 bits
// wide so that long analyses cannot overflow it, and is cleared by the
// search entry at the start of each search.
extern thread_local int64_t count_fnodes, count_lnodes, count_qnodes;

void init_minimax();

// Fail-soft negamax alpha-beta over fractional depths (16 = one ply) with the
// transposition table, null move, extensions and a staged move picker.
// `bound` receives EXACT, or DEFINITE when no deeper search can change the
// value: it is known without a search (endgame knowledge, the draw rules),
// the side to move has no legal move, it mates on the next move, or every
// move's value is definite. Returns 0 once stop_thinking is set.
int minimax(int depth, int alpha, int beta, unsigned char& bound, bool allow_null);

// The capture search below the horizon; `first` at the horizon itself.
int q_search(int alpha, int beta, bool first);

// The poll of a node, for the other searches of the program: the first
// iteration stops only at the clock's brake; later ones every 1001 nodes at
// the clock or at the observer's word. Sets stop_thinking.
void poll_search();

// Extension of a move in sixteenths of a ply: the node's in-check extension
// (0, 8 in check, 16 in check with a single move), 14 for a check, 8 for a
// recapture, 16 for a pawn reaching its seventh rank.
inline int move_extension(int check_extension, bool gives_check, bool recapture, bool pawn_to_seventh)
{
    return check_extension + (gives_check ? 14 : 0) + (recapture ? 8 : 0) + (pawn_to_seventh ? 16 : 0);
}
// Depth of the child: one ply less the extension, never more than the node's.
inline int child_depth(int depth, int extension)
{
    const int reduction = 16 - extension;
    return depth - (reduction > 0 ? reduction : 0);
}
// Whether a node of this depth may try the null move in the current position.
bool null_move_allowed(int depth, bool allow_null);

#endif
