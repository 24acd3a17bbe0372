#include "dialogs/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/command.h"
#include "control/graphics.h"
#include "control/language.h"
#include "control/main.h"
#include "dialogs/fields_dialog.h"
#include "dialogs/setup_dialog.h"
#include "dialogs/winfun.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/bookbuild.h"
#include "records/annotate.h"
#include "records/pgn.h"
#include "screen/board.h"
#include "screen/colors.h"
#include "screen/figurine.h"
#include "screen/help.h"
#include "screen/navigation.h"
#include "screen/screen.h"
#include "search/brute.h"
#include "search/time.h"
#include "toolkit/tgraphix.h"

Menu       menu;
MenuBlock* mb_file      = nullptr;
MenuBlock* mb_game      = nullptr;
MenuBlock* mb_level     = nullptr;
MenuBlock* mb_increment = nullptr;
MenuBlock* mb_options   = nullptr;
MenuBlock* mb_accent    = nullptr;
MenuBlock* mb_language  = nullptr;
MenuBlock* mb_annotate  = nullptr;
MenuBlock* mb_book      = nullptr;
MenuBlock* mb_help      = nullptr;

// Blocks of the bar, by title.
enum { B_FILE, B_GAME, B_LEVEL, B_OPTIONS, B_ANNOTATE, B_BOOK, B_HELP };

// Items whose number the code below names.
const int GAME_HUMAN_HUMAN       = 8;
const int GAME_HUMAN_COMPUTER    = 9;
const int GAME_COMPUTER_COMPUTER = 10;
const int LEVEL_INCREMENT        = 8;
const int OPTIONS_ACCENT         = 4;
const int OPTIONS_LANGUAGE       = 9;

static const int level_minutes[7] = {1, 2, 5, 10, 30, 60, 999};
static const int increment_seconds[4] = {0, 1, 5, 12};

// Texts of the menus, by group of the texts table.
enum {
    T_TITLES = 0, T_FILE, T_GAME, T_LEVEL, T_INCREMENT, T_OPTIONS, T_ACCENT, T_LANGUAGE,
    T_ANNOTATE, T_BOOK, T_HELP,
    T_HELP_TITLE = 15, T_ABOUT_TITLE = 16, T_CREDITS_TITLE = 17,
    T_HELP_TEXT = 29, T_ABOUT_TEXT = 30, T_CREDITS_TEXT = 32, T_ANNOTATE_LINES = 37
};

static const char* const* texts(int group) { return text_index[language][group]; }

// ---------------------------------------------------------------- the screen

// The menus can be built and their flags switched before the screen shows
// the board (at start-up, and in the text modes where settings lines call
// the setters): drawing waits until the main loop runs.
static bool screen_ready() { return TG_is_open() && !intro; }

// The player, fields and book windows exist with the normal board only.
static bool small_screen_ready() { return screen_ready() && !use_large; }

static void redraw_player_window() {
    if (small_screen_ready()) plot_playerwindow();
}

static void plot_our_fields() {
    if (small_screen_ready()) plot_fields(our_pgn_game);
}

static void show_book_moves() {
    if (small_screen_ready()) plot_bookmoves();
}

// ---------------------------------------------------------------- the marks

static bool apply_mode(bool& flag, int mode) {
    switch (mode) {
    case SET_OFF:    flag = false; break;
    case SET_ON:     flag = true; break;
    case SET_TOGGLE: flag = !flag; break;
    default:         break;
    }
    return flag;
}

static void mark(MenuBlock* block, int item, bool on) {
    if (block && item < block->count) block->set(item, on ? 1 : 0);
}

// Marks the radio item of a run (clearing the others), or clears the whole
// run when item is -1.
static void mark_radio(MenuBlock* block, int first, int last, int item) {
    if (!block) return;
    for (int i = first; i <= last && i < block->count; i++)
        if (i != item) block->set(i, 0);
    if (item >= first && item <= last) block->set(item, 1);
}

static void mark_player_types() {
    int item = GAME_HUMAN_COMPUTER;
    if (player_type[WHITE] == 0 && player_type[BLACK] == 0) item = GAME_HUMAN_HUMAN;
    if (player_type[WHITE] == 1 && player_type[BLACK] == 1) item = GAME_COMPUTER_COMPUTER;
    mark_radio(mb_game, GAME_HUMAN_HUMAN, GAME_COMPUTER_COMPUTER, item);
}

