/*
 * Hands out a node's moves one at a time in stages, so that a cutoff by an early move spares the
 * work of generating, sorting or probing the later ones. start() resets the state; next() then
 * runs a stage machine that calls generate() when it first needs the list, and generate() has
 * order_moves() arrange it. The stages share movelist and the parallel movedone marks, and read pv
 * and killer at the current distance, so next() must be called with the node's own position on the
 * board.
 */
#include "search/picker.h"

#include "position/bitboard.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "search/brute.h"
#include "search/minimax.h"

// ---------------------------------------------------------------------------
// Move ordering, done once when a node's moves are generated.

// Exchanges the first occurrence of move m at or after `place` into `place`.
static inline void to_front(uint32_t m, int& place, int last)
{
    // The search begins at place, so a move already put in front is not found again: a hash move
    // equal to the main line move takes one slot, and place stays put.
    for (int i = place; i < last; i++) {
        if (movelist[i] == m) {
            movelist[i] = movelist[place];
            movelist[place] = m;
            place++;
            return;
        }
    }
}

// Works in place on the node's slice of movelist. Everything before place is settled, and each
// group is swapped in behind the one before it, so the quiet moves end up wherever the swaps leave
// them.
void order_moves(bool full_width, uint32_t hash_move, int prev_to)
{
    const int first = stp->first_move, last = stp->last_move;
    int place = first;

    // main line and hash move
    if (full_width) {
        if (in_pv && pv[cm][ad] != NO_MOVE) to_front(pv[cm][ad], place, last);
        if (hash_move != NO_MOVE) to_front(hash_move, place, last);
    }

    // recaptures, cheapest attacker first
    if (prev_to >= 0) {
        const int start = place;
        // The move swapped out to i has already been tested or is the move at i itself, so one
        // pass misses no recapture.
        for (int i = place; i < last; i++) {
            const uint32_t m = movelist[i];
            if (move_to(m) == prev_to) {
                movelist[i] = movelist[place];
                movelist[place++] = m;
            }
        }
        for (int i = start; i < place; i++)
            for (int j = i + 1; j < place; j++)
                if (move_piece(movelist[j]) < move_piece(movelist[i])) {
                    const uint32_t t = movelist[i];
                    movelist[i] = movelist[j];
                    movelist[j] = t;
                }
    }

    // killers
    if (full_width) {
        if (killer[ad][0] != NO_MOVE) to_front(killer[ad][0], place, last);
        if (killer[ad][1] != NO_MOVE) to_front(killer[ad][1], place, last);
    }

    // captures: full width by victim (highest first) then attacker (lowest
    // first), quiescence by attacker only
    const int start = place;
    for (int i = place; i < last; i++) {
        const uint32_t m = movelist[i];
        if (move_captured(m) != 0) {
            movelist[i] = movelist[place];
            movelist[place++] = m;
        }
    }
    // Sorts only the captures gathered just now; captures placed earlier as main line, hash,
    // killer or recapture moves keep their places. En passant carries no captured piece in the
    // move and stays with the rest.
    for (int i = start; i < place; i++) {
        for (int j = i + 1; j < place; j++) {
            const uint32_t a = movelist[i], b = movelist[j];
            bool better;
            if (full_width)
                better = move_captured(b) > move_captured(a) ||
                         (move_captured(b) == move_captured(a) && move_piece(b) < move_piece(a));
            else
                better = move_piece(b) < move_piece(a);
            if (better) {
                movelist[i] = b;
                movelist[j] = a;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The picker.

// A hash move is played without generation only when it fits the position:
// the key does not cover castling rights, so a castling move needs its right.
static inline bool hash_move_fits(uint32_t m)
{
    const int from = move_from(m), to = move_to(m);
    if ((from & 0x88) || (to & 0x88)) return false;
    const int piece = move_piece(m);
    // Board codes do not tell the colour, so the occupancy of the side to move must confirm the
    // man is its own; the same holds for the target square below.
    if (board[from] != piece || !bb_test(stp->occupied[side], from)) return false;
    if (board[to] != move_captured(m)) return false;
    if (bb_test(stp->occupied[side], to)) return false;
    if (piece == KING && (from - to == 2 || to - from == 2)) {
        // White's rights are bits 1 and 2, Black's 4 and 8. Black castling towards the higher
        // square gives 2 << 2 = 8.
        const int right = (to > from ? 2 : 1) << (side == WHITE ? 0 : 2);
        if (!(stp->castle & right)) return false;
    }
    return true;
}

void Move_Picker::start(uint32_t hash, int previous_to, int node_depth)
{
    hash_move = hash;
    prev_to = previous_to;
    depth = node_depth;
    stage = 1;
    cursor = 0;
    generated = hash_done = presearched = false;
    in_check_extension = 0;
}

// Generation happens once, lazily.
void Move_Picker::generate()
{
    generated = true;
    if (stp->in_check) in_check_movegen();
    else movegen();
    order_moves(true, hash_move, prev_to);
    // A hash move played before generation had no slot to mark, so it is marked here; otherwise a
    // later stage would hand it out twice.
    for (int i = stp->first_move; i < stp->last_move; i++)
        movedone[i] = hash_done && movelist[i] == hash_move;
    if (stp->in_check) in_check_extension = stp->last_move - stp->first_move == 1 ? 16 : 8;
}

int Move_Picker::find_undone(uint32_t k) const
{
    // Returns -1 both for a move that is not in the list and for one already handed out, which is
    // how a killer equal to the hash move gets skipped.
    for (int i = stp->first_move; i < stp->last_move; i++)
        if (movelist[i] == k && !movedone[i]) return i;
    return -1;
}

uint32_t Move_Picker::next(int alpha, int beta)
{
    // Stages 1, 2, 5 and 6 advance before they look, so each is tried once; 4, 7 and 8 stay until
    // they run dry. Whenever m is still NO_MOVE, slot is -1, and stage 8 relies on that.
    uint32_t m = NO_MOVE;
    int slot = -1;
    while (m == NO_MOVE && stage <= 8) {
        switch (stage) {
        case 1: // main line move; on the main line the moves are generated
                // first, also where the line has ended
            stage = 2;
            if (in_pv) {
                generate();
                if (pv[cm][ad] != NO_MOVE) {
                    slot = find_undone(pv[cm][ad]);
                    if (slot >= 0) m = pv[cm][ad];
                }
            }
            break;
        case 2: // hash move, straight from the table when nothing is generated
            stage = 3;
            if (hash_move != NO_MOVE) {
                if (!generated) {
                    if (hash_move_fits(hash_move)) {
                        m = hash_move;
                        hash_done = true;
                    }
                } else {
                    slot = find_undone(hash_move);
                    if (slot >= 0) m = hash_move;
                }
            }
            break;
        case 3: // generate and order
            if (!generated) generate();
            stage = 4;
            cursor = stp->first_move;
            break;
        case 4: // recaptures
            if (prev_to >= 0) {
                // The cursor stays on the move handed out; its movedone mark makes the next call
                // step past it.
                for (; cursor < stp->last_move; cursor++)
                    if (!movedone[cursor] && move_to(movelist[cursor]) == prev_to) {
                        m = movelist[cursor];
                        slot = cursor;
                        break;
                    }
            }
            if (m == NO_MOVE) stage = 5;
            break;
        case 5: // killers
        case 6: {
            const uint32_t k = killer[ad][stage - 5];
            stage++;
            if (k != NO_MOVE) {
                slot = find_undone(k);
                if (slot >= 0) m = k;
            }
            if (stage == 7) cursor = stp->first_move;
            break;
        }
        case 7: // winning captures
            for (; cursor < stp->last_move; cursor++) {
                const uint32_t c = movelist[cursor];
                // Strictly greater, so even exchanges wait for stage 8.
                if (!movedone[cursor] && move_captured(c) > move_piece(c)) {
                    m = c;
                    slot = cursor;
                    break;
                }
            }
            if (m == NO_MOVE) {
                stage = 8;
                cursor = stp->first_move;
                // pre-search the remaining moves with a quiescence probe
                if (depth >= 32) {
                    // Depth 32 is two plies. Below that, the remaining moves go out in the order
                    // order_moves() left them.
                    presearched = true;
                    for (int i = stp->first_move; i < stp->last_move; i++) {
                        if (movedone[i]) continue;
                        prefetch_child(movelist[i]);
                        if (!playmove(movelist[i])) {
                            // A refused move needs no undomove(), while one that moved into check
                            // was played and does. Neither is marked done, so stage 8 still hands
                            // them out, ranked by ILLEGAL_SCORE.
                            moveval[i] = ILLEGAL_SCORE;
                            continue;
                        }
                        // The window is negated and swapped for the opponent: alpha 20 and beta 50
                        // become -50 and -20, and a reply of -35 counts as 35 here.
                        moveval[i] = stp->moved_into_check ? ILLEGAL_SCORE
                                                           : -minimax(0, -beta, -alpha, dummy_bound, true);
                        undomove();
                    }
                    // After a stop minimax() returns 0, so these values must not rank anything.
                    // NO_MOVE here therefore does not mean the moves ran out.
                    if (stop_thinking) return NO_MOVE;
                }
            }
            break;
        case 8: // the rest
            if (presearched) {
                int best_val = 0;
                // With slot at -1 the first undone move is taken whatever its value, so the
                // initial 0 in best_val never beats a negative score. Ties keep the earlier move.
                for (int i = stp->first_move; i < stp->last_move; i++)
                    if (!movedone[i] && (slot < 0 || moveval[i] > best_val)) {
                        slot = i;
                        best_val = moveval[i];
                    }
                if (slot >= 0) m = movelist[slot];
            } else {
                for (; cursor < stp->last_move; cursor++)
                    if (!movedone[cursor]) {
                        m = movelist[cursor];
                        slot = cursor;
                        break;
                    }
            }
            // Stage 9 ends the loop and makes further calls return NO_MOVE at once.
            if (m == NO_MOVE) stage = 9;
            break;
        }
    }
    if (slot >= 0) movedone[slot] = 1;
    return m;
}
