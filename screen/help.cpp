/*
 * Puts up modal text windows and the one-line hint at the top of the screen. The windows share
 * open_text for layout and drawing; the plain ones then wait for one event, while those with
 * buttons run their own mouse loop until a choice is made or the program is asked to quit. Texts
 * chosen by group number come from the table of the current language. The annotation dialog leaves
 * its results in the global file names and seconds, and its return value tells whether to use
 * them.
 */
#include "screen/help.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "position/flags.h"
#include "screen/language.h"
#include "toolkit/button.h"
#include "toolkit/textedit.h"
#include "toolkit/window.h"

// The area whose hint was drawn last; -1 stands for none.
int current_online_help = -1;

char annotate_input_file[ANNOTATE_NAME_SIZE] = "game.pgn";
char annotate_output_file[ANNOTATE_NAME_SIZE] = "game.out";
int  annotate_seconds = 5;
// Must return true only after filling name. While it is null, the Select buttons of the annotation
// dialog have no effect.
bool (*annotate_select_file)(const char* extension, char* name, int size) = nullptr;

// Texts-table groups used here.
static const int GROUP_HELP_TITLE = 15;
static const int GROUP_ANNOTATE_HELP = 53;
static const int GROUP_ERROR_TITLE = 54;
static const int GROUP_NOT_WRITTEN = 63;
static const int GROUP_WRITE_REASONS = 64;   // full, permission, folder, a folder's name, other
static const int GROUP_FILE_KEPT = 65;

// Indexed by the area number given to show_online_help.
static const char* const online_help_lines[4] = {
    "Board: Left click on a piece to move it, then left click on the destination square",
    "Book: Left click on a move to play it",
    "Notation: Left click on a move to jump to it, Right click on a move to jump before it",
    "Fields: Double left click to edit",
};

// Lays out, saves under and draws the window of a text, with its title and
// lines; at least min_columns wide.
static void open_text(Window& w, const char* title, const char* const* lines, bool centred,
                      int min_columns = 0)
{
    // The list of lines ends with a null pointer, which is not counted; n becomes the number of
    // rows.
    int n = 0, longest = min_columns;
    for (; lines[n]; n++) {
        int len = (int)strlen(lines[n]);
        if (len > longest) longest = len;
    }
    w.reset();
    w.style = 0;
    w.background = black;
    w.big_font = 1;
    w.columns.set(longest);
    w.rows.set(n);
    w.create();
    w.draw();
    w.title(title, white);
    for (int i = 0; i < n; i++) {
        if (centred) w.text_center(i, lines[i], white);
        else w.text(0, i, lines[i], white);
    }
}

void text_window(const char* title, const char* const* lines)
{
    Window w;
    open_text(w, title, lines, false);
    TG_wait_event();
    w.destroy();
}

void text_window_center(const char* title, const char* const* lines)
{
    Window w;
    open_text(w, title, lines, true);
    TG_wait_event();
    w.destroy();
}

// The title is the first line of its group, while the lines group is passed whole and so has to
// end with a null pointer.
void text_window_group(int title_group, int lines_group, bool centred)
{
    const char* title = text_index[language][title_group][0];
    const char* const* lines = text_index[language][lines_group];
    if (centred) text_window_center(title, lines);
    else text_window(title, lines);
}

static void place_button(Button& b, const char* label, int x, int y)
{
    b.reset();
    b.text(label);
    b.outer.x1.set(x);
    b.outer.y1.set(y);
    b.create();
    b.draw();
}

// Returns 0 for English, 1 for Dutch, or -1 when a quit request ends the loop before a choice. The
// buttons sit at column 20 beside rows 1 and 3, so the caller's lines have to leave room there.
int text_window_button(const char* title, const char* const* lines)
{
    Window w;
    open_text(w, title, lines, false);
    Button english, dutch;
    place_button(english, " English ", w.x(20), w.y(1) - 2);
    place_button(dutch, " Nederlands ", w.x(20), w.y(3) - 2);
    int chosen = -1;
    while (chosen < 0 && !TG_quit_requested) {
        TG_mouse_event(0);
        int x = TG_mouse_x(), y = TG_mouse_y();
        if (english.action(x, y)) chosen = 0;
        else if (dutch.action(x, y)) chosen = 1;
    }
    dutch.destroy();
    english.destroy();
    w.destroy();
    return chosen;
}

void text_window_unwritten(const char* name, int error_number, bool kept)
{
    const char* const* reasons = text_index[language][GROUP_WRITE_REASONS];
    const char* reason = nullptr;
    const char* system_words = nullptr;
    switch (error_number) {
    // Without an error number the window gives no reason line.
    case 0: break;
    case ENOSPC:
    case EDQUOT: reason = reasons[0]; break;
    case EACCES:
    case EPERM:
    case EROFS: reason = reasons[1]; break;
    case ENOENT:
    case ENOTDIR: reason = reasons[2]; break;
    case EISDIR: reason = reasons[3]; break;
    default:
        reason = reasons[4];
        // Kept apart from reason because it needs a line of its own, indented and cut to 70
        // characters in words below.
        system_words = strerror(error_number);
        break;
    }
    // a long name shows its end, which tells files apart best
    const int room = 70;
    // Two blanks, up to 70 characters and the final zero fit in 78. A name of 80 characters is
    // shown as "..." and its last 67, starting at offset 80 - 67 = 13, which makes 70 again.
    char shown[room + 8];
    int len = (int)strlen(name);
    if (len <= room) snprintf(shown, sizeof shown, "  %s", name);
    else snprintf(shown, sizeof shown, "  ...%s", name + len - (room - 3));
    char words[room + 8];
    if (system_words) snprintf(words, sizeof words, "  %.*s", room, system_words);
    // Room for the fullest case: message, name, reason, system words and the kept notice, plus the
    // closing null pointer.
    const char* lines[6];
    int n = 0;
    lines[n++] = text_index[language][GROUP_NOT_WRITTEN][0];
    // Local buffers can be passed on because text_window returns only after the window has been
    // closed.
    lines[n++] = shown;
    if (reason) lines[n++] = reason;
    if (system_words) lines[n++] = words;
    if (kept) lines[n++] = text_index[language][GROUP_FILE_KEPT][0];
    lines[n] = nullptr;
    text_window(text_index[language][GROUP_ERROR_TITLE][0], lines);
}

