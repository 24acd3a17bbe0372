#include "screen/screen.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <cstring>

#include "dialogs/options.h"
#include "platform/fatal.h"
#include "platform/file.h"
#include "position/board.h"
#include "position/flags.h"
#include "position/move.h"
#include "position/movegen.h"
#include "records/book.h"
#include "records/pgn.h"
#include "screen/board.h"
#include "screen/figurine.h"
#include "screen/help.h"
#include "screen/language.h"
#include "toolkit/tgraphix.h"

Window ecowindow;
Window bookwindow;
Window fieldswindow;
Window playerwindow;
Window notwindow;
bool   screen_in_use = false;
Window statwindow;
Window pvwindow;


int      n_button_book = 0;
Button*  button_book[MAX_BOOK_BUTTONS] = {nullptr};
uint32_t button_book_move[MAX_BOOK_BUTTONS] = {0};

// Texts table groups used here.
static const int TEXT_LABELS = 19;   // the four labels of the left column
static const int TEXT_BOOK = 39;
static const int TEXT_PLAYERS = 60;
static const int TEXT_HUMAN = 61;

// The colours the screen starts from, before the settings choose their own.
static const int start_colors[6][3] = {
    {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {128, 128, 128},
};

// A file that could not be written is told in the error window as well,
// while the graphical screen is in use.
static void show_unwritten(const char* name, int error_number)
{
    if (screen_in_use) text_window_unwritten(name, error_number);
}

// The game records' windows on the screen: the fields window and the error
// window, while the screen is in use.
static void show_our_fields() { plot_fields(our_pgn_game); }
static void show_records_error(int title_group, int lines_group)
{
    if (screen_in_use) text_window_group(title_group, lines_group);
}

void init_screen()
{
    for (int slot = 0; slot < 6; slot++)
        for (int k = 0; k < 3; k++) colors[3 * slot + k] = start_colors[slot][k];
    new_colors();
    screen_in_use = true;
    report_unwritten_on_screen = show_unwritten;
    pgn_hooks.fields_changed = show_our_fields;
    pgn_hooks.error_window = show_records_error;
    redraw_screen();
    mouse_grep_x = -1;
    mouse_grep_y = -1;
}

// A bevelled window of the main screen; the caller gives its geometry.
static void start_window(Window& w, bool big)
{
    w.reset();
    w.style = 1;
    w.big_font = big ? 1 : 0;
    w.background = color_win;
    w.light_edge = color_win_light;
    w.dark_edge = color_win_dark;
    w.save_under = false;
}

static void lay_out_windows()
{
    start_window(ecowindow, false);
    ecowindow.outer.x1.set(90);
    ecowindow.outer.y1.set(355);
    ecowindow.outer.x2.set(639);
    ecowindow.rows.set(1);
    ecowindow.create();

    start_window(statwindow, false);
    statwindow.outer.x1.set(0);
    statwindow.outer.x2.set(ecowindow.outer.x1 - 4);
    statwindow.outer.y2.set(ecowindow.outer.y2);
    statwindow.rows.set(2);
    statwindow.create();

    start_window(bookwindow, true);
    bookwindow.outer.x1.set(0);
    bookwindow.outer.y1.set(statwindow.outer.y2 + 4);
    bookwindow.columns.set(4);
    bookwindow.rows.set(5);
    bookwindow.create();

    start_window(pvwindow, true);
    pvwindow.outer.x1.set(bookwindow.outer.x2 + 4);
    pvwindow.outer.y1.set(bookwindow.outer.y1);
    pvwindow.outer.x2.set(639);
    pvwindow.rows.set(5);
    pvwindow.create();

    start_window(fieldswindow, false);
    fieldswindow.outer.x1.set(425);
    fieldswindow.outer.y1.set(20);
    fieldswindow.outer.x2.set(fiwindow.outer.x1 - 4);
    fieldswindow.rows.set(9);
    fieldswindow.create();

    start_window(playerwindow, true);
    playerwindow.outer.y1.set(fieldswindow.outer.y2 + 4);
    playerwindow.outer.x2.set(fiwindow.outer.x1 - 4);
    playerwindow.columns.set(12);
    playerwindow.rows.set(1);
    playerwindow.create();

    start_window(notwindow, true);
    notwindow.outer.y1.set(playerwindow.outer.y2 + 4);
    notwindow.outer.x2.set(fiwindow.outer.x1 - 4);
    notwindow.outer.y2.set(ecowindow.outer.y1 - 4);
    notwindow.columns.set(12);
    notwindow.create();
}

static void forget_book_buttons()
{
    for (int i = 0; i < n_button_book; i++) {
        if (button_book[i]) {
            button_book[i]->destroy();
            delete button_book[i];
        }
        button_book[i] = nullptr;
    }
    n_button_book = 0;
}

void redraw_screen()
{
    TG_filled_box(0, 0, 639, 479, black);
    // the book buttons of the old layout go; the normal board makes new ones
    forget_book_buttons();
    init_figurines();
    if (!use_large) lay_out_windows();
    redraw_old_screen();
}

static void book_title()
{
    bookwindow.title(text_index[language][TEXT_BOOK][0], black);
}

void redraw_old_screen()
{
    draw_text_on_screen();
    if (!use_large) {
        ecowindow.draw();
        statwindow.draw();
        plot_statwindow_pro_forma();
        bookwindow.draw();
        book_title();
        pvwindow.draw();
        fieldswindow.draw();
        plot_fields(our_pgn_game);
        playerwindow.draw();
        plot_playerwindow();
        notwindow.draw();
    }
    draw_fiwindow();
    the_board->reset();
    the_board->draw_init();
    the_board->draw(-1);
}

void plot_fields(const PGN& game)
{
    if (!screen_in_use || use_large) return;
    fieldswindow.clear();
    for (int i = 0; i < PGN_FIELDS; i++) {
        char line[40];
        snprintf(line, sizeof line, "%8s %s", pgn_field_name[i], game.fields[i]);
        fieldswindow.text(0, i, line, black);
    }
}

void plot_statwindow_pro_forma()
{
    statwindow.clear();
    statwindow.text(0, 0, "nps", black);
    statwindow.text(0, 1, "hash", black);
}

void plot_playerwindow()
{
    playerwindow.clear();
    playerwindow.title(text_index[language][TEXT_PLAYERS][0], black);
    const char* human = text_index[language][TEXT_HUMAN][0];
    if (player_type[WHITE]) playerwindow.text(0, 0, "Zolt", black);
    else playerwindow.text(0, 0, human, black);
    if (player_type[BLACK]) playerwindow.text(8, 0, "Zolt", black);
    else playerwindow.text(12 - (int)std::strlen(human), 0, human, black);
    if (the_board->size != 0) the_board->show_side_to_move();
}

// The move list numbers its rows from the game's own start: the position at
// ply 0 has a full-move number and a side to move (a game set up with Black
// to move starts in Black's column), and every ply after it has its place.
// A place counts half-moves from White's move of that first full move:
// place / 2 is the row of moves (pair), place % 2 the column (0 White, 1 Black).
static const int NOTATION_ROWS = 12;

static int first_place() { return side ^ (ply & 1); }   // the mover at ply 0: 1 for Black
static int place_of(int c) { return c + first_place(); }

// The pair shown in the top row: the last twelve pairs are shown, the most
// recent at the bottom.
static int top_pair() {
    int last = ply > 0 ? place_of(ply - 1) / 2 : 0;
    return last >= NOTATION_ROWS ? last - (NOTATION_ROWS - 1) : 0;
}

void plot_notation()
{
    notwindow.clear();
    if (ply == 0) return;
    const int top = top_pair();
    const int first_number = ply_offset / 2 + 1;   // the full-move number at ply 0
    for (int c = top * 2 - first_place(); c < ply; c++) {
        if (c < 0) {
            // Black moved first: White's place in the first row stays empty
            notwindow.text(0, 0, "...", black);
            continue;
        }
        char buf[16];
        sprint_move(buf, stack[c].move_played);
        int row = place_of(c) / 2 - top;
        bool white_move = place_of(c) % 2 == 0;
        notwindow.text(white_move ? 0 : 8, row, buf, black);
        if (white_move || c == 0) {
            char number[16];
            std::snprintf(number, sizeof number, "%2d", first_number + place_of(c) / 2);
            notwindow.text(5, row, number, black);
        }
    }
}

int do_notwindow(bool right_button)
{
    int column, row;
    notwindow.p2c(TG_mouse_x(), TG_mouse_y(), column, row);
    // the ply of the clicked move
    int k = 2 * (top_pair() + row) + (column > 6 ? 1 : 0) - first_place();
    if (!right_button) k++;
    if (k > ply) k = ply;
    if (k < 0) k = 0;
    return ply - k;
}

void plot_bookmoves()
{
    forget_book_buttons();
    bookwindow.clear();
    book_title();
    if (!use_book) return;

    struct Book_Move {
        uint32_t move;
        uint32_t count;
    };
    Book_Move found[MAX_PLY_MOVES];
    int n = 0;
    uint32_t total = 0;
    for (int i = stp->first_move; i < stp->last_move && n < MAX_PLY_MOVES; i++) {
        uint32_t move = movelist[i];
        uint32_t count = book_count_of_move(i);
        if (count == 0) continue;
        found[n++] = {move, count};
        total += count;
    }
    if (total == 0) return;
    std::stable_sort(found, found + n,
                     [](const Book_Move& a, const Book_Move& b) { return a.count > b.count; });
    if (n > MAX_BOOK_BUTTONS) n = MAX_BOOK_BUTTONS;

    for (int k = 0; k < n; k++) {
        Button* b = new (std::nothrow) Button;
        if (!b) Exit("Out of memory", 1);
        char buf[16];
        sprint_move(buf, found[k].move);
        b->text(buf);
        b->outer.x1.set(bookwindow.x(0));
        b->outer.y1.set(bookwindow.y(k));
        b->border = false;
        b->background = color_win;
        b->foreground = black;
        b->save_under = false;
        b->create();
        b->draw();
        button_book[k] = b;
        button_book_move[k] = found[k].move;
        n_button_book = k + 1;
    }
}

int action_bookmoves()
{
    int pressed = -1;
    for (int i = 0; i < n_button_book; i++)
        if (button_book[i] && button_book[i]->action(TG_mouse_x(), TG_mouse_y()) && pressed < 0)
            pressed = i;
    return pressed;
}

// ---------------------------------------------------------------------------
// The clocks and the search statistics.

// The last whole second shown on each clock (white, black); -1 for none.
static int clock_shown[2] = {-1, -1};

void sprint_time(char* buf, int ms)
{
    int s = ms / 1000;
    char sign = ' ';
    if (s < 0) {
        sign = '-';
        s = -s;
    }
    std::snprintf(buf, 16, "%c%01d.%02d.%02d", sign, s / 3600, (s / 60) % 60, s % 60);
}

// Item of the Level menu that plays without a clock.
static const int LEVEL_INFINITE_ITEM = 6;

void draw_time(int ms, bool is_black, bool force)
{
    const int c = is_black ? 1 : 0;
    const int y = (3 - c) * 16 + 4;
    // without a time limit the clock's place stays empty
    if (mb_level != nullptr && mb_level->count > LEVEL_INFINITE_ITEM && mb_level->checked != nullptr &&
        mb_level->checked[LEVEL_INFINITE_ITEM]) {
        if (clock_shown[c] != -1) {
            clock_shown[c] = -1;
            TG_draw_string("        ", 0, y, gto0);
        }
        return;
    }
    const int s = ms / 1000;
    if (s == clock_shown[c] && !force) return;
    clock_shown[c] = s;
    char buf[16];
    sprint_time(buf, ms);
    TG_draw_string(buf, 0, y, gto0);
}

void plot_statwindow(int nps, int fill1, int fill2)
{
    char buf[64];
    statwindow.clear();
    std::snprintf(buf, sizeof buf, "nps  %d", nps);
    statwindow.text(0, 0, buf, black);
    std::snprintf(buf, sizeof buf, "hash %d%% %d%%", fill1, fill2);
    statwindow.text(0, 1, buf, black);
}

void draw_text_on_screen()
{
    for (int i = 0; i < 4; i++) {
        static const int label_y[4] = {20, 84, 132, 180};
        TG_text(text_index[language][TEXT_LABELS + i][0], 0, label_y[i], color_text, black);
    }
    new_time = true;
}

int32_t mouse_grep_x = -1;
int32_t mouse_grep_y = -1;

void grep_mouse()
{
    TG_mouse_event_motion();
    mouse_grep_x = TG_mouse_x();
    mouse_grep_y = TG_mouse_y();
}

bool mouse_moved()
{
    if (TG_mouse_x() == mouse_grep_x && TG_mouse_y() == mouse_grep_y) return false;
    mouse_grep_x = TG_mouse_x();
    mouse_grep_y = TG_mouse_y();
    return true;
}

void Beep()
{
    if (use_bell) TG_beep();
}

void Beep_error()
{
    if (use_bell) TG_beep_error();
}
