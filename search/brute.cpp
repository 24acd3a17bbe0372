#include "search/brute.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "position/flags.h"
#include "platform/rand.h"
#include "eval/eval.h"
#include "eval/pawns.h"
#include "eval/phase.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "search/driver.h"
#include "search/history.h"
#include "search/observer.h"
#include "search/selective.h"
#include "search/skill.h"
#include "search/threads.h"
#include "search/time.h"
#include "search/trans.h"

thread_local int           mv[MAX_ROOT];
thread_local int           dep[MAX_ROOT];
thread_local int           val[MAX_ROOT];
thread_local unsigned char bound[MAX_ROOT];

int      depth_allowed = 20;
thread_local int      idepth = 0;
thread_local int      full_depth = 0;
thread_local bool     stop_thinking = false;
thread_local bool     allow_stop_thinking = false;
thread_local int      clock_nodes = 0;
unsigned char computer_side = 0;
bool     pondering = false;
uint32_t pondered_move0 = NO_MOVE;
int      null_depth = 2;
uint32_t principal_variation[100];
double   bf_answer_time = 0;
int      bf_answer_depth = 0;
double   time_search = 0;
bool     we_will_resign = false;
int      multi_pv = 1;

uint32_t (*book_weight)(int slot) = [](int) -> uint32_t { return 0; };

bool repetition_by_history = false;

std::FILE* search_output() { return run_mode == MODE_UCI ? stderr : stdout; }

void sprint_val(char* buf, int v)
{
    if (v > 900000) std::sprintf(buf, "mate%d", (999999 - v) / 2 + 1);
    else if (v < -900000) std::sprintf(buf, "-mate%d", (v + 999999) / 2 + 1);
    else if (v >= 0) std::sprintf(buf, " %.3f", v / 1000.0);
    else std::sprintf(buf, "%.3f", v / 1000.0);
}

// ---------------------------------------------------------------------------
// The search entry.

static int int_cmp_desc(const void* a, const void* b)
{
    const int va = val[*(const int*)a], vb = val[*(const int*)b];
    return va < vb ? 1 : (va > vb ? -1 : 0);
}

static void sort_root_moves(int n) { std::qsort(mv, n, sizeof(int), int_cmp_desc); }

static float random_unit()
{
    int32_t seed = 0;
    return ran1(&seed);
}

struct Book_Choice {
    int      index;
    uint32_t weight;
};

static int move_count_cmp(const void* a, const void* b)
{
    const uint32_t wa = ((const Book_Choice*)a)->weight, wb = ((const Book_Choice*)b)->weight;
    return wa < wb ? 1 : (wa > wb ? -1 : 0);
}

int weighted_book_choice(const uint32_t* weights, int n, uint64_t r)
{
    static Book_Choice choices[MAX_ROOT];
    int count = 0;
    for (int i = 0; i < n && i < MAX_ROOT; i++)
        if (weights[i] > 0) choices[count++] = {i, weights[i]};
    std::qsort(choices, count, sizeof(Book_Choice), move_count_cmp);
    int64_t rest = r;
    for (int i = 0; i < count; i++) {
        rest -= choices[i].weight;
        if (rest < 0) return choices[i].index;
    }
    return -1;
}

// A weighted random book move (its movelist slot), or -1 when the book has none.
static int book_choice(int first, int n)
{
    if (n > 100) std::fprintf(search_output(), "WARNING! \n");
    static uint32_t weights[MAX_ROOT];
    uint64_t total = 0;
    for (int i = 0; i < n; i++) {
        weights[i] = book_weight(first + i);
        total += weights[i];
    }
    if (total == 0) return -1;
    // the sum of the weights may pass 2^32 (each weight is a 32-bit count)
    uint64_t r = (uint64_t)(random_unit() * (double)total);
    if (r >= total) r = total - 1;
    const int chosen = weighted_book_choice(weights, n, r);
    return chosen < 0 ? -1 : first + chosen;
}

static thread_local int last_noted = -1;

// Remembers when the finally chosen move first became best.
static void note_answer(int c)
{
    if (c == last_noted) return;
    last_noted = c;
    bf_answer_time = (Time() - time_start) / 1000.0;
    bf_answer_depth = idepth;
}

