#ifndef ZOLT_PLATFORM_FONT_H
#define ZOLT_PLATFORM_FONT_H

#include <cstdint>
#include <cstdio>

#include "platform/frame.h"

// Fixed-pitch bitmap fonts, at most 8 pixels wide. File format ("TGF1"):
//   bytes 0-3  "TGF1"
//   byte  4    width in pixels (1..8)
//   byte  5    height in pixels (1..32)
//   bytes 6-7  first character code, little-endian
//   bytes 8-9  number of characters, little-endian (at least 1)
//   then for each character `height` bytes, one a row from the top,
//   bit 7 the leftmost pixel.
// tools/make_fonts.cpp writes these files from the fonts in data/README.md.

struct Font {
    int      width;
    int      height;
    int      first;    // code of the first character held
    int      count;    // number of characters held
    uint8_t* bits;     // count * height row bytes
};

// Reads a font from an open file; nullptr (and nothing allocated) when the
// data is not a complete, well-formed font.
Font*   font_read(FILE* file);
// A font from memory in the same format; nullptr when malformed.
Font*   font_from_bytes(const uint8_t* data, long size);
void    font_destroy(Font* font);

// The built-in 8x14 font of plain text; always available.
Font*   font_default();

// Draws s with its top-left corner at (x, y), one cell per character:
// set bits in fg, clear bits in bg unless bg < 0 (then left untouched).
// Characters the font does not hold are drawn as empty cells.
void    font_draw(Frame* f, const Font* font, const char* s, int x, int y,
                  int fg, int bg);

#endif
