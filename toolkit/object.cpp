/*
 * Derives a widget's rectangle from whichever quantities the caller has set, then saves the screen
 * beneath it. The order is reset, set the known values, create, draw, and finally erase or
 * destroy. Both axes go through the same solver, and the corners it produces are what drawing and
 * hit tests use.
 */
#include "toolkit/object.h"

Object::Object()
{
    // reset destroys any saved context, so the pointer must be null before the call.
    saved = nullptr;
    light_edge = dark_edge = 0;
    reset();
}

Object::~Object()
{
    if (saved) TG_destroy_context(saved);
}

void Object::reset()
{
    if (saved) TG_destroy_context(saved);
    saved = nullptr;
    outer.forget();
    inner.forget();
    width.forget();
    height.forget();
    inner_width.forget();
    inner_height.forget();
    columns.forget();
    rows.forget();
    margin_x.forget();
    margin_y.forget();
    char_width.forget();
    char_height.forget();
    big_font = 1;
    shadow = false;
    padded = false;
    background = black;
    foreground = white;
    save_under = true;
}

// One axis of the layout. The vertical pass is the horizontal one with the
// rows, the cell height and the screen height in place of their partners.
// A padded widget gets shadow_padding cells around its text when it casts a
// shadow (4 across, 2 down), else half a cell on each side.
// Returns false when the outer size cannot be derived.
static bool lay_out_axis(Defined& lo, Defined& hi, Defined& inner_lo, Defined& inner_hi,
                         Defined& size, Defined& inner_size, const Defined& cells,
                         int cell, int margin, bool padded, int shadow_padding, int screen)
{
    if (cells.defined) {
        int n = cells * cell;
        // Ten 8-pixel cells take 80 pixels, 88 when padded, and 112 when padded with a shadow
        // across.
        if (padded) n += shadow_padding ? shadow_padding * cell : 2 * (cell / 2);
        inner_size.set(n);
    }
    // Each corner is completed from its partner across the margin first, so that two known ends
    // can fix the inner size below, overriding one given directly or by cells.
    if (!lo.defined && inner_lo.defined) lo.set(inner_lo - margin);
    if (!inner_lo.defined && lo.defined) inner_lo.set(lo + margin);
    if (!hi.defined && inner_hi.defined) hi.set(inner_hi + margin);
    if (!inner_hi.defined && hi.defined) inner_hi.set(hi - margin);
    if (inner_lo.defined && inner_hi.defined) inner_size.set(inner_hi - inner_lo + 1);
    if (!size.defined && inner_size.defined) size.set(inner_size + 2 * margin);
    else if (!inner_size.defined && size.defined) inner_size.set(size - 2 * margin);
    if (!size.defined) return false;

    // One known end is enough: hi 99 with size 40 gives lo 60.
    if (hi.defined && !lo.defined) lo.set(hi + 1 - size);
    else if (lo.defined && !hi.defined) hi.set(lo + size - 1);
    else if (!lo.defined && !hi.defined) {
        // With no end known the widget is centred: size 100 on a 640-pixel axis runs from 270 to
        // 369.
        lo.set((screen - size) / 2);
        hi.set(lo + size - 1);
    }
    if (!inner_lo.defined) inner_lo.set(lo + margin);
    if (!inner_hi.defined) inner_hi.set(hi - margin);
    return true;
}

void Object::create()
{
    char_width.set(big_font ? 8 : 6);
    char_height.set(big_font ? 16 : 8);
    if (!lay_out_axis(outer.x1, outer.x2, inner.x1, inner.x2, width, inner_width, columns,
                      char_width, margin_x, padded, shadow ? 4 : 0, SCREEN_WIDTH))
        return;
    if (!lay_out_axis(outer.y1, outer.y2, inner.y1, inner.y2, height, inner_height, rows,
                      char_height, margin_y, padded, shadow ? 2 : 0, SCREEN_HEIGHT))
        return;
    // The saving has to happen here, before the widget is first drawn, or its own picture would be
    // saved.
    if (!save_under) return;
    if (saved) TG_destroy_context(saved);
    saved = TG_create_context(saved_width(), saved_height());
    if (saved)
        TG_bitblt(saved, 0, 0, nullptr, outer.x1, outer.y1,
                  outer.x1 + saved_width() - 1, outer.y1 + saved_height() - 1, TG_BLIT_COPY);
}

int Object::saved_width() const  { return width + (shadow ? 8 : 0); }
int Object::saved_height() const { return height + (shadow ? 8 : 0); }

void Object::erase()
{
    // The saved area is kept, so erase may be repeated; destroy also frees it, after which erase
    // does nothing.
    if (!save_under || !saved) return;
    TG_bitblt(nullptr, outer.x1, outer.y1, saved, 0, 0, saved->width - 1, saved->height - 1,
              TG_BLIT_COPY);
}

void Object::destroy()
{
    erase();
    if (saved) TG_destroy_context(saved);
    saved = nullptr;
}

void Object::clear()
{
    TG_filled_box(inner.x1, inner.y1, inner.x2, inner.y2, background);
}

void Object::p2c(int x, int y, int& column, int& row) const
{
    if (char_width <= 0 || char_height <= 0) {   // not laid out yet
        column = row = 0;
        return;
    }
    // Cells are counted from half a cell inside the inner corner. With inner.x1 100 and 8-pixel
    // cells, x 104 to 111 is column 0 and 112 is column 1. The result is not clamped to the
    // widget's columns or rows.
    column = (x - inner.x1 - char_width / 2) / char_width;
    row = (y - inner.y1 - char_height / 2) / char_height;
}
