#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "control/main.h"
#include "platform/fatal.h"
#include "platform/clock.h"
#include "position/board.h"
#include "position/flags.h"
#include "search/time.h"

TEST(ExitDeathTest, EmptyMessageEndsAtOnceWithoutKeyPrompt) {
    // standard output copied to the error stream, which the death test reads
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "r", stdin);
            std::fflush(stdout);
            dup2(2, 1);
            Exit("", 3);
        },
        ::testing::ExitedWithCode(3), ::testing::Not(::testing::HasSubstr("key:")));
}

TEST(ExitDeathTest, MessageIsPrintedAndEndOfInputCountsAsTheKey) {
    // With standard input at its end, the wait for "key:" returns at once.
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "r", stdin);
            std::fflush(stdout);
            dup2(2, 1);
            Exit("Out of memory", 0);
        },
        ::testing::ExitedWithCode(0), ::testing::HasSubstr("Out of memory \nkey:"));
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
        // a clock close to its end keeps half of what is left
        {true, 1500, 2, 0},     // the increment comes only after the move
        {true, 1500, 0, 0},
        {true, 3000, 0, 1},
        {true, 5000, 3, 2},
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

TEST(Clock, MoveEndsOnTheClock) {
    struct Case { int32_t left_ms; int32_t inc; int thinking_ms; int32_t expected; };
    const Case cases[] = {
        {60000, 2, 1500, 60500},              // the increment less the time used
        {1000, 0, 3000, -2000},               // a clock may go below zero
        {2000000000, 1000000, 0, INT32_MAX},  // huge increments stop at the limit
        {-2000000000, 0, 2000000000, INT32_MIN},
    };
    for (const Case& c : cases) {
        time_left[0] = c.left_ms;
        time_left[1] = 77;
        time_inc = c.inc;
        clock_after_move(0, c.thinking_ms);
        EXPECT_EQ(time_left[0], c.expected) << c.left_ms << " ms, inc " << c.inc;
        EXPECT_EQ(time_left[1], 77);
    }
    time_inc = 0;
}

TEST(Start, CommandLineOptions) {
    char a0[] = "zolt", a1[] = "-unknown", a2[] = "-silent", a3[] = "-icc", a4[] = "me",
         a5[] = "secret", a6[] = "-sockbuf", a7[] = "10", a8[] = "20", a9[] = "-slave",
         a10[] = "5000", a11[] = "-f", a12[] = "/dev/null", a13[] = "-master";
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13};
    read_command_line(14, argv);
    EXPECT_TRUE(silent);
    EXPECT_TRUE(icc);
    EXPECT_STREQ(icc_name, "me");
    EXPECT_STREQ(icc_pass, "secret");
    EXPECT_STREQ(a5, "******");  // the password does not stay visible in the process list
    EXPECT_EQ(icc_in, 10);
    EXPECT_EQ(icc_out, 20);
    EXPECT_TRUE(slave);
    EXPECT_STREQ(slave_port, "5000");
    EXPECT_TRUE(master);
}

TEST(Start, OptionMissingItsValuesIsIgnored) {
    char a0[] = "zolt", a1[] = "-icc", a2[] = "me";
    char* argv[] = {a0, a1, a2};
    icc = false;
    read_command_line(3, argv);
    EXPECT_FALSE(icc);
    EXPECT_STREQ(icc_name, "");
}

TEST(ExitDeathTest, FatalSignalsPrintTheirLineAndEndWithStatusZero) {
    struct Case { int signal; const char* line; };
    const Case cases[] = {{SIGSEGV, "SIGSEGV: 11 "}, {SIGFPE, "SIGFPE: 8 "}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                std::freopen("/dev/null", "r", stdin);
                install_signal_handlers();
                // the signal line goes to standard output; copy it to the error stream
                std::fflush(stdout);
                dup2(2, 1);
                std::raise(c.signal);
            },
            ::testing::ExitedWithCode(0), c.line);
    }
}