// Columns of the annotation dialog: the file names at 17, the buttons at 31.
static const int NAME_COLUMN = 17;
static const int NAME_CELLS = 13;     // shown before the " Select " buttons
static const int BUTTON_COLUMN = 31;
static const int ANNOTATE_COLUMNS = 39;

// A file name in the cells before the " Select " button; a longer name shows
// its end, which tells files apart best.
static void show_name(Window& w, int row, const char* name)
{
    char shown[NAME_CELLS + 1];
    int len = (int)strlen(name);
    if (len <= NAME_CELLS) {
        // Padding to all 13 cells wipes out what is left of a longer name shown there before.
        snprintf(shown, sizeof shown, "%-*s", NAME_CELLS, name);
    } else {
        // The mark takes one cell, leaving 12 for the name: one of 20 characters shows "<" and the
        // part from offset 8.
        shown[0] = '<';
        memcpy(shown + 1, name + len - (NAME_CELLS - 1), NAME_CELLS - 1);
        shown[NAME_CELLS] = 0;
    }
    w.text(NAME_COLUMN, row, shown, white);
}

// Returns true on Ok or Enter, false on Cancel or a quit request. A chosen file name is stored at
// once and stays even if the dialog is then cancelled; annotate_seconds changes only on
// confirmation.
bool text_window_button_annotate(const char* title, const char* const* lines)
{
    Window w;
    // as wide as the buttons at column 31 need, whatever the language's lines
    open_text(w, title, lines, false, ANNOTATE_COLUMNS);
    show_name(w, 1, annotate_input_file);
    show_name(w, 3, annotate_output_file);

    TextEdit seconds;
    seconds.define(w.x(NAME_COLUMN), w.y(5), 4, "5");
    seconds.cursor = seconds.length;   // typing goes after the "5", Backspace takes it away
    seconds.active = true;
    seconds.draw();

    Button select_input, select_output, ok, cancel;
    place_button(select_input, " Select ", w.x(BUTTON_COLUMN), w.y(1) - 2);
    place_button(select_output, " Select ", w.x(BUTTON_COLUMN), w.y(3) - 2);
    place_button(ok, "   Ok   ", w.x(1), w.y(7) - 2);
    place_button(cancel, " Cancel ", w.x(BUTTON_COLUMN), w.y(7) - 2);

    bool cancelled = false;
    for (;;) {
        if (TG_quit_requested) {
            cancelled = true;
            break;
        }
        TG_mouse_event(0);
        int x = TG_mouse_x(), y = TG_mouse_y();
        // The chooser writes into this scratch buffer, so a selection that returns false leaves
        // the stored name as it was.
        char name[ANNOTATE_NAME_SIZE];
        if (select_input.action(x, y)) {
            if (annotate_select_file && annotate_select_file("pgn", name, sizeof name)) {
                snprintf(annotate_input_file, sizeof annotate_input_file, "%s", name);
                show_name(w, 1, annotate_input_file);
            }
        } else if (select_output.action(x, y)) {
            if (annotate_select_file && annotate_select_file("out", name, sizeof name)) {
                snprintf(annotate_output_file, sizeof annotate_output_file, "%s", name);
                show_name(w, 3, annotate_output_file);
            }
        } else if (ok.action(x, y)) {
            break;
        } else if (cancel.action(x, y)) {
            cancelled = true;
            break;
        } else if (TG_key_pressed()) {
            // Keys are looked at only when no button took the event. F1 opens help on top and the
            // dialog then carries on; keys other than F1 and Enter go to the seconds field.
            int key = TG_key_int();
            if (key == TG_KEY_F1) {
                text_window_group(GROUP_HELP_TITLE, GROUP_ANNOTATE_HELP);
            } else if (key == TG_KEY_ENTER) {   // Enter confirms rather than typing a control code
                break;
            } else {
                seconds.update(key);
            }
        }
    }
    if (!cancelled) {
        int s = 0;
        // An empty field, text that does not start with a number and a negative number all give 0;
        // the untouched field gives 5.
        if (sscanf(seconds.buffer, "%d", &s) != 1 || s < 0) s = 0;
        annotate_seconds = s;
    }
    // The controls are removed in reverse order of creation, and the window under them last.
    cancel.destroy();
    ok.destroy();
    select_output.destroy();
    select_input.destroy();
    seconds.destroy();
    w.destroy();
    return !cancelled;
}

void show_online_help(int area)
{
    if (!use_online_help || area == current_online_help) return;
    TG_filled_box(0, 0, 639, 15, black);
    // Recorded before the range test, so an area without a hint, such as -1, clears the strip once
    // and repeated calls with it return early.
    current_online_help = area;
    if (area < 0 || area > 3) return;
    gto2.fg = white;
    gto2.bg = black;
    TG_draw_string(online_help_lines[area], 0, 0, gto2);
}
