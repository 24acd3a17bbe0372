/*
 * Scores the position on the board as a sum of terms seen from White, then flips the sign when
 * Black is to move. init_eval() must run first, as it fills the value and square tables that the
 * rest reads. Square sums, material, pawn sets and piece control are read from the current stack
 * entry, so they have to match the board before eval() is called. eval() leaves its non-material
 * part in that entry, and q_eval() reuses it with a fresh material term.
 */
#include "eval/eval.h"

#include <cstdio>
#include <cstring>

#include "eval/pawns.h"
#include "eval/phase.h"
#include "position/board.h"
#include "position/flags.h"

int32_t piece_val[256];
int32_t piece_power_val[256];
// Both pawn tables hold two halves: White's squares at 0 to 127 and Black's at 128 + square.
int32_t pawn_square_table[256];
int32_t pawn_square_table_end[256];
// Indexed by colour, piece, square and stage. The piece order is king, queen, rook, bishop,
// knight, and stage is game_phase - 2, for phases 2 to 4.
int32_t piece_square_table[2][5][128][3];
char eval_title[80];
char eval_info[80];
// Each thread counts its own calls, so no locking is needed, but a total has to be gathered thread
// by thread.
thread_local int64_t count_eval = 0;

// Definition tables, 0x88 layout seen from White, rank 1 first.
static const int32_t pawn_square_table_def[128] = {
     0,  0,  0,  0,  0,  0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0,  0,  0,  0,  0,  0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0,  0, 10, 10, 10, 10,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0,  0, 20, 20, 20, 20,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0,  0, 30, 30, 30, 30,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
    40, 40, 40, 40, 40, 40, 40, 40,   0, 0, 0, 0, 0, 0, 0, 0,
    90, 90, 90, 90, 90, 90, 90, 90,   0, 0, 0, 0, 0, 0, 0, 0,
     0,  0,  0,  0,  0,  0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
};

// Here the file makes no difference: each rank from the third to the seventh adds 20, up to 100.
static const int32_t pawn_square_table_end_def[128] = {
      0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,
      0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,
     20,  20,  20,  20,  20,  20,  20,  20,   0, 0, 0, 0, 0, 0, 0, 0,
     40,  40,  40,  40,  40,  40,  40,  40,   0, 0, 0, 0, 0, 0, 0, 0,
     60,  60,  60,  60,  60,  60,  60,  60,   0, 0, 0, 0, 0, 0, 0, 0,
     80,  80,  80,  80,  80,  80,  80,  80,   0, 0, 0, 0, 0, 0, 0, 0,
    100, 100, 100, 100, 100, 100, 100, 100,   0, 0, 0, 0, 0, 0, 0, 0,
      0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,
};

// The far corners cost most. Black reads the table mirrored, so a black knight on h1 gets the -500
// given for h8.
static const int32_t knight_square_table_def[128] = {
    -100,  0,  0,  0,  0,  0,  0, -100,   0, 0, 0, 0, 0, 0, 0, 0,
      20, 20, 20, 20, 20, 20, 20,   20,   0, 0, 0, 0, 0, 0, 0, 0,
      10, 20, 20, 20, 20, 20, 20,   10,   0, 0, 0, 0, 0, 0, 0, 0,
      20, 20, 20, 20, 20, 20, 20,   20,   0, 0, 0, 0, 0, 0, 0, 0,
      20, 20, 20, 20, 20, 20, 20,   20,   0, 0, 0, 0, 0, 0, 0, 0,
      20, 20, 20, 20, 20, 20, 20,   20,   0, 0, 0, 0, 0, 0, 0, 0,
      20, 20, 20, 20, 20, 20, 20,   20,   0, 0, 0, 0, 0, 0, 0, 0,
    -500, 20, 20, 20, 20, 20, 20, -500,   0, 0, 0, 0, 0, 0, 0, 0,
};

static const int32_t bishop_square_table_def[128] = {
     0,  0,  0,  0,  0,  0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
    10, 60, 30, 40, 40, 10, 60, 10,   0, 0, 0, 0, 0, 0, 0, 0,
    10, 40, 10, 30, 30, 10, 40, 10,   0, 0, 0, 0, 0, 0, 0, 0,
    40, 10, 40, 10, 10, 40, 10, 40,   0, 0, 0, 0, 0, 0, 0, 0,
    10, 40, 10, 10, 10, 10, 40, 10,   0, 0, 0, 0, 0, 0, 0, 0,
    10, 10, 10, 10, 10, 10, 10, 10,   0, 0, 0, 0, 0, 0, 0, 0,
    10, 10, 10, 10, 10, 10, 10, 10,   0, 0, 0, 0, 0, 0, 0, 0,
    10, 10, 10, 10, 10, 10, 10, 10,   0, 0, 0, 0, 0, 0, 0, 0,
};

