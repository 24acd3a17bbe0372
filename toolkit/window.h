#ifndef ZOLT_TOOLKIT_WINDOW_H
#define ZOLT_TOOLKIT_WINDOW_H

#include "toolkit/object.h"

// A framed text area. Style 0: white outline, black inside and a shadow
// (message windows and dialogs). Style 1: filled with the background and a
// two-pixel bevel (the status windows of the main screen).
class Window : public Object {
public:
    int style;   // 0 shadowed, 1 bevelled
    int line;    // next row written by text_scroll

    Window();

    void reset();
    void create();
    void draw();
    int  x(int column) const;
    int  y(int row) const;
    void text(int column, int row, const char* s, int colour);
    void text_scroll(const char* s, int colour);
    void text_center(int row, const char* s, int colour);
    void title(const char* s, int colour);
    void clear_text();
    void invert_text(int x, int y, int n);
};

#endif
