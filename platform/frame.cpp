/*
 * Creates frames and draws on them by writing palette indices into one row-by-row array, where
 * pixel (x, y) is at y * width + x. Shapes are broken down into hline for horizontal runs and
 * frame_plot for single points, and these two do the clipping, so the callers may pass coordinates
 * outside the frame. frame_blit writes rows itself and therefore clips its rectangle first. The
 * drawing routines expect a valid frame; only frame_destroy accepts null.
 */
#include "platform/frame.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

Frame* frame_create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    Frame* f = new (std::nothrow) Frame;
    if (!f) return nullptr;
    f->width = width;
    f->height = height;
    // calloc gives the zero fill that makes a new frame all index 0; the size_t casts keep the
    // product from being computed in int.
    f->pixels = static_cast<uint8_t*>(calloc(size_t(width) * size_t(height), 1));
    if (!f->pixels) {
        delete f;
        return nullptr;
    }
    return f;
}

void frame_destroy(Frame* frame) {
    if (!frame) return;
    free(frame->pixels);
    delete frame;
}

void frame_plot(Frame* f, int x, int y, int c) {
    if (x < 0 || y < 0 || x >= f->width || y >= f->height) return;
    f->pixels[y * f->width + x] = uint8_t(c);
}

int frame_pixel(const Frame* f, int x, int y) {
    if (x < 0 || y < 0 || x >= f->width || y >= f->height) return -1;
    return f->pixels[y * f->width + x];
}

// A horizontal run from x1 to x2 (x1 <= x2) on row y, clipped.
static void hline(Frame* f, int x1, int x2, int y, int c) {
    if (y < 0 || y >= f->height) return;
    if (x1 < 0) x1 = 0;
    if (x2 >= f->width) x2 = f->width - 1;
    if (x1 > x2) return;
    memset(f->pixels + y * f->width + x1, uint8_t(c), size_t(x2 - x1 + 1));
}

void frame_line(Frame* f, int x1, int y1, int x2, int y2, int c) {
    if (y1 == y2) {
        if (x1 > x2) std::swap(x1, x2);
        hline(f, x1, x2, y1, c);
        return;
    }
    // Bresenham, every point of the ideal line, including both ends.
    int dx = abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    // dy is kept negative, so err = dx + dy balances the two directions. From (0,0) to (3,1) err
    // starts at 2 and the points are (0,0), (1,0), (2,1), (3,1).
    int dy = -abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        frame_plot(f, x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        // Both tests below must use this one value, since the first changes err; when both succeed
        // the step is diagonal.
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

void frame_box(Frame* f, int x1, int y1, int x2, int y2, int c) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    hline(f, x1, x2, y1, c);
    hline(f, x1, x2, y2, c);
    // The corners already belong to the two horizontal runs, so the sides cover only the rows
    // between them.
    for (int y = y1 + 1; y < y2; y++) {
        frame_plot(f, x1, y, c);
        frame_plot(f, x2, y, c);
    }
}

void frame_filled_box(Frame* f, int x1, int y1, int x2, int y2, int c) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Rows are clamped here so that a box reaching far outside the frame does not loop over rows
    // hline would reject.
    if (y1 < 0) y1 = 0;
    if (y2 >= f->height) y2 = f->height - 1;
    for (int y = y1; y <= y2; y++) hline(f, x1, x2, y, c);
}

// Midpoint circle: calls visit(dx, dy) for each point of one octant, so that
// the outline and the filled disc are made of the same points.
template <class Visit>
static void circle_octant(int r, Visit visit) {
    // The sign of d tells whether x can stay or must step inwards. For r = 3 the visited points
    // are (3,0), (3,1) and (2,2); for r = 0 just (0,0).
    int x = r, y = 0, d = 1 - r;
    while (y <= x) {
        visit(x, y);
        y++;
        if (d < 0) {
            d += 2 * y + 1;
        } else {
            x--;
            d += 2 * (y - x) + 1;
        }
    }
}

void frame_circle(Frame* f, int xc, int yc, int r, int c) {
    if (r < 0) return;
    circle_octant(r, [&](int x, int y) {
        frame_plot(f, xc + x, yc + y, c); frame_plot(f, xc - x, yc + y, c);
        frame_plot(f, xc + x, yc - y, c); frame_plot(f, xc - x, yc - y, c);
        frame_plot(f, xc + y, yc + x, c); frame_plot(f, xc - y, yc + x, c);
        frame_plot(f, xc + y, yc - x, c); frame_plot(f, xc - y, yc - x, c);
    });
}

void frame_filled_circle(Frame* f, int xc, int yc, int r, int c) {
    if (r < 0) return;
    // The same row may be filled more than once, which is harmless because hline stores the index
    // and does not combine it.
    circle_octant(r, [&](int x, int y) {
        hline(f, xc - x, xc + x, yc + y, c);
        hline(f, xc - x, xc + x, yc - y, c);
        hline(f, xc - y, xc + y, yc + x, c);
        hline(f, xc - y, xc + y, yc - x, c);
    });
}

void frame_blit(Frame* dst, int x, int y, const Frame* src,
                int x1, int y1, int x2, int y2, bool xor_mode) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // clip the source rectangle to src, moving the destination with it
    if (x1 < 0) { x -= x1; x1 = 0; }
    // A source starting at y1 = -3 for y = 10 becomes y1 = 0 for y = 13, so the remaining pixels
    // land where they would have without clipping.
    if (y1 < 0) { y -= y1; y1 = 0; }
    if (x2 >= src->width) x2 = src->width - 1;
    if (y2 >= src->height) y2 = src->height - 1;
    // clip the destination to dst
    if (x < 0) { x1 -= x; x = 0; }
    if (y < 0) { y1 -= y; y = 0; }
    // With a 640-wide dst, x = 630 and source columns 0..19, x2 becomes 0 + 640 - 1 - 630 = 9,
    // which fills columns 630..639.
    if (x + (x2 - x1) >= dst->width) x2 = x1 + dst->width - 1 - x;
    if (y + (y2 - y1) >= dst->height) y2 = y1 + dst->height - 1 - y;
    // A rectangle wholly outside either frame ends up with crossed bounds and stops here, before
    // pointers are formed.
    if (x1 > x2 || y1 > y2) return;
    int w = x2 - x1 + 1, h = y2 - y1 + 1;

    // Rows are taken in an order that never reads a row already written
    // when source and destination overlap in the same frame.
    bool upward = src == dst && y > y1;
    for (int i = 0; i < h; i++) {
        int row = upward ? h - 1 - i : i;
        const uint8_t* s = src->pixels + (y1 + row) * src->width + x1;
        uint8_t* d = dst->pixels + (y + row) * dst->width + x;
        if (xor_mode) {
            // Moving right within one row, d[k] is also a later source pixel. Going from the right
            // end reads each source pixel before it is changed.
            if (src == dst && s < d && d < s + w) {
                for (int k = w - 1; k >= 0; k--) d[k] ^= s[k];
            } else {
                for (int k = 0; k < w; k++) d[k] ^= s[k];
            }
        } else {
            // memmove, not memcpy, because source and destination may overlap within a row.
            memmove(d, s, size_t(w));
        }
    }
}
