#include "dialogs/winfun.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "records/pgn.h"
#include "screen/help.h"
#include "screen/language.h"
#include "screen/screen.h"
#include "toolkit/button.h"
#include "toolkit/slider.h"
#include "toolkit/textedit.h"
#include "toolkit/window.h"

// Texts-table groups used here.
static const int GROUP_HELP_TITLE = 15;    // "help"
static const int GROUP_FILE_TITLE = 34;    // "choose a file"
static const int GROUP_GAME_TITLE = 35;    // "choose a game"
static const int GROUP_FILE_HELP = 49;     // "Choose a file by using the arrow keys."
static const int GROUP_GAME_HELP = 50;     // "Choose a game by using the arrow keys."

static const int NAME_CELLS = 12;          // shown of a name in the list and in the entry
static const int NAME_LENGTH = 255;        // the longest file name Linux allows
static const int GAME_LINE_LENGTH = 60;
static const int DOUBLE_CLICK_MS = 200;    // second click on a name within this

// A scrolled list inside a style-0 window: the rows first_row .. first_row
// + rows - 1 at column 1 show the entries top .. top + page - 1, one of them
// highlighted by inversion; a thumb slider in the window's left margin
// scrolls them; each shown row has a button for the mouse. The two selectors
// share it and add their own keys around it.
class Scroll_List {
public:
    Window* w;
    int first_row;       // window row of the first list row
    int rows;            // list rows of a full page
    int cells;           // characters of a row
    int total;           // entries
    int page;            // min(rows, total)
    int top;             // first entry shown
    int row;             // highlighted row of the page
    Slider slider;
    std::vector<Button> buttons;
    int last_entry;      // entry of the last click on a name, -1 none
    int64_t last_time;   // clock_ms() of that click

    Scroll_List(Window* win, int first, int n, int width)
        : w(win), first_row(first), rows(n), cells(width), total(0), page(0), top(0), row(0),
          buttons(n), last_entry(-1), last_time(0) {}

    int  current() const { return top + row; }
    bool empty() const { return total == 0; }

    // Lays out the slider and the row buttons for a list of n entries.
    void open(int n) {
        total = n;
        page = total < rows ? total : rows;
        top = row = 0;
        last_entry = -1;
        slider.reset();
        slider.thumb_mode = true;
        slider.save_under = false;
        slider.outer.x1.set(w->inner.x1);
        slider.outer.y1.set(w->y(first_row));
        slider.height.set(rows * w->char_height);
        slider.create();
        slider.set_range(total);
        slider.draw();   // once: the arrows keep their hover state from here on
        for (int i = 0; i < rows; i++) {
            Button& b = buttons[i];
            b.reset();
            b.border = false;
            b.hover = false;
            b.save_under = false;
            b.outer.x1.set(w->x(1));
            b.outer.y1.set(w->y(first_row + i));
            b.inner_width.set(cells * w->char_width);
            b.inner_height.set(w->char_height);
            b.create();
        }
    }

    void close() {
        for (Button& b : buttons) b.destroy();
        slider.destroy();
    }

    void invert(int r) {
        if (r >= 0 && r < page) w->invert_text(w->x(1), w->y(first_row + r), cells);
    }

    // Sets the slider's thumb and marks the highlighted row; the names
    // themselves are written by the selector before this.
    void draw_marks() {
        slider.set_value(top, page);
        invert(row);
    }

    // Moves the highlight; false when it stays.
    bool highlight(int r) {
        if (r < 0 || r >= page || r == row) return false;
        invert(row);
        row = r;
        invert(row);
        return true;
    }

    // Scrolls so that entry t is on top, kept within the last page; false
    // when top stays.
    bool scroll_to(int t) {
        if (t > total - page) t = total - page;
        if (t < 0) t = 0;
        if (t == top) return false;
        top = t;
        return true;
    }

    // One list key. Returns 0 when the key is not a list key, 1 when only
    // the highlighted row changed (already shown), 2 when top changed (the
    // caller redraws the page) and 3 for a list key that changed nothing.
    int key(int k) {
        if (k == TG_KEY_UP) {
            if (row > 0) return highlight(row - 1) ? 1 : 3;
            return scroll_to(top - 1) ? 2 : 3;
        }
        if (k == TG_KEY_DOWN) {
            if (row < page - 1) return highlight(row + 1) ? 1 : 3;
            return scroll_to(top + 1) ? 2 : 3;
        }
        if (k == TG_KEY_PAGE_UP) {
            if (top == 0) return highlight(0) ? 1 : 3;
            return scroll_to(top - page) ? 2 : 3;
        }
        if (k == TG_KEY_PAGE_DOWN) {
            if (top >= total - page) return highlight(page - 1) ? 1 : 3;
            return scroll_to(top + page) ? 2 : 3;
        }
        return 0;
    }