int level_of_time(int seconds) {
    for (int i = 0; i < 7; i++)
        if (level_minutes[i] * 60 == seconds) return i;
    return -1;
}

static int increment_of_time(int seconds) {
    for (int i = 0; i < 4; i++)
        if (increment_seconds[i] == seconds) return i;
    return -1;
}

// The Level and Increment marks of the time per game and the increment in
// force (none when the value is no item of the block).
static void mark_time_control() {
    mark_radio(mb_level, 0, 6, level_of_time(time_init));
    mark_radio(mb_increment, 0, 3, increment_of_time(time_inc));
}

// ---------------------------------------------------------------- setters

void set_bell(int mode) { mark(mb_options, 0, apply_mode(use_bell, mode)); }

void set_revert(int mode) {
    mark(mb_options, 1, apply_mode(use_revert, mode));
    new_pos = true;
}

void set_animation(int mode) { mark(mb_options, 2, apply_mode(use_animation, mode)); }

void set_figurines(int mode) {
    mark(mb_options, 3, apply_mode(use_figurines, mode));
    if (!screen_ready()) return;
    if (use_figurines) plot_figurines();
    else erase_figurines();
}

void set_smart(int mode) { mark(mb_options, 5, apply_mode(use_smart, mode)); }
void set_drag(int mode) { mark(mb_options, 6, apply_mode(use_drag, mode)); }
void set_resign(int mode) { mark(mb_options, 7, apply_mode(use_resign, mode)); }

void set_tablebase(int mode) {
    apply_mode(use_tablebase, mode);
    if (use_tablebase && !tablebase_exists()) use_tablebase = false;
    mark(mb_options, 8, use_tablebase);
}

void actually_set_large() { the_board = use_large ? &grboard[0] : &grboard[1]; }

void set_large(int mode) {
    mark(mb_options, 10, apply_mode(use_large, mode));
    actually_set_large();
    if (mode != SET_SHOW && screen_ready()) redraw_screen();
}

void set_click_menu(int mode) { mark(mb_options, 12, apply_mode(use_click_menu, mode)); }
void set_online_help(int mode) {
    mark(mb_help, 0, apply_mode(use_online_help, mode));
    // switched off, the line on screen goes; either way the next line is drawn afresh
    if (!use_online_help && current_online_help >= 0 && TG_is_open()) TG_filled_box(0, 0, 639, 15, black);
    current_online_help = -1;
}
void set_accent_computer(int mode) { mark(mb_accent, 0, apply_mode(use_accent_computer, mode)); }
void set_accent_from(int mode) { mark(mb_accent, 1, apply_mode(use_accent_from, mode)); }
void set_accent_to(int mode) { mark(mb_accent, 2, apply_mode(use_accent_to, mode)); }
void set_book(int mode) {
    mark(mb_book, 0, apply_mode(use_book, mode));
    if (screen_ready()) show_book_moves();
}

void set_language(int l) {
    if (l != 0 && l != 1) l = language;
    language = l;
    define_menu();
    if (!screen_ready()) return;
    mark_radio(mb_language, 0, 1, l);
    redraw_old_screen();
}

void set_level(int i) {
    if (i < 0 || i > 6) return;
    time_init = level_minutes[i] * 60;
    time_left[WHITE] = time_left[BLACK] = level_minutes[i] * 60000;
    mark_radio(mb_level, 0, 6, i);
    new_time = true;
}

void set_increment(int i) {
    if (i < 0 || i > 3) return;
    time_inc = increment_seconds[i];
    mark_radio(mb_increment, 0, 3, i);
}

// ---------------------------------------------------------------- players

void set_player_type_human_human() {
    player_type[WHITE] = player_type[BLACK] = 0;
    mark_player_types();
    redraw_player_window();
}

void set_player_type_human_computer() {
    player_type[side] = 0;
    player_type[side ^ 1] = 1;
    mark_player_types();
    redraw_player_window();
}

void set_player_type_computer_computer() {
    player_type[WHITE] = player_type[BLACK] = 1;
    mark_player_types();
    redraw_player_window();
}

void swap_player_type() {
    swap_sides();
    mark_player_types();
    redraw_player_window();
}

