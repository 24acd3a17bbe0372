#ifndef ZOLT_PLATFORM_PNG_IO_H
#define ZOLT_PLATFORM_PNG_IO_H

#include "platform/frame.h"

// Screenshots as indexed (palette) PNG files: the pixel values written are
// the frame's palette indices and the PNG's colour table is the palette, so
// a file read back gives exactly the indices that were drawn.

// False when the file cannot be written.
bool   png_write_indexed(const char* path, const Frame& frame, const Palette& palette);
// A new frame with the indices of an 8-bit palette PNG, its colour table in
// *palette (entries beyond the file's table are black); nullptr when the file
// cannot be read or is not an 8-bit palette PNG.
Frame* png_read_indexed(const char* path, Palette* palette);

#endif
