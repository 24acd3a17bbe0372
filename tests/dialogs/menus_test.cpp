#include <cstring>

#include "control/command.h"
#include "control/graphics.h"
#include "screen/language.h"
#include "control/main.h"
#include "dialogs/options.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/book.h"
#include "records/pgn.h"
#include "screen/navigation.h"
#include "screen/help.h"
#include "screen/screen.h"
#include "search/time.h"
#include "tests/support/program_fixture.h"

using Menus = ProgramTest;

static int item_code(int block, int item, int sub = -1) {
    return block + 100 * item + (sub > 0 ? 10000 * sub : 0);
}

// The first item marked among first..last, -1 when none.
static int marked(const MenuBlock* b, int first, int last) {
    for (int i = first; i <= last; i++)
        if (b->checked[i]) return i;
    return -1;
}

TEST_F(Menus, TreeInEnglish) {
    define_menu();
    ASSERT_EQ(menu.count, 7);
    const char* titles[] = {"File", "Game", "Level", "Options", "Annotate", "Book", "Help"};
    for (int i = 0; i < 7; i++) EXPECT_STREQ(menu.titles[i], titles[i]);
    struct Block_Case {
        const MenuBlock* block;
        int count;
        const char* first;
    };
    const Block_Case blocks[] = {
        {mb_file, 8, "Open PGN file"},   {mb_game, 11, "New"},
        {mb_level, 9, "0:01:00 / game"}, {mb_increment, 4, "0:00 sec/move extra"},
        {mb_options, 17, "Sound"},       {mb_accent, 3, "Computer moves"},
        {mb_language, 2, "English"},     {mb_annotate, 1, "Game"},
        {mb_book, 8, "Use book"},        {mb_help, 4, "Online help"},
    };
    for (const Block_Case& c : blocks) {
        ASSERT_NE(c.block, nullptr) << c.first;
        EXPECT_EQ(c.block->count, c.count) << c.first;
        EXPECT_STREQ(c.block->texts[0], c.first);
    }
    EXPECT_EQ(mb_level->submenus[8], mb_increment);
    EXPECT_EQ(mb_options->submenus[4], mb_accent);
    EXPECT_EQ(mb_options->submenus[9], mb_language);
    // separators cannot be chosen; radio runs
    EXPECT_EQ(mb_file->kinds[2], MENU_ITEM_OFF);
    EXPECT_EQ(mb_options->kinds[13], MENU_ITEM_OFF);
    for (int i = 8; i <= 10; i++) EXPECT_EQ(mb_game->kinds[i], MENU_ITEM_RADIO);
    for (int i = 0; i <= 6; i++) EXPECT_EQ(mb_level->kinds[i], MENU_ITEM_RADIO);
    EXPECT_EQ(mb_level->kinds[8], MENU_ITEM);
    // the start: two human players, one minute a game, no increment, English
    EXPECT_EQ(marked(mb_game, 8, 10), 8);
    EXPECT_EQ(marked(mb_level, 0, 6), 0);
    EXPECT_EQ(marked(mb_increment, 0, 3), 0);
    EXPECT_EQ(marked(mb_language, 0, 1), 0);
    // hot keys: Ctrl+Q quits, Ctrl+N starts a new game; their first letters underlined
    ASSERT_EQ(menu.hotkey_count, 2);
    EXPECT_EQ(menu.hotkey_key[0], 0x11);
    EXPECT_EQ(menu.hotkey_path[0][0], 0);
    EXPECT_EQ(menu.hotkey_path[0][1], 7);
    EXPECT_EQ(menu.hotkey_key[1], 0x0E);
    EXPECT_EQ(mb_file->underline[7], 0);
    EXPECT_EQ(mb_game->underline[0], 0);
}

