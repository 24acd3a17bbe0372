/*
 * Makes and unmakes moves on a stack of position records. A make copies the current record and its
 * piece and pawn lists into the next ply, edits that copy and moves stp onto it, so the parent
 * keeps its keys, masks and lists. The board, the two offset tables, side and castle_side exist
 * once, so undomove puts those back and steps to the parent. Legality is not tested beforehand:
 * callers read moved_into_check and take the move back. init_playmove has to fill the key tables
 * before a position is encoded.
 */
#include "position/playmove.h"

#include <cstdio>
#include <cstring>

#include "eval/eval.h"
#include "platform/rand.h"
#include "position/bitboard.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "search/minimax.h"

uint32_t square_piece_key[128][12][2];
// Indexed by the square of the pawn that has just made a double step, not by the square behind it.
uint32_t square_ep_key[128][2];
uint32_t black_key[2];

static uint32_t random_word(int32_t* seed) {
    uint32_t word = 0;
    for (int i = 0; i < 32; i++) {
        float r = ran1(seed);
        word = 2 * word + (r < 0.5f ? 1u : 0u);
    }
    return word;
}

void init_playmove() {
    // The restarting call only sets the sequence up: its value is not a key
    // bit. The key tables take the 53,312 draws that follow it.
    int32_t seed = -1;
    ran1(&seed);
    std::memset(square_piece_key, 0, sizeof(square_piece_key));
    std::memset(square_ep_key, 0, sizeof(square_ep_key));
    // 64 squares take 26 words of 32 draws each, which is 53,248, and black_key takes the last 64.
    // The seed is fixed, so reordering these loops changes the keys.
    for (int sq = 0; sq < 128; sq++) {
        if (!on_board(sq)) continue;
        for (int slot = 0; slot < 12; slot++) {
            square_piece_key[sq][slot][0] = random_word(&seed);
            square_piece_key[sq][slot][1] = random_word(&seed);
        }
        square_ep_key[sq][0] = random_word(&seed);
        square_ep_key[sq][1] = random_word(&seed);
    }
    black_key[0] = random_word(&seed);
    black_key[1] = random_word(&seed);
}

static inline const uint32_t* key_of(int sq, int colour, int code) {
    return square_piece_key[sq][6 * colour + piece_index[code]];
}

static inline void xor_key(uint32_t* key, const uint32_t* k) {
    key[0] ^= k[0];
    key[1] ^= k[1];
}

// Builds both keys from scratch, by the rules make follows when it updates them. Castling rights
// enter neither key; losing one resets trans_num instead.
void encode_position(uint32_t key[2], uint32_t pawn_key[2]) {
    key[0] = key[1] = 0;
    // The pawn key starts at 1 in both halves, so a position without pawns does not have a zero
    // key. make preserves that base because it applies nothing but xor.
    pawn_key[0] = pawn_key[1] = 1;
    for (int sq = 0; sq < 128; sq++) {
        if (!on_board(sq) || board[sq] == 0) continue;
        int colour = bb_test(stp->occupied[BLACK], sq) ? BLACK : WHITE;
        xor_key(key, key_of(sq, colour, board[sq]));
        if (board[sq] == PAWN) xor_key(pawn_key, key_of(sq, colour, PAWN));
    }
    if (stp->ep_sq != NO_SQUARE) xor_key(key, square_ep_key[stp->ep_sq]);
    if (side == BLACK) xor_key(key, black_key);
}

// Estimates from the present list sizes whether n more plies fit. A ply appends a full copy of the
// lists, with one extra piece entry for a promotion: 7 pieces and 10 plies ask for 80 entries.
// Pawn lists cannot grow and need no extra.
bool room_for_plies(int n) {
    const Stack* s = stp;
    if (ply + n >= STACK_SIZE) return false;
    long records = 0;
    for (int c = 0; c < 2; c++) {
        long pieces = s->piece_end[c] - s->piece_begin[c];
        long pawns = s->pawn_end[c] - s->pawn_begin[c];
        if ((s->piece_end[c] - piece_list[c]) + n * (pieces + 1) > PIECE_LIST_SIZE) return false;
        if ((s->pawn_end[c] - pawn_list[c]) + n * pawns > PAWN_LIST_SIZE) return false;
        records += pieces + 1;
    }
    if ((s->bb_next - bbs) + n * records > BBS_SIZE) return false;
    if (long(s->last_move) + long(n) * MAX_PLY_MOVES > MOVELIST_SIZE) return false;
    return true;
}

