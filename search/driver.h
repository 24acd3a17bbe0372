#ifndef ZOLT_SEARCH_DRIVER_H
#define ZOLT_SEARCH_DRIVER_H

// The window drivers between the root and minimax. Values are from the point of
// view of the side to move after the root move; `bound` receives a bound flag
// (search/score.h). All but after_search and ab return 0 once stop_thinking is
// set.

#include <cstdint>

// Windows that failed low and high (search statistics, see search/minimax.h).
extern thread_local int64_t count_fail_low, count_fail_high;

// The search the drivers call: minimax, unless a test installs its own to
// watch the windows.
extern int (*driver_search)(int depth, int alpha, int beta, unsigned char& bound, bool allow_null);

// Exact value near `guess`, with an aspiration window of a quarter pawn that
// follows the value in one direction.
int exact_search(int depth, int guess, unsigned char& bound);
// Whether the value is at least b (then LOWER_BOUND), and if not, the value.
int lower_bound_search_window(int depth, int b, unsigned char& bound);
// Value in (a, b + 1); LOWER_BOUND when it is at least b + 1.
int after_search(int depth, int a, int b, unsigned char& bound);
// minimax(depth, b - 1, infinity): the self-test's probe.
int ab(int depth, int b, unsigned char& bound);

#endif
