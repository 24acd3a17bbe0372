#ifndef ZOLT_TOOLKIT_TEXTEDIT_H
#define ZOLT_TOOLKIT_TEXTEDIT_H

#include "toolkit/object.h"

// A one-line text entry in the plain font: the text, grey underscores for the
// free cells and, when active, an exclusive-or block cursor.
class TextEdit : public Object {
public:
    int   max_length;
    char* buffer;      // owned, max_length + 1 bytes
    int   length;
    int   cursor;      // 0..length
    bool  active;      // the cursor is shown

    TextEdit();
    ~TextEdit();

    void define(int x, int y, int max_length, const char* s);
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
};

// n grey underscores on black in the plain font at (x, y).
void plot_spaces(int x, int y, int n);

#endif