// The check made before every ply: room for one more record and for the
// largest possible ply (64 list entries per side, 128 attack records and a
// full move list), so that the common case is a handful of comparisons.
static inline bool room_for_next_ply() {
    const Stack* s = stp;
    return ply + 1 < STACK_SIZE && s->piece_end[WHITE] + 65 <= piece_list[WHITE] + PIECE_LIST_SIZE &&
           s->piece_end[BLACK] + 65 <= piece_list[BLACK] + PIECE_LIST_SIZE &&
           s->pawn_end[WHITE] + 64 <= pawn_list[WHITE] + PAWN_LIST_SIZE &&
           s->pawn_end[BLACK] + 64 <= pawn_list[BLACK] + PAWN_LIST_SIZE &&
           s->bb_next + 129 <= bbs + BBS_SIZE && s->last_move + MAX_PLY_MOVES <= MOVELIST_SIZE;
}

// Copies the head of the current record and the four lists into the next ply.
static inline Stack* copy_forward() {
    Stack* cur = stp;
    Stack* nx = cur + 1;
    stp1 = nx;
    // Copies just the first STACK_HEAD_SIZE bytes; fields behind them keep what an earlier use of
    // this record left there until they are set explicitly.
    std::memcpy(static_cast<void*>(nx), cur, STACK_HEAD_SIZE);
    // The child's slice starts empty behind the parent's, so generating moves there does not
    // disturb a loop still running over the parent's moves.
    nx->first_move = nx->last_move = cur->last_move;
    for (int c = 0; c < 2; c++) {
        long pieces = cur->piece_end[c] - cur->piece_begin[c];
        const Piece_List* src = cur->piece_begin[c];
        Piece_List* dst = cur->piece_end[c];
        // The copied entries still point to the parent's attack records; the loop near the end of
        // make recomputes those the move affects.
        std::memcpy(static_cast<void*>(dst), src, size_t(pieces) * sizeof(Piece_List));
        nx->piece_begin[c] = dst;
        nx->piece_end[c] = dst + pieces;
        // Up to sixteen pawn squares are copied through two words, which may
        // run past the end of the list while they stay inside the arena; both
        // words are read before either is written.
        long pawns = cur->pawn_end[c] - cur->pawn_begin[c];
        uint8_t* pdst = cur->pawn_end[c];
        if (pawns <= 16 && pdst + 16 <= pawn_list[c] + PAWN_LIST_SIZE) {
            uint64_t w0, w1;
            std::memcpy(&w0, cur->pawn_begin[c], 8);
            std::memcpy(&w1, cur->pawn_begin[c] + 8, 8);
            std::memcpy(pdst, &w0, 8);
            std::memcpy(pdst + 8, &w1, 8);
        } else {
            std::memmove(pdst, cur->pawn_begin[c], pawns);
        }
        nx->pawn_begin[c] = pdst;
        nx->pawn_end[c] = pdst + pawns;
        nx->removed_piece[c] = NO_SQUARE;
        nx->removed_pawn[c] = NO_SQUARE;
    }
    // The copied pointers still lead into the parent's counters and are aimed here at the new
    // record's own. Files 0 to 7 take slots 1 to 8 for White and 10 to 17 for Black.
    nx->pawn_files[WHITE] = nx->pawn_file_count + 1;
    nx->pawn_files[BLACK] = nx->pawn_file_count + 10;
    return nx;
}

