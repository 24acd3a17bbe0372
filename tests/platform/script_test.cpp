/*
 * Feeds script lines to the headless display and checks what the program would see. The Script
 * tests parse one line, or load a script file, and look at the queued events or the error text.
 * The ScriptRun tests go through the whole graphics layer, from TG_begin to TG_end, and check
 * keys, the pictures written to disk and the virtual clock. The event queue, the pointer and that
 * clock are shared by the headless calls, so a headless mode is chosen before each opening and
 * clock readings are compared as differences.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/png_io.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/tgraphix.h"

// Parses one line and hands back the events it queued.
static std::vector<Display_Event> events_of(const char* line) {
    // Drops events left by an earlier line, so that the result holds this line's alone. The
    // pointer position outlives the clearing, and PointerCommands relies on that.
    headless_clear();
    char error[200] = "";
    EXPECT_TRUE(headless_parse_line(line, error, sizeof error)) << line << ": " << error;
    std::vector<Display_Event> out;
    Display_Event e;
    while (headless_pending() > 0) {
        display_wait(e);
        out.push_back(e);
    }
    return out;
}

// Gives -1 unless the line queued exactly one event and that event is a key, so a stray extra
// event fails the comparison too.
static int key_of(const char* line) {
    std::vector<Display_Event> e = events_of(line);
    return e.size() == 1 && e[0].type == DE_KEY ? e[0].key : -1;
}

// Opens a headless display with neither a script nor a picture at the end; the choice of display
// has to come before display_open.
class Script : public ::testing::Test {
protected:
    void SetUp() override { display_use_headless(nullptr, nullptr); ASSERT_TRUE(display_open()); }
    void TearDown() override { display_close(); }
};

TEST_F(Script, KeyNamesGiveTheProgramsCodes) {
    // Ctrl with a letter gives the letter's place in the alphabet, in either case: q is the 17th,
    // 0x11. A bare number is taken as the code itself, and a lone + is a character, not a joiner.
    // Names ignore case and extra blanks.
    struct { const char* line; int code; } cases[] = {
        {"key f1", 315},         {"key up", 584},          {"key left", 587},
        {"key right", 589},      {"key down", 592},        {"key alt+up", 408},
        {"key alt+left", 411},   {"key alt+right", 413},   {"key alt+down", 416},
        {"key ctrl+left", 627},  {"key ctrl+right", 628},  {"key ctrl+up", 653},
        {"key ctrl+down", 657},  {"key delete", 595},      {"key ctrl+q", 0x11},
        {"key ctrl+N", 0x0E},    {"key ctrl+a", 1},        {"key ctrl+z", 26},
        {"key backspace", 8},    {"key escape", 27},       {"key enter", 13},
        {"key tab", 9},          {"key space", 32},        {"key a", 'a'},
        {"key +", '+'},          {"key 408", 408},         {"  key   F1  ", 315},
    };
    for (auto& c : cases) EXPECT_EQ(key_of(c.line), c.code) << c.line;
}

TEST_F(Script, PointerCommands) {
    std::vector<Display_Event> e = events_of("click 10 20");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].type, DE_MOTION);
    EXPECT_EQ(e[1].type, DE_PRESS);
    EXPECT_EQ(e[1].button, 1);
    EXPECT_EQ(e[2].type, DE_RELEASE);
    EXPECT_EQ(e[2].x, 10);
    EXPECT_EQ(e[2].y, 20);

    e = events_of("down right");   // at the pointer the click left
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].button, 2);
    EXPECT_EQ(e[0].x, 10);

    // 639, 479 is the last pixel of the 640 by 480 screen, so the largest valid coordinates must
    // pass.
    e = events_of("drag 1 2 639 479");
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[2].type, DE_MOTION);
    EXPECT_EQ(e[3].type, DE_RELEASE);
    EXPECT_EQ(e[3].x, 639);
    EXPECT_EQ(e[3].y, 479);

    // The blank between a and b is typed as a key; the one after the command word is not.
    e = events_of("text a b");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].key, ' ');
    EXPECT_EQ(events_of("# comment").size(), 0u);
    EXPECT_EQ(events_of("").size(), 0u);
}

TEST_F(Script, BadLinesAreRefusedWithAReason) {
    // 640 is one past the last column. Other lines lack an argument, or have a negative number or
    // an unknown word.
    const char* bad[] = {"move 640 0", "move 1", "click -1 5", "click 1 2 middle", "key nosuch",
                         "key ctrl+", "key", "wait soon", "wait -5", "shot", "jump 1 2",
                         "down up", "key meta+a"};
    for (const char* line : bad) {
        char error[200] = "";
        // Starting from an empty queue, the last check shows that a refused line queues nothing,
        // not even the part before its mistake.
        headless_clear();
        EXPECT_FALSE(headless_parse_line(line, error, sizeof error)) << line;
        EXPECT_NE(error[0], 0) << line;
        EXPECT_EQ(headless_pending(), 0) << line;
    }
}

TEST_F(Script, FileErrorsNameTheLine) {
    char error[300] = "";
    EXPECT_FALSE(headless_load_script(TEST_DATA_DIR "/graphics/bad.events", error, sizeof error));
    EXPECT_NE(std::string(error).find("line 3"), std::string::npos) << error;
    EXPECT_FALSE(headless_load_script(TEST_DATA_DIR "/graphics/missing.events", error, sizeof error));
    EXPECT_NE(std::string(error).find("cannot open"), std::string::npos) << error;
}

// A whole script through the graphics layer: events in order, the shot
// taken when the program next asks for input, then the end of input.
TEST(ScriptRun, EventsShotsAndTheEnd) {
    Scratch_Dir dir;   // the script's shot lands in the working directory
    display_use_headless(TEST_DATA_DIR "/graphics/session.events", "script_end.png");
    TG_begin();
    std::vector<int> keys;
    // The limit of 20 rounds makes a script that never ends fail the test instead of hanging it.
    for (int i = 0; i < 20 && !TG_quit_requested; i++) {
        TG_mouse_event(0);
        if (TG_key_pressed()) {
            // The key is read again two lines below; reading does not use it up, it stays until
            // the next TG_mouse_event.
            keys.push_back(TG_key_int());
            // drawn after 'b', before the next read: must be in the shot
            if (TG_key_int() == 'b') TG_filled_box(0, 0, 9, 9, 3);
        }
        if (mouse_event.flags & TG_EV_LEFT_DOWN) {
            EXPECT_EQ(TG_mouse_x(), 200);
            EXPECT_EQ(TG_mouse_y(), 210);
        }
    }
    std::vector<int> expected = {0x11, 'a', 'b', 411, TG_KEY_ESCAPE};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(TG_quit_requested);
    EXPECT_EQ(headless_shot_count(), 1);
    // Overwrites one pixel after the script's shot, so the two pictures differ at 0, 0: 3 in the
    // shot, 4 in the one written by TG_end.
    TG_filled_box(0, 0, 0, 0, 4);
    TG_end();

    Palette palette;
    Frame* shot = png_read_indexed("script_shot.png", &palette);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(frame_pixel(shot, 9, 9), 3);
    EXPECT_EQ(frame_pixel(shot, 0, 0), 3);
    EXPECT_EQ(palette.rgb[1][0], 255);
    frame_destroy(shot);
    Frame* end = png_read_indexed("script_end.png", nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(frame_pixel(end, 0, 0), 4);   // written when the layer closed
    frame_destroy(end);
}

TEST(ScriptRun, WaitsDelayEventsOnTheVirtualClock) {
    display_use_headless(nullptr, nullptr);
    TG_begin();
    char error[100];
    ASSERT_TRUE(headless_parse_line("wait 1000", error, sizeof error));
    ASSERT_TRUE(headless_parse_line("key x", error, sizeof error));
    int64_t before = headless_clock();
    // With 1 the call only polls: it returns without the key, which is not due yet.
    TG_mouse_event(1);
    EXPECT_FALSE(TG_key_pressed());
    TG_mouse_event(0);   // waiting jumps to the time the key is due
    EXPECT_EQ(TG_key_int(), 'x');
    EXPECT_GE(headless_clock() - before, 1000);
    EXPECT_LE(headless_clock() - before, 1010);
    TG_end();
}

// A wait at the end of a script lets the program go on (think, animate) for
// that long before the input ends; polls meanwhile find nothing.
TEST(ScriptRun, TheInputEndsAfterTheLastWait) {
    Scratch_Dir dir;
    const char* name = "script_last_wait.events";
    write_file(name, "key x\nwait 1000\n");
    display_use_headless(name, nullptr);
    int64_t start = headless_clock();   // the script is read when the layer opens
    TG_begin();
    TG_mouse_event(0);
    EXPECT_EQ(TG_key_int(), 'x');
    // The loop ends because virtual time moves on while it polls. It stops at 950 so that its last
    // poll stays short of the 1000 at which the input ends.
    while (headless_clock() - start < 950) {
        TG_mouse_event(1);
        ASSERT_FALSE(TG_quit_requested);
    }
    TG_mouse_event(0);   // waiting jumps to the end
    EXPECT_TRUE(TG_quit_requested);
    EXPECT_GE(headless_clock() - start, 1000);
    TG_end();
}
