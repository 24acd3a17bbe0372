/*
 * Sizes a text button from its label, draws it, and lights it by inverting its inside. reset
 * empties the label and forgets the geometry, so text and position are set after it and before
 * create. action is polled with the pointer: it keeps lit in step with the pointer and returns
 * true once a press inside has ended.
 */
#include "toolkit/button.h"

#include <cstring>

Button::Button()
{
    reset();
}

void Button::init()
{
    reset();
}

void Button::reset()
{
    Object::reset();
    label[0] = 0;
    border = true;
    border_white = true;
    hover = true;
    lit = -1;
}

void Button::create()
{
    // A 5-character label gives 40 pixels; a width already set, inner or outer, takes precedence.
    if (!inner_width.defined && !width.defined && label[0])
        inner_width.set(8 * (int)strlen(label));
    if (!inner_height.defined && !height.defined) inner_height.set(16);
    margin_x.set(border ? 2 : 0);
    margin_y.set(border ? 2 : 0);
    Object::create();
}

void Button::draw()
{
    if (border) redraw_border();
    clear();
    TG_text(label, inner.x1, inner.y1, foreground, background);
}

void Button::redraw_border()
{
    int c = border_white ? white : black;
    TG_box(outer.x1, outer.y1, outer.x2, outer.y2, c);
    TG_box(outer.x1 + 1, outer.y1 + 1, outer.x2 - 1, outer.y2 - 1, c);
}

void Button::text(const char* s)
{
    strncpy(label, s, sizeof label - 1);
    label[sizeof label - 1] = 0;
}

static void invert_inside(const Object& o)
{
    TG_bitblt(nullptr, o.inner.x1, o.inner.y1, context_white_bar, 0, 0,
              o.inner.x2 - o.inner.x1, o.inner.y2 - o.inner.y1, TG_BLIT_XOR);
}

void Button::highlight()
{
    if (!hover) return;
    invert_inside(*this);
    lit = 1;
}

void Button::unhighlight()
{
    if (!hover || lit == -1) return;
    invert_inside(*this);
    lit = -1;
}

bool Button::action(int x, int y)
{
    if (inner.is_in(x, y)) {
        if (TG_mouse_left_down()) {
            TG_wait_mouse_left_up();
            return true;
        }
        // highlight does not test lit itself, and a second exclusive-or would cancel the first.
        if (hover && lit != 1) highlight();
        return false;
    }
    if (lit == 1) unhighlight();
    return false;
}
