/*
 * Drives the drawing layer through its public calls and reads the results back as palette entries
 * and pixel indices, so no expectation depends on a real display. The fixture opens the layer
 * before a test and closes it afterwards; between those points the palette, the screen and the
 * current context are shared state that earlier calls in the same test can change. Shapes and text
 * go to the current context, while copies name their target and source, with a null context
 * standing for the screen. Tests that switch the context select the screen again before they go
 * on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "toolkit/tgraphix.h"

// Every test runs in its own process: it opens the layer on the headless
// backend (no script) and closes it again.
class Graphics : public ::testing::Test {
protected:
    void SetUp() override {
        display_use_headless(nullptr, nullptr);
        TG_begin();
    }
    void TearDown() override { TG_end(); }
};

// Copies the pixels as one run of width times height bytes, so the pixel at (x, y) is found at y *
// 640 + x. Later comparisons of two copies cover the whole screen, not just the area a test
// touched.
static std::vector<uint8_t> screen_copy() {
    const TG_Context* s = TG_screen();
    return std::vector<uint8_t>(s->pixels, s->pixels + s->width * s->height);
}

// A busy picture using many of the indices 0..31.
static void draw_pattern() {
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5) TG_filled_box(x, y, x + 4, y + 6, (x / 5 + y / 7) % 32);
    TG_line(0, 0, 639, 479, 1);
    TG_circle(320, 240, 100, 2);
}

// Entry 37 is 5 | 0x20, the shade of entry 5, and must follow from the clamped values: 255 gives 2
// * 255 / 3 = 170 and 128 gives 256 / 3 = 85, rounded down.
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

TEST_F(Graphics, BeginSetsTheFixedColoursSpritesAndBars) {
    struct { int index, r, g, b; } cases[] = {
        {0, 0, 0, 0},         {1, 255, 255, 255}, {2, 128, 128, 128},
        {0x21, 170, 170, 170}, {0x22, 85, 85, 85},
        {0x40, 0, 0, 0},      {0x7F, 0, 0, 0},    {0x80, 255, 255, 255}, {0xBF, 255, 255, 255},
    };
    // The table holds both ends of the two sprite ranges, 0x40..0x7F and 0x80..0xBF, so a range
    // filled one entry short shows. It has to run before the sprite colours are changed below.
    for (auto& c : cases) {
        int r, g, b;
        TG_get_color(c.index, &r, &g, &b);
        EXPECT_EQ(r, c.r) << c.index;
        EXPECT_EQ(g, c.g) << c.index;
        EXPECT_EQ(b, c.b) << c.index;
    }
    // The first three values colour the 0x80 range and the last three the 0x40 range. Packing a
    // colour as r * 10000 + g * 100 + b turns 10, 20, 30 into 102030, so one comparison checks
    // three channels.
    TG_set_color_sprite(10, 20, 30, 40, 50, 60);
    int r, g, b;
    TG_get_color(0x80 | 17, &r, &g, &b);
    EXPECT_EQ(r * 10000 + g * 100 + b, 102030);
    TG_get_color(0x40 | 63, &r, &g, &b);
    EXPECT_EQ(r * 10000 + g * 100 + b, 405060);

    ASSERT_NE(context_white_bar, nullptr);
    EXPECT_EQ(context_white_bar->width, 640);
    EXPECT_EQ(context_white_bar->height, 16);
    EXPECT_EQ(context_shadow_bar_y->width, 16);
    EXPECT_EQ(context_shadow_bar_y->height, 480);
    // The far corners are read because a bar that was only partly filled would fail there first.
    EXPECT_EQ(TG_get_pixel(context_white_bar, 639, 15), white);
    EXPECT_EQ(TG_get_pixel(context_shadow_bar_x, 300, 8), 0x20);
    EXPECT_EQ(TG_get_pixel(context_shadow_bar_y, 15, 479), 0x20);
    EXPECT_EQ(TG_get_context(), TG_screen());
    EXPECT_NE(gf0, nullptr);
    EXPECT_NE(gf1, nullptr);
}

TEST_F(Graphics, ExclusiveOrCopiesUndoThemselves) {
    draw_pattern();
    std::vector<uint8_t> before = screen_copy();

    // a highlight swaps black and white; a shadow turns each colour into its shade
    TG_bitblt(nullptr, 100, 50, context_white_bar, 0, 0, 79, 15, TG_BLIT_XOR);
    TG_bitblt(nullptr, 200, 300, context_shadow_bar_x, 0, 0, 199, 7, TG_BLIT_XOR);
    int c = before[300 * 640 + 210];
    // The pattern uses indices below 32, so bit 0x20 is clear in each of its pixels and
    // exclusive-or gives the same result as or. On a pixel that is already shaded the two would
    // differ.
    EXPECT_EQ(TG_get_pixel(nullptr, 210, 300), c | 0x20);
    EXPECT_EQ(TG_get_pixel(nullptr, 110, 60), before[60 * 640 + 110] ^ 1);
    // Guards the comparison after the second pair of copies, which would also pass if the copies
    // did nothing at all.
    EXPECT_NE(screen_copy(), before);
    TG_bitblt(nullptr, 200, 300, context_shadow_bar_x, 0, 0, 199, 7, TG_BLIT_XOR);
    TG_bitblt(nullptr, 100, 50, context_white_bar, 0, 0, 79, 15, TG_BLIT_XOR);
    EXPECT_EQ(screen_copy(), before);

    // a sprite of 0, 0x40 and 0x80, partly off the screen, drawn and erased
    TG_Context* sprite = TG_create_context(40, 40);
    // Circles are drawn into the current context, so the sprite has to be selected first and the
    // screen selected again afterwards.
    TG_set_context(sprite);
    TG_filled_circle(20, 20, 15, 0x40);
    TG_filled_circle(20, 20, 8, 0x80);
    TG_set_context(nullptr);
    TG_bitblt(nullptr, 620, -10, sprite, 0, 0, 39, 39, TG_BLIT_XOR);
    // With the sprite's corner at (620, -10), screen pixel (639, 10) shows sprite pixel (19, 20),
    // which lies inside the inner circle of 0x80.
    EXPECT_EQ(TG_get_pixel(nullptr, 639, 10), before[10 * 640 + 639] ^ 0x80);
    TG_bitblt(nullptr, 620, -10, sprite, 0, 0, 39, 39, TG_BLIT_XOR);
    EXPECT_EQ(screen_copy(), before);
    TG_destroy_context(sprite);
}

TEST_F(Graphics, SavedFrameRestoresTheScreenPixelForPixel) {
    draw_pattern();
    std::vector<uint8_t> before = screen_copy();
    // windows at the middle and hanging over the right and bottom edges
    struct { int x, y, w, h; } areas[] = {{223, 199, 202, 90}, {600, 440, 100, 80}, {0, 0, 640, 480}};
    for (auto& a : areas) {
        TG_Context* saved = TG_create_context(a.w, a.h);
        ASSERT_NE(saved, nullptr);
        // For the second area the source runs to column 699 and row 519, beyond the screen. Saving
        // and restoring must cut the same part, or the visible rest would come back shifted.
        TG_bitblt(saved, 0, 0, nullptr, a.x, a.y, a.x + a.w - 1, a.y + a.h - 1, TG_BLIT_COPY);
        TG_filled_box(a.x, a.y, a.x + a.w - 1, a.y + a.h - 1, 0);
        TG_box(a.x, a.y, a.x + a.w - 1, a.y + a.h - 1, 1);
        TG_draw_string("window", a.x + 4, a.y + 4, gto0);
        TG_bitblt(nullptr, a.x, a.y, saved, 0, 0, a.w - 1, a.h - 1, TG_BLIT_COPY);
        EXPECT_EQ(screen_copy(), before) << a.x << "," << a.y;
        TG_destroy_context(saved);
    }
}

TEST_F(Graphics, DrawingIsClippedToTheCurrentContext) {
    TG_Context* small = TG_create_context(10, 6);
    TG_set_context(small);
    TG_filled_box(-5, -5, 100, 2, 7);
    TG_line(-20, 5, 30, 5, 8);
    // The corner farthest from (9, 0) is (0, 5), about 10.3 pixels away, so a radius of 50 paints
    // over the earlier box and line. The outline circle and the two plots that follow must leave
    // the 9s alone.
    TG_filled_circle(9, 0, 50, 9);   // covers all of it
    TG_circle(5, 3, 100, 10);        // lies wholly outside
    TG_plot(10, 0, 11);
    TG_plot(-1, 3, 11);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 10; x++) EXPECT_EQ(TG_get_pixel(small, x, y), 9);
    EXPECT_EQ(TG_get_pixel(small, 10, 0), -1);
    // The screen becomes current again before the small context is destroyed, so the current
    // context never refers to a destroyed one.
    TG_set_context(nullptr);
    // nothing reached the screen
    for (uint8_t p : screen_copy()) ASSERT_EQ(p, 0);
    TG_destroy_context(small);
}

TEST_F(Graphics, ShapesHaveTheirInclusiveExtent) {
    TG_box(10, 10, 20, 15, 3);
    EXPECT_EQ(TG_get_pixel(nullptr, 10, 10), 3);
    EXPECT_EQ(TG_get_pixel(nullptr, 20, 15), 3);
    EXPECT_EQ(TG_get_pixel(nullptr, 15, 12), 0);
    TG_filled_box(30, 30, 33, 31, 4);   // 4 x 2 pixels
    int n = 0;
    // Counting over the whole screen catches stray pixels as well as missing ones; it works
    // because nothing else here is drawn in colour 4.
    for (uint8_t p : screen_copy()) n += p == 4;
    EXPECT_EQ(n, 8);
    TG_filled_circle(100, 100, 10, 5);
    EXPECT_EQ(TG_get_pixel(nullptr, 110, 100), 5);
    EXPECT_EQ(TG_get_pixel(nullptr, 100, 90), 5);
    EXPECT_EQ(TG_get_pixel(nullptr, 111, 100), 0);
    TG_circle(200, 100, 10, 6);
    EXPECT_EQ(TG_get_pixel(nullptr, 190, 100), 6);
    EXPECT_EQ(TG_get_pixel(nullptr, 200, 110), 6);
    EXPECT_EQ(TG_get_pixel(nullptr, 200, 100), 0);
    TG_line(300, 10, 305, 20, 7);
    EXPECT_EQ(TG_get_pixel(nullptr, 300, 10), 7);
    EXPECT_EQ(TG_get_pixel(nullptr, 305, 20), 7);
    EXPECT_TRUE(TG_inbox(5, 5, 5, 5, 9, 9));
    EXPECT_TRUE(TG_inbox(9, 9, 5, 5, 9, 9));
    EXPECT_FALSE(TG_inbox(10, 9, 5, 5, 9, 9));
}

TEST_F(Graphics, TextStylesPlaceTheirCells) {
    // gto1 centres "ab" (12 x 8 pixels) on the point: columns 94..105, rows 46..53
    TG_Text_Option style = gto1;
    // A background colour makes the whole cell visible. Letter strokes alone need not reach the
    // cell's edges, so their extent would not show where the cell was placed.
    style.bg = 3;
    TG_draw_string("ab", 100, 50, style);
    // The box starts inside out, so the first coloured pixel sets all four sides. If nothing is
    // drawn it stays that way and the checks fail.
    int x1 = 640, x2 = -1, y1 = 480, y2 = -1;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (TG_get_pixel(nullptr, x, y) != 0) {
                x1 = std::min(x1, x); x2 = std::max(x2, x);
                y1 = std::min(y1, y); y2 = std::max(y2, y);
            }
    EXPECT_EQ(x1, 94);
    EXPECT_EQ(x2, 105);
    EXPECT_EQ(y1, 46);
    EXPECT_EQ(y2, 53);

    // the 8x16 cell of 'A' shows exactly the font's rows, white on black
    TG_filled_box(0, 100, 639, 200, 2);
    TG_draw_string("A", 40, 120, gto0);
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < 8; c++) {
            // The font stores 16 bytes for each character, starting at its first one, with the top
            // bit of a byte as the leftmost column.
            bool set = gf0->bits[('A' - gf0->first) * 16 + r] & (0x80 >> c);
            ASSERT_EQ(TG_get_pixel(nullptr, 40 + c, 120 + r), set ? white : black);
        }
    EXPECT_EQ(TG_get_pixel(nullptr, 48, 120), 2);

    // plain text: 8 x 14 cells in fg on bg, or on black
    TG_text("Hi", 300, 150, 4, 5);
    EXPECT_EQ(TG_get_pixel(nullptr, 300, 150), 5);
    EXPECT_EQ(TG_get_pixel(nullptr, 315, 163), 5);
    EXPECT_EQ(TG_get_pixel(nullptr, 316, 150), 2);
    EXPECT_EQ(TG_get_pixel(nullptr, 300, 164), 2);
    TG_text("Hi", 300, 170, 4);
    EXPECT_EQ(TG_get_pixel(nullptr, 307, 170), black);
    EXPECT_EQ(font_default()->height, 14);
    EXPECT_EQ(gf1->width, 6);
    EXPECT_EQ(gf1->height, 8);
}

TEST_F(Graphics, PaletteShadeOfEveryDrawableEntry) {
    for (int i = 0; i < 32; i++) {
        // For entry 31 the colour is 248, 224, 94 and the shade 165, 149, 62: each channel is
        // doubled before the division, which rounds down.
        TG_set_color(i, i * 8, 255 - i, i * 3 + 1);
        int r, g, b;
        TG_get_color(i | 0x20, &r, &g, &b);
        EXPECT_EQ(r, 2 * (i * 8) / 3);
        EXPECT_EQ(g, 2 * (255 - i) / 3);
        EXPECT_EQ(b, 2 * (i * 3 + 1) / 3);
    }
}
