#ifndef ZOLT_SCREEN_BOARD_H
#define ZOLT_SCREEN_BOARD_H

#include <cstdint>

#include "toolkit/button.h"

// The board view: draws the chessboard of the current position and turns
// mouse clicks and drags on it into a legal move.
//
// Per screen square it remembers what it drew last (colour and piece code),
// so a redraw after a move copies only the squares that changed. Moving
// pieces (animation, dragging) are exclusive-or sprites, erased by drawing
// them a second time, so the squares under them are never redrawn meanwhile.
//
// Coordinates: a board square is (file, rank), a1 = (0, 0); a screen square
// is (column, row counted from the bottom) as seen. With the board reverted
// screen (f, r) shows board (7 - f, 7 - r).

typedef unsigned char uchar;

const uchar NOT_DRAWN = 0xFF;        // cache value of a square not drawn yet
const int   DRAWN_EMPTY = 2;         // colour code of an empty square
const int   CHOOSER_CODE = 64;       // cache piece code of the promotion chooser

class Board {
public:
    int   x, y;                 // top-left pixel of the 8x8 squares
    int   size;                 // size index of the piece images: 0 large, 1 normal, 2 set-up dialog
    int   square;               // side of a square in pixels
    int   half;                 // half a square
    int   border;               // black gap and white frame around the squares; accent thickness
    int   marker;               // radius of the side-to-move marker
    uchar drawn_colour[8][8];   // per screen square: 0 white, 1 black, 2 empty, NOT_DRAWN
    uchar drawn_piece[8][8];    // per screen square: piece code drawn, NOT_DRAWN
    bool  accented[8][8];       // per board square (file, rank): framed
    bool  accent_on;            // the last move is accented
    uchar accent_from;          // the accented move's squares (0x88)
    uchar accent_to;

    Board();

    void create(int x, int y, int size);
    void reset();
    void draw_init();
    void draw(unsigned long move);   // move: the one just played, or -1
    void draw_only_board(unsigned long move);
    void show_side_to_move();
    void draw_piece(uchar file, uchar rank, bool force);
    void draw_piece(uchar col, uchar row, int code, int colour, bool force);
    void draw_piece_sprite(int px, int py, int size, int code, int colour);
    void accent(unsigned long move);
    void unaccent();
    bool screen2board(int px, int py, int& col, int& row, int& file, int& rank, int& dx,
                      int& dy);
    bool mouse_move_enter(int& index);
    bool promotion_attempt(int from_col, int from_row, int to_col, int to_row, int from_file,
                           int from_rank, int to_file, int to_rank, char& letter);

    // Pixel of the top-left corner of screen square (col, row).
    int  square_x(int col) const { return x + col * square; }
    int  square_y(int row) const { return y + (7 - row) * square; }
    // Frames board square (file, rank) unless it is framed already.
    void accent_square(int file, int rank);
    // Removes every frame of this board (each framed square is redrawn).
    void unaccent_all();
    // Number of animation steps of a move between two screen squares.
    static int animation_steps(int from_col, int from_row, int to_col, int to_row);

private:
    void draw_sprite_of(int px, int py, int code, int colour);

    // The steps of mouse_move_enter.
    struct Pointer_Square;
    struct Lifted;
    enum Entry_Step { ENTRY_CHOSEN, ENTRY_FAILED, ENTRY_SQUARES };
    bool book_button_move(int& index);
    bool pointer_square(Pointer_Square& at);
    void lift(Lifted& lifted, const Pointer_Square& at);
    void flip_sprite(const Lifted& lifted);
    void follow_pointer(Lifted& lifted);
    void put_back(Lifted& lifted);
    void follow_until_release(Lifted& lifted);
    Entry_Step origin_first(const Pointer_Square& first, Lifted& lifted, int& to_file, int& to_rank,
                            int& index);
    Entry_Step destination_first(const Pointer_Square& first, Lifted& lifted, int& from_file,
                                 int& from_rank, int& index);
    bool finish_entry(const Pointer_Square& first, int from_file, int from_rank, int to_file,
                      int to_rank, Lifted& lifted, int& index);
};

extern Board  grboard[3];     // the large board, the normal board, the set-up dialog's board
extern Board* the_board;      // the board of the main screen (grboard[0] or grboard[1])
extern Button button_board;   // covers the 64 squares of the board last prepared by draw_init

// Screen square to board square under the current orientation (an involution).
void b2b(int f, int r, int* bf, int* br);

// Creates the three boards and points the_board at the one use_large asks for.
void init_board_view();

#endif
