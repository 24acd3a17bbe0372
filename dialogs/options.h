#ifndef ZOLT_DIALOGS_OPTIONS_H
#define ZOLT_DIALOGS_OPTIONS_H

#include "toolkit/menu.h"

// The program's menus: the tree of the menu bar in the current language, the
// check marks kept in step with the option flags, and the action of every
// item. The command language sets an option ("set bell on" and its like)
// through the same row of the option table as its menu item, so a flag, its
// mark and what changes with it always change together, whether from a
// menu, a settings line or a command.
//
// A chosen item is handled under one number: block + 100 * item + 10000 *
// sub-item (Options/Accent/Destination squares is 3 + 400 + 20000 = 20403).

// Modes of the option setters.
const int SET_OFF    = 0;
const int SET_ON     = 1;
const int SET_TOGGLE = 2;
const int SET_SHOW   = 3;   // leave the flag, only show it

extern Menu       menu;           // the menu bar
extern MenuBlock* mb_file;        // the blocks of the bar and their cascades
extern MenuBlock* mb_game;
extern MenuBlock* mb_level;
extern MenuBlock* mb_increment;   // under Level
extern MenuBlock* mb_options;
extern MenuBlock* mb_accent;      // under Options
extern MenuBlock* mb_language;    // under Options
extern MenuBlock* mb_annotate;
extern MenuBlock* mb_book;
extern MenuBlock* mb_help;

// The on/off options. Each row names an option once for every place that
// deals with it: the word of "set NAME on|off" (none when the command
// language does not offer the option), its flag, the menu item that shows
// the flag as a check mark, what changes with the flag, its value in the
// default settings and whether the settings file keeps it. The command
// language, the settings file, the default settings, the menu marks and the
// menu toggles all work from these rows; the settings file writes its
// options in the order of the table.
struct Option {
    const char* name;              // "set" word, or nullptr
    bool*       flag;
    int         block;             // menu block of the bar; -1: the option is no menu item
    int         item;              // item of that block
    int         sub;               // item of the item's sub-block, -1 none
    void      (*effect)(int mode); // after the flag is set (the setter's mode); may clear it again
    int         preset;            // in the default settings: SET_ON, SET_OFF, or -1 to leave it
    bool        saved;             // written to the settings file
};
extern const Option option_table[];
extern const int    option_count;

// The row of "set NAME ...", or nullptr when NAME is not in the table.
const Option* find_option(const char* name);
// Sets the option's flag (SET_OFF, SET_ON, SET_TOGGLE; SET_SHOW leaves it),
// does what changes with it and shows its check mark.
void set_option(const Option& option, int mode);
// The number of the option's menu item (block + 100 item + 10000 sub-item),
// -1 when it has none.
int  option_code(const Option& option);

// The program control above the menus installs these at start-up: the
// command language, through which the book items issue their command lines
// (so that a menu choice and the same line of the settings file do the same
// thing), and the three operations of the settings file behind Default,
// Load and Save options. An item whose hook is missing does nothing.
extern bool (*menu_command)(const char* line);
extern void (*menu_default_settings)();
extern void (*menu_load_settings)();
extern bool (*menu_save_settings)();

// Puts the menus' Escape action into the search's observer: Escape during
// the search hands the computer's side to the human.
void init_menu();

// Builds the whole tree in the current language (again on a language change).
void define_menu();
// Carries out the chosen item when the bar reports a choice.
void menu_do_item();
// The action of an item by its number (block + 100 item + 10000 sub-item).
void menu_do_code(int code);

// The setters of the options in the menus, by name: set_option on their row.
void set_bell(int mode);
void set_revert(int mode);
void set_animation(int mode);
void set_figurines(int mode);
void set_smart(int mode);
void set_drag(int mode);
void set_resign(int mode);
void set_tablebase(int mode);
void set_large(int mode);
void set_click_menu(int mode);
void set_online_help(int mode);
void set_accent_computer(int mode);
void set_accent_from(int mode);
void set_accent_to(int mode);
void set_book(int mode);

// The language (0 English, 1 Dutch): menus rebuilt and, once the program
// runs, the screen redrawn in it.
void set_language(int l);
// Time per game from {1, 2, 5, 10, 30, 60, 999} minutes; both clocks set.
void set_level(int i);
// Seconds added per move from {0, 1, 5, 12}.
void set_increment(int i);
// Points the board view in use at the large or the small board.
void actually_set_large();

// Player types (player_type: 0 human, 1 computer, by side).
void set_player_type_human_human();
void set_player_type_human_computer();     // the side to move human
void set_player_type_computer_computer();
void swap_player_type();
// When the computer has the move, the human takes it and the computer the other side.
void switch_to_human();
// Escape stopped the computer; s is the side opposite the computer's.
void switch_to_human(bool s);

// The Level item for a time per game, or -1 when it is none of them.
int  level_of_time(int seconds);

#endif
