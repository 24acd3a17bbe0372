/*
 * Runs helper threads that search beside the main thread, each on its own copy of the position.
 * start_helpers publishes the position and settings under the lock, raises the search number and
 * returns once the helpers have copied them; stop_helpers raises a flag and waits until the last
 * one has finished. In between, node counts and the stop flag pass through relaxed atomics without
 * the lock. The thread count is to be changed between searches, since joining a helper waits for
 * its search to return but does not stop it.
 */
#include "search/threads.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "eval/pawns.h"
#include "eval/phase.h"
#include "position/board.h"
#include "search/brute.h"
#include "search/minimax.h"
#include "search/trans.h"

int search_threads = 1;
thread_local int search_thread_index = 0;

namespace {

// The pool. It is made once and never destroyed: helpers waiting for work at
// the program's exit must not see their lock and condition torn down under
// them.
struct Pool {
    std::vector<std::thread> helpers;
    std::mutex lock;
    std::condition_variable wake;    // the helpers wait here for a search
    std::condition_variable done;    // the main thread waits here for them
    uint64_t search = 0;             // number of the search handed out last
    bool quit = false;               // the helpers are to end
    int copied = 0;                  // helpers that copied the current position
    int searching = 0;               // helpers still in the current search
    Position_State position;         // the main thread's, while the helpers copy it
    Helper_Start start;
    int game_phase = 0, endgame_type = 0;
    uint32_t pawn_entries = 0;       // size of the main thread's pawn hash
    std::atomic<bool> stop{false};
    std::atomic<int64_t> nodes[MAX_SEARCH_THREADS];
};

Pool& pool()
{
    static Pool* p = new Pool();
    return *p;
}

int64_t own_nodes() { return count_fnodes + count_lnodes + count_qnodes; }

void helper_main(int index)
{
    Pool& p = pool();
    search_thread_index = index;
    init_thread_position();
    init_minimax();
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> l(p.lock);
            // Comparing numbers instead of testing a flag lets a helper that wakes late still find
            // its search, and keeps it from running the same one twice.
            p.wake.wait(l, [&] { return p.quit || p.search != seen; });
            if (p.quit) return;
            seen = p.search;
            copy_position(p.position);
            game_phase = p.game_phase;
            endgame_type = p.endgame_type;
            // A table that already has the right size is kept, so its entries last from one search
            // to the next.
            if (p.pawn_entries == 0) pawn_hash.del();
            else if (!pawn_hash.allocated || pawn_hash.size != p.pawn_entries) pawn_hash.make((int)p.pawn_entries);
            p.copied++;
        }
        p.done.notify_all();
        // Read outside the lock, which relies on start_helpers not running again before searching
        // has fallen to 0.
        const Helper_Start start = p.start;
        helper_search(start);
        flush_trans_tally();
        // Adds the nodes counted since the last poll; stored before searching drops, so the total
        // is complete when stop_helpers returns.
        p.nodes[index].store(own_nodes(), std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> l(p.lock);
            p.searching--;
        }
        p.done.notify_all();
    }
}

void end_helpers()
{
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> l(p.lock);
        p.quit = true;
    }
    p.wake.notify_all();
    // Joined without the lock, which a helper needs to leave its wait.
    for (std::thread& t : p.helpers) t.join();
    p.helpers.clear();
    p.quit = false;
}

}  // namespace

void set_search_threads(int n)
{
    if (n < 1) n = 1;
    if (n > MAX_SEARCH_THREADS) n = MAX_SEARCH_THREADS;
    Pool& p = pool();
    search_threads = n;
    // The main thread counts as one: n = 4 means three helpers, with indices 1 to 3.
    if ((int)p.helpers.size() == n - 1) return;
    end_helpers();
    std::lock_guard<std::mutex> l(p.lock);
    // New helpers begin with seen = 0; a number left at 7, say, would send them straight into an
    // old search.
    p.search = 0;
    for (int i = 1; i < n; i++) p.helpers.emplace_back(helper_main, i);
}

void start_helpers(const Helper_Start& start)
{
    Pool& p = pool();
    const int n = (int)p.helpers.size();
    if (n == 0) return;
    trans_hash.shared = true;
    {
        std::lock_guard<std::mutex> l(p.lock);
        p.position = position_state();
        p.start = start;
        p.game_phase = game_phase;
        p.endgame_type = endgame_type;
        p.pawn_entries = pawn_hash.allocated ? pawn_hash.size : 0;
        // Cleared before the number rises, or a helper could meet the previous search's stop.
        p.stop.store(false, std::memory_order_relaxed);
        for (int i = 1; i <= n; i++) p.nodes[i].store(0, std::memory_order_relaxed);
        p.copied = 0;
        p.searching = n;
        p.search++;
    }
    p.wake.notify_all();
    std::unique_lock<std::mutex> l(p.lock);
    p.done.wait(l, [&] { return p.copied == n; });
}

void stop_helpers()
{
    Pool& p = pool();
    const int n = (int)p.helpers.size();
    if (n == 0 || !trans_hash.shared) return;
    p.stop.store(true, std::memory_order_relaxed);
    {
        std::unique_lock<std::mutex> l(p.lock);
        p.done.wait(l, [&] { return p.searching == 0; });
    }
    flush_trans_tally();
    trans_hash.shared = false;
}

bool helpers_stopped() { return pool().stop.load(std::memory_order_relaxed); }

int64_t count_helper_nodes()
{
    Pool& p = pool();
    int64_t sum = 0;
    for (int i = 1; i <= (int)p.helpers.size(); i++) sum += p.nodes[i].load(std::memory_order_relaxed);
    return sum;
}

bool helper_poll()
{
    Pool& p = pool();
    p.nodes[search_thread_index].store(own_nodes(), std::memory_order_relaxed);
    return p.stop.load(std::memory_order_relaxed);
}
