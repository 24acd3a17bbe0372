/*
 * Runs a modal dialog over a game record's header fields. show_fields draws one entry per field,
 * then loops: keys edit the active entry or move to another, and clicks choose one. The entries'
 * buffers are written back to the record after the loop, whether Enter or a quit request ended it,
 * so there is no way to cancel.
 */
#include "dialogs/fields_dialog.h"

#include <cstdio>

#include "platform/keys.h"
#include "records/pgn.h"
#include "screen/help.h"
#include "screen/language.h"
#include "screen/screen.h"
#include "toolkit/textedit.h"
#include "toolkit/window.h"

static const int GROUP_FIELDS_TITLE = 36;   // "edit PGN fields"
static const int GROUP_HELP_TITLE = 15;     // "help"
static const int GROUP_FIELDS_HELP = 51;    // "Enter the PGN fields for this game."
static const int FIELD_COLUMN = 9;
static const int DIALOG_COLUMNS = 29;

void show_fields(PGN& game) {
    Window w;
    w.reset();
    w.style = 0;
    w.background = black;
    w.big_font = 1;
    w.columns.set(DIALOG_COLUMNS);
    w.rows.set(PGN_FIELDS);
    w.create();
    w.draw();
    w.title(text_index[language][GROUP_FIELDS_TITLE][0], white);
    TextEdit entry[PGN_FIELDS];
    for (int i = 0; i < PGN_FIELDS; i++) {
        w.text(0, i, pgn_field_name[i], white);
        entry[i].define(w.x(FIELD_COLUMN), w.y(i), PGN_FIELD_LENGTH, game.fields[i]);
        entry[i].active = i == 0;
        entry[i].draw();
    }
    int active = 0;
    // Indices out of range are ignored, so Up on the first entry and Down on the last do nothing.
    // Both entries are redrawn because the active state of each has changed.
    auto activate = [&](int i) {
        if (i < 0 || i >= PGN_FIELDS || i == active) return;
        entry[active].active = false;
        entry[active].draw();
        active = i;
        entry[active].active = true;
        entry[active].draw();
    };
    for (;;) {
        if (TG_quit_requested) break;
        TG_mouse_event(0);
        if (TG_key_pressed()) {
            int key = TG_key_int();
            if (key == TG_KEY_ENTER) break;
            if (key == TG_KEY_F1)
                text_window_group(GROUP_HELP_TITLE, GROUP_FIELDS_HELP);
            else if (key == TG_KEY_UP)
                activate(active - 1);
            else if (key == TG_KEY_DOWN)
                activate(active + 1);
            else
                entry[active].update(key);
        } else if (TG_mouse_left_down()) {
            int x = TG_mouse_x(), y = TG_mouse_y();
            for (int i = 0; i < PGN_FIELDS; i++)
                if (entry[i].click(x, y)) activate(i);
        }
    }
    for (int i = 0; i < PGN_FIELDS; i++) {
        // The size leaves room for the terminator after PGN_FIELD_LENGTH characters; the buffer is
        // read before destroy ends the entry.
        snprintf(game.fields[i], PGN_FIELD_LENGTH + 1, "%s", entry[i].buffer);
        entry[i].destroy();
    }
    w.destroy();
}

void edit_our_fields() {
    // The record gets its new texts only as the dialog ends, so the plotting comes after.
    show_fields(our_pgn_game);
    plot_fields(our_pgn_game);
}
