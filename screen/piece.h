#ifndef ZOLT_SCREEN_PIECE_H
#define ZOLT_SCREEN_PIECE_H

#include "toolkit/tgraphix.h"

// Every chess piece on screen comes from one bitmap, pieces.bmp, read once
// at start-up. For each of four sizes, each kind and each colour three
// square images are prepared: the piece on a light square, on a dark
// (hatched) square, and a sprite for exclusive-or drawing of moving pieces
// and figurines. The images hold palette indices, so reprogramming the
// palette recolours every piece already drawn.

// Size indices and their sides in pixels.
const int PIECE_SIZES = 4;
extern const int piece_size[PIECE_SIZES];   // 56, 40, 28, 20

// Kinds, in the order of piece_index; then the promotion chooser and the
// empty square.
const int PIECE_KINDS = 8;
const int KIND_CHOOSER = 6;   // quarters: queen, rook / bishop, knight
const int KIND_EMPTY = 7;     // colour 0, images 0 and 1 only

// Images of one piece.
const int IMAGE_LIGHT = 0;    // on a light square
const int IMAGE_DARK = 1;     // on a dark, hatched square
const int IMAGE_SPRITE = 2;   // transparent sprite: 0, 0x40 (dark part), 0x80 (light part)

class Piece {
public:
    TG_Context* frame;   // size x size pixels, owned
    int size;

    Piece(int size);
    ~Piece();
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    void init(int size);
    void draw(int x, int y);          // plain copy to the screen
    void draw_sprite(int x, int y);   // exclusive-or copy; twice restores the screen
};

// [size index][kind][colour 0 white, 1 black][image]; null where no image exists.
extern Piece* piece[PIECE_SIZES][PIECE_KINDS][2][3];

// Loads "data\pieces.bmp" (else "pieces.bmp") and builds the whole table;
// ends the program when neither file opens.
void read_pieces();

// Paints a dark square of side n at (x, y) of the current context: the
// square colour with diagonal hatching every third pixel.
void paint_dark_square(int x, int y, int n);

#endif