    // One pointer event (the slider's arrows light up under the pointer).
    // Returns 0 when no press hit the list, 1 when a row was clicked (now
    // highlighted), 2 when the slider moved top, 4 when a row was
    // double-clicked.
    int mouse(int x, int y) {
        for (int i = 0; i < page; i++) {
            if (!buttons[i].action(x, y)) continue;
            highlight(i);
            // A second click on the same name soon after the first: timed
            // here rather than waited for, so that no key or click typed
            // meanwhile is lost.
            int64_t now = clock_ms();
            bool twice = top + i == last_entry && now - last_time <= DOUBLE_CLICK_MS;
            last_entry = twice ? -1 : top + i;
            last_time = now;
            return twice ? 4 : 1;
        }
        if (slider.action(x, y)) {
            if (TG_mouse_left_down()) TG_wait_mouse_left_up();
            if (scroll_to(slider.first)) return 2;
            slider.set_value(top, page);   // the thumb back where the page is
            return 1;
        }
        return 0;
    }
};

// Keys that type into a name entry: printable characters and the editing
// keys. Function keys and other special codes would otherwise be typed as
// their low byte.
static bool is_entry_key(int k) {
    return (k >= 32 && k < 127) || k == TG_KEY_BACKSPACE || k == TG_KEY_ESCAPE ||
           k == TG_KEY_LEFT || k == TG_KEY_RIGHT || k == TG_KEY_DELETE;
}

static void open_window(Window& w, int columns, int rows, int title_group) {
    w.reset();
    w.style = 0;
    w.background = black;
    w.big_font = 1;
    w.columns.set(columns);
    w.rows.set(rows);
    w.create();
    w.draw();
    w.title(text_index[language][title_group][0], white);
}

// file selector

static const int FILE_COLUMNS = 13;
static const int FILE_ROWS = 14;
static const int FILE_LIST_ROW = 4;
static const int FILE_LIST_ROWS = 10;
static const int FILE_ENTRY_ROW = 2;

// The listing of one directory as the window shows it: directories first,
// then the matching files. Names holding control characters are left out:
// they cannot be shown, and a name is handed on into command lines.
struct File_Listing {
    char** list = nullptr;               // from directory(), released here
    std::vector<const char*> names;      // the names shown
    int dirs = 0;                        // of which directories

    static bool showable(const char* name) {
        for (const unsigned char* p = (const unsigned char*)name; *p; p++)
            if (*p < 32 || *p == 127) return false;
        return true;
    }
    void read(const std::string& path, const char* ext) {
        release();
        int d = 0, f = 0;
        list = directory(path.c_str(), ext, &d, &f);
        for (int i = 0; i < d + f && list[i]; i++) {
            if (!showable(list[i])) continue;
            names.push_back(list[i]);
            if (i < d) dirs++;
        }
    }
    int  total() const { return (int)names.size(); }
    bool is_dir(const char* name) const {
        for (int i = 0; i < dirs; i++)
            if (strcmp(names[i], name) == 0) return true;
        return false;
    }
    void release() {
        if (list) free_directory(list);
        list = nullptr;
        names.clear();
        dirs = 0;
    }
};

// The text a name shows in the window and in the entry: its first 12
// characters.
static std::string shown_name(const char* name) {
    return std::string(name).substr(0, NAME_CELLS);
}

static void show_page(Window& w, Scroll_List& list, const File_Listing& l, const std::string& path,
                      const char* ext, TextEdit& entry) {
    w.clear_text();
    std::string head = (path + "*." + ext).substr(0, NAME_CELLS);
    w.text(1, 0, head.c_str(), grey);
    for (int i = 0; i < list.page; i++)
        w.text(1, FILE_LIST_ROW + i, shown_name(l.names[list.top + i]).c_str(), white);
    list.draw_marks();
    entry.draw();
}

// The highlighted name, whole, in the entry, which scrolls to show its end.
static void show_highlighted_name(Scroll_List& list, const File_Listing& l, TextEdit& entry) {
    if (list.empty()) return;
    entry.text(l.names[list.current()]);
    entry.cursor = entry.length;
    entry.draw();
}

