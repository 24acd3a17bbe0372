/*
 * Runs windows, buttons, check boxes, text entries and sliders on the headless screen and checks
 * their computed geometry, their state and the pixels they leave. A widget gets its known fields
 * first, then create works out the rest and draw paints it; destroy should put back what it
 * covered, which is checked against a snapshot taken beforehand. Input is queued as moves, presses
 * and releases. Reading an event updates the mouse state, and only then is action called with the
 * pointer position, so the number of events read before each action matters.
 */
#include <cstring>
#include <string>

#include "tests/support/headless_screen.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/slider.h"
#include "toolkit/textedit.h"
#include "toolkit/window.h"

using Widgets = HeadlessScreen;

// Reads the next queued event into mouse_event.
static void next_event() { TG_mouse_event(0); }

// A rectangle includes its far edges, so its width is x2 - x1 + 1. The widget checks below rely on
// the same convention.
TEST(Rect, IsInIncludesBothCorners) {
    Rect r;
    r.x1.set(10);
    r.y1.set(20);
    r.x2.set(30);
    r.y2.set(40);
    EXPECT_TRUE(r.is_in(10, 20));
    EXPECT_TRUE(r.is_in(30, 40));
    EXPECT_FALSE(r.is_in(9, 20));
    EXPECT_FALSE(r.is_in(30, 41));
}

TEST_F(Widgets, ShadowedWindowIsCentredAndRestoresWhatItCovered) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Window w;
    w.style = 0;
    w.columns.set(20);
    w.rows.set(3);
    w.create();
    EXPECT_EQ(w.margin_x, 1);
    EXPECT_EQ(w.margin_y, 1);
    // 20 columns of 8 pixels plus 16 pixels of space on each side give 192, and 3 rows of 16 plus
    // the same space give 80. The outline adds one pixel per side, and centring gives x1 = (640 -
    // 194) / 2 = 223 and y1 = (480 - 82) / 2 = 199.
    EXPECT_EQ(w.inner_width, 192);
    EXPECT_EQ(w.inner_height, 80);
    EXPECT_EQ(w.width, 194);
    EXPECT_EQ(w.height, 82);
    EXPECT_EQ(w.outer.x1, 223);
    EXPECT_EQ(w.outer.y1, 199);
    EXPECT_EQ(w.outer.x2, 416);
    EXPECT_EQ(w.outer.y2, 280);
    ASSERT_NE(w.saved, nullptr);
    // The saved area is 8 pixels wider and higher than the window, because the shadow is drawn
    // outside the outer rectangle and has to be undone too.
    EXPECT_EQ(w.saved->width, 202);
    EXPECT_EQ(w.saved->height, 90);

    w.draw();
    w.title("title", white);
    w.text(0, 0, "some text", white);
    int x1, y1, x2, y2;
    ASSERT_TRUE(changed_box(before, x1, y1, x2, y2));
    EXPECT_EQ(x1, 223);
    EXPECT_EQ(y1, 199);
    EXPECT_EQ(x2, 416 + 8);   // the shadow
    EXPECT_EQ(y2, 280 + 8);
    // the shadow is the shade of what lies under it
    EXPECT_EQ(pixel(300, 285), before[285 * 640 + 300] ^ 0x20);
    EXPECT_EQ(pixel(420, 250), before[250 * 640 + 420] ^ 0x20);
    // The lower shadow begins 8 pixels in, at column 231, so column 226 must still show the
    // pattern.
    EXPECT_EQ(pixel(223 + 3, 285), before[285 * 640 + 226]);   // left of the shadow's start

    w.destroy();
    EXPECT_EQ(changed_pixels(before), 0);
    EXPECT_EQ(w.saved, nullptr);
}

