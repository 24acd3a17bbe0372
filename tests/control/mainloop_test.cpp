#include <cstring>

#include "control/command.h"
#include "control/graphics.h"
#include "screen/language.h"
#include "dialogs/options.h"
#include "platform/png_io.h"
#include "position/board.h"
#include "tests/support/program_fixture.h"
#include "records/pgn.h"
#include "screen/board.h"
#include "screen/colors.h"
#include "search/time.h"

using MainLoop = ProgramTest;

// A settings file that keeps the first-run chooser away.
static const char* quiet_settings = "set language english\nset bell off\n";

// White pixels in the middle of a screenshot: a text window is showing.
static int white_in_middle(const char* shot) { return white_pixels(shot, 200, 200, 439, 279); }

TEST_F(MainLoop, FirstRunAsksForTheLanguageThenWelcomesAndQuitsOnCtrlQ) {
    // chooser: " English "; welcome: any key; then Ctrl+Q
    script("wait 10\nshot chooser.png\nclick 376 222\nwait 10\nshot welcome.png\nkey a\n"
           "wait 10\nkey ctrl+q\nwait 10\n");
    main_graphics();
    EXPECT_TRUE(quit);
    EXPECT_EQ(language, 0);
    EXPECT_TRUE(file_exists("zolt.set"));
    EXPECT_EQ(read_file("zolt.set").rfind("# This file contains", 0), 0u);
    EXPECT_TRUE(file_exists("zolt.pos"));
    EXPECT_GT(white_in_middle("chooser.png"), 0);
    EXPECT_GT(white_in_middle("welcome.png"), 0);
}

TEST_F(MainLoop, MateIsAnnouncedOnce) {
    write_file("zolt.set", quiet_settings);
    write_file("zolt.pos", "; 60000 60000 \n[SetUp \"1\"]\n[FEN \"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\"]\n\n*\n");
    // welcome, then the mate window closes on a key, then Ctrl+Q reaches the loop
    script("wait 10\nkey a\nwait 10\nshot mate.png\nkey a\nwait 10\nshot after.png\nkey ctrl+q\nwait 10\n");
    main_graphics();
    EXPECT_TRUE(quit);
    // the window was there, closed on the first key and did not come back: Ctrl+Q quit
    EXPECT_GT(white_in_middle("mate.png"), white_in_middle("after.png"));
    EXPECT_GT(shot_difference("mate.png", "after.png"), 0);
}

TEST_F(MainLoop, FlagFallIsAnnouncedOnceAndTheGameGoesOn) {
    write_file("zolt.set", quiet_settings);
    write_file("zolt.pos", "; -5 60000 \n[Event \"clock\"]\n\n1. e4 *\n");
    // after the message Black plays 1... e5 on the board
    script("wait 10\nkey a\nwait 10\nshot flag.png\nkey a\nwait 10\nshot after.png\n"
           "click 275 85\nwait 10\nclick 275 165\nwait 10\nkey ctrl+q\nwait 10\n");
    main_graphics();
    EXPECT_TRUE(quit);
    EXPECT_GT(white_in_middle("flag.png"), white_in_middle("after.png"));
    EXPECT_GT(shot_difference("flag.png", "after.png"), 0);
    EXPECT_EQ(ply, 2);
}

TEST_F(MainLoop, KeysReachTheMenusTheHelpAndTheGame) {
    write_file("zolt.set", quiet_settings);
    write_file("zolt.pos", "; 60000 60000 \n[Event \"keys\"]\n\n1. e4 e5 2. Nf3 *\n");
    // F1 shows the key help; the arrows step through the game on the board:
    // back one, back to the start, forward one, forward to the end; the menu's
    // hot key Ctrl+Q quits before the script ends
    script("wait 10\nkey a\nwait 10\nkey f1\nwait 10\nshot help.png\nkey a\nwait 10\nshot board.png\n"
           "key left\nwait 10\nshot back.png\nkey alt+left\nwait 10\nkey right\nwait 10\nkey alt+right\n"
           "wait 10\nkey ctrl+q\nwait 10\nshot unused.png\nquit\n");
    main_graphics();
    EXPECT_TRUE(quit);
    EXPECT_GT(headless_pending(), 0);
    EXPECT_EQ(ply, 3);
    EXPECT_GT(white_in_middle("help.png"), white_in_middle("board.png"));
    EXPECT_GT(shot_difference("board.png", "back.png"), 0);
}

