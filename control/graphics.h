#ifndef ZOLT_CONTROL_GRAPHICS_H
#define ZOLT_CONTROL_GRAPHICS_H

// The main graphical loop: sets up the position, the defaults and the
// screen, then turns once per polled event until the user quits.
void main_graphics();

#endif