void switch_to_human() {
    if (player_type[side] == 1) set_player_type_human_computer();
}

void switch_to_human(bool s) {
    // The computer keeps the side it was thinking for and the human takes
    // the other; a human side stays human. The search may call this from
    // any depth, so the side to move of the moment decides nothing.
    int other = s ? 1 : 0;
    if (player_type[other] != 1) return;
    player_type[side] = 0;
    player_type[side ^ 1] = 1;
    if (other != side) swap_sides();
    mark_player_types();
    redraw_player_window();
}

// ---------------------------------------------------------------- building

static const int ROOT[] = {-1};

static void define_block(int block, int group) {
    const int path[] = {block, -1};
    menu.define(path, texts(group));
}

static void define_sub_block(int block, int item, int group) {
    const int path[] = {block, item, -1};
    menu.define(path, texts(group));
}

static void define_hotkey(int block, int item, char key) {
    const int path[] = {block, item, -1};
    menu.define_hotkey(path, key, 0);
}

void define_menu() {
    menu.mark_colour = color_text;
    menu.define(ROOT, texts(T_TITLES));
    define_block(B_FILE, T_FILE);
    define_block(B_GAME, T_GAME);
    define_block(B_LEVEL, T_LEVEL);
    define_sub_block(B_LEVEL, LEVEL_INCREMENT, T_INCREMENT);
    define_block(B_OPTIONS, T_OPTIONS);
    define_sub_block(B_OPTIONS, OPTIONS_ACCENT, T_ACCENT);
    define_sub_block(B_OPTIONS, OPTIONS_LANGUAGE, T_LANGUAGE);
    define_block(B_ANNOTATE, T_ANNOTATE);
    define_block(B_BOOK, T_BOOK);
    define_block(B_HELP, T_HELP);

    mb_file = menu.blocks[B_FILE];
    mb_game = menu.blocks[B_GAME];
    mb_level = menu.blocks[B_LEVEL];
    mb_increment = mb_level->submenus[LEVEL_INCREMENT];
    mb_options = menu.blocks[B_OPTIONS];
    mb_accent = mb_options->submenus[OPTIONS_ACCENT];
    mb_language = mb_options->submenus[OPTIONS_LANGUAGE];
    mb_annotate = menu.blocks[B_ANNOTATE];
    mb_book = menu.blocks[B_BOOK];
    mb_help = menu.blocks[B_HELP];

    // radio runs, marked from the state they show
    mb_game->set_kind(GAME_HUMAN_HUMAN, GAME_COMPUTER_COMPUTER, MENU_ITEM_RADIO);
    mb_level->set_kind(0, 6, MENU_ITEM_RADIO);
    mb_increment->set_kind(0, 3, MENU_ITEM_RADIO);
    mb_language->set_kind(0, 1, MENU_ITEM_RADIO);
    mark_time_control();
    mark_radio(mb_language, 0, 1, language);

    // check marks from the flags, with the setters' side effects
    set_bell(SET_SHOW);
    set_revert(SET_SHOW);
    set_animation(SET_SHOW);
    set_figurines(SET_SHOW);
    set_smart(SET_SHOW);
    set_drag(SET_SHOW);
    set_resign(SET_SHOW);
    set_tablebase(SET_SHOW);
    set_large(SET_SHOW);
    set_click_menu(SET_SHOW);
    set_accent_computer(SET_SHOW);
    set_accent_from(SET_SHOW);
    set_accent_to(SET_SHOW);
    mark(mb_book, 0, use_book);
    mark(mb_help, 0, use_online_help);

    // hot keys: Ctrl+Q or Ctrl+E quits, Ctrl+N starts a new game; those of
    // an earlier language stay
    if (language == 0) define_hotkey(B_FILE, 7, 0x11);
    else define_hotkey(B_FILE, 7, 0x05);
    define_hotkey(B_GAME, 0, 0x0E);

    mark_player_types();
}

// ---------------------------------------------------------------- actions

// A new game is the game on the board, not one of the open PGN file (which
// stays open for the arrow keys); its fields start empty.
static void forget_game_record() {
    pgn_game_nr = pgn_games_nr;
    pgn_reset_our_fields();
    our_pgn_game.move_count = 0;
    plot_our_fields();
}