TEST_F(Menus, DutchRebuildsEveryTextAndAddsItsHotKeys) {
    define_menu();
    set_language(1);
    EXPECT_EQ(language, 1);
    EXPECT_STREQ(menu.titles[0], "Bestand");
    EXPECT_STREQ(menu.titles[2], "Nivo");
    EXPECT_STREQ(mb_file->texts[7], "Einde");
    EXPECT_STREQ(mb_increment->texts[1], "0:01 sec/zet extra");
    EXPECT_STREQ(mb_language->texts[1], "Nederlands");
    EXPECT_STREQ(mb_help->texts[2], "Over Zolt");
    EXPECT_EQ(marked(mb_language, 0, 1), 1);
    ASSERT_EQ(menu.hotkey_count, 4);
    EXPECT_EQ(menu.hotkey_key[2], 0x05);
    // the English hot key stays: Ctrl+Q still chooses File/Einde
    menu.do_hotkey(0x11);
    EXPECT_TRUE(menu.chosen);
    EXPECT_EQ(menu.choice[0], 0);
    EXPECT_EQ(menu.choice[1], 7);
    // hot keys are only added, up to twenty
    for (int i = 0; i < 20; i++) set_language(i % 2);
    EXPECT_EQ(menu.hotkey_count, MENU_MAX_HOTKEYS);
}

TEST_F(Menus, SettersKeepFlagAndMarkTogether) {
    define_menu();
    struct Setter_Case {
        const char* name;
        bool* flag;
        MenuBlock** block;
        int item;
    };
    const Setter_Case cases[] = {
        {"bell", &use_bell, &mb_options, 0},
        {"revert", &use_revert, &mb_options, 1},
        {"animation", &use_animation, &mb_options, 2},
        {"figurines", &use_figurines, &mb_options, 3},
        {"smart", &use_smart, &mb_options, 5},
        {"drag", &use_drag, &mb_options, 6},
        {"resign", &use_resign, &mb_options, 7},
        {"click_menu", &use_click_menu, &mb_options, 12},
        {"online_help", &use_online_help, &mb_help, 0},
        {"accent_computer", &use_accent_computer, &mb_accent, 0},
        {"accent_from", &use_accent_from, &mb_accent, 1},
        {"accent_to", &use_accent_to, &mb_accent, 2},
        {"book", &use_book, &mb_book, 0},
    };
    for (const Setter_Case& c : cases) {
        for (const char* value : {"on", "off", "yes", "0"}) {
            std::string command = std::string("set ") + c.name + " " + value;
            bool on = !strcmp(value, "on") || !strcmp(value, "yes");
            ASSERT_TRUE(do_command(command.c_str()));
            EXPECT_EQ(*c.flag, on) << command;
            EXPECT_EQ((*c.block)->checked[c.item], on) << command;
        }
    }
    // a menu choice toggles the same flag and mark
    use_bell = false;
    set_bell(SET_SHOW);
    menu_do_code(item_code(3, 0));
    EXPECT_TRUE(use_bell);
    EXPECT_TRUE(mb_options->checked[0]);
    new_pos = false;
    menu_do_code(item_code(3, 1));
    EXPECT_TRUE(use_revert);
    EXPECT_TRUE(new_pos);
    menu_do_code(item_code(3, 4, 2));   // Options/Accent/Destination squares
    EXPECT_TRUE(use_accent_to);
    EXPECT_TRUE(mb_accent->checked[2]);
}

TEST_F(Menus, TablebaseCannotBeOnWithoutItsFiles) {
    define_menu();
    menu_do_code(item_code(3, 8));
    EXPECT_FALSE(use_tablebase);
    EXPECT_FALSE(mb_options->checked[8]);
    do_command("set tablebase on");
    EXPECT_FALSE(use_tablebase);
}

TEST_F(Menus, LevelAndIncrementSetTheClocks) {
    define_menu();
    const int minutes[] = {1, 2, 5, 10, 30, 60, 999};
    for (int i = 0; i < 7; i++) {
        menu_do_code(item_code(2, i));
        EXPECT_EQ(time_init, minutes[i] * 60);
        EXPECT_EQ(time_left[WHITE], minutes[i] * 60000);
        EXPECT_EQ(time_left[BLACK], minutes[i] * 60000);
        EXPECT_EQ(marked(mb_level, 0, 6), i);
    }
    const int seconds[] = {0, 1, 5, 12};
    for (int i = 3; i >= 0; i--) {
        menu_do_code(item_code(2, 8, i));
        EXPECT_EQ(time_inc, seconds[i]);
        EXPECT_EQ(marked(mb_increment, 0, 3), i);
    }
    // the marks follow the time control when the menus are built again
    menu_do_code(item_code(2, 4));
    menu_do_code(item_code(2, 8, 2));
    set_language(1);
    EXPECT_EQ(marked(mb_level, 0, 6), 4);
    EXPECT_EQ(marked(mb_increment, 0, 3), 2);
}

