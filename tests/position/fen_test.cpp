/*
 * Checks how positions are read from text, written back in two notations, shuffled at the start
 * and printed. Tests that need a position build the tables with engine_tables() first, load the
 * global state (board, stp, side, ply), and compare those globals or the text that own_fen() and
 * standard_fen() make from them. Warnings and the board go to stdout, so they are caught with
 * gtest's capture.
 */
#include <cstdio>
#include <string>

#include "eval/phase.h"
#include "position/flags.h"
#include "position/setup.h"
#include "tests/position/helpers.h"

// Joins the six fields of board2fen() with single spaces. An empty square is written as 1, so the
// board field is 64 squares plus 7 slashes, 71 characters, and fits b with its terminator.
static std::string own_fen() {
    char b[80], s[4], c[8], e[4], h[16], m[16];
    board2fen(b, s, c, e, h, m);
    return std::string(b) + " " + s + " " + c + " " + e + " " + h + " " + m;
}

static std::string standard_fen() {
    char buffer[120];
    board2standard_fen(buffer);
    return buffer;
}

TEST(Fen, InitialPositionRecord) {
    engine_tables();
    setup_initial_position();
    // Squares are numbered 16 * rank + file, so e1 is 4 and e8 is 16 * 7 + 4 = 116.
    EXPECT_EQ(stp->k_sq[WHITE], 4);
    EXPECT_EQ(stp->k_sq[BLACK], 116);
    for (int c = 0; c < 2; c++) {
        EXPECT_EQ(stp->queens[c], 1);
        EXPECT_EQ(stp->rooks[c], 2);
        EXPECT_EQ(stp->light_bishops[c], 1);
        EXPECT_EQ(stp->dark_bishops[c], 1);
        EXPECT_EQ(stp->knights[c], 2);
        EXPECT_EQ(stp->piece_power[c], 8);
        EXPECT_EQ(stp->color_pawn[c][0], 4);
        EXPECT_EQ(stp->color_pawn[c][1], 4);
        for (int f = 0; f < 8; f++) EXPECT_EQ(stp->pawn_files[c][f], 1);
        // Entries -1 and 8 lie just outside files a to h, so the storage needs room on both sides
        // of the eight real counts.
        EXPECT_EQ(stp->pawn_files[c][-1], 0);
        EXPECT_EQ(stp->pawn_files[c][8], 0);
    }
    // One bit per right: White queen side 1, White king side 2, Black queen side 4, Black king
    // side 8.
    EXPECT_EQ(stp->castle, 15);
    EXPECT_EQ(stp->ep_sq, NO_SQUARE);
    EXPECT_EQ(game_phase, 1);
    EXPECT_TRUE(position_is_ok());
    std::string fen = own_fen();
    EXPECT_EQ(fen,
              "rnbqkbnr/pppppppp/11111111/11111111/11111111/11111111/PPPPPPPP/RNBQKBNR w QKqk - 0 1");
    EXPECT_EQ(fen.find(' '), 71u);
    EXPECT_EQ(standard_fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

TEST(Fen, AfterE4BothForms) {
    engine_tables();
    setup_initial_position();
    play("e4");
    // The own form names the square the pawn stands on, e4, and counts half-moves from 1, giving 2
    // here. The standard form names the square passed over, e3, and gives the full-move number,
    // still 1.
    EXPECT_EQ(own_fen(),
              "rnbqkbnr/pppppppp/11111111/11111111/1111P111/11111111/PPPP1PPP/RNBQKBNR b QKqk e4 0 2");
    EXPECT_EQ(standard_fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    ASSERT_TRUE(fen2board("rnbqkbnr/pppppppp/11111111/11111111/1111P111/11111111/PPPP1PPP/RNBQKBNR", "b",
                          "QKqk", "e4", "0", "2"));
    // Reading starts a new root at ply 0; the half-moves before it go to ply_offset, here 2 - 1 =
    // 1.
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(ply_offset, 1);
    EXPECT_EQ(stp->ep_sq, sq("e4"));
    // the standard reader gives the same position, numbering and key
    uint32_t key = stp->pos_key[0];
    ASSERT_TRUE(standard_fen2board("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
    EXPECT_EQ(ply_offset, 1);
    EXPECT_EQ(stp->ep_sq, sq("e4"));
    EXPECT_EQ(stp->pos_key[0], key);
    // Offset 1 plus this ply makes two half-moves, hence move 2; ply alone would still give move
    // 1.
    play("d5");
    EXPECT_EQ(standard_fen(), "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2");
}

TEST(Fen, BoardFieldForms) {
    engine_tables();
    // Rows that stop early are filled with empty squares, and a slash after the last row is
    // ignored. In 6rk/6pp////1q//K the four slashes leave ranks 6, 5 and 4 empty, so 1q is rank 3
    // and K lands on a1.
    struct Case {
        const char* board;
        const char* expected;   // as written back
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3", "1111k111/11111111/11111111/11111111/11111111/11111111/11111111/1111K111"},
        {"1111k111/11111111/8/8/8/8/8/4K3",
         "1111k111/11111111/11111111/11111111/11111111/11111111/11111111/1111K111"},
        {"1111111k/8/8/8/8/8/8/K", "1111111k/11111111/11111111/11111111/11111111/11111111/11111111/K1111111"},
        {"6rk/6pp////1q//K", "111111rk/111111pp/11111111/11111111/11111111/1q111111/11111111/K1111111"},
        {"k/8/8/8/8/8/8/K7/", "k1111111/11111111/11111111/11111111/11111111/11111111/11111111/K1111111"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(fen2board(c.board, "w", "-", "-", "0", "1")) << c.board;
        char b[80], s[4], cs[8], e[4], h[16], m[16];
        board2fen(b, s, cs, e, h, m);
        EXPECT_STREQ(b, c.expected) << c.board;
        EXPECT_TRUE(position_is_ok()) << c.board;
    }
    ASSERT_TRUE(fen2board("6rk/6pp////1q//K", "b", "-", "-", "0", "1"));
    // The board array holds the same code for both colours, so Black's ownership of b3 is checked
    // through the occupied set.
    EXPECT_EQ(board[sq("g8")], ROOK);
    EXPECT_EQ(board[sq("h8")], KING);
    EXPECT_EQ(board[sq("b3")], QUEEN);
    EXPECT_TRUE(bb_test(stp->occupied[BLACK], sq("b3")));
    EXPECT_EQ(stp->k_sq[WHITE], sq("a1"));
    EXPECT_EQ(side, BLACK);
}

TEST(Fen, BishopColoursAndCastlingOrder) {
    engine_tables();
    ASSERT_TRUE(fen2board("2b1kb2/8/8/8/8/8/8/4K3", "w", "kQ", "-", "0", "1"));
    EXPECT_EQ(stp->light_bishops[BLACK], 1);   // c8
    EXPECT_EQ(stp->dark_bishops[BLACK], 1);    // f8
    EXPECT_EQ(stp->castle, 0);   // no rooks at home: the rights cannot be used
    ASSERT_TRUE(fen2board("r3k2r/8/8/8/8/8/8/R3K2R", "w", "kQ", "-", "0", "1"));
    EXPECT_EQ(stp->castle, 1 | 8);
    char b[80], s[4], cs[8], e[4], h[16], m[16];
    board2fen(b, s, cs, e, h, m);
    // Rights are written in the fixed order Q, K, q, k, whatever order was read.
    EXPECT_STREQ(cs, "Qk");
}

TEST(Fen, BadInputLeavesThePositionAlone) {
    engine_tables();
    setup_initial_position();
    play("e4");
    std::string before = own_fen();
    const char* bad[] = {
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPPXPPP/RNBQKBNR",   // unknown letter
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQ1BNR",   // no white king
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKKNR",   // two white kings
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNRR",  // ninth square
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/P", // ninth row
        "rnbqkbnP/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR",   // pawn on the last rank
        "",
    };
    for (const char* b : bad) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(fen2board(b, "w", "-", "-", "0", "1")) << b;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("warning:"), std::string::npos) << b;
        // The refused call passed White to move and no en-passant square, so comparing the
        // complete text shows that those fields were not taken over either.
        EXPECT_EQ(own_fen(), before) << b;
    }
    testing::internal::CaptureStdout();
    // Characters count from 0: seven times "8/" takes 0 to 13, then 4, K and 2 take 14 to 16,
    // which puts Z at 17.
    fen2board("8/8/8/8/8/8/8/4K2Z", "w", "-", "-", "0", "1");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("pos: 17 char: Z"), std::string::npos);
    // numbers that do not parse fall back to 0 and 1
    ASSERT_TRUE(fen2board("4k3/8/8/8/8/8/8/4K3", "w", "-", "-", "x", "y"));
    EXPECT_EQ(stp->trans_num, 0);
    EXPECT_EQ(ply_offset, 0);
    // a half-move count past 255 stays at 255 (it used to wrap: 300 read as 44)
    ASSERT_TRUE(fen2board("4k3/8/8/8/8/8/8/4K3", "w", "-", "-", "300", "1"));
    EXPECT_EQ(stp->trans_num, 255);
    // The board field alone is enough, with White to move by default; a line of blanks has no
    // board and is refused.
    EXPECT_TRUE(standard_fen2board("4k3/8/8/8/8/8/8/4K3"));
    EXPECT_EQ(side, WHITE);
    EXPECT_FALSE(standard_fen2board("   "));
}

TEST(Fen, ReadFenFile) {
    engine_tables();
    std::string name = "fen_test_position";
    FILE* f = std::fopen((name + ".fen").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "3rkb1r/1pP2ppp/2n2n/pP2p/2B1P1b/2N1BN/P4PPP/R3K2R w QKk a5 0 19\n");
    std::fclose(f);
    // The reader adds the .fen ending itself, so it gets the bare name.
    ASSERT_TRUE(read_fen(name.c_str()));
    std::remove((name + ".fen").c_str());
    EXPECT_EQ(stp->ep_sq, sq("a5"));
    EXPECT_EQ(stp->castle, 1 | 2 | 8);
    EXPECT_EQ(ply_offset, 18);
    // The index from ascii2move() points into the current move list, so the list must be generated
    // first.
    legal_movegen();
    int index;
    ASSERT_TRUE(ascii2move("bxa6", index));   // the en-passant capture
    testing::internal::CaptureStdout();
    EXPECT_FALSE(read_fen("no_such_fen_file"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("warning:"), std::string::npos);
}

TEST(Setup, RandomBackRanks) {
    engine_tables();
    for (int i = 0; i < 300; i++) {
        setup_fischerandom();
        ASSERT_TRUE(position_is_ok());
        std::string row;
        for (int f = 0; f < 8; f++) row += board_piece_name[WHITE][board[f]];
        size_t k = row.find('K');
        ASSERT_NE(k, std::string::npos);
        // With a rook on either side of it, the king cannot stand in a corner.
        EXPECT_TRUE(k >= 1 && k <= 6) << row;
        EXPECT_NE(row.find('R'), row.rfind('R')) << row;
        EXPECT_LT(row.find('R'), k) << row;
        EXPECT_GT(row.rfind('R'), k) << row;
        size_t b1 = row.find('B'), b2 = row.rfind('B');
        // Bishops on opposite colours stand on one even and one odd file, so the sum is odd, as 3
        // + 4 = 7 in RKRBBQNN.
        EXPECT_NE((b1 + b2) % 2, 0u) << row;
        EXPECT_EQ(stp->castle, 0);
        EXPECT_EQ(game_phase, 2);
        for (int f = 0; f < 8; f++) EXPECT_EQ(board[112 + f], board[f]);
    }
}

static float draw_zero() { return 0.0f; }
static float draw_below_one() { return 0.99999994f; }
static float draw_one() { return 1.0f; }

TEST(Setup, RandomBackRankAtTheEndsOfTheDraws) {
    // A draw that rounds to 1.0 still names a free place of the row.
    struct Case {
        // Scaled by n free places, a draw of 1.0 would give n, one past the last index, so it has
        // to yield the same row as the largest float below 1.
        float (*draw)();
        const char* row;
    } cases[] = {
        {draw_zero, "RKRBBQNN"},
        {draw_below_one, "NNQBBRKR"},
        {draw_one, "NNQBBRKR"},
    };
    for (const Case& c : cases) {
        char row[9];
        random_back_rank(row, c.draw);
        EXPECT_STREQ(row, c.row);
    }
}

TEST(Board, PrintBoard) {
    engine_tables();
    ASSERT_TRUE(fen2board("4k3/8/8/8/8/8/8/4K3", "w", "-", "-", "0", "1"));
    testing::internal::CaptureStdout();
    print_board();
    std::string out = testing::internal::GetCapturedStdout();
    // Each square takes two columns; an empty dark square shows a dot, an empty light one a blank.
    EXPECT_NE(out.find("1 | .   .   K   .   |"), std::string::npos) << out;
    EXPECT_NE(out.find("8 |   .   . k .   . |  "), std::string::npos) << out;
    EXPECT_NE(out.find("    A B C D E F G H \n"), std::string::npos);
    EXPECT_NE(out.find("phase = endgame"), std::string::npos);
    EXPECT_NE(out.find("ma pe ks de bs ad ps pb"), std::string::npos);
    EXPECT_NE(out.find("  +-----------------+ o \n"), std::string::npos);
    silent = true;
    testing::internal::CaptureStdout();
    print_board();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The flag is global: left true, it would mute print_board() for tests run later in the same
    // process.
    silent = false;
}
