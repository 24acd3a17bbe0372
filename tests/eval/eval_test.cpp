#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "control/main.h"
#include "eval/eval.h"
#include "eval/phase.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/setup.h"

namespace {

struct Terms {
    int ma, pe, ks, de, bs, ad, ps, pb;
};

void set_fen(const char* fen) {
    static bool done = false;
    if (!done) {
        init_all();
        done = true;
    }
    ASSERT_TRUE(standard_fen2board(fen)) << fen;
}

Terms terms(int* value = nullptr) {
    int v = eval(true);
    if (value) *value = v;
    Terms t{};
    EXPECT_EQ(std::string(eval_title), "ma pe ks de bs ad ps pb");
    EXPECT_EQ(std::sscanf(eval_info, "%d %d %d %d %d %d %d %d", &t.ma, &t.pe, &t.ks, &t.de, &t.bs, &t.ad,
                          &t.ps, &t.pb),
              8);
    return t;
}

int offset() { return int(stp->pos_key[0] % 51) - 25; }

}  // namespace

TEST(Eval, InitialPositionIsBalanced) {
    set_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    for (int phase : {1, 2, 3}) {
        game_phase = phase;
        int v;
        Terms t = terms(&v);
        EXPECT_EQ(t.ma, 0);
        EXPECT_EQ(t.pe, 0);
        EXPECT_EQ(t.ks, 0);
        EXPECT_EQ(t.de, 0);
        EXPECT_EQ(t.bs, 0);
        EXPECT_EQ(t.ad, 0);
        EXPECT_EQ(t.ps, 0);
        EXPECT_EQ(t.pb, 0);
        EXPECT_EQ(v, offset());
        EXPECT_GE(v, -25);
        EXPECT_LE(v, 25);
        EXPECT_EQ(stp->positional_score, 0);
    }
}

TEST(Eval, MaterialTerm) {
    struct Case {
        const char* fen;
        int ma;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5000},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 1717},
        {"rnbqkbnr/ppppppp1/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1028},
        {"r3k3/8/8/8/8/8/8/4K3 w - - 0 1", -5000},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
        // far beyond ordinary material the product no longer fits 32 bits
        {"QQQQQQQk/QQQQQQQQ/QQQQQQQQ/8/8/8/8/K7 w - - 0 1", 24000},
    };
    for (const Case& c : cases) {
        set_fen(c.fen);
        EXPECT_EQ(terms().ma, c.ma) << c.fen;
    }
}

TEST(Eval, BlackToMoveNegates) {
    set_fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    int white = eval(false);
    int positional = stp->positional_score;
    EXPECT_EQ(white, 1717 + positional + offset());
    set_fen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
    int black = eval(false);
    EXPECT_EQ(stp->positional_score, positional);
    // the fixed offset follows the key, which includes the side to move
    EXPECT_EQ(black, -(1717 + positional + offset()));
}

TEST(Eval, QuiescenceEvalUsesTheStoredPositionalScore) {
    set_fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    int full = eval(false);
    EXPECT_EQ(q_eval(), full);
    stp->positional_score += 40;
    EXPECT_EQ(q_eval(), full + 40);
}

TEST(Eval, PassedPawns) {
    // a white a-pawn against a black h-pawn: both passed, endgame factor 2
    set_fen("4k3/8/7p/8/P7/8/8/4K3 w - - 0 1");
    EXPECT_EQ(game_phase, 4);
    int expected = -150 - 100 + 12 * 2 * 16 + 40     // a4: isolated, island, passed, end table
                   + 150 + 100 - 12 * 2 * 9 - 20;    // h6 mirrored
    EXPECT_EQ(terms().pe, expected);
    // a black pawn beside it on the same rank does not stop the white pawn
    set_fen("4k3/8/8/8/3Pp3/8/8/4K3 w - - 0 1");
    int both_passed = -150 - 100 + 12 * 2 * 16 + 300 + 40   // d4: isolated, island, passed, centre, table
                      + 150 + 100 - 12 * 2 * 25 - 300 - 60;   // e4 for Black
    EXPECT_EQ(terms().pe, both_passed);
    // a black pawn ahead on the next file does
    set_fen("4k3/8/4p3/8/3P4/8/8/4K3 w - - 0 1");
    Terms t = terms();
    EXPECT_EQ(t.pe, -150 - 100 + 300 + 40 + 150 + 100 - 300 - 20);
}