// Default options and Load options change the time per game and the
// increment as well: the Level and Increment marks follow them (an increment
// that is no item leaves none marked).
TEST_F(Menus, SettingsItemsKeepTheTimeMarksInStep) {
    define_menu();
    write_file("zolt.set", "set t_init 600\nset t_inc 1\n");
    struct Case {
        int item;
        int level, increment;
    } cases[] = {
        {15, 3, 1},    // Load options: 10 minutes, 1 second
        {14, 0, -1},   // Default options: 1 minute, 2 seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        menu_do_code(item_code(2, 5));      // 1:00:00 / game
        menu_do_code(item_code(2, 8, 3));   // 0:12 sec/move extra
        menu_do_code(item_code(3, c.item));
        EXPECT_EQ(marked(mb_level, 0, 6), c.level);
        EXPECT_EQ(marked(mb_increment, 0, 3), c.increment);
    }
}

// Switching the online help off takes its line out of the menu band (where
// the menu bar had put it back); switched on again, it shows the area under
// the pointer at once.
TEST_F(Menus, OnlineHelpOffClearsItsLine) {
    define_menu();
    auto band_white = [] {
        int n = 0;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 640; x++) n += TG_get_pixel(TG_screen(), x, y) == white;
        return n;
    };
    set_online_help(1);
    show_online_help(0);
    ASSERT_GT(band_white(), 0);
    menu_do_code(item_code(6, 0));   // Help/Online help
    EXPECT_FALSE(use_online_help);
    EXPECT_EQ(band_white(), 0);
    menu_do_code(item_code(6, 0));
    EXPECT_TRUE(use_online_help);
    show_online_help(0);
    EXPECT_GT(band_white(), 0);
}

TEST_F(Menus, PlayerTypes) {
    define_menu();
    setup_initial_position();
    legal_movegen();
    menu_do_code(item_code(1, 10));
    EXPECT_EQ(player_type[WHITE], 1);
    EXPECT_EQ(player_type[BLACK], 1);
    EXPECT_EQ(marked(mb_game, 8, 10), 10);
    // New in a computer-against-computer game: the human gets White
    menu_do_code(item_code(1, 0));
    EXPECT_EQ(player_type[WHITE], 0);
    EXPECT_EQ(player_type[BLACK], 1);
    EXPECT_EQ(marked(mb_game, 8, 10), 9);
    // New between two humans changes no player type
    menu_do_code(item_code(1, 8));
    menu_do_code(item_code(1, 0));
    EXPECT_EQ(player_type[WHITE], 0);
    EXPECT_EQ(player_type[BLACK], 0);
    EXPECT_EQ(marked(mb_game, 8, 10), 8);
    // Play: the computer takes the side to move
    menu_do_code(item_code(1, 6));
    EXPECT_EQ(player_type[WHITE], 1);
    EXPECT_EQ(player_type[BLACK], 0);
    EXPECT_EQ(marked(mb_game, 8, 10), 9);
    // Escape while the computer thinks for White in a computer game: it keeps
    // White and the human gets Black, whichever side the search was looking at
    for (int node_side = 0; node_side < 2; node_side++) {
        set_player_type_computer_computer();
        side = (uint8_t)node_side;
        switch_to_human(true);
        EXPECT_EQ(player_type[WHITE], 1);
        EXPECT_EQ(player_type[BLACK], 0);
        EXPECT_EQ(marked(mb_game, 8, 10), 9);
        // against a human the types stay
        switch_to_human(true);
        EXPECT_EQ(player_type[WHITE], 1);
        EXPECT_EQ(player_type[BLACK], 0);
    }
    side = WHITE;
}

