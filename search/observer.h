#ifndef ZOLT_SEARCH_OBSERVER_H
#define ZOLT_SEARCH_OBSERVER_H

#include <cstdint>

// Whoever watches the search: the graphical screen, the engine protocol, the
// console or a test. The search draws nothing and reads no device itself; it
// tells its observer what happens and asks it, every 1001 nodes, whether to
// stop. Every hook is a no-op by default, so a search without an observer
// runs until its own limits end it.
struct Search_Observer {
    // Every 1001 nodes from the second iteration on. `interruptible` is false
    // while the search finishes an interrupted iteration: the user's input
    // must wait then, but an engine protocol's "stop" is still read. Returning
    // true stops the search; once it has, it should go on doing so until the
    // search ends.
    bool (*poll)(bool interruptible) = [](bool) { return false; };
    // The search starts (the computer's side and time_start are set).
    void (*begin)() = [] {};
    // A read-out: a new best root move (marker '+') or an iteration's result
    // (marker ' '), with the depth to show and the root index of the move
    // whose value (val) and line (pv) are shown. Returning true stops the
    // search.
    bool (*report)(int depth, char marker, int root_index) = [](int, char, int) { return false; };
    // The window of a root move's search failed (the search then widens it
    // and searches again): the move's value, for the side to move at the
    // root, is at least `value` (lower true) or at most `value`. The move is
    // root move cm (search/minimax.h).
    void (*window_failed)(int value, bool lower) = [](int, bool) {};
    // The search answered from the opening book with this move.
    void (*book_move)(uint32_t move) = [](uint32_t) {};
    // The search ends; `searched` is false when it answered from the book or
    // had no move to choose from.
    void (*end)(bool searched) = [](bool) {};
    // Escape was pressed during the search: the computer's side goes to the
    // human. `side` is the side opposite the computer's, as the menu's
    // switch_to_human takes it. Called by the poll that saw the key.
    void (*escape)(bool side) = [](bool) {};
};

// The observer of the running search (the no-op record until one is put in).
extern Search_Observer search_observer;

#endif