// Bishops are counted by square colour, so sq must be the square the man stands on. Pawns and
// kings are not counted here.
static inline void count_piece(Stack* s, int colour, int code, int sq, int delta) {
    switch (code) {
        case QUEEN: s->queens[colour] += delta; break;
        case ROOK: s->rooks[colour] += delta; break;
        case KNIGHT: s->knights[colour] += delta; break;
        case BISHOP:
            if (square_color(sq)) s->dark_bishops[colour] += delta;
            else s->light_bishops[colour] += delta;
            break;
    }
}

static inline void add_psv(Stack* s, int colour, int code, int sq, int sign) {
    const int32_t* t = piece_square_table[colour][piece_index[code]][sq];
    s->psv[0][colour] += sign * t[0];
    s->psv[1][colour] += sign * t[1];
    s->psv[2][colour] += sign * t[2];
}

// Removes the pawn at list index idx of colour c: the last pawn moves into the hole.
static inline void remove_pawn(Stack* s, int c, int idx) {
    // Keeps the list dense: removing index 2 of five pawns moves the pawn from index 4 into slot 2
    // and updates its offset. The order within the list is not kept.
    uint8_t* last = --s->pawn_end[c];
    if (s->pawn_begin[c] + idx != last) {
        s->pawn_begin[c][idx] = *last;
        pawn_offset[*last] = uint8_t(idx);
    }
}

static inline void remove_piece(Stack* s, int c, int idx) {
    Piece_List* last = --s->piece_end[c];
    if (s->piece_begin[c] + idx != last) {
        s->piece_begin[c][idx] = *last;
        piece_offset[last->square] = uint8_t(idx);
    }
}

// Works on the record passed in, because make asks about the new record while stp still points to
// the parent. For a white attack on e4, rank 3, it tests rank bit 2 on files d and f.
static inline bool pawn_attacks_in(const Stack* s, int square, int by) {
    int f = file_of(square), r = rank_of(square);
    int from_rank = by == WHITE ? r - 1 : r + 1;
    if (from_rank < 0 || from_rank > 7) return false;
    uint8_t bit = uint8_t(1u << from_rank);
    const Bitboard& p = s->pawns[by];
    return (f > 0 && (p[f - 1] & bit)) || (f < 7 && (p[f + 1] & bit));
}

static inline bool attacked_in(const Stack* s, int square, int by) {
    return bb_test(s->attacked[by], square) || pawn_attacks_in(s, square, by);
}

// The castling right tied to a rook's home corner.
static inline uint8_t corner_right(int sq) {
    // 0 is a1, 7 is h1, 112 is a8 and 119 is h8, giving White's queen-side and king-side rights 1
    // and 2 and Black's 4 and 8.
    return sq == 0 ? 1 : sq == 7 ? 2 : sq == 112 ? 4 : sq == 119 ? 8 : 0;
}

// Castling rights lost by a move from `from` to `to` of side s that is not a
// king move of s: a rook leaving its corner, or a capture on an enemy corner.
static inline void clear_corner_rights(Stack* nx, int s, int from, int to) {
    uint8_t lost = 0;
    int own_a = first_row[s], own_h = first_row[s] + 7;
    int enemy_a = first_row[s ^ 1], enemy_h = first_row[s ^ 1] + 7;
    // Testing squares is enough, as a right that is already gone is filtered out below. A rook on
    // a1 taking on a8 gives 1 + 4, so both sides lose their queen-side right.
    if (from == own_a || from == own_h) lost |= corner_right(from);
    if (to == enemy_a || to == enemy_h) lost |= corner_right(to);
    if (nx->castle & lost) {
        nx->castle &= uint8_t(~lost);
        nx->trans_num = 0;
    }
}