// Only two ranks are written out; the language sets the remaining entries to zero, so a queen
// further up gets nothing. The king table below relies on the same rule.
static const int32_t queen_square_table_def[128] = {
     0,  0,  0, 90,  0,  0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0,  0, 50, 50, 50,  0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
};

static const int32_t king_square_table_def[128] = {
    100, 100, 150,   0,  30,   0, 200, 100,   0, 0, 0, 0, 0, 0, 0, 0,
    100, 100, 100,   0,   0,   0, 100, 100,   0, 0, 0, 0, 0, 0, 0, 0,
     50,  50,  50,   0,   0,   0,  50,  50,   0, 0, 0, 0, 0, 0, 0, 0,
     20,  20,   0,   0,   0,   0,   0,  20,   0, 0, 0, 0, 0, 0, 0, 0,
};

static const int32_t king_square_table_end_def[128] = {
     0,  0,   0,   0,   0,   0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0, 50,  50,  50,  50,  50, 50,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0, 50, 100, 100, 100, 100, 50,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0, 50, 100, 200, 200, 100, 50,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0, 50, 100, 200, 200, 100, 50,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0, 50, 100, 100, 100, 100, 50,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0, 50,  50,  50,  50,  50, 50,  0,   0, 0, 0, 0, 0, 0, 0, 0,
     0,  0,   0,   0,   0,   0,  0,  0,   0, 0, 0, 0, 0, 0, 0, 0,
};

// By file from a to h; pawn_structure_term() multiplies it by 100, so a d or e pawn earns 300 and
// an a or h pawn nothing.
static const int centre_weight[8] = {0, 1, 2, 3, 3, 2, 1, 0};

void init_eval() {
    std::memset(piece_val, 0, sizeof(piece_val));
    std::memset(piece_power_val, 0, sizeof(piece_power_val));
    piece_val[PAWN] = 1000;
    piece_val[KNIGHT] = 3000;
    piece_val[BISHOP] = 3250;
    piece_val[ROOK] = 5000;
    piece_val[QUEEN] = 9000;
    // Zero lets material sums run over a piece list that holds the king without counting it.
    piece_val[KING] = 0;
    piece_power_val[PAWN] = 0;
    piece_power_val[KNIGHT] = 1;
    piece_power_val[BISHOP] = 1;
    piece_power_val[ROOK] = 1;
    piece_power_val[QUEEN] = 3;
    piece_power_val[KING] = 1;

    std::memset(pawn_square_table, 0, sizeof(pawn_square_table));
    std::memset(pawn_square_table_end, 0, sizeof(pawn_square_table_end));
    std::memset(piece_square_table, 0, sizeof(piece_square_table));
    for (int sq = 0; sq < 128; sq++) {
        if (!on_board(sq)) continue;
        // Flips the rank and keeps the file: e4 is 0x34 and becomes 0x44, e5. A black pawn on e4
        // thus scores the 30 a white one has on e5.
        int mirror = sq ^ 0x70;
        pawn_square_table[sq] = pawn_square_table_def[sq];
        pawn_square_table[128 + sq] = pawn_square_table_def[mirror];
        pawn_square_table_end[sq] = pawn_square_table_end_def[sq];
        pawn_square_table_end[128 + sq] = pawn_square_table_end_def[mirror];
        for (int c = 0; c < 2; c++) {
            int t = c == WHITE ? sq : mirror;
            for (int stage = 0; stage < 3; stage++) {
                // The first two stages share one king table; only stage 2, which is game phase 4,
                // draws the king to the centre.
                piece_square_table[c][0][sq][stage] =
                    stage < 2 ? king_square_table_def[t] : king_square_table_end_def[t];
                piece_square_table[c][1][sq][stage] = queen_square_table_def[t];
                piece_square_table[c][2][sq][stage] = 0;
                piece_square_table[c][3][sq][stage] = bishop_square_table_def[t];
                piece_square_table[c][4][sq][stage] = knight_square_table_def[t];
            }
        }
    }
}

