#include "search/minimax.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "position/flags.h"
#include "platform/fatal.h"
#include "eval/eval.h"
#include "eval/phase.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "search/brute.h"
#include "search/history.h"
#include "search/observer.h"
#include "search/picker.h"
#include "search/threads.h"
#include "search/time.h"
#include "search/trans.h"

thread_local int           ad = 0;
thread_local int           cm = 0;
thread_local bool          in_pv = false;
thread_local uint32_t    (*pv)[MAX_AD] = nullptr;
thread_local uint32_t    (*pvis)[MAX_AD][MAX_AD] = nullptr;
thread_local uint32_t    (*killer)[2] = nullptr;
thread_local unsigned char dummy_bound = 0;
thread_local int           sel_ad = 0;
thread_local int64_t       count_fnodes = 0, count_lnodes = 0, count_qnodes = 0;

void init_minimax()
{
    // a second initialisation (the tests start the program many times) keeps
    // the tables and only clears them
    if (pvis == nullptr)
        pvis = (uint32_t(*)[MAX_AD][MAX_AD])std::malloc(sizeof(uint32_t) * MAX_ROOT * MAX_AD * MAX_AD);
    if (pv == nullptr) pv = (uint32_t(*)[MAX_AD])std::malloc(sizeof(uint32_t) * MAX_ROOT * MAX_AD);
    if (killer == nullptr) killer = (uint32_t(*)[2])std::malloc(sizeof(uint32_t) * 2 * MAX_KILLER_AD);
    if (pvis == nullptr || pv == nullptr || killer == nullptr) Exit("Out of memory", 1);
    for (int c = 0; c < MAX_ROOT; c++) {
        for (int d = 0; d < MAX_AD; d++) {
            pv[c][d] = NO_MOVE;
            for (int i = 0; i < MAX_AD; i++) pvis[c][d][i] = NO_MOVE;
        }
    }
    for (int d = 0; d < MAX_KILLER_AD; d++) killer[d][0] = killer[d][1] = NO_MOVE;
}

// ---------------------------------------------------------------------------
// Polling: every 1001 nodes, from the second iteration on, the clock and the
// observer (the user's input, an engine protocol's "stop") may stop the
// search. While stops are not allowed (the re-search after an interruption)
// the clock is not read, and the observer is told so: only an engine
// protocol's "stop", which must be answered at once, still counts.

static int first_iteration_nodes = 0;

// The first iteration only knows the clock's brake (first_iteration_limit),
// read on its own count so that the later iterations poll at the same nodes.
static void first_iteration_poll()
{
    if (++first_iteration_nodes < 1001) return;
    first_iteration_nodes = 0;
    if (allow_stop_thinking && Time() - time_start >= first_iteration_limit) stop_thinking = true;
}

static inline void poll()
{
    if (idepth <= 0) {
        if (first_iteration_limit >= 0) first_iteration_poll();
        return;
    }
    if (++clock_nodes < 1001) return;
    clock_nodes = 0;
    // a helper thread only learns whether the main thread has stopped
    if (search_thread_index != 0) {
        if (helper_poll()) stop_thinking = true;
        return;
    }
    if (allow_stop_thinking && !pondering && out_of_time()) stop_thinking = true;
    if (search_observer.poll(allow_stop_thinking)) stop_thinking = true;
}

void poll_search() { poll(); }

// ---------------------------------------------------------------------------
// Table probes.

// Mate values count plies from the root of the search that found them. The
// table keeps them counted from the position itself, so that a later search,
// or another path of this one, that meets the position at another distance
// reads the mate at its true distance.
static const int MATE_BOUND = MATE_SCORE - 1000;

static int to_table(int v)
{
    if (v > MATE_BOUND && v <= MATE_SCORE) return v + ad;
    if (v < -MATE_BOUND && v >= -MATE_SCORE) return v - ad;
    return v;
}

static int from_table(int v)
{
    if (v > MATE_BOUND && v <= MATE_SCORE + 1000) return v - ad;
    if (v < -MATE_BOUND && v >= -MATE_SCORE - 1000) return v + ad;
    return v;
}

