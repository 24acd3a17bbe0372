/*
 * Drives the console's benchmark commands and the self-test checks, and judges them by the text
 * they print. The fixture prepares the engine and a shallow search. Most tests then pass one
 * command line to run(), which captures standard output, and look for phrases in it or count them,
 * while two call bench_run and the correctness checks directly under their own capture. A failed
 * text comparison usually shows the whole output, so that the wrong line can be found.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "control/command.h"
#include "control/console.h"
#include "control/main.h"
#include "eval/test.h"
#include "position/board.h"
#include "position/setup.h"

namespace {

class Bench : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_all();
        engine_settings();
        // The limit is given after engine_settings, so whatever depth that call leaves, a test
        // begins with 3.
        do_command("set d 3");
        silent = true;
        setup_initial_position();
    }
    // Google Test allows one capture of standard output at a time, so run must not be called while
    // a test holds a capture of its own.
    static std::string run(const std::string& line)
    {
        ::testing::internal::CaptureStdout();
        do_command(line.c_str());
        return ::testing::internal::GetCapturedStdout();
    }
    static std::string data(const char* name) { return std::string(TEST_DATA_DIR) + "/command/" + name; }
    static int count(const std::string& text, const std::string& what)
    {
        int n = 0;
        // The next search begins one character after the last hit, not after its end, so
        // overlapping hits count too: "aa" is found twice in "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
        return n;
    }
};

TEST_F(Bench, EpdSuiteWithBestAndAvoidedMoves)
{
    // The numbers are the first record, counted from 0, the number of records and the seconds for
    // each.
    const std::string out = run("bm " + data("suite.epd") + " 0 3 1");
    // The blank and newline belong to the phrase: the summary "number right       3 (100%)" has
    // more blanks after the word and is not counted.
    EXPECT_EQ(count(out, "right \n"), 3) << out;
    EXPECT_NE(out.find("the key is Ra1-a8 (Ra8#) \n"), std::string::npos) << out;
    EXPECT_NE(out.find("the move to avoid is Ra1-a2 (Ra2) \n"), std::string::npos) << out;
    EXPECT_NE(out.find("id scholar \n"), std::string::npos) << out;
    EXPECT_NE(out.find("positions searched 3 \n"), std::string::npos) << out;
    EXPECT_NE(out.find("number right       3 (100%) \n"), std::string::npos) << out;
    EXPECT_NE(out.find("nodes per second"), std::string::npos) << out;
}

TEST_F(Bench, RecordFileKeysCarryOverAndGridStartsAtTheFirstRecord)
{
    std::string out = run("bm " + data("suite.txt") + " 0 5 1");
    EXPECT_EQ(count(out, "right \n"), 5) << out;
    EXPECT_EQ(count(out, "the key is Ra1-a8 (Ra8#) \n"), 2) << out;
    EXPECT_EQ(count(out, "positions done in"), 5) << out;

    // records 3 and 4 only: the grid line starts with three blanks of four spaces
    out = run("bm " + data("suite.txt") + " 3 2 1");
    EXPECT_NE(out.find("positions searched 2 \n"), std::string::npos) << out;
    // A cell is four characters wide, so records 0, 1 and 2, which were passed over, make 12
    // blanks before the two results.
    EXPECT_NE(out.find("\n            " "  0   0 \n"), std::string::npos) << out;
}

// A record that takes the keys of the one before: each key move is shown
// with its own text, and a key that is no move of the position is said so.
TEST_F(Bench, InheritedKeysShowTheirOwnTexts)
{
    const std::string out = run("bm " + data("inherit.txt") + " 0 2 1");
    EXPECT_EQ(count(out, "right \n"), 2) << out;
    // Both lines are sought as one string, which also fixes their order: the unknown key is
    // reported first, directly followed by the key that fits.
    EXPECT_NE(out.find("the key Ra8# is no move of this position \nthe key is Qh5xf7 (Qxf7#) \n"),
              std::string::npos) << out;
    EXPECT_NE(out.find("the key Qxf7# is no move of this position \nthe key is Ra1-a8 (Ra8#) \n"),
              std::string::npos) << out;
    EXPECT_EQ(out.find("Ra1-a8 (Qxf7#)"), std::string::npos) << out;
}

TEST_F(Bench, ShortFileEndsAtItsEndAndTheGridShowsTheRest)
{
    const std::string out = run("bm " + data("suite.epd") + " 0 12 1");
    EXPECT_NE(out.find("positions searched 3 \n"), std::string::npos) << out;
    // Twelve records are asked for and three exist: the first grid line has ten cells, three
    // results and seven dashes, and the second has the remaining two.
    EXPECT_NE(out.find("  0   0   0  --  --  --  --  --  --  -- \n --  -- \n"), std::string::npos) << out;
}

TEST_F(Bench, MissingFileIsReported)
{
    // The whole output is compared, so a summary or grid printed after the warning would fail the
    // test.
    EXPECT_EQ(run("bm /nonexistent/suite.epd 0 1"), "warning: cannot open /nonexistent/suite.epd \n");
    EXPECT_EQ(run("bm"), "warning: bm needs a file name \n");
    // without a count nothing would be searched: say so instead
    for (const char* args : {"", " 0", " 0 0", " 0 -2"})
        EXPECT_EQ(run("bm " + data("suite.epd") + args),
                  "warning: bm needs the first record and the number of records \n")
            << args;
}

TEST_F(Bench, SpeedPrintsFourLines)
{
    const std::string out = run("speed");
    EXPECT_EQ(count(out, "\n"), 4) << out;
    EXPECT_EQ(count(out, "movegen() playmove() eval() undomove() / sec (100% CPU)"), 2) << out;
}

TEST_F(Bench, DeterministicBench)
{
    ::testing::internal::CaptureStdout();
    const unsigned a = bench_run(2);
    const unsigned b = bench_run(2);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Equal results show that nothing the first run leaves behind changes the second. The speed
    // depends on the machine, so only its label is looked for.
    EXPECT_EQ(a, b);
    EXPECT_EQ(count(out, "signature "), 2);
    EXPECT_NE(out.find("nodes per second"), std::string::npos);
}

// The self-test's checks must fail loudly when their answer is wrong.
TEST_F(Bench, SelfTestChecksCanFail)
{
    silent = false;
    // Ranks may be cut short or left empty in this form, the rest of the rank being empty squares.
    // The fifth word, a5, is the square of the pawn that has just advanced, not the one behind it.
    static const char* const moves51[6] = {"3rkb1r/1pP2ppp/2n2n/pP2p/2B1P1b/2N1BN/P4PPP/R3K2R",
                                           "w", "QKk", "a5", "0", "1"};
    static const char* const winning[6] = {"6k1/8/6K1/8/8/8/8/Q7", "w", "-", "-", "0", "1"};
    // The king on a1 is not in check, but the queen on b3 covers a2, b1 and b2, so the value is 0.
    static const char* const stalemate[6] = {"6rk/6pp////1q//K", "w", "-", "-", "0", "1"};

    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(correctness_move_count(moves51, 51));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(correctness_move_count(moves51, 50));
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Oeps! Number of moves != 50. \n"), std::string::npos) << out;
    EXPECT_NE(out.find("A B C D E F G H"), std::string::npos) << out;

    ::testing::internal::CaptureStdout();
    // White mates with Qa8, so the value cannot lie in the range 0 to 0 and the check has to fail.
    EXPECT_FALSE(correctness_search_value(winning, 0, 0, "Oeps! Didn't see the draw."));
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("val = "), std::string::npos) << out;
    EXPECT_NE(out.find("Oeps! Didn't see the draw. \n"), std::string::npos) << out;

    ::testing::internal::CaptureStdout();
    // The stalemate's 0 is below the lower bound of 201, so this check fails from the other side.
    EXPECT_FALSE(correctness_search_value(stalemate, 201, 2000000,
                                          "Oeps! Didn't see the minor promotion."));
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("val = 0 \n"), std::string::npos) << out;
    EXPECT_NE(out.find("Oeps! Didn't see the minor promotion. \n"), std::string::npos) << out;
}

}  // namespace
