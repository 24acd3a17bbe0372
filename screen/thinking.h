#ifndef ZOLT_SCREEN_THINKING_H
#define ZOLT_SCREEN_THINKING_H

// What the screen does while the computer thinks: the read-out under the left
// column's labels (depth, value, main line), the lines of the
// principal-variation window, the clock of the side that thinks, the status
// window at the end, the book move, and the polling of the mouse and the keys
// that lets the user stop the search. It is the search's observer of the
// graphical program; its hooks do nothing while the screen is not in use.

// The pointer is over the menu bar and the menu has had its turn (kept by
// the polls and the main loop): the pointer stops a search only when it
// comes onto the bar.
extern bool pointer_on_menu_band;
// The pointer came onto the menu bar and stopped the last search.
extern bool stopped_for_menu;

// Puts the screen's observer into the search. It keeps the Escape action the
// record holds: the menus put theirs in (init_menu), which hands the
// computer's side to the human.
void init_thinking();

#endif