// Sums all three stages from scratch, so that eval() can pick the one for the current phase
// without going through the pieces.
void compute_piece_square_values() {
    for (int c = 0; c < 2; c++) {
        int sum[3] = {0, 0, 0};
        for (const Piece_List* p = stp->piece_begin[c]; p < stp->piece_end[c]; p++)
            for (int k = 0; k < 3; k++) sum[k] += piece_square_table[c][piece_index[p->code]][p->square][k];
        // The index order turns round here: stage first, then colour.
        for (int k = 0; k < 3; k++) stp->psv[k][c] = sum[k];
    }
}

int material_of_player(int colour) {
    int sum = 0;
    for (const Piece_List* p = stp->piece_begin[colour]; p < stp->piece_end[colour]; p++)
        sum += piece_val[p->code];
    // Pawns are kept in a list of their own, so the length of that list times the pawn value
    // completes the sum.
    sum += int(stp->pawn_end[colour] - stp->pawn_begin[colour]) * piece_val[PAWN];
    return sum;
}

// Material term from White's point of view: an advantage grows as material
// leaves the board, less so when the stronger side has few pawns.
static int material_term() {
    const Stack* s = stp;
    int w = s->material[WHITE], b = s->material[BLACK];
    int stronger = w < b ? BLACK : WHITE;
    int64_t d = w > b ? w - b : b - w;
    int64_t total = int64_t(w) + b;
    int ps = int(s->pawn_end[stronger] - s->pawn_begin[stronger]);
    int po = int(s->pawn_end[stronger ^ 1] - s->pawn_begin[stronger ^ 1]);
    // By the values in init_eval() a full set of men totals 79000, so the factor starts near 1000
    // and grows with each exchange.
    int64_t product = (80000 - total) * d;
    int64_t q1 = product / 64000;
    // Takes back a share that shrinks with each pawn of the stronger side. With 8000 against 3000
    // and three pawns each, d is 5000, q1 5390 and q2 1347, giving 9043. With no pawns q2 equals
    // q1 and the bonus vanishes.
    int64_t q2 = product / (int64_t(ps + 1) * 64000);
    int64_t v = (d <= 24000 ? d : 24000) + q1 - q2;
    // Each pawn short of three costs the stronger side 100; the next line does the same for the
    // other side, whose loss is then subtracted.
    int64_t a = 100 * (ps - 3 < 0 ? ps - 3 : 0);
    int64_t bb = 100 * (po - 3 < 0 ? po - 3 : 0);
    int64_t ma = (v <= 31000 ? v : 31000) + a - bb;
    return int(stronger == BLACK ? -ma : ma);
}

// Pawn structure from White's point of view: isolated files, islands,
// doubled and tripled pawns, passed pawns, centre files and pawn squares.
static int pawn_structure_term() {
    const Stack* s = stp;
    const uint8_t* cw = s->pawn_files[WHITE];
    const uint8_t* cb = s->pawn_files[BLACK];
    int score = 0;
    for (int f = 0; f < 8; f++) {
        if (cw[f] > 0) {
            // A file with no own neighbour costs 150, and the next test charges 100 for the
            // leftmost file of each group. Pawns on b, c and e make two groups with e isolated:
            // 100 + 100 + 150 = 350.
            if (cw[f - 1] == 0 && cw[f + 1] == 0) score -= 150;
            if (cw[f - 1] == 0) score -= 100;
        }
        if (cb[f] > 0) {
            if (cb[f - 1] == 0 && cb[f + 1] == 0) score += 150;
            if (cb[f - 1] == 0) score += 100;
        }
        if (cw[f] == 2) score -= 40;
        else if (cw[f] > 2) score -= 400;
        if (cb[f] == 2) score += 40;
        else if (cb[f] > 2) score += 400;
    }
    int k = game_phase == 4 ? 2 : 1;
    const Bitboard& wp = s->pawns[WHITE];
    const Bitboard& bp = s->pawns[BLACK];
    for (const uint8_t* p = s->pawn_begin[WHITE]; p < s->pawn_end[WHITE]; p++) {
        int f = file_of(*p), r = rank_of(*p);
        // Each file is a byte with one bit per rank, so this mask keeps the ranks in front of the
        // pawn. For e5, r is 4 and the mask 0xE0. With no enemy pawn there on the d, e or f file,
        // the bonus is 12 * 25 = 300, or 600 in phase 4.
        unsigned ahead = (0xFFu << (r + 1)) & 0xFF;
        unsigned blockers = bp[f] | (f > 0 ? bp[f - 1] : 0) | (f < 7 ? bp[f + 1] : 0);
        if ((blockers & ahead) == 0) score += 12 * k * (r + 1) * (r + 1);
        score += 100 * centre_weight[f];
    }
    for (const uint8_t* p = s->pawn_begin[BLACK]; p < s->pawn_end[BLACK]; p++) {
        int f = file_of(*p), r = rank_of(*p);
        // Black moves down, so the ranks ahead are the bits below r. A pawn on e4 has mask 0x07
        // and 8 - r = 5, the same 300 as White's on e5.
        unsigned ahead = (1u << r) - 1;
        unsigned blockers = wp[f] | (f > 0 ? wp[f - 1] : 0) | (f < 7 ? wp[f + 1] : 0);
        if ((blockers & ahead) == 0) score -= 12 * k * (8 - r) * (8 - r);
        score -= 100 * centre_weight[f];
    }
    if (game_phase == 2 || game_phase == 3 || game_phase == 4) {
        const int32_t* table = game_phase == 4 ? pawn_square_table_end : pawn_square_table;
        for (const uint8_t* p = s->pawn_begin[WHITE]; p < s->pawn_end[WHITE]; p++) score += table[*p];
        for (const uint8_t* p = s->pawn_begin[BLACK]; p < s->pawn_end[BLACK]; p++) score -= table[128 + *p];
    }
    return score;
}

