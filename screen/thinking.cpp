#include "screen/thinking.h"

#include <cstdio>

#include "eval/pawns.h"
#include "position/board.h"
#include "position/flags.h"
#include "position/move.h"
#include "screen/screen.h"
#include "search/brute.h"
#include "search/minimax.h"
#include "search/observer.h"
#include "search/time.h"
#include "search/trans.h"
#include "toolkit/tgraphix.h"

bool pointer_on_menu_band = false;
bool stopped_for_menu = false;

// ---------------------------------------------------------------------------
// The read-out under the left column's labels and the principal-variation
// window.

static const char TEN_SPACES[] = "          ";

// The search starts: the keyboard latch keeps the first key pressed for the
// main loop, and the read-out is cleared.
static void begin_thinking()
{
    stopped_for_menu = false;
    if (!screen_in_use) return;
    TG_key_save(true);
    TG_draw_string(TEN_SPACES, 0, 100, gto0);
    TG_draw_string(TEN_SPACES, 0, 148, gto0);
    for (int i = 0; i < 8; i++) TG_draw_string(TEN_SPACES, 0, 196 + 16 * i, gto0);
}

// Depth, value and line of root move c, and the line in the
// principal-variation window.
static bool show_readout(int d, char marker, int c)
{
    if (!screen_in_use) return false;
    char text[32];
    TG_draw_string(TEN_SPACES, 0, 100, gto0);
    std::sprintf(text, "%2d", d);
    TG_draw_string(text, 0, 100, gto0);
    TG_draw_string(TEN_SPACES, 0, 148, gto0);
    sprint_val(text, val[c]);
    TG_draw_string(text, 0, 148, gto0);
    for (int i = 0; i < 8; i++) TG_draw_string(TEN_SPACES, 0, 196 + 16 * i, gto0);

    // the line, two moves a row, Black's in the second column
    int column = computer_side == BLACK ? 1 : 0, y = 196, rows = 0;
    for (int i = 0; i < 100 && pv[c][i] != NO_MOVE && rows < 10; i++) {
        sprint_move(text, pv[c][i]);
        TG_draw_string(text, column * 40, y, gto0);
        if (++column == 2) {
            column = 0;
            y += 16;
            rows++;
        }
    }

    if (use_clock) draw_time(time_left[side] - (Time() - time_start), side != 0, false);

    if (!use_large) {
        char line[1200];
        int n = std::snprintf(line, sizeof line, "%.2f %2d%c ", (Time() - time_start) / 1000.0, d, marker);
        sprint_val(text, val[c]);
        n += std::snprintf(line + n, sizeof line - n, "%s", text);
        for (int i = 0; i < 100 && pv[c][i] != NO_MOVE && n < (int)sizeof line - 16; i++) {
            sprint_move(text, pv[c][i]);
            n += std::snprintf(line + n, sizeof line - n, " %s", text);
        }
        pvwindow.text_scroll(line, black);
    }
    return false;
}

static void show_book_move(uint32_t move)
{
    if (!screen_in_use) return;
    char text[16];
    sprint_move(text, move);
    TG_draw_string(text, side == BLACK ? 40 : 0, 196, gto0);
    TG_draw_string("book move", 0, 212, gto0);
}

// The search ends: after a search for a side the computer plays, the status
// window shows its speed and the fill of the two tables; the latch goes off.
static void end_thinking(bool searched)
{
    if (!screen_in_use) return;
    if (searched && player_type[side] == 1 && !use_large) {
        const double nodes = (double)(count_fnodes + count_lnodes + count_qnodes);
        plot_statwindow((int)(nodes / time_search), (int)trans_hash.fill(), (int)pawn_hash.fill());
    }
    TG_key_save(false);
}

// ---------------------------------------------------------------------------
// Polling: the clock of the side that thinks, the mouse and the keys. Only
// while the user may stop the search.

static bool poll_devices(bool interruptible)
{
    if (!interruptible || !screen_in_use) return false;
    bool stop = false;
    if (use_clock) draw_time(time_left[computer_side] - (Time() - time_start), computer_side != 0, false);
    TG_mouse_event(1);
    if (TG_mouse_left_down()) stop = true;
    // The pointer coming onto the menu bar stops the search once, so that
    // the menu can open; resting there stops no later search, which would
    // otherwise end at its first poll, move after move. Menus that open on a
    // click wait for the click, which stops the search anyway.
    const bool on_band = TG_mouse_y() <= 15;
    if (on_band && !pointer_on_menu_band && !use_click_menu) {
        stop = true;
        stopped_for_menu = true;
    }
    pointer_on_menu_band = on_band;
    // The latch keeps the first key pressed for the main loop; a space or an
    // Escape pressed after another key acts all the same.
    const int latched = TG_key_pressed() ? TG_key() : 0;
    const int now = mouse_event.key;
    if (latched == ' ' || now == ' ') stop = true;
    if (latched == 27 || now == TG_KEY_ESCAPE) {
        stop = true;
        search_observer.escape(computer_side == WHITE);
    }
    // the input has ended (the window closed, the script ran out): no key or
    // click can come any more to stop the search
    if (TG_quit_requested) stop = true;
    return stop;
}

void init_thinking()
{
    Search_Observer screen;
    screen.poll = poll_devices;
    screen.begin = begin_thinking;
    screen.report = show_readout;
    screen.book_move = show_book_move;
    screen.end = end_thinking;
    screen.escape = search_observer.escape;   // the menus' own (init_menu)
    search_observer = screen;
}
