#include "search/selective.h"

#include <cmath>

#include "eval/eval.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/flags.h"
#include "position/move.h"
#include "position/playmove.h"
#include "search/brute.h"
#include "search/history.h"
#include "search/minimax.h"
#include "search/observer.h"
#include "search/order.h"
#include "search/picker.h"
#include "search/time.h"
#include "search/trans.h"

// Late-move reductions in sixteenths of a ply, by depth in plies and the
// number of the move.
static int reduction_table[64][64];
// Static evaluation of the position at each distance from the root, for
// whether the side to move is improving on its position of two plies ago;
// NO_STATIC_EVAL in check.
static thread_local int static_at[MAX_KILLER_AD + 2];

void init_selective()
{
    for (int d = 0; d < 64; d++)
        for (int m = 0; m < 64; m++)
            reduction_table[d][m] =
                d == 0 || m == 0 ? 0 : (int)(16 * (0.5 + std::log((double)d) * std::log((double)m) / 2.25));
    clear_move_order();
}

void selective_new_search() { age_move_order(); }

// Polling, as in the full-width search (the clock's brake in the first
// iteration, the clock and the observer later).
static inline void poll() { poll_search(); }

// ---------------------------------------------------------------------------
// The table. Mate values are kept counted from the position itself.

static const int MATE_BOUND = MATE_SCORE - 1000;

static inline int to_table(int v)
{
    if (v > MATE_BOUND && v <= MATE_SCORE) return v + ad;
    if (v < -MATE_BOUND && v >= -MATE_SCORE) return v - ad;
    return v;
}

static inline int from_table(int v)
{
    if (v > MATE_BOUND && v <= MATE_SCORE + 1000) return v - ad;
    if (v < -MATE_BOUND && v >= -MATE_SCORE - 1000) return v + ad;
    return v;
}

struct Table_Entry {
    char*         entry;   // the key's entry or the one to replace (null: no table)
    bool          hit;
    int           value;
    short         depth;
    uint32_t      move;
    unsigned char bound;   // without the path mark of the full-width search
};

static inline Table_Entry probe()
{
    Table_Entry t = {nullptr, false, 0, 0, NO_MOVE, NO_BOUND};
    int static_eval;
    t.hit = read_trans_bucket(t.entry, stp->pos_key, t.value, t.depth, t.move, t.bound, static_eval);
    if (t.hit) {
        t.value = from_table(t.value);
        t.bound &= (unsigned char)~ON_PATH;
    }
    return t;
}

static inline void store(char* entry, int value, int depth, uint32_t move, unsigned char flag)
{
    const int v = to_table(value);
    write_trans(entry, stp->pos_key, v, v, (short)depth, move, flag, NO_STATIC_EVAL);
}

// Whether a table entry of at least `depth` settles the node's value in the
// window (alpha, beta).
static inline bool table_settles(const Table_Entry& t, int depth, int alpha, int beta)
{
    if (!t.hit) return false;
    if (t.bound == DEFINITE) return true;
    if (t.depth < depth) return false;
    return t.bound == EXACT || (t.bound == LOWER_BOUND && t.value >= beta) ||
           (t.bound == UPPER_BOUND && t.value <= alpha);
}

// ---------------------------------------------------------------------------

static inline bool has_pieces(int s)
{
    return stp->queens[s] + stp->rooks[s] + stp->light_bishops[s] + stp->dark_bishops[s] + stp->knights[s] > 0;
}

static inline void clear_line()
{
    pvis[cm][ad][ad] = NO_MOVE;
    pvis[cm][ad + 1][ad + 1] = NO_MOVE;
}

// Evasions are searched in the capture search only so many plies below the
// horizon; deeper a position in check stands pat like any other.
static const int Q_EVASION_PLIES = 6;

