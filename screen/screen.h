#ifndef ZOLT_SCREEN_SCREEN_H
#define ZOLT_SCREEN_SCREEN_H

#include "toolkit/window.h"

// The main screen's status read-outs used while the computer thinks.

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

#endif
