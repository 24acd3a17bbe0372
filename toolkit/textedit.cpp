/*
 * Keeps an owned, null-terminated character buffer with a cursor and paints it as one row of
 * 8-pixel cells. define sets the limit and fills the buffer, update applies a key code to the
 * buffer and repaints, and draw scrolls, writes the text, pads with underscores and inverts the
 * cursor cell. The cursor is drawn by exclusive-or, so cursor_cell must record where it stands for
 * a later pass to remove it. Replacing the text or the cell count does not repaint; draw has to
 * follow.
 */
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
    cells = 0;
    first = 0;
}

TextEdit::~TextEdit()
{
    delete[] buffer;
}

void TextEdit::set_buffer(const char* s)
{
    delete[] buffer;
    if (max_length < 0) max_length = 0;
    // The extra byte holds the terminator, so text of exactly max_length characters fits; longer
    // input is cut and null gives an empty entry.
    buffer = new char[max_length + 1];
    int n = s ? (int)strlen(s) : 0;
    if (n > max_length) n = max_length;
    if (n) memcpy(buffer, s, n);
    buffer[n] = 0;
    length = n;
    cursor = 0;
    first = 0;
}

void TextEdit::define(int x, int y, int max, const char* s)
{
    outer.x1.set(x);
    outer.y1.set(y);
    // max_length must be set before set_buffer, which sizes the allocation from it.
    max_length = max;
    cells = max_length;
    set_buffer(s);
    margin_x.set(0);
    margin_y.set(0);
    columns.set(max_length);
    rows.set(1);
    Object::create();
    active = false;
    cursor_cell = -1;
}

void TextEdit::set_cells(int n)
{
    // Zero, a negative count or one not below max_length selects the full length, which also turns
    // scrolling off.
    cells = n > 0 && n < max_length ? n : max_length;
    columns.set(cells);
    Object::create();
    cursor_cell = -1;
}

void TextEdit::create()
{
    if (cells <= 0 || cells > max_length) cells = max_length;
    margin_x.set(0);
    margin_y.set(0);
    columns.set(cells);
    rows.set(1);
    Object::create();
    active = false;
    cursor_cell = -1;
}

void TextEdit::text(const char* s)
{
    set_buffer(s);
}

// A scrolling entry keeps the cursor on one of its cells; one that shows
// its whole length does not scroll.
void TextEdit::keep_cursor_in_view()
{
    if (cells <= 0 || cells > max_length) cells = max_length;
    if (cells == max_length) {
        first = 0;
        return;
    }
    // With 4 cells, first 0 and cursor 6, first becomes 6 - 3 = 3 and the cursor lands in the last
    // cell, 3.
    if (cursor < first) first = cursor;
    if (cursor > first + cells - 1) first = cursor - (cells - 1);
    if (first > length) first = length;
    if (first < 0) first = 0;
}

void TextEdit::draw()
{
    // The cursor may stand one cell past a full entry, where the text does not
    // overwrite it: take it away there before drawing it anew.
    if (cells <= 0 || cells > max_length) cells = max_length;
    if (cursor_cell >= cells)
        TG_bitblt(nullptr, inner.x1 + 8 * cursor_cell, inner.y1, context_white_bar, 0, 0, 7, 13,
                  TG_BLIT_XOR);
    cursor_cell = -1;
    keep_cursor_in_view();
    int shown = buffer ? length - first : 0;
    if (shown > cells) shown = cells;
    if (shown < 0) shown = 0;
    char part[256];
    const char* text = buffer ? buffer + first : "";
    // A scrolling entry needs a copy because the visible part must end in a terminator while the
    // buffer runs on; the local array limits that copy to 255 characters.
    if (cells < max_length || shown >= (int)sizeof part) {
        if (shown >= (int)sizeof part) shown = (int)sizeof part - 1;
        memcpy(part, text, shown);
        part[shown] = 0;
        text = part;
    }
    TG_text(text, inner.x1, inner.y1, white, black);
    plot_spaces(inner.x1 + 8 * shown, inner.y1, cells - shown);
    draw_cursor();
}

void TextEdit::draw_cursor()
{
    if (!active) return;
    const int cell = cursor - first;
    TG_bitblt(nullptr, inner.x1 + 8 * cell, inner.y1, context_white_bar, 0, 0, 7, 13,
              TG_BLIT_XOR);
    // Inverting the same cell twice restores it, so a second call without a move removes the
    // cursor and is recorded as none.
    cursor_cell = cursor_cell == cell ? -1 : cell;
}

void TextEdit::update(int key)
{
    if (key == 0 || !buffer) return;
    switch (key) {
    case 8:    // Backspace
        if (cursor > 0) {
            // Only the tail after the cursor moves: "abcd" with cursor 2 shifts 2 characters left
            // and gives "acd" with cursor 1.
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
    // The edits above move characters without the terminator, so it is put back here for all keys,
    // before draw reads the text.
    buffer[length] = 0;
    draw();
}

bool TextEdit::click(int x, int y)
{
    if (!inner.is_in(x, y) || !TG_mouse_left_down()) return false;
    // Waiting for the release keeps one press from being taken as several clicks by repeated
    // calls.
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
