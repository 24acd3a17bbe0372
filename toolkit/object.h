#ifndef ZOLT_TOOLKIT_OBJECT_H
#define ZOLT_TOOLKIT_OBJECT_H

#include "toolkit/tgraphix.h"

// The base of every widget: a rectangle that lays itself out from the
// quantities the caller knows, saves the screen under it and puts it back.
// There is no event dispatcher: a dialog reads one event at a time and offers
// the pointer to each widget's action (or click). The classes have no virtual
// operations; a derived class reuses the base operations by name.

// A geometric quantity: a value and whether it is known. reset forgets all
// of them, the caller sets the ones it knows, create derives the rest.
struct Defined {
    int  value   = 0;
    bool defined = false;

    void set(int v)           { value = v; defined = true; }
    void forget()             { defined = false; }
    operator int() const      { return value; }
};

// Inclusive corners.
struct Rect {
    Defined x1, y1, x2, y2;

    void forget()             { x1.forget(); y1.forget(); x2.forget(); y2.forget(); }
    bool is_in(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

class Object {
public:
    Rect    outer;                     // outer corners, frame included
    Rect    inner;                     // inner corners, inside the frame
    Defined width, height;             // outer size
    Defined inner_width, inner_height; // inner size
    Defined columns, rows;             // size in character cells
    Defined margin_x, margin_y;        // frame thickness
    Defined char_width, char_height;   // character cell
    int     big_font;                  // 1: 8x16 cells (plain font), 0: 6x8 cells (gf1)
    bool    shadow;                    // casts an 8-pixel shadow right and below
    bool    padded;                    // room around the character cells
    int     background, foreground;    // palette indices
    int     light_edge, dark_edge;     // palette indices of a bevelled frame
    bool    save_under;                // create saves the screen under the widget
    TG_Context* saved;                 // the saved screen area, or none

    Object();
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void reset();
    void create();
    void erase();
    void destroy();
    void clear();
    void p2c(int x, int y, int& column, int& row) const;

    // Outer size including the shadow: what create saves.
    int  saved_width() const;
    int  saved_height() const;
};

#endif