// The main screen's bevelled windows, laid out from the geometry they are
// given: the outer rectangles that must come out.
TEST_F(Widgets, BevelledWindowsOfTheMainScreenLayOut) {
    // A bevelled window's height is its rows plus one more character height plus 4 pixels of
    // bevel: five big rows give 5 * 16 + 16 + 4 = 100, rows 378 to 477. When only the far edge is
    // given, the near one is counted back from it: 12 columns take 12 * 8 + 8 + 4 = 108 pixels, so
    // x2 = 608 gives x1 = 501.
    struct Case {
        const char* name;
        int big_font, x1, y1, x2, y2, columns, rows;   // -1: not given
        int ox1, oy1, ox2, oy2;
    } cases[] = {
        {"ecowindow", 0, 90, 355, 639, -1, -1, 1, 90, 355, 639, 374},
        {"statwindow", 0, 0, -1, 86, 374, -1, 2, 0, 347, 86, 374},
        {"bookwindow", 1, 0, 378, -1, -1, 4, 5, 0, 378, 43, 477},
        {"pvwindow", 1, 47, 378, 639, -1, -1, 5, 47, 378, 639, 477},
        {"fieldswindow", 0, 425, 20, 608, -1, -1, 9, 425, 20, 608, 103},
        {"playerwindow", 1, -1, 107, 608, -1, 12, 1, 501, 107, 608, 142},
        {"notwindow", 1, -1, 146, 608, 351, 12, -1, 501, 146, 608, 351},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.style = 1;
        w.big_font = c.big_font;
        // Only the given sides are set, because set also marks a value as defined, and create
        // derives what is still undefined. Passing -1 on to set would make it a real coordinate.
        if (c.x1 >= 0) w.outer.x1.set(c.x1);
        if (c.y1 >= 0) w.outer.y1.set(c.y1);
        if (c.x2 >= 0) w.outer.x2.set(c.x2);
        if (c.y2 >= 0) w.outer.y2.set(c.y2);
        if (c.columns >= 0) w.columns.set(c.columns);
        if (c.rows >= 0) w.rows.set(c.rows);
        w.create();
        EXPECT_EQ(w.outer.x1, c.ox1);
        EXPECT_EQ(w.outer.y1, c.oy1);
        EXPECT_EQ(w.outer.x2, c.ox2);
        EXPECT_EQ(w.outer.y2, c.oy2);
        EXPECT_EQ(w.inner.x1, c.ox1 + 2);
        EXPECT_EQ(w.inner.y2, c.oy2 - 2);
    }
}

// Three rows would be enough to find a height, but without columns or both vertical sides there is
// no width. Then create leaves both sizes undefined and saves nothing, rather than laying out half
// a window.
TEST_F(Widgets, WindowWithoutAWidthIsNeitherLaidOutNorSaved) {
    Window w;
    w.style = 1;
    w.rows.set(3);
    w.create();
    EXPECT_FALSE(w.width.defined);
    EXPECT_FALSE(w.height.defined);
    EXPECT_EQ(w.saved, nullptr);
}

TEST_F(Widgets, BevelAndTextPositions) {
    Window w;
    w.style = 1;
    // Three different colours for the face and the two edges let a single pixel tell which part
    // was drawn last at a corner.
    w.background = 12;
    w.light_edge = 13;
    w.dark_edge = 14;
    w.outer.x1.set(100);
    w.outer.y1.set(100);
    w.columns.set(4);
    w.rows.set(2);
    w.create();
    w.draw();
    // Text in a bevelled window starts half a character in from the inner rectangle: 4 pixels
    // across and 8 down. Row 1 therefore begins at 16 + 8 below the inner top.
    EXPECT_EQ(w.x(0), w.inner.x1 + 4);
    EXPECT_EQ(w.y(1), w.inner.y1 + 16 + 8);
    int x2 = w.outer.x2, y2 = w.outer.y2;
    EXPECT_EQ(pixel(100, 100), 13);      // top-left corner belongs to the light edge
    EXPECT_EQ(pixel(101, 101), 13);
    EXPECT_EQ(pixel(x2, y2), 14);
    EXPECT_EQ(pixel(x2, 100), 13);       // top line runs to the right end
    EXPECT_EQ(pixel(x2, 101), 14);
    EXPECT_EQ(pixel(100, y2), 14);       // bottom line starts at the left end
    EXPECT_EQ(pixel(100, y2 - 1), 13);
    EXPECT_EQ(pixel(w.inner.x1, w.inner.y1), 12);

    int column, row;
    // p2c turns a screen position back into a column and row. The extra pixel puts the point
    // inside the cell instead of on its corner.
    w.p2c(w.x(3) + 1, w.y(1) + 1, column, row);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 1);
}