// What a probe of the table found for the current position, with mate values
// counted from the root. On a miss the fields hold what a new entry of a
// node of that depth starts with.
struct Table_Probe {
    char*         entry;       // the key's entry, or where a new one may go (null: none)
    bool          hit;         // the entry holds the position
    int           value;
    int           value2;
    short         depth;
    uint32_t      move;
    unsigned char bound;
    int           static_eval;
};

static inline Table_Probe probe_table(const uint32_t* key, int depth)
{
    Table_Probe t = {nullptr, false, 1, 0, (short)depth, NO_MOVE, NO_BOUND, NO_STATIC_EVAL};
    t.hit = read_trans(t.entry, key, t.value, t.value2, t.depth, t.move, t.bound, t.static_eval);
    if (t.hit) {
        t.value = from_table(t.value);
        t.value2 = from_table(t.value2);
    }
    return t;
}

static inline void store_table(char* entry, const uint32_t* key, int value, int value2, short depth,
                               uint32_t move, unsigned char flags, int static_eval)
{
    write_trans(entry, key, to_table(value), to_table(value2), depth, move, flags, static_eval);
}

// Puts an entry back as the probe found it, which removes the path mark.
static inline void restore_table(const Table_Probe& t, const uint32_t* key)
{
    store_table(t.entry, key, t.value, t.value2, t.depth, t.move, t.bound, t.static_eval);
}

// What the entry found lets a node do before it searches: true when the node
// returns `result` at once (a repetition of the current path scores 0, an
// exact or definite value, or a bound beyond the window); otherwise a bound
// narrows the window. Values of a search shallower than `depth` count only
// when definite. `who` starts the diagnostic lines ("q() " in the quiescence).
static inline bool table_cutoff(const Table_Probe& t, int depth, int& alpha, int& beta, int& result,
                                const char* who)
{
    if (t.bound & ON_PATH) {
        if (ad <= 3) std::fprintf(search_output(), "%shmmm... ad=%d bound=%d \n", who, ad, t.bound);
        result = 0;
        return true;
    }
    result = t.value;
    switch (t.bound) {
    case DEFINITE:
        return true;
    case EXACT:
        return t.depth >= depth;
    case LOWER_BOUND:
        if (t.depth < depth) return false;
        if (t.value >= beta) return true;
        if (t.value > alpha) alpha = t.value;
        return false;
    case UPPER_BOUND:
        if (t.depth < depth) return false;
        if (t.value < alpha) return true;
        if (t.value < beta) beta = t.value;
        return false;
    case NO_BOUND:
        return false;
    default:
        std::fprintf(search_output(), "%sStrange bound... %d \n", who, t.bound);
        return false;
    }
}

// ---------------------------------------------------------------------------
// Quiescence search.

int q_search(int alpha, int beta, bool first)
{
    if (first) count_lnodes++;
    else count_qnodes++;
    if (ad > sel_ad) sel_ad = ad;
    if (stop_thinking) return 0;
    poll();
    if (stop_thinking) return 0;
    // below the horizon every move is a capture: only the horizon node can
    // repeat a position
    if (first && repetition_by_history && repeats_earlier_position()) return 0;

    // table probe: values of any depth, repetitions of the current path
    {
        const Table_Probe t = probe_table(stp->pos_key, 0);
        int value;
        if (t.hit && table_cutoff(t, INT_MIN, alpha, beta, value, "q() ")) return value;
    }

    // stand pat
    int best = first ? eval(false) : q_eval();
    if (best >= beta) return best;
    if (best > alpha) alpha = best;
    if (ad >= MAX_KILLER_AD - 1) return best;

    q_movegen();
    const int first_move = stp->first_move, last_move = stp->last_move;
    if (first_move == last_move) return best;
    order_moves(false, NO_MOVE, previous_to_square());

    uint32_t best_move = NO_MOVE, second_move = NO_MOVE;
    for (int i = first_move; i < last_move; i++) {
        const uint32_t m = movelist[i];
        prefetch_child(m);
        if (!playqmove(m)) break;
        const int score = stp->moved_into_check ? ILLEGAL_SCORE : -q_search(-beta, -alpha, false);
        undomove();
        if (stop_thinking) return 0;
        if (score > best) {
            second_move = best_move;
            best_move = m;
            best = score;
            if (score >= beta) return best;
            if (score > alpha) alpha = score;
        }
    }
    killer[ad][0] = best_move;
    killer[ad][1] = second_move;
    return best;
}