// Makes the move without asking whether it is legal. False means that nothing was changed, and
// then undomove must not be called.
static inline bool make(uint32_t move, bool quiescence) {
    // The quick test assumes the largest possible ply; when it fails, the slower one decides by
    // the real list sizes.
    if (!room_for_next_ply() && !room_for_plies(1)) return false;
    Stack* cur = stp;
    Stack* nx = copy_forward();
    const int from = move_from(move), to = move_to(move);
    // The codes come from the board here, but undomove takes them from the word, so the two have
    // to agree.
    const int m = board[from], c = board[to];
    const int s = side, o = s ^ 1;
    uint64_t changed = (uint64_t(1) << bb_bit(from)) | (uint64_t(1) << bb_bit(to));

    // board and occupancy
    board[to] = uint8_t(m);
    board[from] = 0;
    bb_set(nx->occupied[s], to);
    bb_clear(nx->occupied[s], from);

    // the moving man's list entry
    if (m == PAWN) {
        nx->pawn_begin[s][pawn_offset[from]] = uint8_t(to);
        nx->color_pawn[s][square_color(from)]--;
        nx->color_pawn[s][square_color(to)]++;
    } else {
        nx->piece_begin[s][piece_offset[from]].square = uint8_t(to);
        add_psv(nx, s, m, from, -1);
        add_psv(nx, s, m, to, 1);
    }

    // the captured man leaves its list
    if (c != 0) {
        if (c == PAWN) {
            // pawn_offset[to] still holds the captured pawn's index. A capturing pawn's own index
            // is written there further down, so this has to be read first.
            int idx = pawn_offset[to];
            nx->removed_pawn[o] = uint8_t(idx);
            remove_pawn(nx, o, idx);
            nx->color_pawn[o][square_color(to)]--;
        } else {
            int idx = piece_offset[to];
            nx->removed_piece[o] = uint8_t(idx);
            remove_piece(nx, o, idx);
            count_piece(nx, o, c, to, -1);
            add_psv(nx, o, c, to, -1);
        }
    }

    cur->move_played = move;
    // Counts plies since the last irreversible change: pawn moves, captures and lost castling
    // rights set it back to 0. It stops at 255 instead of wrapping.
    if (nx->trans_num < 255) nx->trans_num++;

    // keys and the en-passant square
    xor_key(nx->pos_key, key_of(from, s, m));
    xor_key(nx->pos_key, key_of(to, s, m));
    if (cur->ep_sq != NO_SQUARE) xor_key(nx->pos_key, square_ep_key[cur->ep_sq]);
    // A double step is +32 or -32, and both give 0x20 under the mask; single steps give 0x10 or
    // 0x30. The square stored is that of the pawn itself.
    if (m == PAWN && ((to - from) & 0x3F) == 0x20) {
        nx->ep_sq = uint8_t(to);
        xor_key(nx->pos_key, square_ep_key[to]);
    } else {
        nx->ep_sq = NO_SQUARE;
    }

    // castling rights and castling
    if (m == KING) {
        nx->k_sq[s] = uint8_t(to);
        uint8_t own_rights = s == WHITE ? 3 : 12;
        if (cur->castle & own_rights) {
            nx->trans_num = 0;
            nx->castle = cur->castle & uint8_t(~own_rights);
        }
        uint32_t queen_side = s == WHITE ? WHITE_CASTLE_QUEEN : BLACK_CASTLE_QUEEN;
        uint32_t king_side = s == WHITE ? WHITE_CASTLE_KING : BLACK_CASTLE_KING;
        if (move == queen_side || move == king_side) {
            int corner = first_row[s] + (move == queen_side ? 0 : 7);
            int dest = first_row[s] + (move == queen_side ? 3 : 5);
            board[dest] = ROOK;
            board[corner] = 0;
            nx->piece_begin[s][piece_offset[corner]].square = uint8_t(dest);
            piece_offset[dest] = piece_offset[corner];
            bb_set(nx->occupied[s], dest);
            bb_clear(nx->occupied[s], corner);
            changed |= (uint64_t(1) << bb_bit(corner)) | (uint64_t(1) << bb_bit(dest));
            xor_key(nx->pos_key, key_of(corner, s, ROOK));
            xor_key(nx->pos_key, key_of(dest, s, ROOK));
            add_psv(nx, s, ROOK, corner, -1);
            add_psv(nx, s, ROOK, dest, 1);
            nx->trans_num = 0;
            // 0 stands for the queen side and 1 for the king side; undomove sets 2 when castling
            // is taken back.
            castle_side[s] = move == queen_side ? 0 : 1;
        }
        // A king taking a rook on its home corner removes that right too.
        if (c != 0 && nx->castle != 0) clear_corner_rights(nx, s, from, to);
    } else if (nx->castle != 0) {
        clear_corner_rights(nx, s, from, to);
    }

    // pawn moves
    if (m == PAWN) {
        pawn_offset[to] = pawn_offset[from];
        nx->trans_num = 0;
        bb_clear(nx->pawns[s], from);
        if (file_of(from) != file_of(to) && c == 0) {
            // en passant
            int e = (from & 0x70) | (to & 7);
            // The captured pawn stands on the mover's rank and the target's file: e5 to d6 is 0x44
            // to 0x53, so e is 0x43, or d5. Since c is 0, the capture block further down is
            // skipped and its bookkeeping is done here.
            board[e] = 0;
            bb_clear(nx->occupied[o], e);
            bb_clear(nx->pawns[o], e);
            changed |= uint64_t(1) << bb_bit(e);
            nx->material[o] -= piece_val[PAWN];
            int idx = pawn_offset[e];
            // Kept apart from removed_pawn, whose index undomove puts back on the to-square; this
            // pawn stood elsewhere.
            nx->ep_pawn_index = uint8_t(idx);
            remove_pawn(nx, o, idx);
            nx->pawn_files[o][file_of(to)]--;
            nx->pawn_files[s][file_of(from)]--;
            nx->pawn_files[s][file_of(to)]++;
            nx->color_pawn[o][square_color(e)]--;
            xor_key(nx->pos_key, key_of(e, o, PAWN));
            xor_key(nx->pawn_key, key_of(e, o, PAWN));
        }
        uint32_t promo = move & PROMOTION_MASK;
        if (promo) {
            int code = promo == PROMOTE_QUEEN ? QUEEN : promo == PROMOTE_ROOK ? ROOK
                     : promo == PROMOTE_BISHOP ? BISHOP : KNIGHT;
            board[to] = uint8_t(code);
            int idx = pawn_offset[to];
            nx->removed_pawn[s] = uint8_t(idx);
            remove_pawn(nx, s, idx);
            // The file counts work in two steps. For e7xd8 the d-file loses one here, and the
            // capture block below then moves one from e to d, which leaves just the e-file one
            // lower.
            nx->pawn_files[s][file_of(to)]--;
            nx->color_pawn[s][square_color(to)]--;
            Piece_List* entry = nx->piece_end[s]++;
            entry->code = uint8_t(code);
            entry->square = uint8_t(to);
            entry->control = 0;
            // The loop below recomputes an entry when its present record meets a changed square,
            // so the new man's own attacks depend on the pool's first record doing so.
            entry->bb = bbs;
            piece_offset[to] = uint8_t(entry - nx->piece_begin[s]);
            // The general update above already put the pawn on the to-square in pos_key, so it is
            // taken out again before the new man goes in. pawn_key had no such step and loses just
            // the from-square.
            xor_key(nx->pos_key, key_of(to, s, PAWN));
            xor_key(nx->pos_key, key_of(to, s, code));
            xor_key(nx->pawn_key, key_of(from, s, PAWN));
            nx->material[s] += piece_val[code] - piece_val[PAWN];
            nx->piece_power[s] += piece_power_val[code];
            count_piece(nx, s, code, to, 1);
            add_psv(nx, s, code, to, 1);
        } else {
            bb_set(nx->pawns[s], to);
            xor_key(nx->pawn_key, key_of(from, s, PAWN));
            xor_key(nx->pawn_key, key_of(to, s, PAWN));
        }
    } else {
        piece_offset[to] = piece_offset[from];
    }

    // capture bookkeeping
    if (c != 0) {
        bb_clear(nx->occupied[o], to);
        xor_key(nx->pos_key, key_of(to, o, c));
        nx->trans_num = 0;
        nx->material[o] -= piece_val[c];
        nx->piece_power[o] -= piece_power_val[c];
        if (m == PAWN) {
            nx->pawn_files[s][file_of(from)]--;
            nx->pawn_files[s][file_of(to)]++;
        }
        if (c == PAWN) {
            bb_clear(nx->pawns[o], to);
            nx->pawn_files[o][file_of(to)]--;
            xor_key(nx->pawn_key, key_of(to, o, PAWN));
        }
    }

    // attack records touched by the move
    nx->occupied_all.bits = nx->occupied[WHITE].bits | nx->occupied[BLACK].bits;
    for (int col = 0; col < 2; col++) {
        uint64_t attacked = 0;
        for (Piece_List* p = nx->piece_begin[col]; p < nx->piece_end[col]; p++) {
            // A record is recomputed if its mask meets a changed square, as with a rook whose line
            // is opened or blocked; the others stay shared with the parent. Occupancy has to be
            // final before this loop.
            if (p->bb->all.bits & changed) compute_bitboard(col == BLACK, p, nx);
            attacked |= p->bb->all.bits;
        }
        nx->attacked[col].bits = attacked;
    }

    // side to move and check flags
    side = uint8_t(o);
    // s is still the side that moved. in_check concerns the player now to move, moved_into_check
    // the one who has just moved; if the latter is true, the move was illegal.
    nx->in_check = attacked_in(nx, nx->k_sq[o], s);
    nx->moved_into_check = attacked_in(nx, nx->k_sq[s], o);
    xor_key(nx->pos_key, black_key);
    ply++;
    stp = nx;
    ad++;
    if (quiescence) {
        // A list from q_movegen holds just captures and promotions, so its length would not
        // compare with that of a full list; the older values are carried on.
        nx->act[0] = cur->act[0];
        nx->act[1] = cur->act[1];
        nx->positional_score = cur->positional_score;
    } else {
        nx->act[o] = cur->act[o];
        // The mover's value is the length of the list at the ply just left, so it relies on the
        // moves having been generated there.
        nx->act[s] = cur->last_move - cur->first_move;
    }
    return true;
}

