#include <cstring>
#include <string>

#include "control/command.h"
#include "control/graphics.h"
#include "screen/language.h"
#include "dialogs/options.h"
#include "platform/png_io.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "tests/support/program_fixture.h"
#include "records/pgn.h"
#include "screen/board.h"
#include "screen/screen.h"
#include "search/brute.h"
#include "search/observer.h"
#include "search/time.h"

using Game = ProgramTest;

// Fast and quiet: a shallow search, English, no first-run chooser.
static const char* fast_settings = "set language english\nset d 2\nset bell on\n";

// Screen points: the centre of a square of the normal board (not reverted),
// and a row of the Game menu.
static std::string square(const char* name) {
    int file = name[0] - 'a', rank = name[1] - '1';
    return std::to_string(96 + 40 * file + 20) + " " + std::to_string(26 + 40 * (7 - rank) + 20);
}
static std::string game_menu(int item) {
    // two events in the menu band open the bar, the block opens under "Game"
    std::string row_y = std::to_string(16 + 1 + 16 * item + 8);
    return "move 62 5\nmove 62 6\nmove 62 " + row_y + "\nclick 70 " + row_y + "\nwait 20\n";
}
static std::string user_move(const char* from, const char* to) {
    return "click " + square(from) + "\nwait 20\nclick " + square(to) + "\n";
}

// The move word of a move in coordinate notation, in the current position.
static uint32_t move_of(const char* coordinates) {
    int index;
    std::string t = std::string(coordinates) + "\n";
    if (!ascii2move(t.c_str(), index)) return 0;
    return movelist[index];
}

TEST_F(Game, AgainstTheComputerWithTakeBack) {
    write_file("zolt.set", fast_settings);
    std::string s = "wait 10\nkey a\nwait 10\n" + game_menu(9) +   // Human - Computer
                    user_move("e2", "e4") + "wait 3000\n" +       // the computer answers
                    game_menu(5) +                                 // Takeback (2 ply)
                    "wait 10\n" + user_move("d2", "d4") + "wait 3000\nkey ctrl+q\nwait 10\n";
    script(s.c_str());
    main_graphics();
    EXPECT_TRUE(quit);
    ASSERT_EQ(ply, 2);
    EXPECT_EQ(our_pgn_game.move_count, 2);
    EXPECT_EQ(player_type[WHITE], 0);
    EXPECT_EQ(player_type[BLACK], 1);
    // the game record holds the game on the board
    setup_initial_position();
    legal_movegen();
    EXPECT_EQ(our_pgn_game.moves[0], move_of("d2d4"));
    EXPECT_TRUE(read_file("zolt.pos").find("1. d4") != std::string::npos) << read_file("zolt.pos");
    // the computer's side carries its name, the human's none; the day of play
    EXPECT_STREQ(our_pgn_game.fields[5], "Zolt");
    EXPECT_STREQ(our_pgn_game.fields[4], "");
    EXPECT_EQ(strlen(our_pgn_game.fields[2]), 10u);
    // the bell: the user's two moves and the computer's two answers
    EXPECT_GE(headless_tone_count(), 4 * 3);
}

// Runs the scripted session, in which the human plays 1. e4 and the computer
// answers: afterwards two plies are on the board and the human still has White.
static void run_and_expect_one_answer() {
    main_graphics();
    EXPECT_TRUE(quit);
    EXPECT_EQ(ply, 2);
    EXPECT_EQ(player_type[WHITE], 0);
    EXPECT_EQ(player_type[BLACK], 1);
}

TEST_F(Game, SpaceBarMakesTheComputerMove) {
    write_file("zolt.set", fast_settings);
    // human against human: the space bar hands the side to move to the
    // computer, which answers at once; the human then has the other side
    std::string s = "wait 10\nkey a\nwait 10\n" + user_move("e2", "e4") + "wait 10\nkey space\nwait 3000\n" +
                    "key ctrl+q\nwait 10\n";
    script(s.c_str());
    run_and_expect_one_answer();
}

