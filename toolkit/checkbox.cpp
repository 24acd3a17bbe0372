/*
 * Draws a round check box and toggles it on a click. create derives the centre from the laid-out
 * inner corner, so it must run before draw; draw paints the ring, and update repaints what lies
 * inside it.
 */
#include "toolkit/checkbox.h"

CheckBox::CheckBox()
{
    cx = cy = 0;
    mark_colour = white;
    reset();
}

void CheckBox::reset()
{
    Object::reset();
    checked = false;
    enabled = true;
    radius = 8;
}

void CheckBox::create()
{
    margin_x.set(0);
    margin_y.set(0);
    inner_width.set(2 * radius);
    inner_height.set(2 * radius);
    Object::create();
    cx = inner.x1 + radius;
    cy = inner.y1 + radius;
}

void CheckBox::draw()
{
    clear();
    TG_circle(cx, cy, radius, mark_colour);
    update();
}

void CheckBox::update()
{
    // Painting the disc in the background colour removes the mark. With radius 8 the disc has
    // radius 5, which leaves the ring intact.
    TG_filled_circle(cx, cy, radius - 3, checked ? mark_colour : background);
    if (!enabled) {
        int r = radius / 3;
        TG_line(cx + r, cy + r, cx - r, cy - r, mark_colour);
        TG_line(cx + r, cy - r, cx - r, cy + r, mark_colour);
    }
}

bool CheckBox::action(int x, int y)
{
    if (!enabled || !inner.is_in(x, y) || !TG_mouse_left_down()) return false;
    TG_wait_mouse_left_up();
    checked = !checked;
    update();
    return true;
}