int selective_q_search(int alpha, int beta, int qply)
{
    if (qply == 0) count_lnodes++;
    else count_qnodes++;
    if (ad > sel_ad) sel_ad = ad;
    if (stop_thinking) return 0;
    poll();
    if (stop_thinking) return 0;

    const Table_Entry t = probe();
    if (table_settles(t, 0, alpha, beta)) return t.value;

    const bool evasions = stp->in_check && qply < Q_EVASION_PLIES;
    int best = -INFINITE_SCORE, stand = 0;
    if (!evasions) {
        stand = qply == 0 ? eval(false) : q_eval();
        if (stand >= beta) return stand;
        best = stand;
        if (stand > alpha) alpha = stand;
    }
    if (ad >= MAX_KILLER_AD - 1) return evasions ? eval(false) : best;

    const int alpha_in = alpha;
    Selective_Picker picker;
    picker.start(t.hit ? t.move : NO_MOVE, !evasions);
    uint32_t best_move = NO_MOVE;
    int legal = 0;
    for (;;) {
        const uint32_t m = picker.next();
        if (m == NO_MOVE) break;
        if (!evasions) {
            // captures that lose material come last and are left out
            if (picker.stage == 5) break;
            if (is_quiet(m)) continue;
            // a capture that cannot bring the value near alpha
            const int victim = is_capture(m) ? (move_captured(m) ? piece_val[move_captured(m)] : piece_val[PAWN]) : 0;
            if (move_promotion(m) == 0 && stand + victim + 2000 <= alpha) continue;
        }
        prefetch_child(m);
        if (!(evasions ? playmove(m) : playqmove(m))) continue;
        if (stp->moved_into_check) {
            undomove();
            continue;
        }
        legal++;
        const int v = -selective_q_search(-beta, -alpha, qply + 1);
        undomove();
        if (stop_thinking) return 0;
        if (v > best) {
            best = v;
            if (v > alpha) {
                alpha = v;
                best_move = m;
                if (v >= beta) {
                    store(t.entry, v, 0, m, LOWER_BOUND);
                    return v;
                }
            }
        }
    }
    if (evasions && legal == 0) return ad - MATE_SCORE;
    store(t.entry, best, 0, best_move, best > alpha_in ? EXACT : UPPER_BOUND);
    return best;
}

// Margins near the leaves, in thousandths of a pawn, by depth in plies.
static inline int razor_margin(int d) { return 2500 + 2000 * d; }
static inline int futility_margin(int d, bool improving) { return 1000 * d - (improving ? 600 : 0); }
static inline int quiet_futility_margin(int d) { return 1200 + 1000 * d; }
// Quiet moves searched at most at a depth of d plies.
static inline int late_move_count(int d, bool improving) { return improving ? 3 + d * d : (3 + d * d) / 2; }

static int node(int depth, int alpha, int beta, bool allow_null, unsigned char& node_bound);

int selective_search(int depth, int alpha, int beta, unsigned char& result_bound, bool allow_null)
{
    return node(depth, alpha, beta, allow_null, result_bound);
}