TEST_F(Game, SpaceThatStopsTheSearchIsNotTakenTwice) {
    // a deep search that the space bar cuts short: the computer moves, and
    // the same key press does not then hand the human's side over as well
    write_file("zolt.set", "set language english\nset d 40\nset bell on\n");
    std::string s = "wait 10\nkey a\nwait 10\n" + game_menu(9) + user_move("e2", "e4") +
                    "wait 200\nkey space\nwait 3000\nkey ctrl+q\nwait 10\n";
    script(s.c_str());
    run_and_expect_one_answer();
}

TEST_F(Game, ComputersPlayBothSidesUntilMate) {
    write_file("zolt.set", "set language english\nset d 3\n");
    write_file("zolt.pos", "; 60000 60000 \n[SetUp \"1\"]\n[FEN \"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1\"]\n\n*\n");
    // Computer - Computer; the mate window closes on a key, then Ctrl+Q
    std::string s = "wait 10\nkey a\nwait 10\n" + game_menu(10) + "wait 3000\nshot mate.png\nkey a\n" +
                    "wait 10\nshot after.png\nkey ctrl+q\nwait 10\n";
    script(s.c_str());
    main_graphics();
    EXPECT_TRUE(quit);
    EXPECT_EQ(ply, 1);
    // no legal moves: both players became human, and the window came once
    EXPECT_EQ(player_type[WHITE], 0);
    EXPECT_EQ(player_type[BLACK], 0);
    EXPECT_GT(shot_difference("mate.png", "after.png"), 0);
    EXPECT_EQ(mb_game->checked[8], true);
    EXPECT_STREQ(our_pgn_game.fields[6], "1-0");
    EXPECT_STREQ(our_pgn_game.fields[4], "Zolt");
}

// White mates on the board: the game's Result is set, kept in zolt.pos, and
// a saved game carries the seven standard tags.
TEST_F(Game, AGameThatEndsGetsItsResult) {
    write_file("zolt.set", fast_settings);
    write_file("zolt.pos", "; 60000 60000 \n[SetUp \"1\"]\n[FEN \"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1\"]\n\n*\n");
    std::string s = "wait 10\nkey a\nwait 10\n" + user_move("a1", "a8") + "wait 100\nkey a\nwait 10\nkey ctrl+q\nwait 10\n";
    script(s.c_str());
    main_graphics();
    ASSERT_EQ(ply, 1);
    EXPECT_STREQ(our_pgn_game.fields[6], "1-0");
    EXPECT_NE(read_file("zolt.pos").find("[Result \"1-0\"]"), std::string::npos) << read_file("zolt.pos");
    ASSERT_TRUE(our_pgn_game.save("saved.pgn"));
    std::string saved = read_file("saved.pgn");
    for (const char* tag : {"[Event \"?\"]", "[Site \"?\"]", "[Round \"?\"]", "[White \"?\"]", "[Black \"?\"]",
                            "[Result \"1-0\"]", "[Date \"", "1. Ra8# 1-0"})
        EXPECT_NE(saved.find(tag), std::string::npos) << tag << "\n" << saved;
}

// The Result follows the board: taking back the mate takes it away; a
// threefold repetition sets the draw.
TEST_F(Game, TheResultFollowsTakeBacksAndTheDrawRules) {
    write_file("zolt.set", fast_settings);
    write_file("zolt.pos", "; 60000 60000 \n[SetUp \"1\"]\n[FEN \"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1\"]\n\n*\n");
    std::string s = "wait 10\nkey a\nwait 10\n" + user_move("a1", "a8") + "wait 100\nkey a\nwait 10\n" +
                    game_menu(4) + "wait 10\n" +   // Takeback (1 ply)
                    user_move("a1", "b1") + user_move("g8", "h8") + user_move("b1", "a1") + user_move("h8", "g8") +
                    user_move("a1", "b1") + user_move("g8", "h8") + user_move("b1", "a1") + user_move("h8", "g8") +
                    "wait 10\nkey ctrl+q\nwait 10\n";
    script(s.c_str());
    main_graphics();
    ASSERT_EQ(ply, 8);
    EXPECT_STREQ(our_pgn_game.fields[6], "1/2-1/2");
}

