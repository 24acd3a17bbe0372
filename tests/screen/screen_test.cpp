// The clock display of the search read-out.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "screen/screen.h"
#include "toolkit/tgraphix.h"

namespace {

TEST(ClockText, HoursMinutesSeconds)
{
    struct Case { int ms; const char* text; } cases[] = {
        {-61000, "-0.01.01"},
        {3723999, " 1.02.03"},   // one millisecond less than 1:02:04
        {0, " 0.00.00"},
        {999, " 0.00.00"},
        {-999, " 0.00.00"},
        {36000000, " 10.00.00"},
    };
    for (const Case& c : cases) {
        char buf[16];
        sprint_time(buf, c.ms);
        EXPECT_STREQ(buf, c.text) << c.ms;
    }
}

// Whether anything but the marker colour is in the clock's place.
bool clock_drawn(int y)
{
    for (int x = 0; x < 64; x++)
        for (int dy = 0; dy < 16; dy++)
            if (TG_get_pixel(TG_screen(), x, y + dy) != 3) return true;
    return false;
}

TEST(ClockDisplay, RedrawnOnlyWhenTheSecondChanges)
{
    display_use_headless(nullptr, nullptr);
    TG_begin();
    draw_time(5000, false, false);
    EXPECT_TRUE(clock_drawn(52));
    TG_filled_box(0, 36, 100, 67, 3);
    draw_time(5900, false, false);   // the same second
    EXPECT_FALSE(clock_drawn(52));
    draw_time(5900, false, true);    // forced
    EXPECT_TRUE(clock_drawn(52));
    EXPECT_FALSE(clock_drawn(36));   // black's clock is its own
    draw_time(5000, true, false);
    EXPECT_TRUE(clock_drawn(36));
    TG_end();
}

}  // namespace
