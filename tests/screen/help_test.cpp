/*
 * Checks the text windows, the language chooser, the annotation dialog and the help line at the
 * top of the screen. A modal window returns only after it has been closed, so each test queues its
 * keys, clicks and screenshots before opening it. Events are consumed in order, so the place of a
 * screenshot in the queue decides which moment it shows. Afterwards a capture taken beforehand
 * shows whether the screen was restored, and an empty queue shows that the window did not close
 * too early.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/headless_screen.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shots.h"
#include "control/command.h"
#include "screen/language.h"
#include "platform/png_io.h"
#include "screen/help.h"
#include "toolkit/window.h"

// Modal windows are looked at through screenshots that the headless backend
// takes when the window waits for its next event.
class TextWindows : public HeadlessScreen {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok());
        HeadlessScreen::SetUp();
        init_language();
        // One test switches to the second language, so each test starts again from the first.
        language = 0;
    }
    // Queues a screenshot; returns its file name.
    std::string push_shot() {
        // The counter keeps several shots within one test from overwriting each other.
        std::string name = scratch.file("shot_" + std::to_string(shots++) + ".png");
        queue_shot(name);
        return name;
    }
    Scratch_Dir scratch{Scratch_Dir::STAY, "zolt_text_windows_"};
    int shots = 0;
};

// Pixels are palette indexes stored row by row. The coordinates are not checked, so they must lie
// inside the frame.
static int shot_pixel(const Frame* f, int x, int y) { return f->pixels[y * f->width + x]; }

// A frame of the shot; the caller releases it.
static Frame* read_shot(const std::string& name) {
    // The palette is read but dropped, because the tests compare indexes, not colours.
    Palette pal;
    return png_read_indexed(name.c_str(), &pal);
}

TEST_F(TextWindows, TextWindowIsSizedToItsTextAndRestoresTheScreen) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    const char* lines[] = {"first line", "12345678901234567890", "third", nullptr};
    std::string shot = push_shot();
    headless_push_key('x');
    text_window("title", lines);
    EXPECT_EQ(changed_pixels(before), 0);
    EXPECT_EQ(headless_pending(), 0);

    // The window is centred and has a margin of 16 pixels around the text. Twenty characters of 8
    // pixels give a width of 160 + 32 = 192, from x 224 to 415. Three lines of 16 give a height of
    // 48 + 32 = 80, from y 200 to 279. The outline lies one pixel outside that.
    Frame* f = read_shot(shot);
    ASSERT_NE(f, nullptr);
    // outline (223, 199)-(416, 280), black inside, shadow to (424, 288)
    EXPECT_EQ(shot_pixel(f, 223, 199), white);
    EXPECT_EQ(shot_pixel(f, 416, 280), white);
    EXPECT_EQ(shot_pixel(f, 222, 199), before[199 * 640 + 222]);
    EXPECT_EQ(shot_pixel(f, 417, 199), before[199 * 640 + 417]);
    // The shadow flips bit 0x20 of what lies beneath and reaches 8 pixels past the outline, right
    // and down. It does not start at the top edge, so (417, 199) above stays unchanged.
    EXPECT_EQ(shot_pixel(f, 424, 288), before[288 * 640 + 424] ^ 0x20);
    EXPECT_EQ(shot_pixel(f, 425, 288), before[288 * 640 + 425]);
    // the longest line fills columns 0..19: text at x 224 + 16 .. 224 + 16 + 159
    int lit_left = 640, lit_right = -1;
    // The second text line starts at 200 + 16 for the margin + 16 for the first line.
    for (int y = 200 + 32; y < 200 + 48; y++)
        for (int x = 224; x < 416; x++)
            if (shot_pixel(f, x, y) == white) {
                if (x < lit_left) lit_left = x;
                if (x > lit_right) lit_right = x;
            }
    EXPECT_GE(lit_left, 240);
    EXPECT_LE(lit_right, 240 + 159);
    // Glyphs need not fill their cells, so the bounds are loose. The last cell starts at 240 +
    // 152, so text that stops well short of it fails, as does a row with nothing lit.
    EXPECT_GT(lit_right, 240 + 150);
    frame_destroy(f);
}

TEST_F(TextWindows, AKeyOrAClickClosesButNotTheRightButton) {
    const char* lines[] = {"text", nullptr};
    // a right click is ignored; the left click after it closes the window
    headless_push_move(10, 10);
    headless_push_press(2);
    headless_push_release(2);
    // This shot comes after the right click in the queue, so an outline in it proves that the
    // click left the window open.
    std::string shot = push_shot();
    headless_push_click(10, 10);
    text_window("t", lines);
    EXPECT_EQ(headless_pending(), 0);
    Frame* f = read_shot(shot);
    ASSERT_NE(f, nullptr);
    // A second window of the same size lands in the same place and supplies the coordinates. It
    // may be drawn now because the shot is already in its file.
    Window w;   // where the window stands
    w.columns.set(4);
    w.rows.set(1);
    w.save_under = false;
    w.create();
    EXPECT_EQ(shot_pixel(f, w.outer.x1, w.outer.y1), white);
    frame_destroy(f);
    // a key closes it too
    headless_push_key('a');
    text_window("t", lines);
    EXPECT_EQ(headless_pending(), 0);
    EXPECT_FALSE(TG_quit_requested);
}

TEST_F(TextWindows, CentredLinesAreCentredInTheWindow) {
    const char* lines[] = {"abcdefghijklmnopqrst", "ab", nullptr};
    std::string shot = push_shot();
    headless_push_key(' ');
    text_window_center("t", lines);
    Frame* f = read_shot(shot);
    ASSERT_NE(f, nullptr);
    // inner x1 224, inner width 192: "ab" starts at 224 + (192 - 16 - 1) / 2 = 311
    Window w;
    // The size has to match the window in the shot, 20 columns and 2 lines, for w.y(1) to give the
    // row of "ab". Rows count from zero.
    w.columns.set(20);
    w.rows.set(2);
    w.save_under = false;
    w.create();
    int left = 640, right = -1;
    for (int y = w.y(1); y < w.y(1) + 16; y++)
        for (int x = 224; x < 416; x++)
            if (shot_pixel(f, x, y) == white) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(left, 311);
    EXPECT_LE(right, 311 + 15);
    frame_destroy(f);
}

// The first-run chooser: lines of 33 characters, five rows, so the window's
// inner area starts at (172, 184) and the buttons at column 20 stand at
// x 172 + 22 * 8 = 348, rows 1 and 3 at y 216 - 2 and 248 - 2.
TEST_F(TextWindows, LanguageChooserReportsTheButtonPressed) {
    const char* const* lines_source = nullptr;
    static const char* lines[] = {"", "Choose a language :              ", "",
                                  "Kies een taal     :              ", "", nullptr};
    lines_source = lines;
    struct Case {
        int x, y, language;
    } cases[] = {{360, 220, 0}, {360, 252, 1}};
    // The result is the number of the button, which is also the language index. Both points lie a
    // few pixels inside their button.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        fill_pattern();
        std::vector<uint8_t> before = snapshot();
        headless_push_move(200, 200);   // a press beside the buttons does nothing
        headless_push_press(1);
        headless_push_release(1);
        headless_push_move(c.x, c.y);
        headless_push_press(1);
        headless_push_release(1);
        EXPECT_EQ(text_window_button("zolt", lines_source), c.language);
        EXPECT_EQ(changed_pixels(before), 0);
        // Had the press beside the buttons closed the window, the later events would still be
        // queued.
        EXPECT_EQ(headless_pending(), 0);
    }
}

// The annotation dialog: 39 columns by 9 rows.
class AnnotateDialog : public TextWindows {
protected:
    // The layout window has the dialog's size, so its x() and y() turn columns and rows into the
    // dialog's screen positions. Seconds start at 0, a value that neither the default 5 nor the
    // typed 12 can be mistaken for.
    void SetUp() override {
        TextWindows::SetUp();
        layout.style = 0;
        layout.columns.set(39);
        layout.rows.set(9);
        layout.save_under = false;
        layout.create();
        strcpy(annotate_input_file, "game.pgn");
        strcpy(annotate_output_file, "game.out");
        annotate_seconds = 0;
    }
    void click_ok() { headless_push_click(layout.x(1) + 20, layout.y(7) + 4); }
    void click_cancel() { headless_push_click(layout.x(31) + 20, layout.y(7) + 4); }
    // The language is looked up at each call, so a test must set it before asking for the lines.
    const char* const* lines() { return text_index[language][37]; }
    Window layout;
};

TEST_F(AnnotateDialog, OkTakesTheSecondsTyped) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    // Key 8 is a backspace and removes the default "5". Without it the field would read 512.
    for (int k : {8, int('1'), int('2')}) headless_push_key(k);   // the cursor stands after the "5"
    click_ok();
    EXPECT_TRUE(text_window_button_annotate("annotate", lines()));
    EXPECT_EQ(annotate_seconds, 12);
    EXPECT_STREQ(annotate_input_file, "game.pgn");
    EXPECT_STREQ(annotate_output_file, "game.out");
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(AnnotateDialog, DefaultIsFiveSecondsAndEnterConfirms) {
    headless_push_key(TG_KEY_ENTER);
    EXPECT_TRUE(text_window_button_annotate("annotate", lines()));
    // The variable was 0 before, so the 5 comes from the dialog's own default.
    EXPECT_EQ(annotate_seconds, 5);
}

TEST_F(AnnotateDialog, CancelKeepsEverything) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    // Confirmed, this would be taken as 59 seconds; cancelling must drop it and leave the 0.
    headless_push_key('9');
    click_cancel();
    EXPECT_FALSE(text_window_button_annotate("annotate", lines()));
    EXPECT_EQ(annotate_seconds, 0);
    EXPECT_EQ(changed_pixels(before), 0);
}

static int selections = 0;
// Stands in for the file selector. The name is built from the extension it is given, so the result
// shows which button asked for which kind of file.
static bool choose_file(const char* extension, char* name, int size) {
    selections++;
    snprintf(name, size, "chosen.%s", extension);
    return true;
}

TEST_F(AnnotateDialog, SelectButtonsTakeTheSelectorsNames) {
    // The hook is global: it is set before the dialog opens and cleared afterwards, so that later
    // tests do not call this stub.
    annotate_select_file = choose_file;
    headless_push_click(layout.x(31) + 20, layout.y(1) + 4);
    headless_push_click(layout.x(31) + 20, layout.y(3) + 4);
    std::string shot = push_shot();
    headless_push_key(TG_KEY_F1);   // the help window, closed by the next key
    // This key must go to the help window and close only that; the click on OK after it still has
    // to find the dialog open.
    headless_push_key(' ');
    click_ok();
    EXPECT_TRUE(text_window_button_annotate("annotate", lines()));
    annotate_select_file = nullptr;
    EXPECT_EQ(selections, 2);
    EXPECT_STREQ(annotate_input_file, "chosen.pgn");
    EXPECT_STREQ(annotate_output_file, "chosen.out");
    EXPECT_EQ(headless_pending(), 0);
}

TEST_F(AnnotateDialog, DutchLinesGiveTheSameLayout) {
    language = 1;
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    // The click uses the same position as with the first language, so it reaches the button only
    // if the translated lines keep the dialog's size and columns.
    click_cancel();
    EXPECT_FALSE(text_window_button_annotate("annotate", lines()));
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(TextWindows, OnlineHelpLineChangesOnlyWithTheArea) {
    use_online_help = true;
    // An area that is already current draws nothing, so -1 makes the first call draw.
    current_online_help = -1;
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    show_online_help(0);
    EXPECT_EQ(current_online_help, 0);
    int lit = 0;
    // The help line owns the top 16 rows and overwrites them fully: no pixel of the pattern may
    // show between the letters.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 640; x++) {
            int p = pixel(x, y);
            ASSERT_TRUE(p == white || p == black);
            lit += p == white;
        }
    EXPECT_GT(lit, 100);
    std::vector<uint8_t> board_line = snapshot();
    TG_filled_box(0, 0, 5, 5, 7);   // the same area again draws nothing
    std::vector<uint8_t> marked = snapshot();
    show_online_help(0);
    EXPECT_EQ(changed_pixels(marked), 0);
    show_online_help(1);
    EXPECT_GT(changed_pixels(board_line), 0);
    // Area -1 has no text, so the strip is only cleared.
    show_online_help(-1);
    for (int x = 0; x < 640; x++) ASSERT_EQ(pixel(x, 7), black);
    EXPECT_EQ(current_online_help, -1);
    // Column 300 serves as a sample that the rows below the strip were left alone.
    for (int y = 16; y < 480; y++) ASSERT_EQ(pixel(300, y), before[y * 640 + 300]);

    use_online_help = false;
    std::vector<uint8_t> off = snapshot();
    show_online_help(2);
    EXPECT_EQ(changed_pixels(off), 0);
    // With the option off the current area is not updated either, so turning it on later still
    // draws that area.
    EXPECT_EQ(current_online_help, -1);
}
