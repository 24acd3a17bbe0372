#include "toolkit/window.h"

#include <cstring>

Window::Window()
{
    style = 0;
    line = 0;
    reset();
}

void Window::reset()
{
    Object::reset();
    line = 0;
}

void Window::create()
{
    shadow = (style == 0);
    margin_x.set(style == 0 ? 1 : 2);
    margin_y.set(style == 0 ? 1 : 2);
    padded = true;
    Object::create();
}

void Window::draw()
{
    if (style == 0) {
        TG_box(outer.x1, outer.y1, outer.x2, outer.y2, white);
        TG_filled_box(inner.x1, inner.y1, inner.x2, inner.y2, black);
        // the shadow: an L of darkened pixels right of and below the window
        TG_bitblt(nullptr, outer.x1 + 8, outer.y2 + 1, context_shadow_bar_x,
                  0, 0, width - 1, 7, TG_BLIT_XOR);
        TG_bitblt(nullptr, outer.x2 + 1, outer.y1 + 8, context_shadow_bar_y,
                  0, 0, 7, height - 8 - 1, TG_BLIT_XOR);
        return;
    }
    int x1 = outer.x1, y1 = outer.y1, x2 = outer.x2, y2 = outer.y2;
    TG_filled_box(inner.x1, inner.y1, inner.x2, inner.y2, background);
    for (int i = 0; i < 2; i++) {
        TG_line(x1 + i, y1 + i, x1 + i, y2 - i - 1, light_edge);
        TG_line(x1 + i + 1, y1 + i, x2 - i, y1 + i, light_edge);
        TG_line(x1 + i, y2 - i, x2 - i - 1, y2 - i, dark_edge);
        TG_line(x2 - i, y1 + i + 1, x2 - i, y2 - i, dark_edge);
    }
}

int Window::x(int column) const
{
    if (style == 0) return inner.x1 + (column + 2) * char_width;
    if (style == 1) return inner.x1 + column * char_width + char_width / 2;
    return 0;
}

int Window::y(int row) const
{
    if (style == 0) return inner.y1 + (row + 1) * char_height;
    if (style == 1) return inner.y1 + row * char_height + char_height / 2;
    return 0;
}

void Window::text(int column, int row, const char* s, int colour)
{
    // A text longer than the window is cut at the right end of its text area
    // (the same margin as on the left), so it never runs over the frame or
    // past the window, where a scroll would leave its tail behind.
    char cut[256];
    int right = inner.x2 + 1 - (style == 0 ? 2 * char_width : char_width / 2);
    int fits = char_width > 0 ? (right - x(column)) / char_width : 0;
    if (fits < 0) fits = 0;
    if ((int)std::strlen(s) > fits) {
        if (fits > (int)sizeof cut - 1) fits = (int)sizeof cut - 1;
        std::memcpy(cut, s, fits);
        cut[fits] = 0;
        s = cut;
    }
    if (big_font) {
        TG_text(s, x(column), y(row), colour, background);
        return;
    }
    gto2.fg = colour;
    gto2.bg = background;
    TG_draw_string(s, x(column), y(row), gto2);
}

void Window::text_scroll(const char* s, int colour)
{
    if (line >= rows && line > 0) {
        int left = inner.x1 + char_width / 2;
        int right = inner.x2 - char_width / 2;
        int top = inner.y1 + char_height / 2;
        // every row but the first moves up by one row
        if (line > 1)
            TG_bitblt(nullptr, left, top, nullptr, left, top + char_height, right,
                      top + line * char_height - 1, TG_BLIT_COPY);
        TG_filled_box(left, top + (line - 1) * char_height, right,
                      top + line * char_height - 1, background);
        line--;
    }
    text(0, line, s, colour);
    line++;
}

void Window::text_center(int row, const char* s, int colour)
{
    int cx = inner.x1 + (inner_width - (int)strlen(s) * char_width - 1) / 2;
    if (cx < inner.x1) cx = inner.x1;   // a text wider than the window starts at its left edge
    TG_text(s, cx, y(row), colour, black);
}

void Window::title(const char* s, int colour)
{
    int ty = -4;
    if (style == 0) ty = inner.y1 + char_height - 8;
    else if (style == 1) ty = inner.y1 + char_height / 2 - 4;
    gto1.fg = colour;
    gto1.bg = background;
    TG_draw_string(s, inner.x1 + (inner_width - 1) / 2, ty, gto1);
}

void Window::clear_text()
{
    TG_filled_box(inner.x1 + 2 * char_width, inner.y1 + char_height,
                  inner.x2 - 2 * char_width, inner.y2 - char_height, black);
}

void Window::invert_text(int x0, int y0, int n)
{
    if (n <= 0) return;
    TG_bitblt(nullptr, x0, y0, context_white_bar, 0, 0, n * char_width - 1, char_height - 1,
              TG_BLIT_XOR);
}
