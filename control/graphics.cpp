#include "control/graphics.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "control/command.h"
#include "control/main.h"
#include "dialogs/fields_dialog.h"
#include "dialogs/options.h"
#include "eval/tb.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/book.h"
#include "records/pgn.h"
#include "screen/board.h"
#include "screen/colors.h"
#include "screen/help.h"
#include "screen/language.h"
#include "screen/navigation.h"
#include "screen/screen.h"
#include "screen/thinking.h"
#include "search/brute.h"
#include "search/skill.h"
#include "search/threads.h"
#include "search/time.h"
#include "search/trans.h"
#include "toolkit/tgraphix.h"

const char* const settings_file_name = "zolt.set";

// Texts of the main loop, by group of the texts table.
enum {
    T_WELCOME_TITLE = 11, T_WELCOME = 12, T_HELP_TITLE = 15,
    T_GAME_OVER = 23, T_MATE = 24, T_STALEMATE = 25, T_WARNING = 26,
    T_WHITE_OUT_OF_TIME = 27, T_BLACK_OUT_OF_TIME = 28, T_RESIGN = 38, T_KEY_HELP = 48
};

// The first-run window, in both languages at once.
static const char* const text_first_welcome[] = {
    "", "Choose a language :              ", "", "Kies een taal     :              ", "", nullptr};

// ---------------------------------------------------------------- the settings file

// The directory first: "set tablebase on" looks for the files there.
void default_settings() {
    do_command("set tablebase_dir c:\\tb");
    for (int i = 0; i < option_count; i++) {
        const Option& o = option_table[i];
        if (o.preset < 0) continue;
        char line[80];
        snprintf(line, sizeof line, "set %s %s", o.name, o.preset ? "on" : "off");
        do_command(line);
    }
    static const char* const lines[] = {
        "set t_init 60", "set t_inc 2", "set threads 1", "set color 0 226 226 206", "set color 1 23 17 66",
        "set color 2 212 255 255", "set color 3 162 154 136", "set color 4 0 0 235",
        "set color 5 197 119 116", "set color 6 0 255 0"};
    for (const char* line : lines) do_command(line);
}

void choose_language() {
    int l = text_window_button("zolt", text_first_welcome);
    if (l >= 0) set_language(l);
}

// Longest settings line carried out: room for every line the program writes
// (a tablebase directory of 79 characters included); longer ones are not
// settings.
static const size_t SETTINGS_LINE_LIMIT = 255;

// A settings file holds what the settings writer writes: "set" lines of
// options the interpreter knows, comments ("#") and blank lines. Only those
// are carried out. Any other line of the command language would do there
// what it does when typed - "annotate FILE 1" would empty a file at every
// start, "quit" or "stdin x 1" would end the start-up - so it is reported
// once, with its number, and skipped. The line end stays on the text, as the
// interpreter treats a text of at most one character as "play".
static void settings_line(const std::string& line, int number) {
    size_t start = line.find_first_not_of(" \t\v\f");
    if (start == std::string::npos || line[start] == '#') return;
    if (line.size() > SETTINGS_LINE_LIMIT) {
        printf("warning: %s line %d is too long and was skipped \n", settings_file_name, number);
        return;
    }
    char keyword[SETTINGS_LINE_LIMIT + 1] = "", name[SETTINGS_LINE_LIMIT + 1] = "";
    sscanf(line.c_str(), "%255s%255s", keyword, name);
    // a NUL byte would cut the text short: not a line the program wrote
    if (line.find('\0') != std::string::npos || strcmp(keyword, "set") != 0 ||
        !is_set_option(name)) {
        printf("warning: %s line %d is not a setting and was skipped: %s \n", settings_file_name,
               number, line.c_str());
        return;
    }
    std::string command = line + "\n";
    do_command(command.c_str());
}