TEST(Eval, PawnFileTerms) {
    set_fen("4k3/pp6/8/8/8/P7/P1P5/4K3 w - - 0 30");
    // White: doubled isolated a-pawns (-150 -100 -40), isolated c-pawn
    // (-150 -100); Black: one island a+b (+100); nothing is passed
    Terms t = terms();
    int centre = 100 * (0 + 0 + 2) - 100 * (0 + 1);
    int table = 20;   // a3 in the endgame table
    EXPECT_EQ(t.pe, -150 - 100 - 40 - 150 - 100 + 100 + centre + table);
}

TEST(Eval, EndgameDropsKingTerms) {
    // kings on the wing with broken shelters and men at home
    set_fen("1n4k1/5pp1/8/8/8/8/6P1/1NB3K1 w - - 0 1");
    ASSERT_EQ(game_phase, 4);
    Terms end = terms();
    EXPECT_EQ(end.ks, 0);
    EXPECT_EQ(end.de, 0);
    EXPECT_EQ(end.bs, 0);
    game_phase = 2;
    Terms opening = terms();
    // White: no own f-pawn (-300), h-file empty (-500); Black: no White
    // f-pawn (+200), h-file empty (+500)
    EXPECT_EQ(opening.ks, -800 + 700);
    EXPECT_EQ(opening.de, -150 - -100);
    EXPECT_EQ(opening.bs, -550 - -550);

    // a passed pawn counts double in the endgame
    set_fen("4k3/8/8/8/8/8/P7/4K3 w - - 0 1");
    ASSERT_EQ(game_phase, 4);
    EXPECT_EQ(terms().pe, -150 - 100 + 2 * 12 * 4);
    game_phase = 3;
    EXPECT_EQ(terms().pe, -150 - 100 + 12 * 4);
}

TEST(Eval, KingSafetyAndDevelopment) {
    game_phase = 2;
    set_fen("rnbq1rk1/pppp1ppp/8/8/8/8/PPPPPP1P/RNBQ1RK1 w - - 0 1");
    // kings on g1 and g8; White misses the g-pawn
    game_phase = 3;
    Terms t = terms();
    // White misses its own g-pawn (-300); Black's g-file lacks a White pawn (+200)
    EXPECT_EQ(t.ks, -300 + 200);
    EXPECT_EQ(t.de, 0);
    EXPECT_EQ(t.bs, 0);
    // a king on the third rank costs 400
    set_fen("4k3/8/8/8/8/4K3/8/8 w - - 0 50");
    game_phase = 3;
    EXPECT_EQ(terms().ks, -400);
}

TEST(Eval, BlockedCentrePawns) {
    set_fen("rnbqkbnr/pppppppp/8/8/8/3B4/PPPPPPPP/RN1QKBNR w KQkq - 0 1");
    EXPECT_EQ(terms().pb, -100);
    set_fen("rnbqkbnr/pppppppp/3n4/8/8/3B1N2/PPPPPPPP/RN1QKB1R w KQkq - 0 1");
    EXPECT_EQ(terms().pb, 0);
}

TEST(Phase, Boundaries) {
    set_fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    struct Case {
        const char* fen;
        int ply_index;
        int phase;
    } cases[] = {
        {"qrnk4/ppp5/8/8/8/8/PPP5/QRNK4 w - - 0 1", 0, 4},    // 40000
        {"qrbk4/ppp5/8/8/8/8/PPP5/QRNK4 w - - 0 1", 19, 2},   // 40250
        {"qrbk4/ppp5/8/8/8/8/PPP5/QRNK4 w - - 0 1", 20, 3},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 2},
    };
    for (const Case& c : cases) {
        set_fen(c.fen);
        int saved = ply;
        ply = c.ply_index;
        game_phase = 0;
        determine_phase();
        EXPECT_EQ(game_phase, c.phase) << c.fen << " ply " << c.ply_index;
        ply = saved;
    }
    EXPECT_EQ(stack[0].material[WHITE] + stack[0].material[BLACK], 79000);
    // the book phase is left alone
    game_phase = 1;
    determine_phase();
    EXPECT_EQ(game_phase, 1);
    testing::internal::CaptureStdout();
    print_phase();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "phase = book \n");
}

