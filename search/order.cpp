#include "search/order.h"

#include <cstring>

#include "eval/eval.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/see.h"

thread_local int      history_score[2][128][128];
thread_local uint32_t counter_move[2][6][128];
thread_local uint32_t quiet_killer[MAX_KILLER_AD][2];

void age_move_order()
{
    for (auto& by_side : history_score)
        for (auto& by_from : by_side)
            for (int& h : by_from) h /= 2;
    for (auto& k : quiet_killer) k[0] = k[1] = NO_MOVE;
}

void clear_move_order()
{
    std::memset(history_score, 0, sizeof history_score);
    for (auto& by_side : counter_move)
        for (auto& by_piece : by_side)
            for (uint32_t& m : by_piece) m = NO_MOVE;
    for (auto& k : quiet_killer) k[0] = k[1] = NO_MOVE;
}

// The history score moves towards +-HISTORY_MAX by the bonus, less the
// further it already is.
static inline void add_history(uint32_t m, int bonus)
{
    int& h = history_score[side][move_from(m)][move_to(m)];
    h += bonus - h * (bonus < 0 ? -bonus : bonus) / HISTORY_MAX;
}

static inline bool previous_move(uint32_t& m)
{
    if (ply <= 0) return false;
    m = (stp - 1)->move_played;
    return m != NULL_MOVE;
}

uint32_t counter_of_previous()
{
    uint32_t p;
    if (!previous_move(p)) return NO_MOVE;
    return counter_move[side][piece_index[board[move_to(p)]]][move_to(p)];
}

void reward_quiet(uint32_t m, int depth, const uint32_t* tried, int n)
{
    if (quiet_killer[ad][0] != m) {
        quiet_killer[ad][1] = quiet_killer[ad][0];
        quiet_killer[ad][0] = m;
    }
    uint32_t p;
    if (previous_move(p)) counter_move[side][piece_index[board[move_to(p)]]][move_to(p)] = m;
    const int bonus = depth > 12 ? 2400 : 16 * depth * depth + 16 * depth;
    add_history(m, bonus);
    for (int i = 0; i < n; i++)
        if (tried[i] != m) add_history(tried[i], -bonus);
}

// ---------------------------------------------------------------------------
// The picker. Each move gets an ordering value in moveval; the stages are
// bands of values, and next() hands out the largest value left.

static const int HASH_BAND    = 1 << 30;
static const int CAPTURE_BAND = 1 << 28;
static const int KILLER_BAND  = 1 << 27;
static const int LOSING_BAND  = -(1 << 28);

// Dearest victim first, then cheapest attacker (piece_index runs from the
// king, 0, to the pawn, 5).
static inline int capture_order(uint32_t m)
{
    const int victim = is_capture(m) && move_captured(m) == 0 ? PAWN : move_captured(m);
    const int promoted = promotion_piece(m);
    int v = victim ? (6 - piece_index[victim]) * 16 : 0;
    if (promoted) v += (6 - piece_index[promoted]) * 16;
    return v + piece_index[move_piece(m)];
}

static inline bool takes_at_least_its_worth(uint32_t m)
{
    if (move_promotion(m) != 0) return false;
    const int victim = move_captured(m) ? move_captured(m) : PAWN;
    const int taker = move_piece(m);
    return taker != KING && piece_val[victim] >= piece_val[taker];
}

void Selective_Picker::start(uint32_t hash_move, bool captures_only)
{
    if (stp->in_check) in_check_movegen();
    else if (captures_only) q_movegen();
    else movegen();
    first = stp->first_move;
    last = stp->last_move;
    const uint32_t k0 = quiet_killer[ad][0], k1 = quiet_killer[ad][1];
    const uint32_t counter = counter_of_previous();
    for (int i = first; i < last; i++) {
        const uint32_t m = movelist[i];
        int v;
        if (m == hash_move) v = HASH_BAND;
        else if (!is_quiet(m)) {
            // under-promotions go with the quiet moves
            const uint32_t p = move_promotion(m);
            if (p != 0 && p != PROMOTE_QUEEN && !is_capture(m)) v = -HISTORY_MAX - 1;
            else v = CAPTURE_BAND + capture_order(m);
        } else if (m == k0) v = KILLER_BAND + 2;
        else if (m == k1) v = KILLER_BAND + 1;
        else if (m == counter) v = KILLER_BAND;
        else v = history_score[side][move_from(m)][move_to(m)];
        moveval[i] = v;
    }
}

uint32_t Selective_Picker::next()
{
    for (;;) {
        int best = -1;
        for (int i = first; i < last; i++)
            if (best < 0 || moveval[i] > moveval[best]) best = i;
        if (best < 0) return NO_MOVE;
        const uint32_t m = movelist[best];
        const int v = moveval[best];
        refutation = false;
        exchange = 0;
        if (v >= HASH_BAND) stage = 1;
        else if (v >= CAPTURE_BAND) {
            // a capture that loses material goes to the end; one that takes a
            // man worth at least the taker cannot lose (it gains the difference
            // even when taken back)
            exchange = takes_at_least_its_worth(m) ? 0 : see(m);
            if (exchange < 0) {
                moveval[best] = LOSING_BAND + capture_order(m);
                continue;
            }
            stage = 2;
        } else if (v >= KILLER_BAND) {
            stage = 3;
            refutation = true;
        } else if (v > LOSING_BAND + 1024) stage = 4;
        else {
            stage = 5;
            exchange = see(m);
        }
        // taken out of the list: the last move moves into its slot
        last--;
        movelist[best] = movelist[last];
        moveval[best] = moveval[last];
        movelist[last] = m;
        return m;
    }
}