bool playmove(uint32_t move) { return make(move, false); }

bool playqmove(uint32_t move) { return make(move, true); }

// Takes back the last make; a null move needs back_nullmove. Lists, masks and keys need no repair,
// because make edited its own copy of them.
void undomove() {
    Stack* cur = stp;
    Stack* par = cur - 1;
    const uint32_t move = par->move_played;
    const int s = side ^ 1, o = side;
    const int from = move_from(move), to = move_to(move);
    const int m = move_piece(move), c = move_captured(move);

    // For a promotion the word names the pawn as the moving man, so the pawn and not the new piece
    // returns to the from-square.
    board[from] = uint8_t(m);
    board[to] = uint8_t(c);
    // Has to come before the captured man's index is written to the to-square, or the mover's
    // index would be lost.
    if (m == PAWN) pawn_offset[from] = pawn_offset[to];
    else piece_offset[from] = piece_offset[to];

    // removed men get their indices back; a man moved into a hole gets its old one
    if (cur->removed_piece[o] != NO_SQUARE) {
        int b = cur->removed_piece[o];
        piece_offset[to] = uint8_t(b);
        int last = int(par->piece_end[o] - par->piece_begin[o]) - 1;
        // The parent's list tells which man filled the hole. With five pieces and index 1
        // captured, the man at index 4 had its offset set to 1 and now gets 4 back.
        if (b != last) piece_offset[par->piece_begin[o][last].square] = uint8_t(last);
    }
    if (cur->removed_pawn[o] != NO_SQUARE) {
        int b = cur->removed_pawn[o];
        pawn_offset[to] = uint8_t(b);
        int last = int(par->pawn_end[o] - par->pawn_begin[o]) - 1;
        if (b != last) pawn_offset[par->pawn_begin[o][last]] = uint8_t(last);
    }
    if (cur->removed_pawn[s] != NO_SQUARE) {
        int b = cur->removed_pawn[s];
        // A removed pawn of the mover's own side means a promotion, so its index belongs to the
        // from-square.
        pawn_offset[from] = uint8_t(b);
        int last = int(par->pawn_end[s] - par->pawn_begin[s]) - 1;
        if (b != last) pawn_offset[par->pawn_begin[s][last]] = uint8_t(last);
    }

    if (m == KING) {
        uint32_t queen_side = s == WHITE ? WHITE_CASTLE_QUEEN : BLACK_CASTLE_QUEEN;
        uint32_t king_side = s == WHITE ? WHITE_CASTLE_KING : BLACK_CASTLE_KING;
        if (move == queen_side || move == king_side) {
            int corner = first_row[s] + (move == queen_side ? 0 : 7);
            int dest = first_row[s] + (move == queen_side ? 3 : 5);
            board[dest] = 0;
            board[corner] = ROOK;
            piece_offset[corner] = piece_offset[dest];
            castle_side[s] = 2;
        }
    } else if (m == PAWN && c == 0 && file_of(from) != file_of(to)) {
        // en passant
        int e = (from & 0x70) | (to & 7);
        board[e] = PAWN;
        int b = cur->ep_pawn_index;
        pawn_offset[e] = uint8_t(b);
        int last = int(par->pawn_end[o] - par->pawn_begin[o]) - 1;
        if (b != last) pawn_offset[par->pawn_begin[o][last]] = uint8_t(last);
    }

    side = uint8_t(s);
    ply--;
    stp = par;
    ad--;
}

