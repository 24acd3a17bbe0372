// Stands in for the window backend when the program is built without SDL2:
// opening fails with a message that points to the headless mode.
#ifndef HAVE_SDL2

#include "platform/backend.h"

bool window_open() { return false; }
void window_close() {}
const char* window_error() { return "this build of Zolt has no window support (SDL2 was not found)"; }
void window_present(const Frame&, const Palette&) {}
bool window_poll(Display_Event&) { return false; }
void window_wait(Display_Event& event) { event = Display_Event{DE_QUIT, 0, 0, 0, 0, 0}; }
void window_tone(int, int) {}
void window_show_pointer(bool) {}

#endif
