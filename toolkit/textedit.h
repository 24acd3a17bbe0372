#ifndef ZOLT_TOOLKIT_TEXTEDIT_H
#define ZOLT_TOOLKIT_TEXTEDIT_H

#include "toolkit/object.h"

// A one-line text entry in the plain font: the text, grey underscores for the
// free cells and, when active, an exclusive-or block cursor. An entry may
// hold more characters than it shows: the text then scrolls so that the
// cursor stays in view.
class TextEdit : public Object {
public:
    int   max_length;
    char* buffer;      // owned, max_length + 1 bytes
    int   length;
    int   cursor;      // 0..length
    bool  active;      // the cursor is shown
    int   cells;       // characters shown, max_length unless set_cells made it fewer
    int   first;       // first character shown

    TextEdit();
    ~TextEdit();

    void define(int x, int y, int max_length, const char* s);
    // Shows only n cells of the entry (the text scrolls); call after define.
    void set_cells(int n);
    void create();
    void text(const char* s);
    void draw();
    void draw_cursor();
    void update(int key);
    bool click(int x, int y);
    void destroy();

private:
    int  cursor_cell;  // cell where the cursor was last inverted, -1 none
    void set_buffer(const char* s);
    void keep_cursor_in_view();
};

// n grey underscores on black in the plain font at (x, y).
void plot_spaces(int x, int y, int n);

#endif
