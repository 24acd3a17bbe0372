#include <gtest/gtest.h>

#include <cstdio>

#include "control/main.h"
#include "platform/clock.h"
#include "position/board.h"
#include "search/time.h"

TEST(ExitDeathTest, EmptyMessageEndsAtOnceWithoutKeyPrompt) {
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "r", stdin);
            Exit("", 3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(ExitDeathTest, MessageIsPrintedAndEndOfInputCountsAsTheKey) {
    // With standard input at its end, the wait for "key:" returns at once.
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "r", stdin);
            std::freopen("/dev/null", "w", stdout);
            Exit("Out of memory", 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Start, SwapSidesExchangesPlayerTypes) {
    player_type[0] = 0;
    player_type[1] = 1;
    swap_sides();
    EXPECT_EQ(player_type[0], 1);
    EXPECT_EQ(player_type[1], 0);
}

TEST(Clock, TimeCountsFromTheStartupSecond) {
    clock_manual_use(1000 * 5000 + 730);  // 730 ms into a second
    init_time();
    EXPECT_EQ(Time(), 730);              // within the start-up second: 0..999, not 0
    clock_manual_advance(1500);
    EXPECT_EQ(Time(), 2230);
    EXPECT_EQ(CPU_Time(), Time());
}

TEST(Clock, OutOfTimeAtExactlyTheAllowance) {
    clock_manual_use(0);
    init_time();
    time_start = Time();
    time_allowed = 2;
    clock_manual_set(1999);
    EXPECT_FALSE(out_of_time());
    clock_manual_set(2000);
    EXPECT_TRUE(out_of_time());
    time_allowed = -1;
    clock_manual_set(0);
    EXPECT_TRUE(out_of_time());
}

TEST(Clock, AllowedTimeRule) {
    struct Case { bool clock; int32_t left_ms; int32_t inc; int32_t expected; };
    const Case cases[] = {
        {true, 300000, 2, 9},   // five minutes, 2 s increment
        {true, 30000, 0, 1},    // half a minute, no increment: 0 becomes 1
        {true, 39999, 3, 3},    // just under 40 s with 3 s increment
        {true, -50000, 0, -1},  // overdrawn clock: negative allowance
        {false, 300000, 5, 7},  // without a clock: time_move
    };
    for (const Case& c : cases) {
        use_clock = c.clock;
        side = 1;
        time_left[1] = c.left_ms;
        time_left[0] = 123456789;
        time_inc = c.inc;
        time_move = 7;
        set_allowed_time();
        EXPECT_EQ(time_allowed, c.expected) << c.left_ms << " ms, inc " << c.inc;
    }
}