// Copies the line found for root move c by the last driver call.
static void take_line(int c)
{
    for (int i = 1; i < MAX_AD; i++) {
        pv[c][i] = pvis[c][1][i];
        if (pvis[c][1][i] == NO_MOVE) break;
    }
}

bool game_repetition_since_last_search()
{
    return earlier_occurrences(ply, 1) > 0 || (ply >= 1 && earlier_occurrences(ply - 1, 1) > 0);
}

bool mate_within_iteration(int value, int iteration)
{
    return value > 900000 && MATE_SCORE - value <= iteration + 1;
}

bool root_value_settled(int value, unsigned char flag, int iteration)
{
    return flag == DEFINITE || mate_within_iteration(value, iteration) ||
           mate_within_iteration(-value, iteration);
}

// The observer's read-out of root move c: a new best move ('+') or the
// iteration's result (' '), shown with depth d.
static void readout(int d, char marker, int c)
{
    if (search_observer.report(d, marker, c)) stop_thinking = true;
}

// The strength limit's choice among the best root moves of the search (q the
// best): a random draw for each move with an exact value, and the move whose
// value the draw lifts highest.
static int weaker_choice(int q)
{
    int roots[MAX_MULTI_PV], candidates[MAX_MULTI_PV], values[MAX_MULTI_PV];
    float draws[MAX_MULTI_PV];
    const int count = best_root_moves(q, roots, skill_lines(skill_strength));
    int n = 0;
    for (int i = 0; i < count; i++) {
        // a value that is only a bound (the move was not searched to the end)
        // is no candidate
        if (i > 0 && bound[roots[i]] == LOWER_BOUND) continue;
        candidates[n] = roots[i];
        values[n] = val[roots[i]];
        draws[n] = random_unit();
        n++;
    }
    if (n == 0) return q;
    return candidates[skill_choice(values, n, skill_spread(skill_strength), draws)];
}

// The root tables of a search of n root moves that all start with value s:
// each move's line is the move alone, in list order; the killers are empty.
static void start_root(int n, int s)
{
    const int first = stp->first_move;
    for (int i = 0; i < n; i++) {
        val[i] = s;
        bound[i] = EXACT;
        pv[i][0] = pvis[i][0][0] = movelist[first + i];
        pv[i][1] = NO_MOVE;
        mv[i] = i;
        dep[i] = 0;
    }
    for (int d = 0; d < MAX_KILLER_AD; d++) killer[d][0] = killer[d][1] = NO_MOVE;
    if (selective_mode()) selective_new_search();
    sort_root_moves(n);
    idepth = 0;
}

// Whether helper `index` leaves out iteration d: the helpers are spread over
// patterns of iterations searched and left out (in runs of one to four), each
// pattern at another phase, so that at any moment some search deeper than the
// main thread and they do not all search the same iteration.
bool helper_skips_iteration(int index, int d)
{
    static const int run[20] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
    static const int phase[20] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};
    if (index <= 0) return false;
    const int i = (index - 1) % 20;
    return ((d + phase[i]) / run[i]) % 2 != 0;
}

