#include "dialogs/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogs/fields_dialog.h"
#include "dialogs/setup_dialog.h"
#include "dialogs/winfun.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/annotate.h"
#include "records/book.h"
#include "records/bookbuild.h"
#include "records/pgn.h"
#include "screen/board.h"
#include "screen/colors.h"
#include "screen/figurine.h"
#include "screen/help.h"
#include "screen/language.h"
#include "screen/navigation.h"
#include "screen/screen.h"
#include "search/brute.h"
#include "search/observer.h"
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

bool (*menu_command)(const char* line) = nullptr;
void (*menu_default_settings)() = nullptr;
void (*menu_load_settings)() = nullptr;
bool (*menu_save_settings)() = nullptr;

static void command(const char* line) {
    if (menu_command) menu_command(line);
}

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

// ---------------------------------------------------------------- the options

// What changes with a flag, after it has its new value.
static void revert_effect(int) { new_pos = true; }

static void figurines_effect(int) {
    if (!screen_ready()) return;
    if (use_figurines) plot_figurines();
    else erase_figurines();
}

static void tablebase_effect(int) {
    if (use_tablebase && !tablebase_exists()) use_tablebase = false;
}

static void large_effect(int mode) {
    actually_set_large();
    if (mode != SET_SHOW && screen_ready()) redraw_screen();
}

// Building the menus only marks the item; switched off, the line on screen
// goes, and either way the next line is drawn afresh.
static void online_help_effect(int mode) {
    if (mode == SET_SHOW) return;
    if (!use_online_help && current_online_help >= 0 && TG_is_open()) TG_filled_box(0, 0, 639, 15, black);
    current_online_help = -1;
}

// Building the menus only marks the item.
static void book_effect(int mode) {
    if (mode != SET_SHOW && screen_ready()) show_book_moves();
}

const int NO_BLOCK  = -1;   // the option is no menu item
const int NO_SUB    = -1;   // the item is one of the block itself
const int NO_PRESET = -1;   // the default settings leave the option

