#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "toolkit/tgraphix.h"

class Events : public ::testing::Test {
protected:
    void SetUp() override {
        display_use_headless(nullptr, nullptr);
        TG_begin();
    }
    void TearDown() override { TG_end(); }
};

TEST_F(Events, PollReportsTheCurrentStateWhenNothingCame) {
    TG_mouse_event(1);
    EXPECT_EQ(TG_mouse_x(), 320);
    EXPECT_EQ(TG_mouse_y(), 240);
    EXPECT_FALSE(TG_key_pressed());
    headless_push_move(10, 20);
    headless_push_press(2);
    TG_mouse_event(1);
    EXPECT_EQ(mouse_event.flags, TG_EV_MOTION);
    TG_mouse_event(1);
    EXPECT_TRUE(TG_mouse_right_down());
    EXPECT_FALSE(TG_mouse_left_down());
    TG_mouse_event(1);   // nothing queued: same place, button still down
    EXPECT_EQ(mouse_event.flags, 0);
    EXPECT_EQ(TG_mouse_x(), 10);
    EXPECT_EQ(TG_mouse_y(), 20);
    EXPECT_TRUE(TG_mouse_right_down());
}

TEST_F(Events, LatchKeepsTheFirstKey) {
    TG_key_save(true);
    headless_push_key('a');
    headless_push_move(5, 5);
    headless_push_key('b');
    for (int i = 0; i < 3; i++) TG_mouse_event(1);
    EXPECT_TRUE(TG_key_pressed());
    EXPECT_EQ(TG_key_int(), 'a');

    // latch mode off with a key latched: wait_event reads nothing and the
    // key stays until it is cleared
    TG_key_save(false);
    headless_push_key('c');
    TG_wait_event();
    EXPECT_EQ(headless_pending(), 1);
    EXPECT_TRUE(TG_key_pressed());
    EXPECT_EQ(TG_key_int(), 'a');
    TG_mouse_event(1);
    EXPECT_EQ(TG_key_int(), 'a');
    TG_key_clear();
    EXPECT_EQ(TG_key_int(), 'c');   // now the last event's key shows
    TG_mouse_event(1);
    EXPECT_FALSE(TG_key_pressed());
}

TEST_F(Events, SwitchingTheLatchOnForgetsTheLatchedKey) {
    TG_key_save(true);
    headless_push_key(TG_KEY_F1);
    TG_mouse_event(1);
    EXPECT_EQ(TG_key_int(), 315);
    TG_key_save(true);
    EXPECT_FALSE(TG_sticky_key_set);
    headless_push_key(0x11);
    TG_mouse_event(1);
    EXPECT_EQ(TG_key_int(), 0x11);
    // mode other than 0 and 1 reads nothing, only latches
    TG_key_clear();
    TG_mouse_event(2);
    EXPECT_EQ(TG_sticky_key_val, 0x11);
}

TEST_F(Events, KeyIsCutToItsLowByte) {
    headless_push_key(TG_KEY_LEFT);   // 587 = 0x24B
    TG_mouse_event(0);
    EXPECT_EQ(TG_key_int(), 587);
    EXPECT_EQ(TG_key(), static_cast<signed char>(0x4B));
    headless_push_key(0xE9);
    TG_mouse_event(0);
    EXPECT_EQ(TG_key(), static_cast<signed char>(0xE9));
}

// The double-click rule on a manual clock that moves a millisecond each time
// a poll finds nothing due.
static void tick() { clock_manual_advance(1); }

TEST_F(Events, DoubleClickWithinTwoHundredMilliseconds) {
    struct { int gap; bool released; bool expected; } cases[] = {
        {0, true, true}, {150, true, true}, {200, true, true}, {201, true, false},
        {500, true, false}, {50, false, false},
    };
    for (auto& c : cases) {
        clock_manual_use(10000);
        headless_on_idle(tick);
        headless_clear();
        // the first press has been seen; then its release, then maybe a second press
        headless_push_press(1);
        TG_mouse_event(0);
        if (c.released) headless_push_release(1);
        headless_push_wait(c.gap);
        headless_push_press(1);
        headless_push_release(1);
        EXPECT_EQ(TG_mouse_left_double_click(), c.expected) << "gap " << c.gap;
        if (c.expected) {
            EXPECT_EQ(headless_pending(), 0);   // the second release was waited for
            EXPECT_FALSE(TG_mouse_left_down());
        }
        if (!c.released) {
            headless_clear();
            headless_push_release(1);
            TG_mouse_event(0);
        }
    }
    headless_on_idle(nullptr);
}