void helper_search(const Helper_Start& start)
{
    const int n = start.root_moves, first = stp->first_move;
    full_depth = 0;
    ad = 0;
    clock_nodes = 0;
    stop_thinking = false;
    allow_stop_thinking = true;
    count_movegen = count_qmovegen = count_in_check_movegen = 0;
    count_fnodes = count_lnodes = count_qnodes = count_eval = 0;
    count_fail_low = count_fail_high = count_tbhits = 0;
    tablebase_forget();
    pawn_hash.inc_timestamp();
    start_root(n, start.root_value);

    // The iterations of the main thread, without its read-outs and without
    // the re-search of an interrupted iteration: a helper only fills the
    // table, and once stopped it leaves at once.
    for (idepth = 1; idepth * 16 <= 1023 && idepth < depth_allowed; idepth++) {
        if (helper_skips_iteration(search_thread_index, idepth)) continue;
        int max = -INFINITE_SCORE;
        for (int k = 0; k < n; k++) {
            cm = mv[k];
            if (root_value_settled(val[cm], bound[cm], dep[cm])) {
                // as in the main thread: a settled value is the one to beat
                if (val[cm] > max) max = val[cm];
                continue;
            }
            if (!playmove(movelist[first + cm])) continue;
            unsigned char b;
            const int c = k == 0 ? exact_search(idepth * 16, -val[cm], b)
                                 : lower_bound_search_window(idepth * 16, -max, b);
            undomove();
            if (stop_thinking) return;
            dep[cm] = idepth;
            val[cm] = -c;
            bound[cm] = b;
            if (val[cm] > max) max = val[cm];
        }
        sort_root_moves(n);
        full_depth = idepth;
        int undecided = 0;
        for (int i = 0; i < n; i++)
            if (!root_value_settled(val[i], bound[i], dep[i])) undecided++;
        if (undecided == 0 || mate_within_iteration(val[mv[0]], idepth)) return;
    }
}