// The options the settings file keeps come first, in the order it writes
// them.
const Option option_table[] = {
    // name              flag                  block      item            sub     effect              preset     saved
    {"bell",             &use_bell,            B_OPTIONS, 0,              NO_SUB, nullptr,            SET_ON,    true},
    {"book",             &use_book,            B_BOOK,    0,              NO_SUB, book_effect,        NO_PRESET, true},
    {"tablebase",        &use_tablebase,       B_OPTIONS, 8,              NO_SUB, tablebase_effect,   SET_ON,    true},
    {"accent_computer",  &use_accent_computer, B_OPTIONS, OPTIONS_ACCENT, 0,      nullptr,            SET_ON,    true},
    {"accent_from",      &use_accent_from,     B_OPTIONS, OPTIONS_ACCENT, 1,      nullptr,            SET_ON,    true},
    {"accent_to",        &use_accent_to,       B_OPTIONS, OPTIONS_ACCENT, 2,      nullptr,            SET_OFF,   true},
    {"smart",            &use_smart,           B_OPTIONS, 5,              NO_SUB, nullptr,            SET_ON,    true},
    {"drag",             &use_drag,            B_OPTIONS, 6,              NO_SUB, nullptr,            SET_ON,    true},
    {"resign",           &use_resign,          B_OPTIONS, 7,              NO_SUB, nullptr,            SET_ON,    true},
    {"animation",        &use_animation,       B_OPTIONS, 2,              NO_SUB, nullptr,            SET_ON,    true},
    {"figurines",        &use_figurines,       B_OPTIONS, 3,              NO_SUB, figurines_effect,   SET_ON,    true},
    {"click_menu",       &use_click_menu,      B_OPTIONS, 12,             NO_SUB, nullptr,            SET_OFF,   true},
    {"online_help",      &use_online_help,     B_HELP,    0,              NO_SUB, online_help_effect, NO_PRESET, true},
    {"revert",           &use_revert,          B_OPTIONS, 1,              NO_SUB, revert_effect,      NO_PRESET, false},
    {nullptr,            &use_large,           B_OPTIONS, 10,             NO_SUB, large_effect,       NO_PRESET, false},
    // switches of the engine, set by commands only
    {"auto",             &use_auto,            NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
    {"trans",            &use_trans,           NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
    {"pawn_hash",        &use_pawn_hash,       NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
    {"null",             &use_null,            NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
    {"extensions",       &use_extensions,      NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
    {"recap",            &use_recap,           NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
    {"double",           &use_double,          NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
    {"ponder",           &use_ponder,          NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
    {"brain",            &use_brain,           NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
    {"clock",            &use_clock,           NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
    // the next book loaded stays in its file (Open book) instead of memory
    {"virtual",          &book_hash.virtual_mode,
                                               NO_BLOCK,  0,              NO_SUB, nullptr,            NO_PRESET, false},
};
const int option_count = sizeof option_table / sizeof option_table[0];

const Option* find_option(const char* name) {
    for (const Option& o : option_table)
        if (o.name && !strcmp(o.name, name)) return &o;
    return nullptr;
}

int option_code(const Option& o) {
    if (o.block == NO_BLOCK) return -1;
    return o.block + 100 * o.item + (o.sub > 0 ? 10000 * o.sub : 0);
}

// The block that holds the option's item (none before the menus are built).
static MenuBlock* option_block(const Option& o) {
    if (o.block < 0 || o.block >= menu.count || !menu.blocks) return nullptr;
    MenuBlock* b = menu.blocks[o.block];
    if (b && o.sub != NO_SUB) b = o.item < b->count ? b->submenus[o.item] : nullptr;
    return b;
}

void set_option(const Option& o, int mode) {
    apply_mode(*o.flag, mode);
    if (o.effect) o.effect(mode);
    mark(option_block(o), o.sub != NO_SUB ? o.sub : o.item, *o.flag);
}

static const Option& option_of(const bool& flag) {
    for (const Option& o : option_table)
        if (o.flag == &flag) return o;
    return option_table[0];   // every setter below has its row
}

void set_bell(int mode) { set_option(option_of(use_bell), mode); }
void set_revert(int mode) { set_option(option_of(use_revert), mode); }
void set_animation(int mode) { set_option(option_of(use_animation), mode); }
void set_figurines(int mode) { set_option(option_of(use_figurines), mode); }
void set_smart(int mode) { set_option(option_of(use_smart), mode); }
void set_drag(int mode) { set_option(option_of(use_drag), mode); }
void set_resign(int mode) { set_option(option_of(use_resign), mode); }
void set_tablebase(int mode) { set_option(option_of(use_tablebase), mode); }
void set_large(int mode) { set_option(option_of(use_large), mode); }
void set_click_menu(int mode) { set_option(option_of(use_click_menu), mode); }
void set_online_help(int mode) { set_option(option_of(use_online_help), mode); }
void set_accent_computer(int mode) { set_option(option_of(use_accent_computer), mode); }
void set_accent_from(int mode) { set_option(option_of(use_accent_from), mode); }
void set_accent_to(int mode) { set_option(option_of(use_accent_to), mode); }
void set_book(int mode) { set_option(option_of(use_book), mode); }

void actually_set_large() { the_board = use_large ? &grboard[0] : &grboard[1]; }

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

    // check marks from the flags, with what changes with them
    for (const Option& o : option_table)
        if (o.block != NO_BLOCK) set_option(o, SET_SHOW);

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
    command(on_disk ? "set virtual on" : "set virtual off");
    std::string line = "load " + name;
    command(line.c_str());
    show_book_moves();
}

// "make FILE" with the PGN file's whole name; the book goes to "pgn.htb".
static void make_book_from_pgn() {
    std::string name;
    if (!choose_file("pgn", name)) return;
    command("set size book_hash 10K");
    std::string line = "make " + name;
    command(line.c_str());
}

// "rebel NAME" with the move-line file's name without its ".rbm".
static void make_book_from_rbm() {
    std::string name;
    if (!choose_file("rbm", name)) return;
    if (name.size() >= 4) name.resize(name.size() - 4);
    command("set size book_hash 10K");
    std::string line = "rebel " + name;
    command(line.c_str());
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
    for (const Option& o : option_table)
        if (option_code(o) == code) {
            set_option(o, SET_TOGGLE);
            return;
        }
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
    // Options (the on/off items toggle their option, above)
    case 3 + 1100: define_colors(); break;
    // the colours of the settings show at once
    case 3 + 1400:
        if (menu_default_settings) menu_default_settings();
        command("set colors");
        mark_time_control();
        break;
    case 3 + 1500:
        if (menu_load_settings) menu_load_settings();
        command("set colors");
        mark_time_control();
        break;
    case 3 + 1600:
        if (menu_save_settings) menu_save_settings();
        break;
    case 3 + 900:  set_language(0); break;                    // Language/0
    case 3 + 900 + 10000: set_language(1); break;
    // Annotate
    case 4:       annotate_games(); break;
    // Book
    case 5 + 100: load_book_file(true); break;
    case 5 + 200: load_book_file(false); break;
    case 5 + 300: load_book_file(false); break;
    case 5 + 400: add_position(); break;
    case 5 + 500: add_variation(); break;
    case 5 + 600: make_book_from_pgn(); break;
    case 5 + 700: make_book_from_rbm(); break;
    // Help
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

// ---------------------------------------------------------------- start-up

static void escape_to_human(bool s) { switch_to_human(s); }

void init_menu() {
    search_observer.escape = escape_to_human;
}
