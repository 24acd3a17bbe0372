#ifndef ZOLT_TOOLKIT_BUTTON_H
#define ZOLT_TOOLKIT_BUTTON_H

#include "toolkit/object.h"

// A labelled button, optionally framed, that lights up (an exclusive-or of
// the white bar over its inside) while the pointer is over it.
class Button : public Object {
public:
    char label[80];      // zero-terminated
    bool border;         // two nested outlines around the button
    bool border_white;   // the outlines are white, else black
    bool hover;          // lights up under the pointer
    int  lit;            // 1 lit, -1 not

    Button();

    void init();
    void reset();
    void create();
    void draw();
    void redraw_border();
    void text(const char* s);
    void highlight();
    void unhighlight();
    bool action(int x, int y);
};

#endif
