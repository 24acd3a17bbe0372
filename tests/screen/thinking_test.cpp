// The screen's observer stops the search on the user's input once its first
// iteration is done.
#include <gtest/gtest.h>

#include "control/command.h"
#include "control/main.h"
#include "eval/pawns.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/movegen.h"
#include "screen/screen.h"
#include "screen/thinking.h"
#include "search/brute.h"
#include "search/observer.h"
#include "search/time.h"
#include "search/trans.h"
#include "toolkit/tgraphix.h"

namespace {

int escape_calls = 0;
bool escape_side = false;
void note_escape(bool s)
{
    escape_calls++;
    escape_side = s;
}

class Poll : public testing::Test {
protected:
    void SetUp() override
    {
        display_use_headless(nullptr, nullptr);
        TG_begin();
        init_all();
        trans_hash.make(1 << 16);
        pawn_hash.make(1 << 12);
        use_trans = use_pawn_hash = use_null = use_recap = true;
        use_book = use_tablebase = use_clock = false;
        time_allowed = 100000;
        depth_allowed = 30;
        screen_in_use = true;
        search_observer.escape = note_escape;
        ASSERT_TRUE(standard_fen2board(
            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
        legal_movegen();
        headless_push_move(320, 240);
    }
    void TearDown() override
    {
        screen_in_use = false;
        search_observer = Search_Observer();
        trans_hash.del();
        pawn_hash.del();
        TG_end();
    }
};

TEST_F(Poll, SpaceStopsAndStaysLatched)
{
    headless_push_key(' ');
    headless_push_key('x');   // a later key does not replace the first
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(full_depth, 0);   // stopped in the second iteration
    EXPECT_GE(index, stp->first_move);
    EXPECT_LT(index, stp->last_move);
    EXPECT_TRUE(TG_key_pressed());
    EXPECT_EQ(TG_key_int(), ' ');
}

TEST_F(Poll, EscapeStopsAndHandsTheSideToTheHuman)
{
    headless_push_key(27);
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(full_depth, 0);
    EXPECT_GE(escape_calls, 1);
    EXPECT_TRUE(escape_side);   // the computer played White
}

TEST_F(Poll, OtherKeysAndTheMenuBar)
{
    // another key is kept for later and does not stop the search
    depth_allowed = 3;
    headless_push_key('q');
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(full_depth, 2);
    EXPECT_EQ(TG_key_int(), 'q');
    TG_key_clear();

    // the pointer over the menu bar stops it
    depth_allowed = 30;
    trans_hash.clear();
    headless_push_move(100, 10);
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(full_depth, 0);
}

// The pointer coming onto the menu bar stops a search once; a pointer that
// rests there (after the menu was closed, say) stops no later search, and
// leaving the bar and coming back stops one again.
TEST_F(Poll, PointerStopsOnlyWhenItComesOntoTheMenuBar)
{
    depth_allowed = 4;
    int index = -1;
    headless_push_move(100, 10);
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(full_depth, 0);
    EXPECT_TRUE(stopped_for_menu);

    trans_hash.clear();
    brute_force_search(index, NO_MOVE);   // resting on the bar
    EXPECT_EQ(full_depth, 3);
    EXPECT_FALSE(stopped_for_menu);

    trans_hash.clear();
    headless_push_move(100, 200);
    headless_push_move(100, 12);
    brute_force_search(index, NO_MOVE);
    EXPECT_LT(full_depth, 3);
    EXPECT_TRUE(stopped_for_menu);
}

// The latch keeps the first key for the main loop, but an Escape or a space
// pressed after it still stops the search (Escape also hands a side over).
TEST_F(Poll, EscapeOrSpaceAfterAnotherKeyStops)
{
    time_allowed = 20;   // a search that misses the key ends by the clock
    for (int stopper : {27, 32}) {
        SCOPED_TRACE(stopper);
        escape_calls = 0;
        trans_hash.clear();
        headless_push_key('q');
        headless_push_key(stopper);
        int index = -1;
        brute_force_search(index, NO_MOVE);
        EXPECT_EQ(full_depth, 0);
        EXPECT_EQ(escape_calls > 0, stopper == 27);
        EXPECT_EQ(TG_key_int(), 'q');   // still there for the main loop
        TG_key_clear();
    }
}

// Once the input has ended (the window closed or the script ran out) nothing
// can stop the search any more: it stops at once.
TEST_F(Poll, EndOfInputStops)
{
    time_allowed = 20;
    char error[100];
    headless_push_key('q');   // a key first: the Escape that the end brings is not latched
    ASSERT_TRUE(headless_parse_line("quit", error, sizeof error));
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_TRUE(TG_quit_requested);
    EXPECT_EQ(full_depth, 0);
}

TEST_F(Poll, LeftButtonStops)
{
    headless_push_press(1);
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(full_depth, 0);
}

}  // namespace