TEST_F(Widgets, TextScrollMovesRowsUpAndWritesTheLastRow) {
    Window w;
    w.style = 1;
    w.outer.x1.set(0);
    w.outer.y1.set(100);
    w.columns.set(10);
    w.rows.set(2);
    w.create();
    w.draw();
    w.text_scroll("first", white);
    w.text_scroll("second", white);
    // line counts the rows already written. At 2 the window is full, so the next text first moves
    // the rows up, and the count stays at 2.
    EXPECT_EQ(w.line, 2);
    std::vector<uint8_t> two = snapshot();
    w.text_scroll("third", white);
    EXPECT_EQ(w.line, 2);
    // row 0 now shows what row 1 showed
    int top = w.inner.y1 + 8;
    for (int y = 0; y < 16; y++)
        for (int x = w.inner.x1 + 4; x <= w.inner.x2 - 4; x++)
            ASSERT_EQ(pixel(x, top + y), two[(top + 16 + y) * 640 + x]) << x << "," << y;
    // and row 1 is freshly written: it differs from "second"
    int differ = 0;
    for (int y = 0; y < 16; y++)
        for (int x = w.inner.x1 + 4; x <= w.inner.x2 - 4; x++)
            differ += pixel(x, top + 16 + y) != two[(top + 16 + y) * 640 + x];
    // Without this check a scroll that moved row 0 but left "second" standing in row 1 would pass.
    EXPECT_GT(differ, 0);
}

// A line longer than the window (a long principal variation) is cut at the
// text area, so nothing is drawn on the bevel or past the window, and scrolling
// leaves no stray pixels at the right edge.
TEST_F(Widgets, TextLongerThanTheWindowStaysInsideItsTextArea) {
    // Both styles are tried because their side margins differ: two character widths for style 0
    // and half of one for style 1.
    for (int style = 0; style < 2; style++) {
        fill_pattern();
        Window w;
        w.style = style;
        w.big_font = 1;
        w.outer.x1.set(40);
        w.outer.y1.set(100);
        w.outer.x2.set(200);
        w.rows.set(2);
        w.create();
        w.draw();
        std::vector<uint8_t> drawn = snapshot();
        std::string line(80, 'W');
        // 80 letters of 8 pixels need 640 pixels in a window 161 wide. Four lines in two rows make
        // the last two scroll, so the cut is tested on fresh rows and on moved ones.
        for (int i = 0; i < 4; i++) w.text_scroll(line.c_str(), white);
        int margin = style == 0 ? 2 * w.char_width : w.char_width / 2;
        int x1, y1, x2, y2;
        ASSERT_TRUE(changed_box(drawn, x1, y1, x2, y2));
        EXPECT_GE(x1, w.x(0)) << "style " << style;
        EXPECT_LE(x2, w.inner.x2 - margin) << "style " << style;
    }
}

TEST_F(Widgets, InvertTextTwiceLeavesTheScreenAsItWas) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Window w;
    w.style = 0;
    w.columns.set(10);
    w.rows.set(1);
    w.save_under = false;
    w.create();
    // The position is in screen pixels, not in columns and rows of the window, and the count is in
    // characters. Three cells of 8 by 16 change 384 pixels.
    w.invert_text(50, 60, 3);
    EXPECT_EQ(changed_pixels(before), 3 * 8 * 16);
    EXPECT_EQ(pixel(50, 60), before[60 * 640 + 50] ^ 1);
    w.invert_text(50, 60, 3);
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(Widgets, ButtonSizeFromItsLabel) {
    Button b;
    b.text("   Ok   ");
    b.outer.x1.set(100);
    b.outer.y1.set(50);
    b.create();
    // Spaces in the label count: 8 characters of 8 pixels make 64, and a border of 2 pixels on
    // each side makes 68. The height is 16 + 4 in the same way, and a button without a border is
    // exactly the size of its text.
    EXPECT_EQ(b.width, 68);
    EXPECT_EQ(b.height, 20);
    EXPECT_EQ(b.outer.x2, 167);
    EXPECT_EQ(b.inner.x1, 102);

    Button plain;
    plain.border = false;
    plain.text("abc");
    plain.outer.x1.set(0);
    plain.outer.y1.set(0);
    plain.create();
    EXPECT_EQ(plain.width, 24);
    EXPECT_EQ(plain.height, 16);
}