TEST_F(Game, MovingThePointerRemovesTheComputersAccents) {
    write_file("zolt.set", fast_settings);
    std::string s = "wait 10\nkey a\nwait 10\n" + game_menu(9) + user_move("e2", "e4") +
                    "wait 3000\nshot accented.png\nmove 600 440\nwait 20\nshot moved.png\nwait 10\nquit\n";
    script(s.c_str());
    main_graphics();
    EXPECT_EQ(ply, 2);
    EXPECT_FALSE(the_board->accent_on);
    // the frames were on the board, which changed while nothing else moved on it
    EXPECT_GT(shot_difference("accented.png", "moved.png", 90, 20, 421, 351), 0);
}

TEST_F(Game, TheComputerResignsOnce) {
    write_file("zolt.set", "set language english\nset d 3\n");
    // Black has two pawns against two queens and a rook
    write_file("zolt.pos", "; 60000 60000 \n[SetUp \"1\"]\n[FEN \"k7/pp6/8/8/8/8/8/KQQR4 b - - 0 1\"]\n\n*\n");
    // Game/Play: the computer takes Black; the resignation closes on a key
    // and does not say so again after its next move
    std::string s = "wait 10\nkey a\nwait 10\n" + game_menu(6) + "wait 3000\nshot resign.png\nkey a\n" +
                    "wait 10\nshot after.png\n" + user_move("c1", "c2") + "wait 3000\nshot later.png\n" +
                    "key ctrl+q\nwait 10\n";
    script(s.c_str());
    main_graphics();
    EXPECT_TRUE(quit);
    EXPECT_EQ(ply, 3);
    EXPECT_GT(shot_difference("resign.png", "after.png"), 0);
    // after the computer's next move no window stands in the middle of the
    // screen: the window's white shows only in the first shot
    const int window = white_pixels("resign.png", 150, 150, 489, 329);
    EXPECT_GT(window, white_pixels("after.png", 150, 150, 489, 329));
    EXPECT_GT(window, white_pixels("later.png", 150, 150, 489, 329));
    EXPECT_STREQ(our_pgn_game.fields[6], "1-0");   // Black resigned
}

TEST_F(Game, ANewGameReArmsTheTimeMessage) {
    write_file("zolt.set", "set language english\nset t_inc 0\n");
    write_file("zolt.pos", "; -5 60000 \n[Event \"clock\"]\n\n1. e4 *\n");
    // the first message; a new game (Ctrl+N) with a full minute; White then
    // thinks for more than a minute: the message comes again
    std::string s = "wait 10\nkey a\nwait 10\nkey a\nwait 10\nkey ctrl+n\nwait 61000\n" +
                    user_move("e2", "e4") + "wait 10\nshot again.png\nkey a\nwait 10\nshot after.png\n" +
                    "key ctrl+q\nwait 10\n";
    script(s.c_str());
    main_graphics();
    EXPECT_TRUE(quit);
    EXPECT_EQ(ply, 1);
    EXPECT_LE(time_left[WHITE], 0);
    EXPECT_GT(shot_difference("again.png", "after.png", 150, 150, 490, 330), 0);
    EXPECT_STREQ(our_pgn_game.fields[6], "0-1");   // White's flag fell
}