// ---------------------------------------------------------------------------
// Full-width search.

// A mate given by the move made here: no other move can beat it.
static inline bool mate_on_next_move(int score) { return score == MATE_SCORE - (ad + 1); }

bool null_move_allowed(int depth, bool allow_null)
{
    return use_null && allow_null && !stp->in_check && game_phase != 4 && depth >= null_depth * 16;
}

int minimax(int depth, int alpha, int beta, unsigned char& node_bound, bool allow_null)
{
    // The line of this node starts empty, also when the value is known without
    // a search: a line left here by an earlier search would otherwise be
    // copied up as this node's continuation.
    pvis[cm][ad][ad] = NO_MOVE;
    pvis[cm][ad + 1][ad + 1] = NO_MOVE;

    // A node can do no better than mate with its move and no worse than being
    // mated: a window outside those bounds is decided without a search. A
    // null window around a mate value (asking whether there is a mate within
    // some plies) would otherwise follow every line of checks, extended at
    // nearly full depth, long past the plies where the mate could lie.
    const int mate_next = MATE_SCORE - (ad + 1);
    if (mate_next <= alpha) {
        node_bound = EXACT;
        return mate_next;
    }
    if (ad - MATE_SCORE >= beta) {
        node_bound = EXACT;
        return ad - MATE_SCORE;
    }

    int value;
    if (exact_eval(value)) {
        node_bound = DEFINITE;
        return value;
    }
    node_bound = EXACT;
    // a repetition in the key history is a draw, as the table's mark of an
    // open position is in the plain search
    if (repetition_by_history && repeats_earlier_position()) return 0;

    // horizon node (also where the line tables end)
    if (depth <= 15 || ad >= MAX_AD - 2) {
        in_pv = false;
        return q_search(alpha, beta, true);
    }

    count_fnodes++;
    if (stop_thinking) return 0;
    poll();
    if (stop_thinking) return 0;

    // Table probe. The node marks its entry as on the path (it is *locked*)
    // and, when the entry is its own, stores its result there at the end; an
    // entry of a deeper search, or one the full table could not give, is put
    // back as it was found.
    const uint32_t* key = stp->pos_key;
    const Table_Probe t = probe_table(key, depth);
    bool own_entry = true, locked = false;
    // Whether alpha stands above the window's lower end because of what this
    // node learned (a table bound, the null move or a move). A best value equal
    // to an alpha nobody raised is a fail low, an upper bound, not an exact value.
    bool alpha_raised = false;
    int best = -INFINITE_SCORE;
    if (t.hit) {
        const int alpha_in = alpha;
        if (table_cutoff(t, depth, alpha, beta, value, "")) {
            if (t.bound == DEFINITE) node_bound = DEFINITE;
            return value;
        }
        alpha_raised = alpha > alpha_in;
        const bool bound_used = (t.bound == LOWER_BOUND || t.bound == UPPER_BOUND) && t.depth >= depth;
        if (bound_used && t.bound == LOWER_BOUND) best = t.value;
        if (bound_used && t.depth > depth) own_entry = false;
        if (!repetition_by_history) {
            store_table(t.entry, key, t.value, t.value2, (short)depth, t.move, (unsigned char)(t.bound | ON_PATH),
                        t.static_eval);
            locked = true;
        }
    } else if (t.entry != nullptr && trans_hash.current_count() < trans_hash.limit) {
        if (!repetition_by_history) {
            store_table(t.entry, key, 1, 0, (short)depth, NO_MOVE, ON_PATH, NO_STATIC_EVAL);
            locked = true;
        }
    } else {
        own_entry = false;
    }
    // every return below first gives the entry back
    auto release = [&]() {
        if (locked) restore_table(t, key);
    };

    // null move
    if (null_move_allowed(depth, allow_null) && play_nullmove()) {
        unsigned char child_bound;
        const int v = -minimax(depth - null_depth * 16, -beta, -alpha, child_bound, false);
        back_nullmove();
        pvis[cm][ad][ad] = NO_MOVE;
        pvis[cm][ad + 1][ad + 1] = NO_MOVE;
        if (stop_thinking) {
            release();
            return 0;
        }
        // A null-move cut-off is a bound, never knowledge of the position.
        if (v >= beta) {
            release();
            node_bound = EXACT;
            return v;
        }
        if (v > alpha) {
            alpha = v;
            alpha_raised = true;
        }
    }

    // the moves, from the staged picker
    const uint32_t prev_move = ply > 0 ? (stp - 1)->move_played : NO_MOVE;
    const int prev_to = previous_to_square();
    const bool prev_captured = ply > 0 && (prev_move & 0xFF) != 0 && prev_move != NO_MOVE;
    Move_Picker picker;
    picker.start(t.hit ? t.move : NO_MOVE, prev_to, depth);
    uint32_t best_move = NO_MOVE, second_move = NO_MOVE;
    // Whether every move searched so far has a value that no deeper search
    // can change. Only then is the best of them the node's value at any depth;
    // a definite best beside moves searched only to this node's depth is a
    // value of this depth (another move may hold a quicker mate or a draw).
    bool all_definite = true;
    for (;;) {
        const uint32_t m = picker.next(alpha, beta);
        if (m == NO_MOVE) break;
        const int to = move_to(m);
        prefetch_child(m);
        if (!playmove(m)) continue;
        int score;
        unsigned char child_bound;
        if (stp->moved_into_check) {
            score = ILLEGAL_SCORE;
            child_bound = DEFINITE;
        } else {
            int e = 0;
            if (use_extensions)
                e = move_extension(picker.check_extension(), stp->in_check != 0,
                                   use_recap && prev_captured && to == prev_to,
                                   move_piece(m) == PAWN && (to >> 4) == (side == BLACK ? 6 : 1));
            score = -minimax(child_depth(depth, e), -beta, -alpha, child_bound, true);
        }
        undomove();
        if (stop_thinking) {
            release();
            return 0;
        }
        if (child_bound != DEFINITE) all_definite = false;

        if (score > best) {
            node_bound = child_bound;
            second_move = best_move;
            best_move = m;
            best = score;
            update_line(m);
            if (score >= beta) {
                // The refutation only bounds this node's value: it is definite
                // only when nothing can beat it, a mate on the next move.
                if (node_bound == DEFINITE && !mate_on_next_move(score)) node_bound = EXACT;
                killer[ad][0] = best_move;
                killer[ad][1] = second_move;
                if (own_entry) store_table(t.entry, key, score, t.value2, (short)depth, best_move, LOWER_BOUND, t.static_eval);
                else release();
                return score;
            }
            if (score > alpha) {
                alpha = score;
                alpha_raised = true;
            }
        }
    }
    // the pre-search of the picker was stopped
    if (stop_thinking) {
        release();
        return 0;
    }

    // no move left; without a legal move the value is mate or stalemate
    // whatever the depth
    if (best <= ILLEGAL_SCORE) {
        best = stp->in_check ? ad - MATE_SCORE : 0;
        node_bound = DEFINITE;
        // the illegal move that was taken as best so far is no line
        pvis[cm][ad][ad] = NO_MOVE;
    } else if (node_bound == DEFINITE && !all_definite && !mate_on_next_move(best)) {
        node_bound = EXACT;
    }
    killer[ad][0] = best_move;
    killer[ad][1] = second_move;
    if (own_entry) {
        const unsigned char flags =
            node_bound == DEFINITE ? DEFINITE : (best == alpha && alpha_raised ? EXACT : UPPER_BOUND);
        store_table(t.entry, key, best, best, (short)depth, best_move, flags, t.static_eval);
    } else {
        release();
    }
    return best;
}
