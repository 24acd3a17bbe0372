// The engine on a slowed clock: every reading of the clock costs a
// millisecond, as on a loaded machine where the search gets little of the
// processor, and the GUI and the line add their own delay to every move.
// Over a whole game at one second and ten milliseconds a move the answers
// must come back before the clock runs out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "control/command.h"
#include "control/uci.h"
#include "platform/clock.h"
#include "tests/control/uci_fixture.h"

namespace {

int64_t slowed_now = 0;
int64_t slowed_clock()
{
    slowed_now += 1;
    return slowed_now;
}

class Slowed_Clock : public Uci_Output_Test {
protected:
    void SetUp() override
    {
        Uci_Output_Test::SetUp();
        slowed_now = clock_monotonic_ms();
        clock_set_source(slowed_clock);
    }
    void TearDown() override
    {
        uci_command("setoption name Move Overhead value 30");
        clock_set_source(nullptr);
        Uci_Output_Test::TearDown();
    }

    struct Game {
        int  moves = 0;         // moves answered
        int  least_left = 0;    // the least time left after a move, in ms
        bool flagged = false;
        std::string log;
    };

    // Moves of one side at the given clock, asked in a middlegame position:
    // the clock is charged with the time from "go" to "bestmove" as the
    // slowed clock measured it plus the GUI's delay, then given the increment.
    Game play(int start_ms, int increment_ms, int gui_delay_ms, int moves)
    {
        Game g;
        int left = start_ms;
        g.least_left = left;
        uci_command("position fen r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9");
        replies();
        for (int m = 0; m < moves; m++) {
            char go[120];
            snprintf(go, sizeof go, "go wtime %d btime %d winc %d binc %d", left, left, increment_ms,
                     increment_ms);
            const int64_t before = slowed_now;
            uci_command(go);
            const int64_t spent = slowed_now - before;
            const std::string r = replies();
            EXPECT_NE(r.find("bestmove "), std::string::npos) << r;
            left -= (int)spent + gui_delay_ms;
            g.log += std::to_string(left) + " ";
            g.moves++;
            if (left < g.least_left) g.least_left = left;
            if (left <= 0) {
                g.flagged = true;
                break;
            }
            left += increment_ms;
        }
        return g;
    }
};

TEST_F(Slowed_Clock, AGameAtOneSecondAndTenMillisecondsIsNotLostOnTime)
{
    const Game g = play(1000, 10, 0, 150);
    printf("%d moves at 1 s + 10 ms on the slowed clock, least time left %d ms\n", g.moves,
           g.least_left);
    EXPECT_FALSE(g.flagged) << "lost on time after " << g.moves << " moves: " << g.log;
    // and the time kept back is real time, not a few milliseconds
    EXPECT_GT(g.least_left, 200) << g.log;
}

// The GUI tells its delay in Move Overhead; with it the engine keeps enough
// back however short the clock gets.
TEST_F(Slowed_Clock, MoveOverheadCoversTheGuisDelay)
{
    uci_command("setoption name Move Overhead value 100");
    EXPECT_EQ(replies(), "");
    const Game g = play(3000, 100, 60, 150);
    EXPECT_FALSE(g.flagged) << "lost on time after " << g.moves << " moves: " << g.log;
    uci_command("setoption name Move Overhead value 9999");
    EXPECT_EQ(replies(), "info string Move Overhead is from 0 to 5000 milliseconds\n");
    uci_command("setoption name Move Overhead value some");
    EXPECT_EQ(replies(), "info string Move Overhead needs a number of milliseconds\n");
}

// A clock that is already short: the answer still comes back in time, with
// the overhead kept.
TEST_F(Slowed_Clock, ShortClocksAreAnsweredInTime)
{
    uci_command("position fen r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9");
    for (int left : {60, 130, 300, 1000}) {
        for (int inc : {0, 10}) {
            char go[120];
            snprintf(go, sizeof go, "go wtime %d btime %d winc %d binc %d", left, left, inc, inc);
            const int64_t before = slowed_now;
            uci_command(go);
            const int64_t spent = slowed_now - before;
            EXPECT_NE(replies().find("bestmove "), std::string::npos);
            EXPECT_LE(spent + 30, left) << left << " + " << inc;
        }
    }
}

}  // namespace