TEST_F(Widgets, ButtonTextKeepsAtMost79Characters) {
    Button b;
    char longer[200];
    // Fills 199 bytes and leaves the last one for the terminating zero, so the label passed in is
    // well over the limit.
    memset(longer, 'x', sizeof longer - 1);
    longer[sizeof longer - 1] = 0;
    b.text(longer);
    EXPECT_EQ(strlen(b.label), 79u);
}

TEST_F(Widgets, ButtonLightsUnderThePointerAndReportsAPress) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Button b;
    b.text(" go ");
    b.outer.x1.set(100);
    b.outer.y1.set(100);
    b.create();
    b.draw();
    std::vector<uint8_t> drawn = snapshot();

    headless_push_move(110, 105);
    next_event();
    // Lighting up is not a press, so action returns false here. It compares the pointer with the
    // lit state and inverts only on a change; inverting again on each call would make the button
    // flicker off.
    EXPECT_FALSE(b.action(TG_mouse_x(), TG_mouse_y()));
    EXPECT_EQ(b.lit, 1);
    // Exclusive-or with white alters each pixel it touches, so the number of changed pixels equals
    // the inner area exactly when the whole inside is lit.
    EXPECT_EQ(changed_pixels(drawn), b.inner_width * b.inner_height);
    EXPECT_FALSE(b.action(TG_mouse_x(), TG_mouse_y()));   // stays lit, no second inversion
    EXPECT_EQ(changed_pixels(drawn), b.inner_width * b.inner_height);

    headless_push_move(300, 300);
    next_event();
    EXPECT_FALSE(b.action(TG_mouse_x(), TG_mouse_y()));
    EXPECT_EQ(b.lit, -1);
    EXPECT_EQ(changed_pixels(drawn), 0);

    headless_push_move(110, 105);
    headless_push_press(1);
    headless_push_release(1);
    // The first read takes the move, which lights the button, and the second takes the press. The
    // release is left in the queue for action, which reads it while waiting for the mouse button
    // to come up, so the queue ends empty.
    next_event();
    b.action(TG_mouse_x(), TG_mouse_y());
    next_event();
    EXPECT_TRUE(b.action(TG_mouse_x(), TG_mouse_y()));
    EXPECT_FALSE(TG_mouse_left_down());   // it waited for the release
    EXPECT_EQ(headless_pending(), 0);

    b.destroy();
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(Widgets, ButtonWithoutHoverNeverLights) {
    Button b;
    b.hover = false;
    b.text("x");
    b.outer.x1.set(10);
    b.outer.y1.set(10);
    b.create();
    b.draw();
    std::vector<uint8_t> drawn = snapshot();
    headless_push_move(14, 14);
    next_event();
    EXPECT_FALSE(b.action(TG_mouse_x(), TG_mouse_y()));
    EXPECT_EQ(changed_pixels(drawn), 0);
}

TEST_F(Widgets, CheckBoxTogglesOnAPressUnlessDisabled) {
    CheckBox c;
    c.mark_colour = 15;
    c.outer.x1.set(200);
    c.outer.y1.set(200);
    c.create();
    EXPECT_EQ(c.width, 16);
    // The mark's centre is half the 16-pixel width in from the corner: 200 + 8.
    EXPECT_EQ(c.cx, 208);
    EXPECT_EQ(c.cy, 208);
    c.draw();
    EXPECT_EQ(pixel(208, 208), black);

    headless_push_move(208, 208);
    headless_push_press(1);
    headless_push_release(1);
    next_event();
    next_event();
    EXPECT_TRUE(c.action(TG_mouse_x(), TG_mouse_y()));
    EXPECT_TRUE(c.checked);
    EXPECT_EQ(pixel(208, 208), 15);

    // The pointer still rests on the box from the earlier move, so only the disabled state can
    // explain why this press has no effect.
    c.enabled = false;
    c.update();
    headless_push_press(1);
    headless_push_release(1);
    next_event();
    EXPECT_FALSE(c.action(TG_mouse_x(), TG_mouse_y()));
    EXPECT_TRUE(c.checked);
}