TEST_F(Game, OnlineHelpFollowsThePointer) {
    write_file("zolt.set", "set language english\nset online_help on\n");
    // on the board, elsewhere on the board, on the book window, off every area
    std::string s = "wait 10\nkey a\nwait 10\nmove 200 200\nwait 10\nshot board.png\nmove 300 300\n"
                    "wait 10\nshot board2.png\nmove 20 420\nwait 10\nshot book.png\nmove 600 470\n"
                    "wait 10\nshot none.png\nquit\n";
    script(s.c_str());
    main_graphics();
    const int band[4] = {0, 0, 639, 15};
    EXPECT_EQ(shot_difference("board.png", "board2.png", band[0], band[1], band[2], band[3]), 0);
    EXPECT_GT(shot_difference("board.png", "book.png", band[0], band[1], band[2], band[3]), 0);
    EXPECT_GT(shot_difference("book.png", "none.png", band[0], band[1], band[2], band[3]), 0);
}

// Stepping through the game with the keys or the move list changes who plays
// which side (a take-back hands the side to move over, a step forward makes
// both players human); the player window shows it at once.
TEST_F(Game, PlayerWindowFollowsTheKeysAndTheMoveList) {
    struct Case {
        const char* name;
        const char* action;
        int white, black;
    } cases[] = {
        {"left key", "key left\n", 1, 0},
        {"move list", "click 510 165\n", 1, 0},
        {"right key", "key left\nwait 10\nkey right\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("zolt.set", fast_settings);
        write_file("zolt.pos", "; 60000 60000 \n[Event \"steps\"]\n\n1. e4 e5 *\n");
        // White human, Black the computer, then the step
        std::string s = "wait 10\nkey a\nwait 10\n" + game_menu(9) + "move 300 400\nwait 10\n" + c.action +
                        "wait 10\nshot step.png\nkey ctrl+q\nwait 10\n";
        script(s.c_str());
        main_graphics();
        EXPECT_EQ(player_type[WHITE], c.white);
        EXPECT_EQ(player_type[BLACK], c.black);
        Palette palette;
        Frame* shot = png_read_indexed("step.png", &palette);
        ASSERT_NE(shot, nullptr);
        plot_playerwindow();
        int differ = 0;
        for (int y = playerwindow.outer.y1; y <= playerwindow.outer.y2; y++)
            for (int x = playerwindow.outer.x1; x <= playerwindow.outer.x2; x++)
                differ += shot->pixels[y * shot->width + x] != TG_get_pixel(TG_screen(), x, y);
        frame_destroy(shot);
        EXPECT_EQ(differ, 0);
        quit = false;
        headless_clear();
    }
}

// The observer the program installs, which the test's hooks pass on to.
static Search_Observer program_observer;

// Every poll of the search moves the program's clock on by a fifth of a
// second, so that an annotation at one second a move takes seconds.
static bool slow_search_clock(bool interruptible) {
    const bool stop = program_observer.poll(interruptible);
    headless_clock_set(headless_clock() + 200);
    return stop;
}

// Annotating a file takes the engine's time, not the player's: the clock of
// the side to move stands still while the annotation runs, and the time White
// had already used before is still counted.
TEST_F(Game, AnnotatingDoesNotChargeThePlayersClock) {
    write_file("zolt.set", "set language english\nset bell off\n");
    write_file("game.pgn", "[Event \"t\"]\n[Result \"*\"]\n\n1. e4 e5 2. Nf3 *\n\n");
    // White thinks ten seconds; Annotate/Game, one second a move, Ok; Ctrl+Q
    // ten seconds after Ok, by when the annotation (three moves) is done
    std::string s = "wait 10\nkey a\nwait 10000\nmove 265 5\nmove 265 6\nmove 265 25\nclick 265 25\n"
                    "wait 20\nkey backspace\ntext 1\nwait 10\nclick 190 287\nwait 10000\nkey ctrl+q\nwait 10\n";
    script(s.c_str());
    program_observer = search_observer;
    search_observer.poll = slow_search_clock;
    main_graphics();
    search_observer = program_observer;
    EXPECT_TRUE(quit);
    EXPECT_NE(read_file("game.out").find("Nf3"), std::string::npos);
    // White's turn has lasted twenty seconds, three of them the annotation's
    int used = Time() - time_start;
    EXPECT_GT(used, 12000);
    EXPECT_LT(used, 19000);
}

// Iteration results of full searches (five iterations) made while the
// pointer was over the menu bar.
static int full_searches_on_the_bar = 0;
static bool note_report(int depth, char marker, int root_index) {
    if (marker == ' ' && depth == 5 && TG_mouse_y() <= 15) full_searches_on_the_bar++;
    return program_observer.report(depth, marker, root_index);
}

// Computer - Computer with the pointer brought onto the menu bar: the search
// stops once and the menu opens (at once, or with menus that open on a click,
// on a click on the bar); closed with Escape, the pointer resting on the bar
// stops no later search (each still reaches its full depth), and a hot key
// pressed while the computer thinks is acted on: Ctrl+Q quits.
TEST_F(Game, ComputerComputerOpensTheMenuOnceAndTakesHotKeys) {
    struct Case {
        const char* name;
        const char* settings;
        std::string choose;   // Game / Computer - Computer
        const char* open;
    } cases[] = {
        {"hover", "", game_menu(10), "move 62 5\n"},
        {"click", "set click_menu on\n", "click 62 8\nwait 20\nmove 70 185\nclick 70 185\nwait 20\n",
         "move 62 5\nwait 2000\nclick 62 8\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("zolt.set", std::string("set language english\nset d 5\n") + c.settings);
        std::string s = "wait 10\nkey a\nwait 10\n" + c.choose + "wait 2000\n" + c.open +
                        "wait 100\nshot menu.png\nkey escape\nwait 100\nshot closed.png\n" +
                        "wait 5000\nkey ctrl+q\nwait 5000\nshot late.png\nwait 10\n";
        script(s.c_str());
        full_searches_on_the_bar = 0;
        program_observer = search_observer;
        search_observer.report = note_report;
        main_graphics();
        search_observer = program_observer;
        EXPECT_TRUE(quit);                   // by Ctrl+Q, not by the end of the script
        EXPECT_GT(headless_pending(), 0);
        EXPECT_GT(full_searches_on_the_bar, 0);
        EXPECT_EQ(player_type[WHITE], 1);    // still Computer - Computer
        EXPECT_EQ(player_type[BLACK], 1);
        // the Game block was open below the bar, and closed again
        EXPECT_GT(shot_difference("menu.png", "closed.png", 40, 16, 200, 200), 0);
        quit = false;
        headless_clear();
    }
}

// A game as long as the program can keep: when the computer's move cannot be
// played any more, both players become human (the computers do not search
// the same position again and again), and the warning comes once.
TEST_F(Game, ComputerComputerStopsWhenTheGameIsTooLong) {
    write_file("zolt.set", "set language english\nset d 3\n");
    const char* shuffle[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    std::string moves;
    for (int i = 0; i < GAME_PLY_LIMIT - 1; i++) {
        if (i % 2 == 0) moves += std::to_string(i / 2 + 1) + ". ";
        moves += std::string(shuffle[i % 4]) + " ";
    }
    write_file("zolt.pos", "; 60000 60000 \n[Event \"long\"]\n\n" + moves + "*\n");
    std::string s = "wait 10\nkey a\nwait 10\n" + game_menu(10) + "wait 3000\nkey ctrl+q\nwait 10\n";
    script(s.c_str());
    testing::internal::CaptureStdout();
    main_graphics();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(quit);
    EXPECT_EQ(ply, GAME_PLY_LIMIT - 1);
    EXPECT_EQ(player_type[WHITE], 0);
    EXPECT_EQ(player_type[BLACK], 0);
    size_t first = out.find("the game is too long");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("the game is too long", first + 1), std::string::npos) << out;
}