TEST(Eval, PieceSquareSums) {
    set_fen("4k3/8/8/8/8/8/8/3QK1N1 w - - 0 1");
    // queen d1 90, knight g1 0, king e1 30 (stages 0, 1) or 0 (stage 2)
    EXPECT_EQ(stp->psv[0][WHITE], 120);
    EXPECT_EQ(stp->psv[1][WHITE], 120);
    EXPECT_EQ(stp->psv[2][WHITE], 90);
    // black king e8 mirrors e1
    EXPECT_EQ(stp->psv[0][BLACK], 30);
    EXPECT_EQ(stp->psv[2][BLACK], 0);
    EXPECT_EQ(material_of_player(WHITE), 12000);
    EXPECT_EQ(pawn_square_table[0x64], 90);         // e7 for White
    EXPECT_EQ(pawn_square_table[128 + 0x14], 90);   // e2 for Black
}

TEST(Eval, PieceActivity) {
    // rooks on the seventh (White) and second (Black) rank, bishops with own
    // pawns on squares of their colour: c2 and e2 for the light f1 bishop,
    // d7 and f7 for the light c8 bishop
    set_fen("2b1k3/R2p1p2/8/8/8/8/1PP1P2r/4KB2 w - - 0 1");
    auto control = [](const char* name) {
        int s = 16 * (name[1] - '1') + (name[0] - 'a');
        const Piece_List* list = stp->piece_begin[bb_test(stp->occupied[BLACK], s) ? BLACK : WHITE];
        return int(list[piece_offset[s]].control);
    };
    int white = control("a7") + 100 + control("f1") - 50 * 2;
    int black = control("h2") + 100 + control("c8") - 50 * 2;
    EXPECT_EQ(terms().ad, white - black);
    // the kings' own control is not counted
    set_fen("4k3/8/8/8/3K4/8/8/8 w - - 0 1");
    EXPECT_EQ(terms().ad, 0);
}

TEST(Eval, PieceSquareTables) {
    set_fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    struct Case {
        int colour, kind;
        const char* square;
        int stage0, stage2;
    } cases[] = {
        {WHITE, 4, "a8", -500, -500}, {WHITE, 4, "a1", -100, -100}, {WHITE, 4, "h3", 10, 10},
        {BLACK, 4, "a8", -100, -100}, {BLACK, 4, "h1", -500, -500}, {WHITE, 3, "b2", 60, 60},
        {WHITE, 3, "d3", 30, 30},     {BLACK, 3, "g7", 60, 60},     {WHITE, 3, "a4", 40, 40},
        {WHITE, 1, "d1", 90, 90},     {BLACK, 1, "e7", 50, 50},     {WHITE, 2, "a7", 0, 0},
        {WHITE, 0, "g1", 200, 0},     {WHITE, 0, "c1", 150, 0},     {BLACK, 0, "g8", 200, 0},
        {WHITE, 0, "d4", 0, 200},     {WHITE, 0, "h4", 20, 0},      {BLACK, 0, "b7", 100, 50},
    };
    for (const Case& c : cases) {
        int s = 16 * (c.square[1] - '1') + (c.square[0] - 'a');
        EXPECT_EQ(piece_square_table[c.colour][c.kind][s][0], c.stage0) << c.square;
        EXPECT_EQ(piece_square_table[c.colour][c.kind][s][1], c.stage0) << c.square;
        EXPECT_EQ(piece_square_table[c.colour][c.kind][s][2], c.stage2) << c.square;
    }
    EXPECT_EQ(pawn_square_table[0x22], 10);       // c3
    EXPECT_EQ(pawn_square_table[0x50], 40);       // a6
    EXPECT_EQ(pawn_square_table[0x41], 0);        // b5
    EXPECT_EQ(pawn_square_table_end[0x47], 60);   // h5
    EXPECT_EQ(pawn_square_table_end[128 + 0x47], 40);   // h5 for Black
}
