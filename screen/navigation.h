#ifndef ZOLT_SCREEN_NAVIGATION_H
#define ZOLT_SCREEN_NAVIGATION_H

// Stepping through the games of the open PGN file and through the moves of
// the game on the board, as the arrow keys and the File menu do it: the
// position, the game record of the board (our_pgn_game) and the screen
// follow each step. Without the screen only the drawing is left out.

// Game n of the open PGN file on the board at its start: it becomes the
// current game, its fields are shared into our_pgn_game and shown, and the
// main loop is told to redraw and regenerate the moves. The players stay as
// they are. The menu's Open and Choose items and the game steps below use it.
void pgn_show_game(int n);

// n steps, 0 meaning as far as possible. The game steps need an open file
// and make both players human; at the last game (next) or at game 0
// (previous), and with no file open, they only sound the error beep.
void pgn_next_game(int n);
void pgn_prev_game(int n);
// Plays the next moves of the current file game (copied into our_pgn_game),
// or of our_pgn_game when no file game is current (both players then become
// human), and frames the last one on the board; the error beep at the end.
void pgn_next_move(int n);
// Takes moves back, handing the move over each time (the two player types
// swap); the error beep at ply 0.
void pgn_prev_move(int n);

#endif