// Key sequences typed into an entry of four characters: the text and the
// cursor that must result.
TEST_F(Widgets, TextEditKeys) {
    // The codes act as follows: 587 and 589 move the cursor left and right, 595 deletes the
    // character at the cursor, 8 the one before it, and 27 clears the entry. The cursor starts at
    // 0, not after the starting text. Typing inserts: in "abc", right, right, left puts the cursor
    // at 1, and X then gives "aXbc" with the cursor at 2. Code 584 is 0x248, whose low byte 0x48
    // is H.
    struct Case {
        const char* start;
        std::vector<int> keys;
        const char* text;
        int cursor;
    } cases[] = {
        {"", {'1', '2'}, "12", 2},
        {"ab", {589, 589, 595}, "ab", 2},              // Delete at the end: nothing
        {"ab", {8}, "ab", 0},                          // Backspace at the start: nothing
        {"abcd", {'x'}, "abcd", 0},                    // a full entry ignores typing
        {"abc", {589, 8}, "bc", 0},
        {"abc", {595}, "bc", 0},
        {"abc", {589, 589, 587, 'X'}, "aXbc", 2},
        {"abc", {587, 'X'}, "Xabc", 1},                // left at 0 stays at 0
        {"abc", {589, 589, 589, 589, 'd'}, "abcd", 4}, // right stops at the end
        {"abc", {589, 27}, "", 0},                     // Escape empties the entry
        {"abc", {0}, "abc", 0},
        {"", {584}, "H", 1},                           // other codes are typed as their low byte
        {"ab", {512}, "ab", 0},                        // ... unless that byte would end the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        TextEdit e;
        e.define(100, 100, 4, c.start);
        e.active = true;
        e.draw();
        for (int k : c.keys) e.update(k);
        EXPECT_STREQ(e.buffer, c.text);
        // The stored length must agree with the terminating zero after each kind of edit, since
        // the entry keeps both.
        EXPECT_EQ(e.length, (int)strlen(c.text));
        EXPECT_EQ(e.cursor, c.cursor);
        e.destroy();
    }
}

TEST_F(Widgets, TextEditDefineCutsTheTextAndLaysOut) {
    TextEdit e;
    e.define(40, 60, 3, "abcdef");
    EXPECT_STREQ(e.buffer, "abc");
    EXPECT_EQ(e.length, 3);
    EXPECT_EQ(e.width, 24);
    EXPECT_EQ(e.height, 16);
    EXPECT_EQ(e.inner.x1, 40);
    e.destroy();
    EXPECT_EQ(e.buffer, nullptr);
}

TEST_F(Widgets, TextEditDrawsUnderscoresAndACursorThatLeavesNoTrace) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    TextEdit e;
    e.define(100, 100, 4, "ab");
    e.draw();
    int underscore = 0;   // the first free cell holds a grey underscore
    // Two letters fill columns 100 to 115, so the first free cell covers columns 116 to 123.
    for (int y = 100; y < 114; y++)
        for (int x = 116; x < 124; x++) underscore += pixel(x, y) == grey;
    EXPECT_GE(underscore, 6);
    std::vector<uint8_t> plain = snapshot();
    e.active = true;
    e.draw_cursor();
    // The cursor is exclusive-ored over the first cell, turning its black background white. A
    // second call removes it, so calls to draw_cursor must come in pairs.
    EXPECT_EQ(pixel(100, 100), black ^ white);
    e.draw_cursor();
    EXPECT_EQ(changed_pixels(plain), 0);

    // the cursor one cell past a full entry is taken away again
    e.draw();
    e.update('c');
    e.update('d');
    e.update(8);
    e.active = false;
    e.draw();
    int x1, y1, x2, y2;
    ASSERT_TRUE(changed_box(before, x1, y1, x2, y2));
    EXPECT_LE(x2, 100 + 4 * 8 - 1);
    e.destroy();
    EXPECT_EQ(changed_pixels(before), 0);
}