// Shelter of a file for the side `c`: missing pawns and advanced own pawns
// cost, from that side's point of view (always zero or negative).
static int shelter_file(int c, int f) {
    const Stack* s = stp;
    int score = 0;
    if (s->pawns[c ^ 1][f] == 0) score -= 200;
    uint8_t own = s->pawns[c][f];
    if (own == 0) return score - 300;
    // ranks seen from the side: second, third, fourth
    uint8_t second = c == WHITE ? 0x02 : 0x40;
    uint8_t third = c == WHITE ? 0x04 : 0x20;
    uint8_t fourth = c == WHITE ? 0x08 : 0x10;
    // Tested from the home rank outwards, so the least advanced pawn decides. A pawn on the fourth
    // with no enemy pawn on the file gives -200 - 200 = -400; a file empty of pawns gives -500,
    // the lowest result.
    if (own & second) return score;
    if (own & third) return score - 100;
    if (own & fourth) return score - 200;
    return score - 250;
}

// Files off the board are skipped, so a king on the a or h file is judged by two files instead of
// three.
static int shelter(int c, int first_file, int last_file) {
    int score = 0;
    for (int f = first_file; f <= last_file; f++)
        if (f >= 0 && f < 8) score += shelter_file(c, f);
    return score;
}

static int king_safety_term() {
    if (game_phase > 3) return 0;
    const Stack* s = stp;
    int score = 0;
    int wf = file_of(s->k_sq[WHITE]), bf = file_of(s->k_sq[BLACK]);
    // Files d to f. Shelter is left out only while both kings stand there; once one leaves, both
    // are judged. The rank penalties below apply either way.
    bool both_central = wf >= 3 && wf <= 5 && bf >= 3 && bf <= 5;
    if (!both_central) {
        score += shelter(WHITE, wf - 1, wf + 1);
        score -= shelter(BLACK, bf - 1, bf + 1);
    }
    if (rank_of(s->k_sq[WHITE]) >= 2) score -= 400;
    if (rank_of(s->k_sq[BLACK]) <= 5) score += 400;
    return score;
}

// Development: men still standing on b, c, d and f, g of their first rank.
static int first_rank_penalty(int c, int from_file, int to_file) {
    // Any own man on these squares counts, not just an undeveloped piece, so a rook on f1 after
    // castling costs 50 too.
    int score = 0;
    for (int f = from_file; f <= to_file; f++)
        if (bb_test(stp->occupied[c], first_row[c] + f)) score -= 50;
    return score;
}

// The pawn must be the side's own, but the man in front of it may be of either colour.
static int pawn_blocked(int c, int pawn_sq, int front_sq) {
    return bb_test(stp->pawns[c], pawn_sq) && board[front_sq] != 0;
}

