#include "position/movegen.h"

#include "position/board.h"
#include "position/move.h"
#include "position/playmove.h"

// A pawn of side `by` attacks the square: read the pawns masks of the
// neighbouring files one rank behind the square, seen from that side.
static inline bool pawn_attacks(int square, int by) {
    int f = file_of(square), r = rank_of(square);
    int from_rank = by == WHITE ? r - 1 : r + 1;
    if (from_rank < 0 || from_rank > 7) return false;
    uint8_t bit = uint8_t(1u << from_rank);
    const Bitboard& p = stp->pawns[by];
    return (f > 0 && (p[f - 1] & bit)) || (f < 7 && (p[f + 1] & bit));
}

bool square_attacked(int square, int by) {
    return bb_test(stp->attacked[by], square) || pawn_attacks(square, by);
}

// Piece moves grouped by target square in bit order (a1, a2, ... h8), and for
// one target by piece-list order. With captures_only only captures are added.
// attackers[t] collects, per target bit, the list indices of the pieces that
// reach it; entries are cleared again as they are read, so the table is all
// zero between calls.
static thread_local uint64_t attackers[64];

static inline int piece_moves(uint32_t* out, const Stack* s, int me, bool captures_only) {
    const Piece_List* begin = s->piece_begin[me];
    const int n = int(s->piece_end[me] - begin);
    const uint64_t enemy = s->occupied[me ^ 1].bits;
    uint64_t targets = 0;
    for (int i = 0; i < n; i++) {
        const Piece_Bitboards* b = begin[i].bb;
        uint64_t reach = captures_only ? b->captures.bits : (b->moves.bits | b->captures.bits);
        targets |= reach;
        uint64_t piece = uint64_t(1) << (i & 63);
        while (reach) {
            attackers[__builtin_ctzll(reach)] |= piece;
            reach &= reach - 1;
        }
    }
    uint32_t* p = out;
    while (targets) {
        int bit = __builtin_ctzll(targets);
        targets &= targets - 1;
        int to = bb_square(bit);
        int captured = (enemy >> bit) & 1 ? board[to] : 0;
        uint64_t who = attackers[bit];
        attackers[bit] = 0;
        while (who) {
            const Piece_List& e = begin[__builtin_ctzll(who)];
            who &= who - 1;
            *p++ = make_move_word(e.square, to, e.code, captured);
        }
    }
    return int(p - out);
}

static inline uint32_t* add_promotions(uint32_t* p, int from, int to, int captured) {
    uint32_t base = make_move_word(from, to, PAWN, captured);
    *p++ = base | PROMOTE_KNIGHT;
    *p++ = base | PROMOTE_BISHOP;
    *p++ = base | PROMOTE_ROOK;
    *p++ = base | PROMOTE_QUEEN;
    return p;
}

// Pawn moves of every pawn in pawn-list order. Quiescence keeps only pushes
// that promote and the captures.
static inline int pawn_moves(uint32_t* out, const Stack* s, int me, bool quiescence) {
    uint32_t* p = out;
    const uint64_t men = s->occupied_all.bits;
    const Bitboard& enemy = s->occupied[me ^ 1];
    const int step = me == WHITE ? 16 : -16;
    const int last_rank = me == WHITE ? 7 : 0;
    const int double_rank = me == WHITE ? 1 : 6;
    // Captures towards the a-file first, then towards the h-file.
    const int cap_left = step - 1, cap_right = step + 1;
    for (const uint8_t* q = s->pawn_begin[me]; q < s->pawn_end[me]; q++) {
        int sq = *q;
        int to = sq + step;
        bool promotes = rank_of(to) == last_rank;
        if (!((men >> bb_bit(to)) & 1)) {
            if (promotes) {
                p = add_promotions(p, sq, to, 0);
            } else if (!quiescence) {
                *p++ = make_move_word(sq, to, PAWN, 0);
                int to2 = to + step;
                if (rank_of(sq) == double_rank && !((men >> bb_bit(to2)) & 1))
                    *p++ = make_move_word(sq, to2, PAWN, 0);
            }
        }
        if (file_of(sq) != 0) {
            int t = sq + cap_left;
            if (bb_test(enemy, t)) {
                if (promotes) p = add_promotions(p, sq, t, board[t]);
                else *p++ = make_move_word(sq, t, PAWN, board[t]);
            }
        }
        if (file_of(sq) != 7) {
            int t = sq + cap_right;
            if (bb_test(enemy, t)) {
                if (promotes) p = add_promotions(p, sq, t, board[t]);
                else *p++ = make_move_word(sq, t, PAWN, board[t]);
            }
        }
    }
    return int(p - out);
}

