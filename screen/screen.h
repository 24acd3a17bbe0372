#ifndef ZOLT_SCREEN_SCREEN_H
#define ZOLT_SCREEN_SCREEN_H

#include <cstdint>

#include "screen/colors.h"
#include "toolkit/button.h"
#include "toolkit/window.h"

class PGN;

// The main screen's layout around the board: the bevelled windows for the
// opening line, search statistics, book moves, principal variation, PGN
// tags, players and move list, and what the player, move-list and book
// windows show. With the large board only the board, the left column and
// the figurine column remain.

extern bool   screen_in_use; // the graphical screen is up; false in console and engine-protocol modes
extern Window statwindow;    // search speed and hash use
extern Window pvwindow;      // principal-variation lines written by the search

// One clock: hours, minutes and seconds of ms at the clock's place (black at
// y 36, white at y 52). Redrawn only when the whole second changes, unless
// forced.
void draw_time(int ms, bool black, bool force);
// Clears the status window and writes the search speed and the two hash fills.
void plot_statwindow(int nps, int fill1, int fill2);
// Formats the clock text of draw_time into buf (at least 16 bytes).
void sprint_time(char* buf, int ms);

extern Window ecowindow;      // the opening line of the position
extern Window bookwindow;     // title "book" and the book-move buttons
extern Window fieldswindow;   // PGN tags of the current game
extern Window playerwindow;   // players and side to move
extern Window notwindow;      // the last moves

const int MAX_BOOK_BUTTONS = 5;
extern int      n_button_book;                         // book-move buttons shown, 0..5
extern Button*  button_book[MAX_BOOK_BUTTONS];         // the buttons, owned
extern uint32_t button_book_move[MAX_BOOK_BUTTONS];    // their moves

// Sets the colour slots the screen starts from, programs the palette and
// draws the whole screen.
void init_screen();
// Lays the windows out again (for the board size in use) and draws everything.
void redraw_screen();
// Draws everything in the existing layout (also after a language change).
void redraw_old_screen();
// The status window before any search: "nps" and "hash".
void plot_statwindow_pro_forma();
// Names of the two players and the side-to-move discs.
void plot_playerwindow();
// The nine header fields of the game in the fields window, "%8s %s" each;
// nothing when the screen is not in use or the large board is shown.
void plot_fields(const PGN& game);
// The last moves, up to twelve rows of move pairs, the most recent at the bottom.
void plot_notation();
// Plies to take back for a click in the move list at the pointer: a left
// click asks for the position after the clicked move, a right click for
// the one before it.
int  do_notwindow(bool right_button);
// Buttons for the (at most five) most frequent book moves of the position.
void plot_bookmoves();
// Offers the pointer to each book-move button; the index of the first one
// pressed, or -1.
int  action_bookmoves();

// The four labels of the left column; the clocks are then redrawn in full.
void draw_text_on_screen();

// The pointer position remembered after the computer's move (its accents
// go when the pointer moves away).
extern int32_t mouse_grep_x;
extern int32_t mouse_grep_y;
void grep_mouse();             // remembers the pointer position
bool mouse_moved();            // the pointer left the remembered position (remembers the new one)

// The two beeps of the program (a move, a refused action), sounded only
// while the option "bell" is on.
void Beep();
void Beep_error();

#endif
