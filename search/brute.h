#ifndef ZOLT_SEARCH_BRUTE_H
#define ZOLT_SEARCH_BRUTE_H

#include <cstdint>
#include <cstdio>

#include "search/minimax.h"

// Root move tables, indexed by the move's position in the root move list.
extern thread_local int           mv[MAX_ROOT];    // root indices in search order, best first
extern thread_local int           dep[MAX_ROOT];   // iteration in which the value was last computed
extern thread_local int           val[MAX_ROOT];   // value for the side to move at the root
extern thread_local unsigned char bound[MAX_ROOT]; // driver's flag, seen from the position after the move

extern int      depth_allowed;    // iterations run while idepth < depth_allowed
extern thread_local int      idepth;           // current iteration, 0 first (quiescence only)
extern thread_local int      full_depth;       // last completed iteration
extern thread_local bool     stop_thinking;    // a stop was requested; every node returns 0
extern thread_local bool     allow_stop_thinking; // polling may set stop_thinking
extern thread_local int      clock_nodes;      // polling counter
extern unsigned char computer_side; // side to move at the root
extern bool     pondering;        // the running search is a pondering search
extern uint32_t pondered_move0;   // the reply pondered on
extern int      null_depth;       // plies of null-move reduction
extern uint32_t principal_variation[100]; // line of the chosen move, NO_MOVE after its end
extern double   bf_answer_time;   // seconds after the start when the chosen move first became best
extern int      bf_answer_depth;  // iteration at that moment
extern double   time_search;      // seconds the last search took
extern bool     we_will_resign;   // the computer wants to resign
// Root moves that each iteration gives an exact value, best first (1..64;
// 1: only the best, the program's own search). With more, the moves beyond
// the best come in order of their values, each with its own line, for the
// engine protocol's MultiPV and for the strength limit's choice.
const int MAX_MULTI_PV = 64;
extern int      multi_pv;

// The weight of the root move in movelist slot `slot` in the book phase: the
// opening book's count of the position it leads to, 0 when it is not in the
// book. The book puts its lookup in when it is initialised; without it every
// weight is 0 and the search answers from no book.
extern uint32_t (*book_weight)(int slot);

// Chooses the computer's move among the moves generated at the current ply:
// `index` receives its slot in movelist. Nothing happens without moves.
void brute_force_search(int& index, uint32_t preferred);
// The root indices of the best `count` moves of the last iteration, best
// first: the chosen move (root index q) and then the others in the order of
// their values. Returns how many there are (fewer when the position has
// fewer moves).
int best_root_moves(int q, int* roots, int count);
// The search of a helper thread (search/threads.h), on its copy of the
// position: the main thread's iterations over the same root moves, from the
// first on, leaving out those helper_skips_iteration names, until the
// helpers are stopped, the depth limit is reached or every root value is
// settled. It reports nothing and polls only for the stop.
struct Helper_Start;
void helper_search(const Helper_Start& start);
bool helper_skips_iteration(int index, int depth);
// Searches the position after the reply the last search expected, on the
// opponent's time.
void ponder_brute_force_search(int& index);

// True when the game position at the current ply or the ply before repeats a
// position since the last irreversible move (the search then clears the
// transposition table before it starts).
bool game_repetition_since_last_search();
// True when `value` is a mate for the side to move that iteration `iteration`
// reaches itself (the mating move at most iteration + 1 plies away); only such
// a mate ends the search early.
bool mate_within_iteration(int value, int iteration);
// True when a root move's value, with the driver's flag, computed by
// iteration `iteration`, cannot change in a deeper iteration: it is definite,
// or a mate for either side within that iteration's reach. Other values,
// mates from the table among them, are searched again by the next iteration.
bool root_value_settled(int value, unsigned char flag, int iteration);
// Where the search's diagnostic lines go: standard output, or standard error
// while the engine protocol owns standard output (a stray text there would run
// into the next protocol line).
std::FILE* search_output();

// The book's choice among root moves of the given weights (0: not in the
// book) for a random number r below their sum: the moves sorted by weight,
// largest first, r less each weight until it turns negative. Returns the
// chosen move's position in `weights`, or -1 when r is not below the sum.
int weighted_book_choice(const uint32_t* weights, int n, uint64_t r);
// The text of a search value: mate counts or pawns with three decimals.
void sprint_val(char* buf, int v);

#endif