// Gives the tests a common start: range 256 with a value of 0 and size 1, placed at (300, 100) and
// 200 pixels high. The range is set before the value, because the thumb's rows depend on both.
static void make_slider(Slider& s, bool thumb) {
    s.thumb_mode = thumb;
    s.outer.x1.set(300);
    s.outer.y1.set(100);
    s.height.set(200);
    s.create();
    s.draw();
    s.set_range(256);
    s.set_value(0, 1);
}

TEST_F(Widgets, SliderGeometry) {
    Slider s;
    make_slider(s, false);
    EXPECT_EQ(s.width, 16);
    EXPECT_EQ(s.inner_width, 14);
    // Inside the one-pixel outline each arrow is a 14-pixel square. One row separates it from the
    // track, which leaves rows 116 to 283, or 168 rows.
    EXPECT_EQ(s.up.outer.x1, 301);
    EXPECT_EQ(s.up.outer.y1, 101);
    EXPECT_EQ(s.up.outer.y2, 114);
    EXPECT_EQ(s.down.outer.y2, 298);
    EXPECT_EQ(s.down.outer.y1, 285);
    EXPECT_EQ(s.track_top, 116);
    EXPECT_EQ(s.track_bottom, 283);
}

// Arrow presses step by the square root of the range, stopping at the ends.
TEST_F(Widgets, SliderArrowsStepBySixteen) {
    Slider s;
    make_slider(s, false);
    // The range of 256 gives a step of 16. From 250 a step down would reach 266 and is held at
    // 255; from 10 a step up would reach -6 and is held at 0.
    struct Case {
        int first;
        bool down;
        int result;
    } cases[] = {{0, true, 16}, {250, true, 255}, {255, true, 255}, {100, false, 84},
                 {10, false, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        s.set_value(c.first, 1);
        int x = c.down ? 307 : 307, y = c.down ? 290 : 107;
        headless_push_move(x, y);
        headless_push_press(1);
        headless_push_release(1);
        next_event();
        // This call handles the move alone; the press is read next and reported by the second
        // call.
        s.action(TG_mouse_x(), TG_mouse_y());
        next_event();
        EXPECT_TRUE(s.action(TG_mouse_x(), TG_mouse_y()));
        EXPECT_EQ(s.first, c.result);
        EXPECT_EQ(s.last, c.result);
        next_event();   // the pointer stays over the button
        s.action(TG_mouse_x(), TG_mouse_y());
    }
}

TEST_F(Widgets, LevelBarFollowsAPressOnTheTrack) {
    Slider s;
    make_slider(s, false);
    s.fill_colour = 3;
    int h = s.track_bottom - s.track_top + 1;   // 168
    headless_push_move(307, s.track_top + 84);
    headless_push_press(1);
    next_event();
    next_event();
    EXPECT_TRUE(s.action(TG_mouse_x(), TG_mouse_y()));
    // The offset within the track is scaled to the range: 84 * 256 / 168 = 128, the middle.
    EXPECT_EQ(s.first, 84 * 256 / h);
    EXPECT_EQ(pixel(307, s.track_top), 3);
    EXPECT_EQ(pixel(307, s.thumb_bottom), 3);
    EXPECT_EQ(pixel(307, s.thumb_bottom + 1), black);
}

TEST_F(Widgets, ThumbPagesAndDrags) {
    Slider s;
    make_slider(s, true);
    s.set_range(100);
    s.set_value(40, 10);   // thumb over rows 40%..50% of the track
    int h = s.track_bottom - s.track_top + 1;
    // With 168 rows, 168 * 40 / 100 is 67 and 168 * 50 / 100 is 84, so the thumb covers rows 183
    // to 199. The bottom is one less than where the following value would start.
    EXPECT_EQ(s.thumb_top, s.track_top + h * 40 / 100);
    EXPECT_EQ(s.thumb_bottom, s.track_top + h * 50 / 100 - 1);

    headless_push_move(307, s.track_top + 2);   // above the thumb: one page up
    headless_push_press(1);
    next_event();
    next_event();
    EXPECT_TRUE(s.action(TG_mouse_x(), TG_mouse_y()));
    // A page is the size given to set_value, here 10, so the value goes from 40 to 30.
    EXPECT_EQ(s.first, 30);
    // The button has to come up before the next part, so that the press on the other side of the
    // thumb counts as a new one.
    headless_push_release(1);
    next_event();

    headless_push_move(307, s.track_bottom - 1);   // below: one page down
    headless_push_press(1);
    next_event();
    next_event();
    EXPECT_TRUE(s.action(TG_mouse_x(), TG_mouse_y()));
    EXPECT_EQ(s.first, 40);
    headless_push_release(1);
    next_event();

    // on the thumb: dragged to the bottom, it stops where the last page shows
    headless_push_move(307, s.thumb_top + 1);
    headless_push_press(1);
    // The drag and the release are queued beforehand because action follows the thumb until the
    // button is up, reading these events itself. The two reads below take only the move and the
    // press.
    headless_push_move(307, s.track_bottom + 30);
    headless_push_release(1);
    next_event();
    next_event();
    EXPECT_TRUE(s.action(TG_mouse_x(), TG_mouse_y()));
    // The largest first value is the range less the page size, 100 - 10 = 90, however far below
    // the track the pointer goes.
    EXPECT_EQ(s.first, 90);
    EXPECT_EQ(s.last, 99);
    EXPECT_FALSE(TG_mouse_left_down());
}

TEST_F(Widgets, SliderDestroyRestoresTheScreen) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Slider s;
    make_slider(s, true);
    s.set_value(3, 5);
    headless_push_move(307, 107);
    next_event();
    s.action(TG_mouse_x(), TG_mouse_y());   // lights the up arrow
    // Destroying the slider while an arrow is lit must still bring back the pattern, without the
    // highlight being taken away first.
    s.destroy();
    EXPECT_EQ(changed_pixels(before), 0);
}