static void new_game() {
    setup_initial_position();
    new_pos = calc_new_moves = true;
    if (player_type[side] == 1) set_player_type_human_computer();
    forget_game_record();
}

static void computer_plays_now() {
    player_type[side] = 1;
    player_type[side ^ 1] = 0;
    mark_player_types();
    redraw_player_window();
}

static void take_back(int plies) {
    if (ply < plies) return;
    for (int i = 0; i < plies; i++) game_undomove();
    if (plies == 1) swap_player_type();
    new_pos = calc_new_moves = true;
}

// The file selector; false when it was cancelled.
static bool choose_file(const char* extension, std::string& name) {
    char* chosen = fileselect(extension);
    if (!chosen) return false;
    name = chosen;
    free(chosen);
    return true;
}

static void open_pgn_file() {
    std::string name;
    if (!choose_file("pgn", name)) return;
    if (!read_pgn_games(name.c_str()) || pgn_games_nr == 0) return;
    pgn_show_game(0);
}

static void close_pgn_file() {
    pgn_close_games();
    plot_our_fields();
}

static void choose_pgn_game() {
    if (pgn_games_nr == 0) return;
    int n = pgn_select();
    if (n < 0 || n >= pgn_games_nr) return;
    pgn_show_game(n);
}

static void save_pgn_game() {
    std::string name;
    if (!choose_file("pgn", name)) return;
    // the save tells the console; the screen shows it too
    if (!our_pgn_game.save(name.c_str())) text_window_unwritten(name.c_str(), errno, false);
}

// Issues "set virtual on|off", then "load NAME" with the book file's name
// without its ".htb".
static void load_book_file(bool on_disk) {
    std::string name;
    if (!choose_file("htb", name)) return;
    if (name.size() >= 4) name.resize(name.size() - 4);
    do_command(on_disk ? "set virtual on" : "set virtual off");
    std::string command = "load " + name;
    do_command(command.c_str());
    show_book_moves();
}

// "make FILE" with the PGN file's whole name; the book goes to "pgn.htb".
static void make_book_from_pgn() {
    std::string name;
    if (!choose_file("pgn", name)) return;
    do_command("set size book_hash 10K");
    std::string command = "make " + name;
    do_command(command.c_str());
}

// "rebel NAME" with the move-line file's name without its ".rbm".
static void make_book_from_rbm() {
    std::string name;
    if (!choose_file("rbm", name)) return;
    if (name.size() >= 4) name.resize(name.size() - 4);
    do_command("set size book_hash 10K");
    std::string command = "rebel " + name;
    do_command(command.c_str());
}

// The annotation dialog; unless cancelled, the games of its input file are
// read and annotated into its output file.
static void annotate_games() {
    bool ok = text_window_button_annotate("annotate", texts(T_ANNOTATE_LINES));
    if (ok && read_pgn_games(annotate_input_file)) {
        // the annotation's searches restart the move timer: the side to move
        // keeps the time it had used, and the annotation itself is not its time
        int used = Time() - time_start;
        annotate(annotate_output_file, annotate_seconds);
        time_start = Time() - used;
        new_time = true;
    }
    set_player_type_human_human();
}

