#ifndef ZOLT_TOOLKIT_CHECKBOX_H
#define ZOLT_TOOLKIT_CHECKBOX_H

#include "toolkit/object.h"

// A round check box: a circle, a filled disc inside when checked, and a
// cross over it when it cannot be operated.
class CheckBox : public Object {
public:
    int  cx, cy;        // centre
    int  radius;
    int  mark_colour;
    bool checked;
    bool enabled;

    CheckBox();

    void reset();
    void create();
    void draw();
    void update();
    bool action(int x, int y);
};

#endif