TEST_F(Events, WaitForButtonsUpAndDown) {
    // already up: returns at once, nothing left to wait for
    TG_wait_mouse_left_up();
    TG_wait_mouse_right_up();
    EXPECT_FALSE(TG_mouse_left_down());

    headless_push_press(1);
    headless_push_move(30, 40);
    headless_push_release(1);
    headless_push_key('x');
    TG_wait_mouse_left_down();
    EXPECT_TRUE(TG_mouse_left_down());
    TG_wait_mouse_left_up();
    EXPECT_FALSE(TG_mouse_left_down());
    EXPECT_EQ(TG_mouse_x(), 30);
    EXPECT_EQ(headless_pending(), 1);   // the key is still queued
}

TEST_F(Events, WaitEventEndsOnALeftClickOrAKey) {
    headless_push_move(1, 1);
    headless_push_press(2);
    headless_push_release(2);
    headless_push_press(1);
    headless_push_move(2, 2);
    headless_push_release(1);
    headless_push_key('k');
    TG_wait_event();
    EXPECT_EQ(headless_pending(), 1);   // stopped after the left release
    EXPECT_FALSE(TG_mouse_left_down());
    TG_wait_event();
    EXPECT_EQ(TG_key_int(), 'k');

    // latch mode on: the key that ends the wait is latched
    TG_key_save(true);
    headless_push_key('m');
    TG_wait_event();
    EXPECT_TRUE(TG_sticky_key_set);
    EXPECT_EQ(TG_sticky_key_val, 'm');
}

TEST_F(Events, MotionPollLeavesOtherEventsQueued) {
    headless_push_key('q');
    headless_push_move(7, 8);
    TG_mouse_event_motion();
    EXPECT_EQ(mouse_event.key, 0);
    EXPECT_EQ(headless_pending(), 1);
    TG_mouse_event(1);
    EXPECT_EQ(TG_key_int(), 'q');
    TG_mouse_event_motion();
    EXPECT_EQ(mouse_event.flags, TG_EV_MOTION);
    EXPECT_EQ(TG_mouse_x(), 7);
}

TEST_F(Events, WaitOnTheVirtualClock) {
    int64_t t0 = clock_ms();
    TG_wait(100);
    int64_t t1 = clock_ms();
    EXPECT_GE(t1 - t0, 100);
    EXPECT_LE(t1 - t0, 103);
    TG_wait(0);

    // an event 50 ms ahead is found by polling after about 50 ms
    headless_push_wait(50);
    headless_push_key('z');
    int polls = 0;
    do {
        TG_mouse_event(1);
        polls++;
    } while (!TG_key_pressed() && polls < 1000);
    EXPECT_EQ(TG_key_int(), 'z');
    EXPECT_GE(polls, 10);
    EXPECT_LE(polls, 60);
}

TEST_F(Events, BeepsAreThreeTones) {
    TG_beep();
    TG_beep_error();
    int expected[6][2] = {{500, 20}, {1000, 20}, {2000, 20}, {2000, 50}, {1000, 50}, {500, 50}};
    ASSERT_EQ(headless_tone_count(), 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(headless_tone(i).hz, expected[i][0]);
        EXPECT_EQ(headless_tone(i).ms, expected[i][1]);
    }
}

TEST_F(Events, WithoutAScriptAWaitOnNothingIsTheEndOfInput) {
    TG_mouse_event(0);
    EXPECT_TRUE(TG_quit_requested);
    EXPECT_EQ(TG_key_int(), TG_KEY_ESCAPE);
    // after that waits return at once and loops on buttons end
    TG_mouse_event(0);
    EXPECT_EQ(TG_key_int(), 0);
    TG_wait_mouse_left_down();
    TG_wait_event();
}