void menu_do_code(int code) {
    switch (code) {
    // File
    case 0:   open_pgn_file(); break;
    case 100: close_pgn_file(); break;
    case 300: choose_pgn_game(); break;
    case 400: edit_our_fields(); break;
    case 500: save_pgn_game(); break;
    case 700:   // Quit
        quit = true;
        save_position();
        break;
    // Game
    case 1:       new_game(); break;
    case 1 + 100: // Fischerandom
        setup_fischerandom();
        new_pos = calc_new_moves = true;
        set_player_type_human_human();
        forget_game_record();
        break;
    case 1 + 200: // Setup: the game starts again from the position set up
        setup_manually();
        new_pos = calc_new_moves = true;
        set_player_type_human_human();
        forget_game_record();
        break;
    case 1 + 400: take_back(1); break;
    case 1 + 500: take_back(2); break;
    case 1 + 600: computer_plays_now(); break;
    case 1 + 800: set_player_type_human_human(); break;
    case 1 + 900: set_player_type_human_computer(); break;
    case 1 + 1000: set_player_type_computer_computer(); break;
    // Options
    case 3:        set_bell(SET_TOGGLE); break;
    case 3 + 100:  set_revert(SET_TOGGLE); break;
    case 3 + 200:  set_animation(SET_TOGGLE); break;
    case 3 + 300:  set_figurines(SET_TOGGLE); break;
    case 3 + 500:  set_smart(SET_TOGGLE); break;
    case 3 + 600:  set_drag(SET_TOGGLE); break;
    case 3 + 700:  set_resign(SET_TOGGLE); break;
    case 3 + 800:  set_tablebase(SET_TOGGLE); break;
    case 3 + 1000: set_large(SET_TOGGLE); break;
    case 3 + 1100: define_colors(); break;
    case 3 + 1200: set_click_menu(SET_TOGGLE); break;
    // the colours of the settings show at once
    case 3 + 1400: default_settings(); do_command("set colors"); mark_time_control(); break;
    case 3 + 1500: load_settings(); do_command("set colors"); mark_time_control(); break;
    case 3 + 1600: save_settings(); break;
    case 3 + 400:  set_accent_computer(SET_TOGGLE); break;   // Accent/0
    case 3 + 400 + 10000: set_accent_from(SET_TOGGLE); break;
    case 3 + 400 + 20000: set_accent_to(SET_TOGGLE); break;
    case 3 + 900:  set_language(0); break;                    // Language/0
    case 3 + 900 + 10000: set_language(1); break;
    // Annotate
    case 4:       annotate_games(); break;
    // Book
    case 5:       set_book(SET_TOGGLE); break;
    case 5 + 100: load_book_file(true); break;
    case 5 + 200: load_book_file(false); break;
    case 5 + 300: load_book_file(false); break;
    case 5 + 400: add_position(); break;
    case 5 + 500: add_variation(); break;
    case 5 + 600: make_book_from_pgn(); break;
    case 5 + 700: make_book_from_rbm(); break;
    // Help
    case 6:       set_online_help(SET_TOGGLE); break;
    case 6 + 100: text_window_group(T_HELP_TITLE, T_HELP_TEXT); break;
    case 6 + 200: text_window_group(T_ABOUT_TITLE, T_ABOUT_TEXT); break;
    case 6 + 300: text_window_group(T_CREDITS_TITLE, T_CREDITS_TEXT); break;
    default:
        // Level: time per game and the increment
        if (code >= 2 && code <= 2 + 600 && code % 100 == 2) set_level(code / 100);
        else if (code >= 2 + 800 && code <= 2 + 800 + 30000 && code % 10000 == 802)
            set_increment(code / 10000);
        break;
    }
}

void menu_do_item() {
    if (!menu.chosen) return;
    menu.chosen = false;
    int code = 0, scale = 1;
    for (int i = 0; i < MENU_PATH_LENGTH && menu.choice[i] >= 0; i++) {
        code += menu.choice[i] * scale;
        scale *= 100;
    }
    if (menu.choice[0] < 0) return;
    menu_do_code(code);
}

// ---------------------------------------------------------------- commands

// "set NAME BOOL" for each setter.
struct Setter_Row {
    const char* name;
    void (*setter)(int mode);
};
static const Setter_Row setter_rows[] = {
    {"bell", set_bell},
    {"book", set_book},
    {"tablebase", set_tablebase},
    {"revert", set_revert},
    {"accent_computer", set_accent_computer},
    {"accent_from", set_accent_from},
    {"accent_to", set_accent_to},
    {"animation", set_animation},
    {"smart", set_smart},
    {"drag", set_drag},
    {"figurines", set_figurines},
    {"click_menu", set_click_menu},
    {"online_help", set_online_help},
    {"resign", set_resign},
};

static void set_option_line(const char* line) {
    char name[80] = "", word[80] = "";
    sscanf(line, "%*s%79s%79s", name, word);
    for (const Setter_Row& row : setter_rows)
        if (!strcmp(name, row.name)) {
            row.setter(to_boolean(word) ? SET_ON : SET_OFF);
            return;
        }
}

static void set_language_line(const char* line) {
    char word[80] = "";
    sscanf(line, "%*s%*s%79s", word);
    if (!strcmp(word, "english")) language = 0;
    else if (!strcmp(word, "dutch")) language = 1;
    set_language(language);
}

void init_menu() {
    for (const Setter_Row& row : setter_rows) add_set_option(row.name, set_option_line);
    add_set_option("language", set_language_line);
}