static int node(int depth, int alpha, int beta, bool allow_null, unsigned char& node_bound)
{
    clear_line();
    node_bound = EXACT;
    const bool pv_node = beta - alpha > 2;

    // draws by repetition, the draw rules and the tablebases
    if (repeats_earlier_position_since_null()) return 0;
    int value;
    if (exact_eval(value)) {
        node_bound = DEFINITE;
        return value;
    }

    // mate-distance pruning: no value here beats a mate on the next move or
    // falls below being mated now
    if (alpha < ad - MATE_SCORE) alpha = ad - MATE_SCORE;
    if (beta > MATE_SCORE - ad - 1) beta = MATE_SCORE - ad - 1;
    if (alpha >= beta) return alpha;

    if (depth < 16 || ad >= MAX_AD - 2) return selective_q_search(alpha, beta, 0);

    count_fnodes++;
    if (stop_thinking) return 0;
    poll();
    if (stop_thinking) return 0;

    // table probe
    const Table_Entry t = probe();
    if (!pv_node && table_settles(t, depth, alpha, beta)) {
        if (t.bound == DEFINITE) node_bound = DEFINITE;
        return t.value;
    }
    const uint32_t hash_move = t.hit ? t.move : NO_MOVE;

    const bool in_check = stp->in_check != 0;
    int static_eval = NO_STATIC_EVAL, estimate = 0;
    bool improving = false;
    if (!in_check) {
        static_eval = eval(false);
        estimate = static_eval;
        // a table bound on the right side is a better estimate
        if (t.hit && (t.bound == EXACT || (t.bound == LOWER_BOUND && t.value > static_eval) ||
                      (t.bound == UPPER_BOUND && t.value < static_eval)))
            estimate = t.value;
        improving = ad >= 2 && static_at[ad - 2] != NO_STATIC_EVAL && static_eval > static_at[ad - 2];
    }
    static_at[ad] = static_eval;
    const int d = depth / 16;

    if (!pv_node && !in_check) {
        // razoring
        if (d <= 3 && estimate + razor_margin(d) <= alpha) {
            const int v = selective_q_search(alpha, alpha + 1, 0);
            if (stop_thinking) return 0;
            if (v <= alpha) return v;
        }
        // futility of the position: far above beta near the leaves
        if (d <= 7 && estimate - futility_margin(d, improving) >= beta && estimate < MATE_BOUND) return estimate;

        // null move
        if (use_null && allow_null && d >= 2 && estimate >= beta && has_pieces(side) && play_nullmove()) {
            int r = 48 + depth / 4 + ((estimate - beta) / 2000 < 3 ? (estimate - beta) / 2000 : 3) * 16;
            unsigned char b;
            int v = -node(depth - 16 - r, -beta, -beta + 1, false, b);
            back_nullmove();
            clear_line();
            if (stop_thinking) return 0;
            if (v >= beta) {
                if (v >= MATE_BOUND) v = beta;
                if (d < 12) return v;
                // verification without the null move
                const int w = node(depth - 16 - r, beta - 1, beta, false, b);
                clear_line();
                if (stop_thinking) return 0;
                if (w >= beta) return v;
            }
        }
    }

    // internal iterative reduction: without a hash move the node is likely
    // new and its order poor
    if (hash_move == NO_MOVE && d >= 4) depth -= 16;

    Selective_Picker picker;
    picker.start(hash_move, false);
    uint32_t quiets[64];
    int quiet_count = 0, move_count = 0;
    int best = -INFINITE_SCORE;
    uint32_t best_move = NO_MOVE;
    const int alpha_in = alpha;
    for (;;) {
        const uint32_t m = picker.next();
        if (m == NO_MOVE) break;
        const bool quiet = is_quiet(m);
        const int stage = picker.stage, exchange = picker.exchange;
        prefetch_child(m);
        if (!playmove(m)) continue;
        if (stp->moved_into_check) {
            undomove();
            continue;
        }
        move_count++;
        const bool gives_check = stp->in_check != 0;

        // moves left out near the leaves, once a move has been searched and
        // while no mate is to be warded off
        if (move_count > 1 && !in_check && !gives_check && best > -MATE_BOUND) {
            bool prune = false;
            if (quiet && stage != 1) {
                if (d <= 8 && quiet_count >= late_move_count(d, improving)) prune = true;
                else if (d <= 7 && static_eval + quiet_futility_margin(d) <= alpha) prune = true;
                else if (d <= 3 && history_score[side ^ 1][move_from(m)][move_to(m)] < -3000 * d) prune = true;
            } else if (stage == 5 && d <= 6 && exchange < -1000 * d) {
                prune = true;
            }
            if (prune) {
                undomove();
                continue;
            }
        }
        if (quiet && quiet_count < 64) quiets[quiet_count++] = m;

        // check extension
        const int new_depth = depth - 16 + (gives_check ? 16 : 0);

        int v;
        unsigned char b;
        if (move_count == 1) {
            v = -node(new_depth, -beta, -alpha, true, b);
        } else {
            // late-move reduction
            int r = 0;
            if (d >= 3 && (quiet || stage == 5)) {
                r = reduction_table[d < 64 ? d : 63][move_count < 64 ? move_count : 63];
                if (pv_node) r -= 16;
                if (!improving) r += 8;
                if (picker.refutation) r -= 16;
                if (gives_check || in_check) r -= 16;
                if (quiet) r -= history_score[side ^ 1][move_from(m)][move_to(m)] / 512;
                if (r > new_depth - 16) r = new_depth - 16;
                if (r < 0) r = 0;
            }
            v = -node(new_depth - r, -alpha - 1, -alpha, true, b);
            if (v > alpha && r > 0 && !stop_thinking) v = -node(new_depth, -alpha - 1, -alpha, true, b);
            if (v > alpha && v < beta && beta - alpha > 1 && !stop_thinking) v = -node(new_depth, -beta, -alpha, true, b);
        }
        undomove();
        if (stop_thinking) return 0;

        if (v > best) {
            best = v;
            if (v > alpha) {
                best_move = m;
                if (ad + 1 < MAX_AD) update_line(m);
                if (v >= beta) {
                    if (quiet) reward_quiet(m, d, quiets, quiet_count);
                    store(t.entry, v, depth, m, LOWER_BOUND);
                    return v;
                }
                alpha = v;
            }
        }
    }

    // no legal move: mate or stalemate, whatever the depth
    if (move_count == 0) {
        node_bound = DEFINITE;
        clear_line();
        return in_check ? ad - MATE_SCORE : 0;
    }
    store(t.entry, best, depth, best_move != NO_MOVE ? best_move : hash_move, best > alpha_in ? EXACT : UPPER_BOUND);
    return best;
}
