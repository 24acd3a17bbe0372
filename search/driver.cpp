#include "search/driver.h"

#include <cstdio>

#include "position/board.h"
#include "position/flags.h"
#include "position/move.h"
#include "search/brute.h"
#include "search/minimax.h"
#include "search/observer.h"
#include "search/selective.h"
#include "search/threads.h"
#include "search/trans.h"

thread_local int64_t count_fail_low = 0, count_fail_high = 0;

int (*driver_search)(int depth, int alpha, int beta, unsigned char& bound, bool allow_null) = minimax;

// The node search of the drivers: the selective mode puts its search in place
// of the full-width one (a search a test installed stays).
static inline int node_search(int depth, int alpha, int beta, unsigned char& b, bool allow_null)
{
    if (selective_mode() && driver_search == minimax) return selective_search(depth, alpha, beta, b, allow_null);
    return driver_search(depth, alpha, beta, b, allow_null);
}

// With the first debug switch on, each fail of a driver is printed with the
// root move being searched and the window.
static void print_fail(const char* driver, bool high, int a, int b, int v)
{
    if (!debug[0]) return;
    std::printf("%s", driver);
    print_move(movelist[(stp - 1)->first_move + cm], "");
    std::printf(high ? " fh a=%d b=%d v=%d \n" : " fl a=%d b=%d v=%d \n", a, b, v);
    std::fflush(stdout);
}

int exact_search(int depth, int guess, unsigned char& result_bound)
{
    int lo = guess - 250, hi = guess + 250;
    bool research_after_high = true, research_after_low = true;
    for (;;) {
        in_pv = true;
        const int v = node_search(depth, lo, hi, result_bound, true);
        if (stop_thinking) return 0;
        if (v > lo && v < hi) return v;
        // the root move's value is the negated value of the position after it
        // only the main thread tells the observer (the helpers search the
        // same root moves and keep their window failures to themselves)
        if (search_thread_index == 0) search_observer.window_failed(-v, v <= lo);
        if (v <= lo) {
            print_fail("exact_search() ", false, lo, hi, v);
            if (!research_after_low) return v;
            count_fail_low++;
            research_after_high = false;
        } else {
            print_fail("exact_search() ", true, lo, hi, v);
            if (!research_after_high) return v;
            count_fail_high++;
            research_after_low = false;
        }
        lo = v - 250;
        hi = v + 250;
    }
}

int lower_bound_search_window(int depth, int b, unsigned char& result_bound)
{
    int lo = b - 1, hi = b + 1, n = 0;
    for (;;) {
        in_pv = true;
        const int v = node_search(depth, lo, hi, result_bound, true);
        if (stop_thinking) return 0;
        if (v > lo) {
            if (v >= hi) result_bound = LOWER_BOUND;
            return v;
        }
        print_fail("lower_bound_search_window() ", false, lo, hi, v);
        if (search_thread_index == 0) search_observer.window_failed(-v, true);
        count_fail_low++;
        hi = v + 1;
        n++;
        if (n == 1) lo = v - 250;
        else if (n == 2) lo = v - 1250;
        else if (n == 3) lo = v - 5250;
        else if (n == 4) lo = -INFINITE_SCORE;
    }
}

int after_search(int depth, int a, int b, unsigned char& result_bound)
{
    in_pv = true;
    const int v = node_search(depth, a, b + 1, result_bound, true);
    if (v >= b + 1) {
        result_bound = LOWER_BOUND;
    } else {
        result_bound = EXACT;
        if (v < a) std::fprintf(search_output(), "with a nice surprize \n");
    }
    return v;
}

int ab(int depth, int b, unsigned char& result_bound)
{
    return node_search(depth, b - 1, INFINITE_SCORE, result_bound, true);
}