static void root_search(int& index, uint32_t preferred)
{
    time_start = Time();
    computer_side = side;
    search_observer.begin();

    full_depth = 0;
    ad = 0;
    clock_nodes = 0;
    stop_thinking = false;
    allow_stop_thinking = true;
    const int first = stp->first_move;
    int n = stp->last_move - first;
    if (n > MAX_ROOT) n = MAX_ROOT;
    if (n <= 0) {
        search_observer.end(false);
        return;
    }

    count_movegen = count_qmovegen = count_in_check_movegen = 0;
    count_fnodes = count_lnodes = count_qnodes = count_eval = 0;
    count_fail_low = count_fail_high = 0;
    determine_phase();

    // book
    if (game_phase == 1) {
        if (use_book) {
            const int chosen = book_choice(first, n);
            if (chosen >= 0) {
                index = chosen;
                search_observer.book_move(movelist[chosen]);
                search_observer.end(false);
                return;
            }
        }
        game_phase = 2;
    }

    // shuffle the root moves, so that equal values come in random order
    for (int i = 0; i < n; i++) {
        const int j = (int)(random_unit() * n);
        const uint32_t t = movelist[first + i];
        movelist[first + i] = movelist[first + j];
        movelist[first + j] = t;
    }

    // A value in the table was found when the game had not yet repeated the
    // positions it has repeated since: a line that was a win then may now let
    // the opponent complete a threefold repetition, and the table would hide
    // it. When the game has just repeated a position the search starts afresh.
    if (game_repetition_since_last_search()) trans_hash.clear();
    tablebase_forget();
    trans_hash.inc_timestamp();
    pawn_hash.inc_timestamp();

    int s = eval(false);
    if (s > 900000 || s < -900000) s = 0;
    start_root(n, s);
    last_noted = -1;

    // With helper threads in the table, repetitions are found through each
    // thread's key history; the helpers start once the root is set up.
    repetition_by_history = search_threads > 1 || selective_mode();
    start_helpers({n, s});

    // mark the root, so that returning to it inside the search is a repetition
    char* root_entry = nullptr;
    if (use_trans && !repetition_by_history) {
        int tv, tv2, tse;
        short td;
        uint32_t tmove;
        unsigned char tb;
        if (read_trans(root_entry, stp->pos_key, tv, tv2, td, tmove, tb, tse))
            write_trans(root_entry, stp->pos_key, tv, tv2, td, tmove, (unsigned char)(tb | ON_PATH), tse);
        else
            root_entry = nullptr;
    }

    // iterations
    int q = 0;
    // The move left when every other root move loses to a mate, while its own
    // value is still to be learnt: it is the move to play, and the iterations
    // go on searching it alone until its value is settled (definite, or a
    // mate for either side within the iteration's reach), so that the value
    // shown is not that of the first iteration.
    int only_move = -1;
    // Below full strength the search looks only so far ahead, and gives the
    // moves it chooses among an exact value each.
    // the strength limit chooses among searched moves: not after a first
    // iteration the clock stopped, whose unreached moves have no value
    bool limited = skill_limited();
    int lines = multi_pv < 1 ? 1 : multi_pv > MAX_MULTI_PV ? MAX_MULTI_PV : multi_pv;
    int depth_cap = depth_allowed;
    if (limited) {
        if (lines < skill_lines(skill_strength)) lines = skill_lines(skill_strength);
        if (depth_cap > skill_depth(skill_strength)) depth_cap = skill_depth(skill_strength);
    }
    while (idepth * 16 <= 1023) {
        int max = -INFINITE_SCORE;
        // With several lines, the best `lines` exact values of this
        // iteration so far, best first: a move is searched against the last
        // of them, and one that beats it gets its exact value. With one line
        // a move is searched against the best value so far, max.
        int top[MAX_MULTI_PV];
        int top_count = 0;
        const auto keep = [&](int v) {
            if (top_count == lines && v <= top[lines - 1]) return;
            int at = top_count < lines ? top_count++ : lines - 1;
            for (; at > 0 && top[at - 1] < v; at--) top[at] = top[at - 1];
            top[at] = v;
        };
        sel_ad = 0;
        int stopped_at = n;   // the root moves in mv[] order the iteration reached
        for (int k = 0; k < n; k++) {
            cm = mv[k];
            if (only_move >= 0 ? cm != only_move : root_value_settled(val[cm], bound[cm], dep[cm])) {
                // a settled value stands in this iteration too: the moves
                // searched after it must beat it to be a new best
                if (only_move < 0 && val[cm] > max) max = val[cm];
                if (only_move < 0 && lines > 1 && bound[cm] != LOWER_BOUND) keep(val[cm]);
                continue;
            }
            const uint32_t move = movelist[first + cm];
            if (!playmove(move)) continue;
            unsigned char b;
            int c;
            const int floor = lines == 1 ? max : top_count < lines ? -INFINITE_SCORE : top[lines - 1];
            if (k < lines || move == preferred || cm == only_move) {
                c = exact_search(idepth * 16, -val[cm], b);
            } else {
                c = lower_bound_search_window(idepth * 16, -floor, b);
                // With several lines a move that beats the last of them takes
                // its place with an exact value: the window search's widening
                // steps may end in a bound.
                if (lines > 1 && !stop_thinking && -c > floor && b == LOWER_BOUND)
                    c = exact_search(idepth * 16, c, b);
            }
            undomove();
            if (stop_thinking) {
                stopped_at = k;
                break;
            }
            dep[cm] = idepth;
            val[cm] = -c;
            bound[cm] = b;
            take_line(cm);
            // only exact values raise the lines' floor: a bound says too little
            if (lines > 1 && b != LOWER_BOUND) keep(val[cm]);
            if (val[cm] > 900000) {
                note_answer(cm);
                // A mate this iteration could not have found itself comes from
                // the table, from an earlier search: it is a real mate but not
                // necessarily the quickest, and taking it at once move after
                // move need not bring the mate any closer. Such a mate ends
                // neither the iteration nor the search, and the move is
                // searched again by the next iteration.
                if (idepth > 0 && mate_within_iteration(val[cm], idepth)) break;
            }
            if (val[cm] > max) {
                max = val[cm];
                if (idepth > 0) readout(idepth, '+', cm);
                note_answer(cm);
            }
        }

        // A first iteration stopped by the clock's brake: the move is the best
        // of those it has searched (the first in order when it has searched
        // none); the moves it has not reached are not searched any more.
        if (stop_thinking && idepth == 0) {
            q = mv[0];
            for (int k = 1; k < stopped_at; k++)
                if (val[mv[k]] > val[q]) q = mv[k];
            limited = false;
            break;
        }

        // end of the iteration: the best move among confirmed values
        sort_root_moves(n);
        q = -1;
        for (int i = 0; i < n; i++)
            if (bound[i] != LOWER_BOUND && (q < 0 || val[i] > val[q])) q = i;
        if (q < 0) q = 0;
        if (only_move >= 0) q = only_move;

        bool researched = false;
        if (stop_thinking && only_move < 0) {
            stop_thinking = false;
            allow_stop_thinking = false;
            if (debug[1]) {
                for (int k = 0; k < n; k++) {
                    print_move(movelist[first + mv[k]], "");
                    std::printf(" %d %d ", val[mv[k]], bound[mv[k]]);
                }
                std::printf("\n");
            }
            // moves claiming more than the best only as a bound are re-searched
            for (int k = 0; k < n; k++) {
                const int c = mv[k];
                if (bound[c] != LOWER_BOUND || val[c] <= val[q]) break;
                cm = c;
                if (!playmove(movelist[first + c])) break;
                unsigned char b;
                const int v = -after_search(dep[c] * 16, -val[c], -val[q], b);
                undomove();
                if (stop_thinking) break;   // ended by the engine protocol
                researched = true;
                val[c] = v;
                bound[c] = b;
                if (b != LOWER_BOUND) {
                    take_line(c);
                    q = c;
                    note_answer(c);
                }
            }
            stop_thinking = true;
        }
        if (!stop_thinking || researched) readout(idepth + 1, ' ', q);

        if (stop_thinking) break;
        full_depth = idepth;
        if (mate_within_iteration(val[q], idepth)) break;
        if (only_move >= 0) {
            if (root_value_settled(val[q], bound[q], idepth)) break;
        } else {
            // at most one undecided move: the search is over, except that the
            // one move left when all others lose is searched on for its value
            int undecided = 0, left = -1;
            bool others_lose = true;
            for (int i = 0; i < n; i++) {
                if (!root_value_settled(val[i], bound[i], dep[i])) {
                    undecided++;
                    left = i;
                } else if (val[i] >= -900000) {
                    others_lose = false;
                }
            }
            if (undecided <= 1) {
                if (undecided == 0 || n == 1 || left != q || !others_lose) break;
                only_move = q;
            }
        }
        idepth++;
        if (idepth >= depth_cap) break;
    }

    stop_helpers();
    if (root_entry != nullptr) {
        int tv, tv2, tse;
        short td;
        uint32_t tmove;
        unsigned char tb;
        if (read_trans(root_entry, stp->pos_key, tv, tv2, td, tmove, tb, tse))
            write_trans(root_entry, stp->pos_key, tv, tv2, td, tmove, (unsigned char)(tb & ~ON_PATH), tse);
    }
    if (limited) q = weaker_choice(q);
    index = first + q;

    if (!pondering) we_will_resign = full_depth > 1 && val[q] <= resign_score * 1000;

    time_thinking = Time() - time_start;
    if (time_thinking < 1) time_thinking = 1;
    time_search = time_thinking / 1000.0;

    int i = 0;
    for (; i < MAX_AD && i < 100; i++) {
        principal_variation[i] = pv[q][i];
        if (pv[q][i] == NO_MOVE) break;
    }
    for (; i < 100; i++) principal_variation[i] = NO_MOVE;
    search_observer.end(true);
}

