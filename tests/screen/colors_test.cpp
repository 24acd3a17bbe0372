/*
 * Checks how the stored colour settings reach the palette, and how the colour dialog edits them.
 * The array colors holds seven slots of red, green and blue, so slot k starts at index 3 * k.
 * Writing to it changes nothing on screen until the values are applied, by new_colors or by the
 * command "set colors". The dialog tests queue their events first, because define_colors returns
 * only once it is closed.
 */
#include "tests/screen/board_screen.h"

static void rgb(int index, int& r, int& g, int& b) { TG_get_color(index, &r, &g, &b); }

TEST_F(BoardScreen, ScreenStartsFromItsOwnColours) {
    int r, g, b;
    rgb(color_w_piece, r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
    rgb(color_b_piece, r, g, b);
    EXPECT_EQ(r + g + b, 0);
    rgb(color_win, r, g, b);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 128);
    rgb(color_red, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g + b, 0);
}

// The window colour is slot 5, at indexes 15 to 17. The light bevel gets two thirds of each
// component and the dark one a third: 150 gives 100 and 50.
TEST_F(BoardScreen, WindowColourSetsTheBevels) {
    colors[15] = 150;
    colors[16] = 90;
    colors[17] = 30;
    new_colors();
    int r, g, b;
    rgb(color_win, r, g, b);
    EXPECT_EQ(r, 150);
    EXPECT_EQ(g, 90);
    EXPECT_EQ(b, 30);
    rgb(color_win_light, r, g, b);
    EXPECT_EQ(r, 100);
    EXPECT_EQ(g, 60);
    EXPECT_EQ(b, 20);
    rgb(color_win_dark, r, g, b);
    EXPECT_EQ(r, 50);
    EXPECT_EQ(g, 30);
    EXPECT_EQ(b, 10);
    rgb(color_win + 0x20, r, g, b);   // the shade of the window colour follows
    EXPECT_EQ(r, 100);
}

// Slots 0 and 1 hold the two piece colours, here 10, 20, 30 and 40, 50, 60. Index 0x80 must follow
// the first and 0x45 the second.
TEST_F(BoardScreen, SpriteColoursFollowThePieceColours) {
    for (int k = 0; k < 6; k++) colors[k] = 10 * (k + 1);
    new_colors();
    int r, g, b;
    rgb(0x80, r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(b, 30);
    rgb(0x40 | 5, r, g, b);
    EXPECT_EQ(r, 40);
    EXPECT_EQ(b, 60);
}

TEST_F(BoardScreen, ColourSettingsStoreThenApply) {
    int r, g, b;
    rgb(color_bb_back, r, g, b);
    EXPECT_EQ(b, 0);
    do_command("set color 4 0 0 235");
    EXPECT_EQ(colors[12], 0);
    EXPECT_EQ(colors[14], 235);
    rgb(color_bb_back, r, g, b);
    EXPECT_EQ(b, 0);   // stored only
    do_command("set colors");
    rgb(color_bb_back, r, g, b);
    EXPECT_EQ(b, 235);

    do_command("set color 6 0 255 0");
    do_command("set colors");
    rgb(color_text, r, g, b);
    EXPECT_EQ(g, 255);

    // a slot that does not exist changes nothing; missing numbers keep theirs
    int saved[21];
    for (int i = 0; i < 21; i++) saved[i] = colors[i];
    // Slot 7 would start at index 21, just past the array, and slot -1 before it.
    do_command("set color 7 1 2 3");
    do_command("set color -1 1 2 3");
    for (int i = 0; i < 21; i++) EXPECT_EQ(colors[i], saved[i]);
    do_command("set color 2 9");
    EXPECT_EQ(colors[6], 9);
    EXPECT_EQ(colors[7], saved[7]);
    EXPECT_EQ(colors[8], saved[8]);
}

// The screen as the dialog shows it, looked at while it waits.
static bool dialog_outline_seen = false;
// Runs while the dialog waits for events. It records the outline in a flag, since the dialog has
// been erased again by the time define_colors returns.
static void look_at_dialog() {
    if (pixel(263, 151) == white && pixel(376, 328) == white && pixel(377, 200) != white)
        dialog_outline_seen = true;
}

TEST_F(BoardScreen, ColourDialogChangesTheSelectedSlotAndRestoresTheScreen) {
    std::vector<uint8_t> before = snapshot();
    int old[21];
    for (int i = 0; i < 21; i++) old[i] = colors[i];
    headless_on_idle(look_at_dialog);
    // The waits between the clicks give the idle callback a chance to look at the open dialog.
    headless_push_wait(5);
    headless_push_click(340, 210);   // swatch 2: light squares
    headless_push_wait(5);
    headless_push_click(281, 250);   // the red level bar
    headless_push_wait(5);
    headless_push_click(280, 300);   // " done "
    define_colors();
    headless_on_idle(nullptr);
    EXPECT_TRUE(dialog_outline_seen);
    EXPECT_EQ(changed_pixels(before), 0);
    EXPECT_NE(colors[6], old[6]);
    // Index 6 is compared with itself, which exempts the one component that was meant to change.
    for (int i = 0; i < 21; i++) EXPECT_EQ(colors[i], i == 6 ? colors[6] : old[i]) << i;
    int r, g, b;
    TG_get_color(color_w_back, &r, &g, &b);
    // The dialog applies the new value itself; no "set colors" is needed.
    EXPECT_EQ(r, colors[6]);
    EXPECT_EQ(headless_pending(), 0);
}

TEST_F(BoardScreen, ColourDialogClosesOnTheRightButton) {
    std::vector<uint8_t> before = snapshot();
    headless_push_move(200, 200);
    headless_push_press(2);
    headless_push_release(2);
    define_colors();
    EXPECT_EQ(changed_pixels(before), 0);
    EXPECT_EQ(headless_pending(), 0);
}
