#include "toolkit/textedit.h"

#include <cstring>

TextEdit::TextEdit()
{
    buffer = nullptr;
    max_length = 0;
    length = 0;
    cursor = 0;
    active = false;
    cursor_cell = -1;
}

TextEdit::~TextEdit()
{
    delete[] buffer;
}

void TextEdit::set_buffer(const char* s)
{
    delete[] buffer;
    if (max_length < 0) max_length = 0;
    buffer = new char[max_length + 1];
    int n = s ? (int)strlen(s) : 0;
    if (n > max_length) n = max_length;
    if (n) memcpy(buffer, s, n);
    buffer[n] = 0;
    length = n;
    cursor = 0;
}

void TextEdit::define(int x, int y, int max, const char* s)
{
    outer.x1.set(x);
    outer.y1.set(y);
    max_length = max;
    set_buffer(s);
    margin_x.set(0);
    margin_y.set(0);
    columns.set(max_length);
    rows.set(1);
    Object::create();
    active = false;
    cursor_cell = -1;
}

void TextEdit::create()
{
    margin_x.set(0);
    margin_y.set(0);
    columns.set(max_length);
    rows.set(1);
    Object::create();
    active = false;
    cursor_cell = -1;
}

void TextEdit::text(const char* s)
{
    set_buffer(s);
}

void TextEdit::draw()
{
    // The cursor may stand one cell past a full entry, where the text does not
    // overwrite it: take it away there before drawing it anew.
    if (cursor_cell >= max_length)
        TG_bitblt(nullptr, inner.x1 + 8 * cursor_cell, inner.y1, context_white_bar, 0, 0, 7, 13,
                  TG_BLIT_XOR);
    cursor_cell = -1;
    TG_text(buffer ? buffer : "", inner.x1, inner.y1, white, black);
    plot_spaces(inner.x1 + 8 * length, inner.y1, max_length - length);
    draw_cursor();
}

void TextEdit::draw_cursor()
{
    if (!active) return;
    TG_bitblt(nullptr, inner.x1 + 8 * cursor, inner.y1, context_white_bar, 0, 0, 7, 13,
              TG_BLIT_XOR);
    cursor_cell = cursor_cell == cursor ? -1 : cursor;
}

void TextEdit::update(int key)
{
    if (key == 0 || !buffer) return;
    switch (key) {
    case 8:    // Backspace
        if (cursor > 0) {
            memmove(buffer + cursor - 1, buffer + cursor, length - cursor);
            length--;
            cursor--;
        }
        break;
    case 27:   // Escape
        length = cursor = 0;
        break;
    case 587:  // cursor left
        if (cursor > 0) cursor--;
        break;
    case 589:  // cursor right
        if (cursor < length) cursor++;
        break;
    case 595:  // Delete
        if (cursor < length) {
            memmove(buffer + cursor, buffer + cursor + 1, length - cursor - 1);
            length--;
        }
        break;
    default:
        // a code whose low byte is 0 would end the text early: it is not typed
        if ((key & 0xFF) && length < max_length) {
            memmove(buffer + cursor + 1, buffer + cursor, length - cursor);
            buffer[cursor] = (char)(key & 0xFF);
            length++;
            cursor++;
        }
        break;
    }
    buffer[length] = 0;
    draw();
}

bool TextEdit::click(int x, int y)
{
    if (!inner.is_in(x, y) || !TG_mouse_left_down()) return false;
    TG_wait_mouse_left_up();
    return true;
}

void TextEdit::destroy()
{
    delete[] buffer;
    buffer = nullptr;
    Object::destroy();
}

void plot_spaces(int x, int y, int n)
{
    if (n <= 0) return;
    char s[256];
    if (n > (int)sizeof s - 1) n = sizeof s - 1;
    memset(s, '_', n);
    s[n] = 0;
    TG_text(s, x, y, grey, black);
}
