#ifndef ZOLT_SEARCH_THREADS_H
#define ZOLT_SEARCH_THREADS_H

#include <cstdint>

// The search threads. With more than one, the main thread (the one that calls
// the search entry) is joined by helper threads that run the same iterative
// search on their own copy of the position, each with its own move arrays,
// line tables, killers, pawn hash and counters, and all of them share the one
// transposition table: what one thread stores there, the others find (the
// lazy shared-table scheme). The helpers start their iterations at staggered
// depths so that they do not all walk the same tree in step. Only the main
// thread reports and polls, and its result is the move; the helpers stop when
// it stops.

const int MAX_SEARCH_THREADS = 64;

// Threads that search, 1..MAX_SEARCH_THREADS (1: the main thread alone, the
// plain search node for node).
extern int search_threads;
// 0 in the main thread, 1.. in the helpers.
extern thread_local int search_thread_index;

// Sets the number of search threads, clamped to 1..MAX_SEARCH_THREADS; the
// helpers are started or ended here, not by the search.
void set_search_threads(int n);

// What a helper needs to start its search: the root's moves are the main
// thread's, in its order.
struct Helper_Start {
    int root_moves;     // moves at the root (from stp->first_move)
    int root_value;     // the static value every root move starts with
};
// Called by the search entry once the root is set up: hands the helpers a
// copy of the position and lets them search; returns when all have copied
// it. Nothing happens with one thread.
void start_helpers(const Helper_Start& start);
// Stops the helpers and waits until every one has left its search.
void stop_helpers();
// Whether a helper's search should end (checked by its polling).
bool helpers_stopped();
// Nodes the helpers have searched in the running (or the last) search, as far
// as their polling has told (in full once they have stopped); the main
// thread's own are in its counters.
int64_t count_helper_nodes();
// A helper's polling: publishes its node count, and tells whether to stop.
bool helper_poll();

#endif