TEST_F(MainLoop, HotKeysStartANewGameAndQuit) {
    write_file("zolt.set", quiet_settings);
    write_file("zolt.pos", "; 60000 60000 \n[Event \"keys\"]\n\n1. e4 e5 *\n");
    script("wait 10\nkey a\nwait 10\nkey ctrl+n\nwait 10\nkey ctrl+q\nwait 10\n");
    main_graphics();
    EXPECT_TRUE(quit);
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(our_pgn_game.move_count, 0);
}

TEST_F(MainLoop, ExtendedKeysAreNotHotKeys) {
    // Alt+Backspace (0x10E) and Alt+W (0x111) have the low bytes of Ctrl+N and
    // Ctrl+Q: neither may start a new game or quit, so the second move is
    // still played after them.
    write_file("zolt.set", quiet_settings);
    script("wait 10\nkey a\nwait 10\n"
           "click 275 285\nwait 10\nclick 275 205\nwait 10\n"
           "key alt+backspace\nwait 10\nkey alt+w\nwait 10\n"
           "click 275 85\nwait 10\nclick 275 165\nwait 10\n"
           "key ctrl+q\nwait 10\n");
    main_graphics();
    EXPECT_TRUE(quit);
    EXPECT_EQ(ply, 2);
}

// Once a game is over its clocks stand still: the mated side is not charged
// for the time the position stays on the board.
TEST_F(MainLoop, ClocksStopWhenTheGameIsOver) {
    write_file("zolt.set", quiet_settings);
    write_file("zolt.pos", "; 60000 60000 \n[SetUp \"1\"]\n[FEN \"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\"]\n\n*\n");
    script("wait 10\nkey a\nwait 10\nkey a\nwait 10\nshot over.png\nwait 30000\nshot later.png\n"
           "key ctrl+q\nwait 10\n");
    main_graphics();
    EXPECT_TRUE(quit);
    EXPECT_LT(Time() - time_start, 1000);
    EXPECT_EQ(shot_difference("over.png", "later.png"), 0);
}

// Frame pixels (the three outlines along the top edge) of a square of the
// normal board in a screenshot that show the text colour.
static int framed_pixels(const char* shot, const char* square_name) {
    Palette palette;
    Frame* f = png_read_indexed(shot, &palette);
    if (!f) return -1;
    int x0 = 96 + 40 * (square_name[0] - 'a'), y0 = 26 + 40 * (7 - (square_name[1] - '1'));
    int n = 0;
    for (int i = 0; i < 3; i++)
        for (int x = x0 + i; x < x0 + 40 - i; x++) n += f->pixels[(y0 + i) * f->width + x] == color_text;
    frame_destroy(f);
    return n;
}

// A move replayed with the right arrow (also with Ctrl or Alt) is framed as
// the computer's move is, and the frame stays on the next turns of the loop
// until the pointer moves.
TEST_F(MainLoop, ReplayedMoveIsFramedUntilThePointerMoves) {
    struct Case {
        const char* name;
        const char* steps;
    } cases[] = {
        {"right", "key left\nwait 10\nkey right\n"},
        {"ctrl+right", "key alt+left\nwait 10\nkey ctrl+right\n"},
        {"alt+right", "key left\nwait 10\nkey left\nwait 10\nkey alt+right\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("zolt.set", quiet_settings);
        write_file("zolt.pos", "; 60000 60000 \n[Event \"replay\"]\n\n1. e4 e5 2. Nf3 *\n");
        std::string s = std::string("wait 10\nkey a\nwait 10\n") + c.steps +
                        "wait 100\nshot framed.png\nmove 600 440\nwait 10\nshot moved.png\nquit\n";
        script(s.c_str());
        main_graphics();
        EXPECT_EQ(ply, 3);
        // 2. Nf3: g1 and f3 framed (40 + 38 + 36 pixels along each top edge)
        EXPECT_EQ(framed_pixels("framed.png", "g1"), 114);
        EXPECT_EQ(framed_pixels("framed.png", "f3"), 114);
        EXPECT_EQ(framed_pixels("framed.png", "e4"), 0);
        EXPECT_EQ(framed_pixels("moved.png", "g1"), 0);
        EXPECT_EQ(framed_pixels("moved.png", "f3"), 0);
        EXPECT_FALSE(the_board->accent_on);
        quit = false;
        headless_clear();
    }
}
