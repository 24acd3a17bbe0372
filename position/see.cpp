#include "position/see.h"

#include "eval/eval.h"
#include "position/board.h"
#include "position/move.h"

namespace {

const int KNIGHT_STEPS[8] = {33, 31, 18, 14, -33, -31, -18, -14};
const int KING_STEPS[8]   = {1, -1, 16, -16, 17, 15, -17, -15};
const int ROOK_RAYS[4]    = {1, -1, 16, -16};
const int BISHOP_RAYS[4]  = {17, 15, -17, -15};

// The exchange in progress: men that have left their squares (taken part)
// are in `gone`, bit bb_bit(square).
struct Exchange {
    uint64_t gone;
    int      target;

    bool present(int sq) const { return board[sq] != 0 && !((gone >> bb_bit(sq)) & 1); }
    bool owned_by(int sq, int s) const { return bb_test(stp->occupied[s], sq); }

    // The first man on a ray from the target, past the men that have gone.
    int first_on_ray(int step) const
    {
        for (int sq = target + step; on_board(sq); sq += step)
            if (present(sq)) return sq;
        return -1;
    }

    // The square of side s's cheapest man that attacks the target, or -1.
    int cheapest_attacker(int s) const
    {
        // pawns stand one rank behind the target, seen from their side
        const int behind = target - next_row[s];
        for (int d = -1; d <= 1; d += 2) {
            const int sq = behind + d;
            if (on_board(sq) && present(sq) && board[sq] == PAWN && owned_by(sq, s)) return sq;
        }
        for (int step : KNIGHT_STEPS) {
            const int sq = target + step;
            if (on_board(sq) && present(sq) && board[sq] == KNIGHT && owned_by(sq, s)) return sq;
        }
        // sliders: the cheapest among the first men of the eight rays
        int best = -1, best_value = 0;
        for (int r = 0; r < 8; r++) {
            const int step = r < 4 ? BISHOP_RAYS[r] : ROOK_RAYS[r - 4];
            const int sq = first_on_ray(step);
            if (sq < 0 || !owned_by(sq, s)) continue;
            const int piece = board[sq];
            const bool fits = piece == QUEEN || (r < 4 ? piece == BISHOP : piece == ROOK);
            if (fits && (best < 0 || piece_val[piece] < best_value)) {
                best = sq;
                best_value = piece_val[piece];
            }
        }
        if (best >= 0) return best;
        for (int step : KING_STEPS) {
            const int sq = target + step;
            if (on_board(sq) && present(sq) && board[sq] == KING && owned_by(sq, s)) return sq;
        }
        return -1;
    }
};

int exchange_value(int piece) { return piece == KING ? SEE_KING_VALUE : piece_val[piece]; }

} // namespace

int see(uint32_t move)
{
    const int from = move_from(move), to = move_to(move);
    const int mover = board[from];
    int taken = board[to] ? exchange_value(board[to]) : 0;
    // a pawn that changes file onto an empty square takes en passant
    if (mover == PAWN && board[to] == 0 && file_of(from) != file_of(to)) taken = piece_val[PAWN];

    int on_square = exchange_value(mover);
    const int promoted = promotion_piece(move);
    if (promoted) {
        taken += piece_val[promoted] - piece_val[PAWN];
        on_square = piece_val[promoted];
    }

    // gain[d]: what the side making the d-th capture has won if the
    // exchange stopped right after it
    int gain[40];
    int d = 0;
    gain[0] = taken;
    Exchange x = {uint64_t(1) << bb_bit(from), to};
    int s = side ^ 1;
    while (d < 38) {
        const int sq = x.cheapest_attacker(s);
        if (sq < 0) break;
        d++;
        gain[d] = on_square - gain[d - 1];
        on_square = exchange_value(board[sq]);
        x.gone |= uint64_t(1) << bb_bit(sq);
        s ^= 1;
    }
    // each side takes only when it pays
    while (d > 0) {
        const int go_on = gain[d];
        gain[d - 1] = -(-gain[d - 1] > go_on ? -gain[d - 1] : go_on);
        d--;
    }
    return gain[0];
}
