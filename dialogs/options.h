#ifndef ZOLT_DIALOGS_OPTIONS_H
#define ZOLT_DIALOGS_OPTIONS_H

#include "toolkit/menu.h"

// The program's menus: the tree of the menu bar in the current language, the
// check marks kept in step with the option flags, and the action of every
// item. The option setters below are also what the command language calls
// for "set bell on" and its like, so a flag, its mark and its side effect
// always change together, whether from a menu, a settings line or a command.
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

// Registers the "set" names of the setters and the search's Escape hook.
void init_menu();

// Builds the whole tree in the current language (again on a language change).
void define_menu();
// Carries out the chosen item when the bar reports a choice.
void menu_do_item();
// The action of an item by its number (block + 100 item + 10000 sub-item).
void menu_do_code(int code);

// Option setters: each sets its flag, shows its check mark, then does its
// side effect.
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