bool play_nullmove() {
    if (!room_for_next_ply() && !room_for_plies(1)) return false;
    Stack* cur = stp;
    Stack* nx = copy_forward();
    // This marker lets game_undomove choose back_nullmove.
    cur->move_played = NULL_MOVE;
    if (nx->trans_num < 255) nx->trans_num++;
    if (cur->ep_sq != NO_SQUARE) xor_key(nx->pos_key, square_ep_key[cur->ep_sq]);
    nx->ep_sq = NO_SQUARE;
    nx->occupied_all.bits = nx->occupied[WHITE].bits | nx->occupied[BLACK].bits;
    nx->attacked[WHITE] = cur->attacked[WHITE];
    nx->attacked[BLACK] = cur->attacked[BLACK];
    int s = side, o = s ^ 1;
    side = uint8_t(o);
    nx->act[o] = cur->act[o];
    nx->act[s] = cur->last_move - cur->first_move;
    // The two flags trade places: the player to move has changed, while the attacks on both kings
    // have not.
    nx->in_check = cur->moved_into_check;
    nx->moved_into_check = cur->in_check;
    xor_key(nx->pos_key, black_key);
    ply++;
    stp = nx;
    ad++;
    return true;
}

void back_nullmove() {
    // The null move left the board and the offset tables alone, so nothing else has to be
    // restored.
    side ^= 1;
    ply--;
    stp--;
    ad--;
}

