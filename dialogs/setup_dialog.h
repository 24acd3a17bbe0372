#ifndef ZOLT_DIALOGS_SETUP_DIALOG_H
#define ZOLT_DIALOGS_SETUP_DIALOG_H

#include <cstdint>

#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/window.h"

// The position set-up dialog: pieces are placed and removed on the small
// board with the mouse, castling rights and the side to move are chosen with
// check boxes, and " done " checks the position and makes it the game's.
// There is no cancel: the dialog ends only with an accepted position.

// The working board, in display order: cell (x, y) is column x from the
// left and row y from the bottom as shown; with the board reverted it stands
// for square (7 - x, 7 - y), otherwise for (x, y).
struct Setup_Cell {
    uint8_t code;     // piece code, 0 none
    uint8_t colour;   // 0 White, 1 Black, 2 empty
};

// Castling boxes, in this order.
enum { CASTLE_WHITE_LONG, CASTLE_WHITE_SHORT, CASTLE_BLACK_LONG, CASTLE_BLACK_SHORT };

extern Window     setupwindow;          // the piece palette
extern Window     castlewindow;         // castling rights
extern Window     sidewindow;           // side to move
extern Button     button_piece[2][6];   // palette buttons [colour][piece index: K Q R B N P]
extern CheckBox   castle_box[4];        // White O-O-O, White O-O, Black O-O-O, Black O-O
extern CheckBox   side_box[2];          // White, Black; exactly one is checked
extern Setup_Cell setup_cell[8][8];     // the working board [x][y]
extern int        setup_colour;         // selected piece: colour
extern int        setup_code;           //                 and piece code

// The dialog behind Game/Setup: on return the game's position is the one
// accepted, the clocks are reset and the main-loop flags raised.
void setup_manually();

// The working board from the current position, through the display mapping.
void setup_read_position();
// The castling boxes after a change to the working board: a king on its home
// square makes the colour's unavailable boxes available and checked; no king
// there, or no rook in the corner, makes a box unavailable and unchecked.
void setup_castling_rule();
// The first three checks of " done ": 0 when the counts and pawns are right,
// else the texts-table group of the message.
int  setup_check_counts();
// The piece-placement and castling FEN fields of the working board and the
// boxes (buffers of at least 72 and 5 characters).
void setup_fen_fields(char* placement, char* castling);

#endif