TEST_F(Menus, TakeBacks) {
    define_menu();
    setup_initial_position();
    legal_movegen();
    set_player_type_human_computer();
    // nothing to take back at the start
    menu_do_code(item_code(1, 4));
    menu_do_code(item_code(1, 5));
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(player_type[WHITE], 0);
    int index;
    ASSERT_TRUE(ascii2move("e2e4\n", index));
    ASSERT_TRUE(game_playmove(movelist[index]));
    legal_movegen();
    // two plies cannot be taken back after one
    menu_do_code(item_code(1, 5));
    EXPECT_EQ(ply, 1);
    // one ply: the move goes, and so do the player types
    new_pos = calc_new_moves = false;
    menu_do_code(item_code(1, 4));
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(side, WHITE);
    EXPECT_EQ(player_type[WHITE], 1);
    EXPECT_EQ(player_type[BLACK], 0);
    EXPECT_TRUE(new_pos);
    EXPECT_TRUE(calc_new_moves);
    legal_movegen();
    ASSERT_TRUE(ascii2move("d2d4\n", index));
    ASSERT_TRUE(game_playmove(movelist[index]));
    legal_movegen();
    ASSERT_TRUE(ascii2move("d7d5\n", index));
    ASSERT_TRUE(game_playmove(movelist[index]));
    legal_movegen();
    menu_do_code(item_code(1, 5));
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(player_type[WHITE], 1);
}

TEST_F(Menus, QuitSavesTheGame) {
    define_menu();
    setup_initial_position();
    legal_movegen();
    menu_do_code(item_code(0, 7));
    EXPECT_TRUE(quit);
    EXPECT_TRUE(file_exists("zolt.pos"));
}

TEST_F(Menus, ChosenByTheMouse) {
    define_menu();
    use_bell = true;
    set_bell(SET_SHOW);
    // into the bar, onto "Options", down to "Sound", press
    const MenuBlock* b = mb_options;
    int title_x = menu.positions[3] + 12;
    int row0_y = 16 + 1 + 8;
    std::string lines = "move " + std::to_string(title_x) + " 5\n" + "move " +
                        std::to_string(title_x) + " " + std::to_string(row0_y) + "\n" +
                        "click " + std::to_string(b->x + 20) + " " + std::to_string(row0_y) + "\n";
    script(lines.c_str());
    menu.get_item(false);
    ASSERT_TRUE(menu.chosen);
    menu_do_item();
    EXPECT_FALSE(menu.chosen);
    EXPECT_FALSE(use_bell);
    EXPECT_FALSE(mb_options->checked[0]);
    // a cascade: Options / Language / Dutch
    int language_y = 16 + 1 + 16 * 9 + 8;
    int dutch_y = language_y + 16;
    int sub_x = mb_options->x + mb_options->width + 20;
    lines = "move " + std::to_string(title_x) + " 5\n" + "move " + std::to_string(title_x) + " " +
            std::to_string(language_y) + "\n" + "move " + std::to_string(sub_x) + " " +
            std::to_string(language_y) + "\n" + "click " + std::to_string(sub_x) + " " +
            std::to_string(dutch_y) + "\n";
    script(lines.c_str());
    menu.get_item(false);
    ASSERT_TRUE(menu.chosen);
    menu_do_item();
    EXPECT_EQ(language, 1);
    EXPECT_STREQ(menu.titles[3], "Opties");
}

static const char* two_games =
    "[Event \"first\"]\n[White \"Anna\"]\n[Black \"Bert\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n\n"
    "[Event \"second\"]\n[White \"Cleo\"]\n[Black \"Dirk\"]\n[Result \"0-1\"]\n\n1. d4 d5 0-1\n";

