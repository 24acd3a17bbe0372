#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/headless.h"
#include "toolkit/tgraphix.h"

// Every test runs in its own process: it opens the layer on the headless
// backend and closes it again.
class Graphics : public ::testing::Test {
protected:
    void SetUp() override {
        display_use_headless(nullptr, nullptr);
        TG_begin();
    }
    void TearDown() override { TG_end(); }
};

TEST_F(Graphics, SetColorClampsAndSetsTheShade) {
    TG_set_color(5, 300, -4, 128);
    int r, g, b;
    TG_get_color(5, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 128);
    TG_get_color(37, &r, &g, &b);
    EXPECT_EQ(r, 170);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 85);
}
