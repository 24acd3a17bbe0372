#ifndef ZOLT_SCREEN_FIGURINE_H
#define ZOLT_SCREEN_FIGURINE_H

#include "toolkit/window.h"

// The figurine column right of the board: for each side, the pieces it is
// missing compared with its opponent, in its own colour, White's first.

extern Window fiwindow;   // the figurine column

void init_figurines();    // sets up and draws the window for the current board size
void draw_fiwindow();     // draws the window's frame
void plot_figurines();    // redraws the figurines from the position (when use_figurines)
void erase_figurines();   // clears the window's inside to its background

#endif