TEST_F(Menus, FileItemsWithTheSelector) {
    define_menu();
    setup_initial_position();
    legal_movegen();
    write_file("games.pgn", two_games);
    // no file open: Choose PGN game does nothing
    menu_do_code(item_code(0, 3));
    EXPECT_EQ(pgn_games_nr, 0);
    // cancelled: Escape empties the entry, a second Escape cancels
    script("wait 10\nkey escape\nwait 10\nkey escape\nwait 10\n");
    menu_do_code(item_code(0, 0));
    EXPECT_EQ(pgn_games_nr, 0);
    EXPECT_EQ(ply, 0);
    // the listing is ".", "..", "data", then the PGN file: down to it and Enter
    script("wait 10\nkey down\nkey down\nkey down\nwait 10\nkey enter\nwait 10\n");
    menu_do_code(item_code(0, 0));
    ASSERT_EQ(pgn_games_nr, 2);
    EXPECT_EQ(pgn_game_nr, 0);
    EXPECT_STREQ(our_pgn_game.fields[1 + 3], "Anna");   // Event Site Date Round White
    // the arrow keys play the game's moves from its start
    EXPECT_EQ(ply, 0);
    pgn_next_move(0);
    EXPECT_EQ(ply, 3);
    // Close PGN file
    menu_do_code(item_code(0, 1));
    EXPECT_EQ(pgn_games_nr, 0);
    EXPECT_STREQ(our_pgn_game.fields[4], "");
}

// A file chosen with the selector that holds no game says so in the error
// window, and on the console in one line.
TEST_F(Menus, OpeningAFileWithoutGamesSaysSo) {
    define_menu();
    init_screen();
    setup_initial_position();
    legal_movegen();
    write_file("letter.pgn", "Dear friend,\nno game in here.\n");
    const char* keep = getenv("ZOLT_DIALOG_SHOTS");
    std::string shot = std::string(keep ? keep : ".") + "/no_game_window.png";
    script(("wait 10\nkey escape\ntext letter.pgn\nwait 10\nkey enter\nwait 10\nshot " + shot +
            "\nkey a\nwait 10\n").c_str());
    testing::internal::CaptureStdout();
    menu_do_code(item_code(0, 0));
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(pgn_games_nr, 0);
    EXPECT_NE(said.find("holds no game"), std::string::npos) << said;
    EXPECT_EQ(headless_pending(), 0);
    EXPECT_TRUE(file_exists(shot.c_str()));
}

TEST_F(Menus, SaveGameAppendsToTheChosenFile) {
    define_menu();
    setup_initial_position();
    legal_movegen();
    int index;
    ASSERT_TRUE(ascii2move("e2e4\n", index));
    our_pgn_game.moves[0] = movelist[index];
    ASSERT_TRUE(game_playmove(movelist[index]));
    our_pgn_game.move_count = 1;
    legal_movegen();
    // a typed name, after Escape has emptied the entry
    script("wait 10\nkey escape\ntext saved.pgn\nwait 10\nkey enter\nwait 10\n");
    menu_do_code(item_code(0, 5));
    ASSERT_TRUE(file_exists("saved.pgn"));
    EXPECT_NE(read_file("saved.pgn").find("1. e4"), std::string::npos) << read_file("saved.pgn");
}

TEST_F(Menus, BookItemsChooseTheDiskMode) {
    define_menu();
    setup_initial_position();
    legal_movegen();
    write_file("small.htb", "");
    book_hash.virtual_mode = false;
    // cancelled: nothing changes
    script("wait 10\nkey escape\nwait 10\nkey escape\nwait 10\n");
    menu_do_code(item_code(5, 1));
    EXPECT_FALSE(book_hash.virtual_mode);
    // Open book (read only) keeps the table on disk, Load book reads it into
    // memory; the listing is ".", "..", "data", then the book
    testing::internal::CaptureStdout();
    script("wait 10\nkey down\nkey down\nkey down\nwait 10\nkey enter\nwait 10\n");
    menu_do_code(item_code(5, 1));
    EXPECT_TRUE(book_hash.virtual_mode);
    script("wait 10\nkey down\nkey down\nkey down\nwait 10\nkey enter\nwait 10\n");
    menu_do_code(item_code(5, 2));
    EXPECT_FALSE(book_hash.virtual_mode);
    testing::internal::GetCapturedStdout();
}