void load_settings() {
    FILE* f = zolt_fopen(run_file(settings_file_name).c_str(), "r");
    if (!f) {
        choose_language();
        save_settings();
        return;
    }
    // lines of any length; a last line without its line end counts too
    std::string line;
    int number = 0;
    for (int c = fgetc(f);; c = fgetc(f)) {
        if (c == EOF || c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (c != EOF || !line.empty()) settings_line(line, ++number);
            line.clear();
            if (c == EOF) break;
        } else {
            line += (char)c;
        }
    }
    fclose(f);
}

static const char* bool_name[2] = {"off", "on"};

// The file is written beside the old one and renamed over it, so that a
// program stopped half-way, or a full disk, leaves the old settings.
bool save_settings() {
    Atomic_File out;
    const std::string file = run_file(settings_file_name);
    if (!out.open(file.c_str())) {
        report_unwritten(file.c_str(), out.error_number());
        return false;
    }
    FILE* f = out.stream();
    if (language == 1) {
        fprintf(f, "# Dit bestand bevat de instellingen van Zolt en wordt automatisch aangemaakt \n");
        fprintf(f, "# door zolt.exe indien het nog niet bestaat. De instellingen behoren vanuit \n");
        fprintf(f, "# Zolt te worden gewijzigd. Dus, veranderingen zijn voor eigen risico! \n");
    } else {
        fprintf(f, "# This file contains the settings of Zolt and is automatically created by \n");
        fprintf(f, "# zolt.exe if it does not exist yet. The settings should be changed from \n");
        fprintf(f, "# whithin Zolt. Therefore, edit this file at your own risk! \n");
    }
    fprintf(f, "# \n");
    fprintf(f, "set language %s \n", language == 1 ? "dutch" : "english");
    fprintf(f, "# \n");
    fprintf(f, "set tablebase_dir %s \n", tablebase_dir);
    fprintf(f, "set size trans_hash 750K \n");
    fprintf(f, "set size pawn_hash 250K \n");
    fprintf(f, "# \n");
    for (int i = 0; i < option_count; i++)
        if (option_table[i].saved)
            fprintf(f, "set %s %s \n", option_table[i].name, bool_name[*option_table[i].flag]);
    fprintf(f, "set t_init %d \n", (int)time_init);
    fprintf(f, "set t_inc %d \n", (int)time_inc);
    // the strength limit only when it is on: at full strength the file is as
    // it always was
    if (skill_limited()) fprintf(f, "set skill %d \n", (int)(skill_strength + 0.5));
    // one thread, the default, leaves the file as it always was
    if (search_threads != 1) fprintf(f, "set threads %d \n", search_threads);
    for (int i = 0; i < USER_COLORS; i++)
        fprintf(f, "set color %d %d %d %d \n", i, colors[3 * i], colors[3 * i + 1], colors[3 * i + 2]);
    if (!out.commit()) {
        report_unwritten(file.c_str(), out.error_number());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- moves

static bool has_legal_moves() { return stp->last_move > stp->first_move; }

// A game move: stored in the game record at its ply (moves stored beyond it
// belong to no game any more) and played; the legal moves of the new
// position are generated at once, so that the end-of-game test and the next
// move entry see them whatever the board view draws.
static bool play_game_move(uint32_t move, bool by_computer) {
    const int mover = side;
    our_pgn_game.moves[ply] = move;
    bool played = game_playmove(move);
    our_pgn_game.move_count = ply;
    legal_movegen();
    if (played) pgn_note_move(mover, by_computer);
    return played;
}

void graphics_playmove(int index) {
    Beep();
    time_thinking = Time() - time_start;
    clock_after_move(side, time_thinking);
    play_game_move(movelist[index], false);
    the_board->draw(NO_MOVE);
    time_start = Time();
}

static bool both_computer() { return player_type[WHITE] == 1 && player_type[BLACK] == 1; }

static void computer_move() {
    if (use_accent_computer) the_board->unaccent();
    set_allowed_time();
    int index = -1;
    brute_force_search(index, NO_MOVE);
    // a space pressed while the computer thought made it move at once; the
    // search has acted on it, so the loop must not take it as a new request
    if (TG_key_pressed() && TG_key() == ' ') TG_key_clear();
    if (index < stp->first_move || index >= stp->last_move) {   // nothing chosen: the human takes over
        set_player_type_human_human();
        return;
    }
    wake_up = true;
    time_thinking = Time() - time_start;
    clock_after_move(side, time_thinking);
    uint32_t move = movelist[index];
    if (!play_game_move(move, true)) {   // the game is too long to go on: the humans take over
        set_player_type_human_human();
        return;
    }
    the_board->draw(move);
    grep_mouse();
    if (use_accent_computer && !both_computer()) the_board->accent(move);
    time_start = Time();
}

// The move of a pressed book-move button, when it is legal here.
static void play_book_button() {
    int b = action_bookmoves();
    if (b < 0 || b >= n_button_book) return;
    for (int i = stp->first_move; i < stp->last_move; i++)
        if (movelist[i] == button_book_move[b]) {
            graphics_playmove(i);
            return;
        }
}

// Back to the position after (left button) or before (right button) the
// clicked move of the move list.
static void notation_click(bool right_button) {
    if (right_button) TG_wait_mouse_right_up();
    else TG_wait_mouse_left_up();
    int n = do_notwindow(right_button);
    if (n <= 0) return;
    pgn_prev_move(n);
    the_board->draw(NO_MOVE);
    plot_playerwindow();
}

static bool on_window(const Window& w, int x, int y) { return w.inner.is_in(x, y); }

// The online-help area under the pointer: 0 board, 1 book, 2 move list, 3 fields.
static int help_area(int x, int y) {
    if (button_board.inner.is_in(x, y)) return 0;
    if (use_large) return -1;
    if (on_window(bookwindow, x, y)) return 1;
    if (on_window(notwindow, x, y)) return 2;
    if (on_window(fieldswindow, x, y)) return 3;
    return -1;
}

static void draw_clocks() {
    int other = side ^ 1;
    draw_time(time_left[side] - (Time() - time_start), side == BLACK, new_time);
    draw_time(time_left[other], other == BLACK, new_time);
    new_time = false;
}

// The result when a side's flag falls: the other side wins, unless it has
// nothing but its king left.
static const char* flag_fall_result(int fallen) {
    const int other = fallen ^ 1;
    if (__builtin_popcountll(stp->occupied[other].bits) == 1) return "1/2-1/2";
    return other == WHITE ? "1-0" : "0-1";
}

static bool king_attacked() { return square_attacked(stp->k_sq[side], side ^ 1); }

// ---------------------------------------------------------------- keys

// Stepping through the game changes who plays which side (a step back hands
// the move over, a step forward in the game on the board makes both players
// human): the player window shows it at once.
static void show_players() {
    if (!use_large) plot_playerwindow();
}

static bool navigation_key(int key) {
    switch (key) {
    case TG_KEY_RIGHT: case TG_KEY_LEFT: case TG_KEY_UP: case TG_KEY_DOWN:
    case TG_KEY_CTRL_RIGHT: case TG_KEY_CTRL_LEFT: case TG_KEY_CTRL_UP: case TG_KEY_CTRL_DOWN:
    case TG_KEY_ALT_RIGHT: case TG_KEY_ALT_LEFT: case TG_KEY_ALT_UP: case TG_KEY_ALT_DOWN:
        return true;
    default:
        return false;
    }
}

// A move replayed from the game record is framed on the board, and the frame
// stays as a computer move's does: until the pointer moves (with the
// computer's accents on) or the board changes. The replay has drawn the board
// already; the full redraw it asks for as well would take the frame away at
// the next turn of the loop.
static void keep_replay_frame() {
    if (!new_pos || !the_board->accent_on) return;
    new_pos = false;
    grep_mouse();
}

static void key_action(int key) {
    if (navigation_key(key)) {
        switch (key) {
        case TG_KEY_RIGHT: pgn_next_move(1); break;
        case TG_KEY_LEFT: pgn_prev_move(1); break;
        case TG_KEY_UP: pgn_next_game(1); break;
        case TG_KEY_DOWN: pgn_prev_game(1); break;
        case TG_KEY_CTRL_RIGHT: pgn_next_move(6); break;
        case TG_KEY_CTRL_LEFT: pgn_prev_move(6); break;
        case TG_KEY_CTRL_UP: pgn_next_game(6); break;
        case TG_KEY_CTRL_DOWN: pgn_prev_game(6); break;
        case TG_KEY_ALT_RIGHT: pgn_next_move(0); break;
        case TG_KEY_ALT_LEFT: pgn_prev_move(0); break;
        case TG_KEY_ALT_UP: pgn_next_game(0); break;
        case TG_KEY_ALT_DOWN: pgn_prev_game(0); break;
        }
        if (key == TG_KEY_RIGHT || key == TG_KEY_CTRL_RIGHT || key == TG_KEY_ALT_RIGHT)
            keep_replay_frame();
        show_players();
        return;
    }
    switch (key) {
    case TG_KEY_F1: text_window_group(T_HELP_TITLE, T_KEY_HELP); break;
    case ' ':
        // the space bar forces a computer move, as the key help says: with the
        // human to move it is the Play item of the Game menu (while the
        // computer thinks, the search itself stops on it)
        if (player_type[side] == 0 && stp->last_move > stp->first_move) menu_do_code(1 + 600);
        break;
    default:
        // Only plain keys and Ctrl+letter are hot keys: an extended key such
        // as Alt+W (0x111) must not act as the Ctrl+Q its low byte spells.
        if (key > 0 && key < 256) {
            menu.do_hotkey((char)(signed char)(key & 0xFF));
            menu_do_item();
        }
        break;
    }
}

static bool pointer_on_band() { return TG_mouse_y() <= 15; }

// Between two moves of the computer (both sides played by it) the loop does
// not reach its own menu and key steps, so they get their turn here. The menu
// opens when the pointer has come onto the menu bar, during the search (which
// stopped for it) or since; a pointer left resting on the bar after the menu
// closed opens it no more, so the computers play on. With menus that open on
// a click it opens for a press on the bar (which stopped the search). A key
// pressed while the computer thought is acted on (the next search would
// forget it). True when something was done.
static bool between_computer_moves() {
    bool wanted = use_click_menu ? pointer_on_band() && TG_mouse_left_down()
                                 : stopped_for_menu || (pointer_on_band() && !pointer_on_menu_band);
    stopped_for_menu = false;
    if (wanted) {
        menu.get_item(false);   // the click, if one was needed, has been made
        pointer_on_menu_band = pointer_on_band();
        if (menu.chosen) menu_do_item();
        return true;
    }
    if (TG_sticky_key_set) {
        int key = TG_key_int();
        TG_key_clear();
        key_action(key);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the loop

// Built-in settings, before the defaults and the settings file.
static void builtin_settings() {
    do_command("set language english");
    do_command("set size trans_hash 1M");
    do_command("set size pawn_hash 300K");
    do_command("set trans on");
    do_command("set pawn_hash on");
    do_command("set brain on");
    load_default_book();
    do_command("ecoload");
    do_command("set recap on");
    do_command("set clock on");
    do_command("set d 40");
}

static void start() {
    intro = true;
    setup_initial_position();
    bool restored = load_position();
    init_screen();
    define_menu();
    builtin_settings();
    default_settings();
    load_settings();
    // without a game restored the clocks start from the time per game just read
    if (!restored) time_left[WHITE] = time_left[BLACK] = time_init * 1000;
    define_menu();   // the marks of the options just read
    do_command("set colors");
    set_player_type_human_human();
    // the screen again, in the language, colours and options just read
    redraw_old_screen();
    if (!use_large) plot_playerwindow();
    TG_show_mouse();
    text_window_group(T_WELCOME_TITLE, T_WELCOME, true);
    time_start = Time();
    intro = false;
    new_pos = calc_new_moves = true;
}

void main_graphics() {
    start();
    bool game_over_shown = false;
    bool time_message_shown = false;
    bool resignation_shown = false;
    while (!quit) {
        if (TG_quit_requested) {   // the window was closed: keep the game
            save_position();
            break;
        }
        if (calc_new_moves) {
            legal_movegen();
            calc_new_moves = false;
            game_over_shown = false;
        }
        // a game ended by the rules gets its Result (and loses it again when
        // its last moves are taken back)
        pgn_follow_result();
        if (new_pos) {
            the_board->draw(NO_MOVE);
            new_pos = false;
            game_over_shown = false;
        }

        // a finished game's clocks stand still
        if (!has_legal_moves()) time_start = Time();

        // time messages; the game goes on
        if (time_message_shown && time_left[WHITE] > 0 && time_left[BLACK] > 0)
            time_message_shown = false;
        if (time_left[WHITE] <= 0 && !time_message_shown) {
            pgn_game_ended(flag_fall_result(WHITE));
            text_window_group(T_WARNING, T_WHITE_OUT_OF_TIME);
            time_message_shown = true;
        }
        if (time_left[BLACK] <= 0 && !time_message_shown) {
            pgn_game_ended(flag_fall_result(BLACK));
            text_window_group(T_WARNING, T_BLACK_OUT_OF_TIME);
            time_message_shown = true;
        }

        if (wake_up) {
            Beep();
            wake_up = false;
        }

        // the computer to move
        if (player_type[side] == 1) {
            if (!has_legal_moves()) {
                set_player_type_human_human();
            } else {
                if (!between_computer_moves()) computer_move();
                continue;
            }
        }

        TG_mouse_event(1);
        int x = TG_mouse_x(), y = TG_mouse_y();
        if (use_accent_computer && mouse_moved()) the_board->unaccent();
        if (use_clock) draw_clocks();

        // the menu bar takes over while the pointer is in its band; a search
        // started afterwards stops only when the pointer comes onto it anew
        stopped_for_menu = false;
        if (pointer_on_band()) {
            menu.get_item(use_click_menu);
            pointer_on_menu_band = pointer_on_band();
            if (menu.chosen) {
                menu_do_item();
                continue;
            }
        }
        pointer_on_menu_band = pointer_on_band();

        if (TG_key_pressed()) {
            int key = TG_key_int();
            TG_key_clear();
            key_action(key);
            continue;
        }

        if (use_resign && we_will_resign && !resignation_shown && player_type[side ^ 1] == 1) {
            pgn_game_ended(side == WHITE ? "1-0" : "0-1");   // the side that has just moved resigns
            text_window_group(T_WARNING, T_RESIGN);
            we_will_resign = false;
            resignation_shown = true;
        }

        if (!has_legal_moves() && !game_over_shown) {
            text_window_group(T_GAME_OVER, king_attacked() ? T_MATE : T_STALEMATE);
            game_over_shown = true;
            continue;
        }

        if (TG_mouse_left_down()) {
            if (button_board.inner.is_in(x, y)) {
                int index = -1;
                if (has_legal_moves() && the_board->mouse_move_enter(index)) graphics_playmove(index);
            } else if (!use_large && on_window(bookwindow, x, y)) {
                play_book_button();
            } else if (!use_large && on_window(notwindow, x, y)) {
                notation_click(false);
            } else if (!use_large && on_window(fieldswindow, x, y) && TG_mouse_left_double_click()) {
                TG_wait_mouse_left_up();
                edit_our_fields();
            }
            continue;
        }
        if (TG_mouse_right_down()) {
            if (!use_large && on_window(notwindow, x, y)) notation_click(true);
            else TG_wait_mouse_right_up();
            continue;
        }
        show_online_help(help_area(x, y));
    }
    intro = true;
    trans_hash.del();
    book_hash.del();
}