char* fileselect(const char* ext) {
    if (!ext) ext = "";
    Window w;
    open_window(w, FILE_COLUMNS, FILE_ROWS, GROUP_FILE_TITLE);
    TextEdit entry;
    entry.define(w.x(1), w.y(FILE_ENTRY_ROW), NAME_LENGTH, "");
    entry.set_cells(NAME_CELLS);
    entry.active = true;
    Scroll_List list(&w, FILE_LIST_ROW, FILE_LIST_ROWS, NAME_CELLS);

    std::string path = ".\\";
    File_Listing listing;
    bool cancelled = false;
    bool chosen = false;
    while (!chosen && !cancelled) {
        // list one directory
        listing.read(path, ext);
        list.open(listing.total());
        entry.text("");
        show_highlighted_name(list, listing, entry);
        show_page(w, list, listing, path, ext, entry);

        bool accepted = false;
        while (!accepted && !cancelled) {
            if (TG_quit_requested) {
                cancelled = true;
                break;
            }
            TG_mouse_event(0);
            int changed = 0;
            if (TG_key_pressed()) {
                int k = TG_key_int();
                if (k == TG_KEY_ENTER) {
                    accepted = true;
                } else if (k == TG_KEY_ESCAPE && entry.length == 0) {
                    cancelled = true;
                } else if (k == TG_KEY_F1) {
                    text_window_group(GROUP_HELP_TITLE, GROUP_FILE_HELP);
                } else if ((changed = list.key(k)) == 0 && is_entry_key(k)) {
                    entry.update(k);
                }
            } else {
                changed = list.mouse(TG_mouse_x(), TG_mouse_y());
                if (changed == 4) accepted = true;
            }
            if (changed == 2) show_page(w, list, listing, path, ext, entry);
            if (changed == 1 || changed == 2 || changed == 4) show_highlighted_name(list, listing, entry);
        }
        if (cancelled) break;

        // accept: a directory is entered, anything else is the choice
        std::string name = entry.buffer;
        if (name == ".") continue;
        // ".." is always the way back, even from a directory that could
        // not be listed
        if (name == ".." || listing.is_dir(name.c_str())) {
            std::string next = path + name + "\\";
            if ((int)next.size() > FILESELECT_PATH_LENGTH) {
                Beep_error();
                continue;
            }
            char buffer[FILESELECT_PATH_LENGTH + 1];
            snprintf(buffer, sizeof buffer, "%s", next.c_str());
            simplify_path(buffer);
            path = buffer;
            continue;
        }
        if ((int)(path.size() + name.size()) > FILESELECT_PATH_LENGTH) {
            Beep_error();
            continue;
        }
        path += name;
        chosen = true;
    }
    listing.release();
    list.close();
    entry.destroy();
    w.destroy();
    if (cancelled) return nullptr;
    return strdup(path.c_str());
}

bool fileselect_into(const char* ext, char* name, int size) {
    if (!name || size <= 0) return false;
    char* chosen = fileselect(ext);
    if (!chosen) return false;
    bool fits = (int)strlen(chosen) < size;
    if (fits) memcpy(name, chosen, strlen(chosen) + 1);
    free(chosen);
    return fits;
}

void init_winfun() {
    annotate_select_file = fileselect_into;
}

// game selector

static const int GAME_COLUMNS = 61;
static const int GAME_ROWS = 20;

void sprint_game_line(char* buffer, int i) {
    memset(buffer, ' ', GAME_LINE_LENGTH);
    buffer[GAME_LINE_LENGTH] = 0;
    if (i < 0 || i >= pgn_game.size()) return;
    const PGN& g = pgn_game.header(i);
    for (int f = 0; f < PGN_FIELDS; f++) {
        const char* value = g.fields[f] ? g.fields[f] : "";
        for (int c = 0; c < pgn_length[f] && value[c]; c++) {
            unsigned char ch = (unsigned char)value[c];
            buffer[pgn_offset[f] + c] = ch < 32 ? ' ' : (char)ch;
        }
    }
}

// The lines of the page shown, each read from the file as it is shown: a
// file of any number of games costs no more than one page.
static void show_games(Window& w, Scroll_List& list) {
    w.clear_text();
    char buffer[GAME_LINE_LENGTH + 1];
    for (int i = 0; i < list.page; i++) {
        sprint_game_line(buffer, list.top + i);
        w.text(1, i, buffer, white);
    }
    list.draw_marks();
}

int pgn_select() {
    int n = pgn_games_nr < pgn_game.size() ? pgn_games_nr : pgn_game.size();
    if (n <= 0) return 0;
    Window w;
    open_window(w, GAME_COLUMNS, GAME_ROWS, GROUP_GAME_TITLE);
    Scroll_List list(&w, 0, GAME_ROWS, GAME_LINE_LENGTH);
    list.open(n);
    // the current game of the file highlighted, on the first page when it
    // is there, else as high up as the last page allows
    if (pgn_game_nr > 0 && pgn_game_nr < n) {
        list.scroll_to(pgn_game_nr < list.page ? 0 : pgn_game_nr);
        list.row = pgn_game_nr - list.top;
    }
    show_games(w, list);
    for (;;) {
        if (TG_quit_requested) break;
        TG_mouse_event(0);
        int changed = 0;
        if (TG_key_pressed()) {
            int k = TG_key_int();
            if (k == TG_KEY_ENTER) break;
            if (k == TG_KEY_F1)
                text_window_group(GROUP_HELP_TITLE, GROUP_GAME_HELP);
            else
                changed = list.key(k);
        } else {
            changed = list.mouse(TG_mouse_x(), TG_mouse_y());
            if (changed == 4) break;
        }
        if (changed == 2) show_games(w, list);
    }
    int result = list.current();
    list.close();
    w.destroy();
    return result;
}
