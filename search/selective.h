#ifndef ZOLT_SEARCH_SELECTIVE_H
#define ZOLT_SEARCH_SELECTIVE_H

#include "position/flags.h"
#include "search/skill.h"

// The selective search: the strong search mode beside the full-width one
// (search/minimax.h), switched by use_selective (position/flags.h). It has
// the same interface and the same evaluation; the root and its drivers
// (search/brute.h, search/driver.h) call it in place of minimax.
//
// A principal-variation search: the first move of a node gets the node's
// window, every later move a null window and a full one only when it beats
// alpha. Around that:
//   - mate-distance pruning and a table probe that cuts off outside the
//     principal variation, the table replacing by depth and age;
//   - near the leaves, razoring (a hopeless position is settled by the
//     capture search), futility of the static evaluation against beta, and
//     of quiet moves against alpha, and late quiet moves left out;
//   - a null move whose reduction grows with the depth and the margin over
//     beta, verified by a reduced search at large depths;
//   - without a hash move, one ply less (internal iterative reduction);
//   - checks extended, late quiet moves reduced by a logarithmic table (less
//     for killers, good history and principal-variation nodes), and captures
//     that lose material by static exchange left out near the leaves;
//   - a capture search without captures that lose material and with the
//     evasions when in check;
//   - repetitions found in the key history (search/history.h), never
//     through marks in the table.

// Whether the search that starts is the selective one: the mode is on and
// no strength limit asks for the full-width search (search/skill.h).
inline bool selective_mode() { return use_selective && !skill_uses_full_width(); }

// Depths are in sixteenths of a ply; the value is from the side to move's
// point of view; `bound` receives EXACT, or DEFINITE when the value is known
// without a search (the draw rules, the tablebases, no legal move). Returns 0
// once stop_thinking is set.
int selective_search(int depth, int alpha, int beta, unsigned char& bound, bool allow_null);

// The capture search of the selective mode (qply: plies below the horizon).
int selective_q_search(int alpha, int beta, int qply);

// What a new search of the selective mode starts with: the history halved,
// the killers cleared.
void selective_new_search();

void init_selective();

#endif