static inline int en_passant_moves(uint32_t* out, const Stack* s, int me) {
    uint32_t* p = out;
    int ep = s->ep_sq;
    if (ep == NO_SQUARE) return 0;
    int behind = ep + (me == WHITE ? 16 : -16);
    const Bitboard& own_pawns = s->pawns[me];
    if (file_of(ep) != 0 && bb_test(own_pawns, ep - 1)) *p++ = make_move_word(ep - 1, behind, PAWN, 0);
    if (file_of(ep) != 7 && bb_test(own_pawns, ep + 1)) *p++ = make_move_word(ep + 1, behind, PAWN, 0);
    return int(p - out);
}

static inline int castling_moves(uint32_t* out, const Stack* s, int me) {
    uint32_t* p = out;
    int enemy = me ^ 1;
    int base = first_row[me];
    uint8_t queen_right = me == WHITE ? 1 : 4, king_right = me == WHITE ? 2 : 8;
    if ((s->castle & queen_right) && board[base + 1] == 0 && board[base + 2] == 0 &&
        board[base + 3] == 0 && !square_attacked(base + 4, enemy) &&
        !square_attacked(base + 3, enemy) && !square_attacked(base + 2, enemy))
        *p++ = me == WHITE ? WHITE_CASTLE_QUEEN : BLACK_CASTLE_QUEEN;
    if ((s->castle & king_right) && board[base + 5] == 0 && board[base + 6] == 0 &&
        !square_attacked(base + 4, enemy) && !square_attacked(base + 5, enemy) &&
        !square_attacked(base + 6, enemy))
        *p++ = me == WHITE ? WHITE_CASTLE_KING : BLACK_CASTLE_KING;
    return int(p - out);
}

static void generate_all() {
    Stack* s = stp;
    int me = side;
    uint32_t* out = movelist + s->first_move;
    int n = piece_moves(out, s, me, false);
    n += pawn_moves(out + n, s, me, false);
    n += en_passant_moves(out + n, s, me);
    n += castling_moves(out + n, s, me);
    s->last_move = s->first_move + n;
}

thread_local int64_t count_movegen = 0, count_qmovegen = 0, count_in_check_movegen = 0;

void movegen() {
    count_movegen++;
    generate_all();
}

void q_movegen() {
    count_qmovegen++;
    Stack* s = stp;
    int me = side;
    uint32_t* out = movelist + s->first_move;
    int n = piece_moves(out, s, me, true);
    n += pawn_moves(out + n, s, me, true);
    s->last_move = s->first_move + n;
}

// Removes the moves that leave the mover's king attacked; each removal brings
// the then-last move into the hole.
static void remove_illegal_moves() {
    Stack* s = stp;
    int i = s->first_move;
    while (i < s->last_move) {
        if (!playmove(movelist[i])) return;   // no room to try the moves: keep the list
        bool illegal = stp->moved_into_check;
        undomove();
        if (illegal) {
            s->last_move--;
            if (i < s->last_move) movelist[i] = movelist[s->last_move];
        } else {
            i++;
        }
    }
}

void legal_movegen() {
    movegen();
    remove_illegal_moves();
}

void in_check_movegen() {
    count_in_check_movegen++;
    generate_all();
    remove_illegal_moves();
}

// The moves are generated into the free slots behind the current list, so the
// list itself stays as it is.
bool is_generated_move(uint32_t move) {
    Stack* s = stp;
    const int32_t first = s->first_move, last = s->last_move;
    if (last + MAX_PLY_MOVES > MOVELIST_SIZE) return false;
    s->first_move = last;
    generate_all();
    bool found = false;
    for (int i = s->first_move; i < s->last_move && !found; i++) found = movelist[i] == move;
    s->first_move = first;
    s->last_move = last;
    return found;
}

// Generated behind the current list, as is_generated_move does.
bool has_legal_move() {
    Stack* s = stp;
    const int32_t first = s->first_move, last = s->last_move;
    if (last + MAX_PLY_MOVES > MOVELIST_SIZE) return true;   // no room to look: assume one
    s->first_move = last;
    generate_all();
    remove_illegal_moves();
    const bool any = s->last_move > s->first_move;
    s->first_move = first;
    s->last_move = last;
    return any;
}
