// The exact shapes of the exclusive-or effects: the shadows of windows and
// menu blocks, and the highlights of menu rows and buttons. Every pixel of the
// area a widget saved is checked, so a shadow or highlight that is one pixel
// too long, too short or shifted shows.

#include "tests/support/headless_screen.h"
#include "toolkit/button.h"
#include "toolkit/menu.h"
#include "toolkit/window.h"

using Shadows = HeadlessScreen;

namespace {

struct Box {
    int x1, y1, x2, y2;
    bool has(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

// Outside the widget's outer rectangle but inside what it saved, a pixel is
// its own shade inside one of the two shadow bars and untouched elsewhere.
void expect_shadow(const std::vector<uint8_t>& before, const Box& outer, const Box& saved,
                   const Box& bar_x, const Box& bar_y, const char* what) {
    int wrong = 0;
    for (int y = saved.y1; y <= saved.y2; y++)
        for (int x = saved.x1; x <= saved.x2; x++) {
            if (outer.has(x, y)) continue;
            int was = before[y * SCREEN_WIDTH + x];
            int expected = bar_x.has(x, y) || bar_y.has(x, y) ? was ^ 0x20 : was;
            if (pixel(x, y) != expected && wrong++ < 5)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << pixel(x, y)
                              << ", expected " << expected;
        }
    EXPECT_EQ(wrong, 0) << what;
}

// Inside a box every pixel is exclusive-ored with white (1), outside it the
// screen is as in the reference.
void expect_inverted(const std::vector<uint8_t>& reference, const Box& box, const char* what) {
    int wrong = 0;
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            int was = reference[y * SCREEN_WIDTH + x];
            int expected = box.has(x, y) ? was ^ 1 : was;
            if (pixel(x, y) != expected && wrong++ < 5)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << pixel(x, y)
                              << ", expected " << expected;
        }
    EXPECT_EQ(wrong, 0) << what;
}

}  // namespace

// A shadowed window casts an L: below it from 8 pixels in, as wide as the
// window; right of it from 8 pixels down, reaching the window's bottom row.
TEST_F(Shadows, WindowShadowIsAnLOfEightPixels) {
    struct Case {
        int columns, rows, big_font;
    } cases[] = {{20, 3, 1}, {1, 0, 1}, {40, 12, 0}};
    for (const Case& c : cases) {
        fill_pattern();
        std::vector<uint8_t> before = snapshot();
        Window w;
        w.style = 0;
        w.big_font = c.big_font;
        w.columns.set(c.columns);
        w.rows.set(c.rows);
        w.create();
        w.draw();
        int x1 = w.outer.x1, y1 = w.outer.y1, x2 = w.outer.x2, y2 = w.outer.y2;
        expect_shadow(before, {x1, y1, x2, y2}, {x1, y1, x2 + 8, y2 + 8},
                      {x1 + 8, y2 + 1, x1 + 8 + w.width - 1, y2 + 8},
                      {x2 + 1, y1 + 8, x2 + 8, y1 + 8 + w.height - 8 - 1}, "window");
        w.destroy();
        EXPECT_EQ(changed_pixels(before), 0);
    }
}

// A menu block's shadow starts one pixel further right below the block and
// fills the saved area's right and bottom bands otherwise.
TEST_F(Shadows, MenuBlockShadowAndRowHighlight) {
    static const int root[] = {-1};
    const char* items[] = {"Open", "Save as", "", "Quit", nullptr};
    MenuBlock b;
    b.define(root, items, 60, 16);
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    b.draw();
    int x = b.x, y = b.y, w = b.width, h = b.height;
    expect_shadow(before, {x, y, x + w - 1, y + h - 1}, {x, y, x + w + 7, y + h + 7},
                  {x + 9, y + h, x + 9 + w - 2, y + h + 7}, {x + w, y + 8, x + w + 7, y + h - 1},
                  "menu block");

    // the highlight covers the row inside the outline, 16 rows high
    std::vector<uint8_t> drawn = snapshot();
    for (int item : {0, 1, 3}) {
        b.highlight(item);
        expect_inverted(drawn, {x + 1, y + 1 + 16 * item, x + w - 2, y + 16 + 16 * item},
                        "menu row");
        b.unhighlight();
        EXPECT_EQ(changed_pixels(drawn), 0);
    }
    b.highlight(2);   // a separator is never lit
    EXPECT_EQ(b.highlighted, -1);
    EXPECT_EQ(changed_pixels(drawn), 0);
    b.erase();
    EXPECT_EQ(changed_pixels(before), 0);
}

// A lit button is its inner rectangle inverted; the border stays as it is.
TEST_F(Shadows, ButtonHighlightCoversItsInside) {
    struct Case {
        const char* label;
        bool border;
    } cases[] = {{"   Ok   ", true}, {" Cancel ", false}};
    for (const Case& c : cases) {
        fill_pattern();
        Button b;
        b.text(c.label);
        b.border = c.border;
        b.outer.x1.set(100);
        b.outer.y1.set(200);
        b.create();
        b.draw();
        std::vector<uint8_t> drawn = snapshot();
        int m = c.border ? 2 : 0;
        EXPECT_EQ(b.inner.x1, 100 + m);
        EXPECT_EQ(b.inner.y1, 200 + m);
        b.highlight();
        EXPECT_EQ(b.lit, 1);
        expect_inverted(drawn, {100 + m, 200 + m, 100 + m + 63, 200 + m + 15}, c.label);
        b.unhighlight();
        EXPECT_EQ(b.lit, -1);
        EXPECT_EQ(changed_pixels(drawn), 0);
        b.destroy();
    }
}