int best_root_moves(int q, int* roots, int count)
{
    int n = stp->last_move - stp->first_move;
    if (n > MAX_ROOT) n = MAX_ROOT;
    if (count > n) count = n;
    if (count <= 0 || q < 0 || q >= n) return 0;
    roots[0] = q;
    int found = 1;
    // the moves with exact values first: a bound lies below the values of
    // the lines the iteration kept
    for (int pass = 0; pass < 2; pass++)
        for (int k = 0; k < n && found < count; k++)
            if (mv[k] != q && (bound[mv[k]] != LOWER_BOUND) == (pass == 0)) roots[found++] = mv[k];
    return found;
}

void brute_force_search(int& index, uint32_t preferred)
{
    root_search(index, preferred);
    // the brake belongs to the search it was set for
    first_iteration_limit = -1;
}

void ponder_brute_force_search(int& index)
{
    pondered_move0 = principal_variation[1];
    if (pondered_move0 == NO_MOVE || game_phase == 1) return;
    legal_movegen();
    bool found = false;
    for (int i = stp->first_move; i < stp->last_move; i++)
        if (movelist[i] == pondered_move0) found = true;
    if (!found) return;
    if (!playmove(pondered_move0)) return;
    legal_movegen();
    pondering = true;
    brute_force_search(index, NO_MOVE);
    pondering = false;
    undomove();
}
