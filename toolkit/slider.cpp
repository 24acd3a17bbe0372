/*
 * Implements a scroll bar from a frame, two end buttons and a track between them. create lays out
 * the buttons and the track, set_range stores the total, and set_value computes and paints the
 * thumb, so they are called in that order. action turns button presses, track clicks and drags
 * into new values and passes them through set_value, which keeps first, last and the picture in
 * agreement.
 */
#include "toolkit/slider.h"

#include <cmath>

Slider::Slider()
{
    range = 1;
    first = last = 0;
    size = 1;
    thumb_top = thumb_bottom = track_top = track_bottom = 0;
    reset();
}

void Slider::reset()
{
    Object::reset();
    // Object::reset forgets the margins, so they are set after it; one pixel leaves room for the
    // outline.
    margin_x.set(1);
    margin_y.set(1);
    thumb_mode = false;
    orientation = 1;
    fill_colour = grey;
}

void Slider::create()
{
    if (orientation == 2) height.set(16);
    else width.set(16);
    Object::create();
    up.reset();
    up.outer.x1.set(inner.x1);
    up.outer.y1.set(inner.y1);
    up.inner_width.set(inner_width);
    // The inner width serves as the height too, which makes the button square.
    up.inner_height.set(inner_width);
    up.border = false;
    up.create();
    down.reset();
    // This button is anchored by its lower right corner, and the layout works back to the other
    // one.
    down.outer.x2.set(inner.x2);
    down.outer.y2.set(inner.y2);
    down.inner_width.set(inner_width);
    down.inner_height.set(inner_width);
    down.border = false;
    down.create();
    // With inner.y1 10 and inner width 14, the button takes rows 10 to 23, the dividing line row
    // 24, and the track starts at 25.
    track_top = inner.y1 + inner_width + 1;
    track_bottom = inner.y2 - inner_width - 1;
}

// A two-pixel-thick chevron centred on (cx, cy), pointing up (dy = -1),
// down (dy = 1), left (dx = -1) or right (dx = 1).
static void chevron(int cx, int cy, int dx, int dy)
{
    if (dy) {
        TG_line(cx - 4, cy, cx - 1, cy + 3 * dy, white);
        TG_line(cx + 3, cy, cx, cy + 3 * dy, white);
        TG_line(cx - 4, cy - dy, cx - 1, cy + 2 * dy, white);
        TG_line(cx + 3, cy - dy, cx, cy + 2 * dy, white);
    } else {
        TG_line(cx, cy - 4, cx + 3 * dx, cy - 1, white);
        TG_line(cx, cy + 3, cx + 3 * dx, cy, white);
        TG_line(cx - dx, cy - 4, cx + 2 * dx, cy - 1, white);
        TG_line(cx - dx, cy + 3, cx + 2 * dx, cy, white);
    }
}

void Slider::draw()
{
    TG_box(outer.x1, outer.y1, outer.x2, outer.y2, white);
    TG_filled_box(inner.x1, inner.y1, inner.x2, inner.y2, black);
    TG_line(inner.x1, inner.y1 + inner_width, inner.x2, inner.y1 + inner_width, white);
    TG_line(inner.x1, inner.y2 - inner_width, inner.x2, inner.y2 - inner_width, white);
    track_top = inner.y1 + inner_width + 1;
    track_bottom = inner.y2 - inner_width - 1;
    // Button::draw clears the button's inside, so the chevrons have to follow it.
    up.draw();
    down.draw();
    int ux = (up.inner.x1 + up.inner.x2) / 2, uy = (up.inner.y1 + up.inner.y2) / 2;
    int dx = (down.inner.x1 + down.inner.x2) / 2, dy = (down.inner.y1 + down.inner.y2) / 2;
    if (orientation == 2) {
        chevron(ux, uy, -1, 0);
        chevron(dx, dy, 1, 0);
    } else {
        chevron(ux, uy, 0, -1);
        chevron(dx, dy, 0, 1);
    }
}

void Slider::set_range(int r)
{
    // Nothing is repainted; the new range shows at the next set_value.
    range = r;
}

void Slider::set_value(int f, int s)
{
    first = f;
    size = s;
    last = first + size - 1;
    int h = track_bottom - track_top + 1;
    if (range > 0) {
        // On a 100-row track with range 50, first 10 and size 5, the thumb covers rows 20 to 29 of
        // the track.
        thumb_top = track_top + h * first / range;
        thumb_bottom = track_top + h * (first + size) / range - 1;
    } else {   // nothing to scroll: the thumb fills the track
        thumb_top = track_top;
        thumb_bottom = track_bottom;
    }
    // Rounding can leave a small thumb without rows, so it gets at least one.
    if (thumb_bottom < thumb_top) thumb_bottom = thumb_top;
    TG_filled_box(inner.x1, track_top, inner.x2, track_bottom, black);
    if (!thumb_mode) {
        // In this mode the track is filled from its top down to the thumb's end, like a gauge.
        TG_filled_box(inner.x1, track_top, inner.x2, thumb_bottom, fill_colour);
        return;
    }
    TG_box(inner.x1, thumb_top, inner.x2, thumb_bottom, white);
    if (thumb_bottom - thumb_top >= 2)
        TG_filled_box(inner.x1 + 1, thumb_top + 1, inner.x2 - 1, thumb_bottom - 1, grey);
}

// The position whose row the pointer's y gives, kept where size positions
// still fit.
int Slider::position_at(int y) const
{
    int h = track_bottom - track_top + 1;
    // The inverse of the thumb computation: row 40 of a 100-row track with range 50 gives position
    // 20. With size 5 the result is capped at 45.
    int p = h > 0 ? (y - track_top) * range / h : 0;
    if (p > range - size) p = range - size;
    // Tested last, because range - size is negative when size exceeds the range.
    if (p < 0) p = 0;
    return p;
}

bool Slider::action(int x, int y)
{
    // A button press moves by the square root of the range, 10 positions for a range of 100.
    int step = (int)std::sqrt((double)(range > 0 ? range : 0));
    if (up.action(x, y)) {
        set_value(first < step ? 0 : first - step, size);
        return true;
    }
    if (down.action(x, y)) {
        // The positions left below the view: with range 100 and last 95 there are 4, so a step of
        // 10 moves by just 4.
        int room = range - last - 1;
        set_value(room < step ? first + room : first + step, size);
        return true;
    }
    if (!TG_mouse_left_down() || !inner.is_in(x, y) || y < track_top || y > track_bottom)
        return false;
    if (!thumb_mode) {
        set_value(position_at(y), size);
        return true;
    }
    if (y < thumb_top) {
        // A click above the thumb goes back one view of size positions, stopping at 0.
        set_value(first - (first < size ? first : size), size);
        return true;
    }
    if (y > thumb_bottom) {
        int room = range - last - 1;
        set_value(first + (room < size ? room : size), size);
        return true;
    }
    // dragging the thumb: its top follows the pointer until the release
    while (TG_mouse_left_down() && !TG_quit_requested) {
        TG_mouse_event(0);
        int py = TG_mouse_y();
        if (py < track_top) py = track_top;
        if (py > track_bottom) py = track_bottom;
        int p = position_at(py);
        // Repaints only when the position changes, since many pointer rows can map to the same
        // one.
        if (p != first) set_value(p, size);
    }
    return true;
}

// The base operations are not virtual, so the buttons' own saved areas are put back and freed here
// explicitly.
void Slider::destroy()
{
    down.destroy();
    up.destroy();
    Object::destroy();
}