// What set_value paints on the 168-row track (rows 116..283, columns 301..314):
// a level bar filled down to the thumb's bottom, or a thumb outlined in white
// and filled grey when a row is left inside it.
TEST_F(Widgets, SliderTrackPaintingFollowsTheThumbRows) {
    // In the second row the top is 116 + 168 * 2 / 10 = 149 and the bottom 116 + 168 * 5 / 10 - 1
    // = 199. In the first row 168 / 256 rounds down to 0 rows, so the bottom would be 115, above
    // the top, and is raised to 116.
    struct Case {
        bool thumb;
        int range, first, size, top, bottom;
    } cases[] = {
        {true, 256, 0, 1, 116, 116},      // thinner than a row: one row high
        {true, 10, 2, 3, 149, 199},
        {true, 168, 10, 2, 126, 127},     // two rows: outline only
        {true, 168, 10, 3, 126, 128},     // three rows: one grey row inside
        {false, 10, 2, 3, 149, 199},
        {false, 256, 255, 1, 283, 283},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.range << " " << c.first << " " << c.size);
        Slider s;
        make_slider(s, c.thumb);
        s.set_range(c.range);
        s.set_value(c.first, c.size);
        EXPECT_EQ(s.last, c.first + c.size - 1);
        EXPECT_EQ(s.thumb_top, c.top);
        EXPECT_EQ(s.thumb_bottom, c.bottom);
        int wrong = 0;
        for (int y = s.track_top; y <= s.track_bottom; y++)
            for (int x = 301; x <= 314; x++) {
                int want = black;
                if (!c.thumb) {
                    // A level bar starts at the top of the track, so its expected colour depends
                    // on the bottom row alone.
                    if (y <= c.bottom) want = grey;
                } else if (y >= c.top && y <= c.bottom) {
                    // A thumb of one or two rows consists only of top and bottom rows, so every
                    // pixel of it counts as edge and no grey is expected.
                    bool edge = x == 301 || x == 314 || y == c.top || y == c.bottom;
                    want = edge ? white : grey;
                }
                if (pixel(x, y) != want) wrong++;
            }
        EXPECT_EQ(wrong, 0);
        s.destroy();
    }
}
