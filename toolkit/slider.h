#ifndef ZOLT_TOOLKIT_SLIDER_H
#define ZOLT_TOOLKIT_SLIDER_H

#include "toolkit/button.h"

// A vertical scroll bar (with a thumb) or level bar (filled from the top),
// 16 pixels wide, with an arrow button at each end. Positions run from 0 to
// range - 1; size of them are shown at once starting at first.
class Slider : public Object {
public:
    bool   thumb_mode;      // false: level bar, true: thumb
    int    range;           // number of positions
    int    first;           // first position shown
    int    last;            // first + size - 1
    int    size;            // positions shown at once
    int    thumb_top, thumb_bottom;
    int    track_top, track_bottom;
    int    orientation;     // 1 vertical, 2 the arrows point left and right
    Button up, down;        // the arrow buttons
    int    fill_colour;

    Slider();

    void reset();
    void create();
    void draw();
    void set_range(int range);
    void set_value(int first, int size);
    bool action(int x, int y);
    void destroy();

private:
    int  position_at(int y) const;
};

#endif
