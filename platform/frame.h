#ifndef ZOLT_PLATFORM_FRAME_H
#define ZOLT_PLATFORM_FRAME_H

#include <cstdint>

// A rectangle of 8-bit palette indices: the screen and every off-screen
// drawing context are frames. Drawing acts on indices only, so exclusive-or
// copies and palette changes behave exactly as the palette plan needs.

const int SCREEN_WIDTH  = 640;
const int SCREEN_HEIGHT = 480;

struct Frame {
    int      width;
    int      height;
    uint8_t* pixels;   // width * height indices, row by row from the top
};

// The 256 entries of the colour table, 0..255 per component.
struct Palette {
    uint8_t rgb[256][3];
};

// A new frame filled with index 0; nullptr when memory runs out.
Frame*  frame_create(int width, int height);
void    frame_destroy(Frame* frame);

// Clipped primitives; coordinates are inclusive, out-of-frame parts are
// left out. The corner arguments of boxes may come in either order.
void    frame_plot(Frame* f, int x, int y, int c);
int     frame_pixel(const Frame* f, int x, int y);   // -1 outside the frame
void    frame_line(Frame* f, int x1, int y1, int x2, int y2, int c);
void    frame_box(Frame* f, int x1, int y1, int x2, int y2, int c);
void    frame_filled_box(Frame* f, int x1, int y1, int x2, int y2, int c);
void    frame_circle(Frame* f, int xc, int yc, int r, int c);
void    frame_filled_circle(Frame* f, int xc, int yc, int r, int c);

// Copies the rectangle (x1, y1)-(x2, y2) of src to (x, y) of dst, clipped
// to both frames. With xor set each pixel is combined by exclusive-or, so
// the same copy done twice leaves dst as it was. src and dst may be the
// same frame; overlapping areas are copied as if through a buffer.
void    frame_blit(Frame* dst, int x, int y, const Frame* src,
                   int x1, int y1, int x2, int y2, bool xor_mode);

#endif