bool game_playmove(uint32_t move) {
    // Keeps SEARCH_RESERVE_PLIES in hand beyond the game move, so that a search from the new
    // position still has plies to use.
    if (ply + 1 >= GAME_PLY_LIMIT || !room_for_plies(SEARCH_RESERVE_PLIES + 1)) {
        std::printf("warning: %s \n", "the game is too long, no more moves can be played");
        return false;
    }
    // Unmaking trusts the moving and captured codes of the word, so a word that
    // does not describe a move of this position (a stale game record, a damaged
    // file) would corrupt the board: only generated moves are played, and never
    // one that takes a king (possible only where the side not to move is in check).
    if (!is_generated_move(move) || board[move_to(move)] == KING) {
        std::printf("warning: %s \n", "move does not fit the position");
        return false;
    }
    if (!playmove(move)) return false;
    // Generated moves are pseudo-legal, so whether the king is left attacked shows after the move
    // has been made.
    if (stp->moved_into_check) {
        undomove();
        std::printf("warning: %s \n", "move leaves the king in check");
        return false;
    }
    return true;
}

bool game_undomove() {
    // At ply 0 there is no earlier record to return to.
    if (ply <= 0) return false;
    if (stack[ply - 1].move_played == NULL_MOVE) back_nullmove();
    else undomove();
    return true;
}
