#ifndef ZOLT_PLATFORM_DISPLAY_H
#define ZOLT_PLATFORM_DISPLAY_H

#include <cstdint>

#include "platform/frame.h"

// The backend under the graphics layer: it shows a frame in its palette and
// delivers input events in the program's terms. Two backends exist: a window
// (SDL2, platform/sdl_display.cpp) and a headless one (platform/headless.cpp,
// events from a script or from test code, see headless.h). Start-up chooses
// one before the graphics layer opens; the window is the default.

enum Display_Event_Type {
    DE_NONE,
    DE_MOTION,     // the pointer moved to (x, y)
    DE_PRESS,      // button (1 left, 2 right) went down at (x, y)
    DE_RELEASE,    // button went up at (x, y)
    DE_KEY,        // key carries the key code (platform/keys.h)
    DE_QUIT        // the window was closed or the event script ran out
};

struct Display_Event {
    Display_Event_Type type;
    int x, y;      // pointer position, 0..639 x 0..479
    int button;    // DE_PRESS / DE_RELEASE: 1 left, 2 right
    int key;       // DE_KEY: key code
    int mods;      // KEYMOD_ bits held (platform/keys.h)
};

// Start-up: selects the headless backend. events_file (script of input
// events) and screenshot_file (where the graphics layer saves the screen
// when it closes) may each be nullptr. When the events run out the backend
// reports DE_QUIT; the graphics layer then sets TG_quit_requested.
void  display_use_headless(const char* events_file, const char* screenshot_file);
bool  display_is_headless();
const char* display_screenshot_file();   // nullptr when none was asked for
// A screenshot (the closing one or a script's "shot") could not be written:
// says so on standard error with the reason, and counts it; the program then
// ends with a status that is not 0.
void  display_screenshot_failed(const char* path, int error_number);
int   display_screenshot_failures();

// The backend operations.
bool  display_open();                    // false with display_error() set
void  display_close();
const char* display_error();
void  display_present(const Frame& frame, const Palette& palette);
bool  display_poll(Display_Event& event);   // false when nothing is queued
void  display_wait(Display_Event& event);   // blocks until an event comes
void  display_tone(int hz, int ms);         // queued, never blocks
void  display_show_pointer(bool on);

#endif