int eval(bool show) {
    count_eval++;
    const Stack* s = stp;
    int ma = material_term();
    int pe;
    if (use_pawn_hash && pawn_hash.allocated) {
        // On a miss, the entry handed to read_pawn_hash() is passed on to write_pawn_hash(), so
        // the two calls belong together. When there is no room, the computed value is used without
        // being stored.
        char* entry = nullptr;
        if (!read_pawn_hash(entry, s->pawn_key, pe)) {
            pe = pawn_structure_term();
            if (pawn_hash.has_room()) write_pawn_hash(entry, s->pawn_key, pe);
        }
    } else {
        pe = pawn_structure_term();
    }
    int ks = king_safety_term();

    int w1 = first_rank_penalty(WHITE, 1, 3), w2 = first_rank_penalty(WHITE, 5, 6);
    int b1 = first_rank_penalty(BLACK, 1, 3), b2 = first_rank_penalty(BLACK, 5, 6);
    int de = 0, bs = 0;
    if (game_phase <= 2) {
        de = (w1 + w2) - (b1 + b2);
        if (castle_side[WHITE] == 2) {
            int qw = shelter(WHITE, 0, 2), kw = shelter(WHITE, 6, 7);
            // Takes the better wing: its undeveloped men plus its shelter, both zero or negative.
            // In the starting position that is -150 for the a to c side against -100 for g and h,
            // so -100 counts. The same men are already in de.
            bs += w1 + qw > w2 + kw ? w1 + qw : w2 + kw;
        }
        if (castle_side[BLACK] == 2) {
            int qb = shelter(BLACK, 0, 2), kb = shelter(BLACK, 6, 7);
            bs -= b1 + qb > b2 + kb ? b1 + qb : b2 + kb;
        }
    }

    int activity = 0;
    // Starts at the second entry, so the first one in each list adds no control here, although its
    // square still counts through psv.
    for (const Piece_List* p = s->piece_begin[WHITE] + 1; p < s->piece_end[WHITE]; p++) {
        activity += p->control;
        if (p->code == ROOK && rank_of(p->square) == 6) activity += 100;
        // The more own pawns stand on the bishop's square colour, the more it costs: three of them
        // take off 150.
        if (p->code == BISHOP) activity -= 50 * s->color_pawn[WHITE][square_color(p->square)];
    }
    for (const Piece_List* p = s->piece_begin[BLACK] + 1; p < s->piece_end[BLACK]; p++) {
        activity -= p->control;
        if (p->code == ROOK && rank_of(p->square) == 1) activity -= 100;
        if (p->code == BISHOP) activity += 50 * s->color_pawn[BLACK][square_color(p->square)];
    }

    int ps = 0;
    if (game_phase >= 2 && game_phase <= 4) {
        // Phases 2, 3 and 4 map to stages 0, 1 and 2; in other phases ps stays zero.
        int stage = game_phase - 2;
        ps = s->psv[stage][WHITE] - s->psv[stage][BLACK];
    }

    int pb = 0;
    if (pawn_blocked(WHITE, 0x13, 0x23)) pb -= 100;   // d2, d3
    if (pawn_blocked(WHITE, 0x14, 0x24)) pb -= 100;   // e2, e3
    if (pawn_blocked(BLACK, 0x63, 0x53)) pb += 100;   // d7, d6
    if (pawn_blocked(BLACK, 0x64, 0x54)) pb += 100;   // e7, e6

    if (show) {
        // The labels must keep the order of the numbers below. Those are White's view and leave
        // out the key offset added to the result.
        std::snprintf(eval_title, sizeof(eval_title), "ma pe ks de bs ad ps pb");
        std::snprintf(eval_info, sizeof(eval_info), "%d %d %d %d %d %d %d %d", ma, pe, ks, de, bs, activity,
                      ps, pb);
    }
    // Material and the key offset stay out, because q_eval() adds both itself.
    stp->positional_score = pe + ks + de + bs + activity + ps + pb;
    // The remainder 0 to 50 becomes an offset of -25 to 25. It depends only on the position key,
    // so the same position gets the same score each time.
    int result = ma + stp->positional_score + int(s->pos_key[0] % 51) - 25;
    return side == BLACK ? -result : result;
}

// Needs a positional_score already in the current stack entry. Called right after eval() on the
// same position it gives the same value; elsewhere it is as exact as the stored score.
int q_eval() {
    int result = material_term() + stp->positional_score + int(stp->pos_key[0] % 51) - 25;
    return side == BLACK ? -result : result;
}
