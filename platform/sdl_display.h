#ifndef ZOLT_PLATFORM_SDL_DISPLAY_H
#define ZOLT_PLATFORM_SDL_DISPLAY_H

#include <SDL.h>

#include "platform/display.h"

// The window backend on SDL2. The 640x480 picture is scaled by the largest
// whole multiple that fits the window (which the user may resize), centred
// with black borders, and pointer positions are mapped back to 640x480.
// The window starts at twice the size when the screen has room for it;
// Alt+Enter switches between the window and the full screen.

// Turns one SDL event into the program's terms; false when it carries
// nothing for the program (modifier keys alone, characters that arrive as
// text input, window events). A text event of several characters gives its
// first character here and queues the others inside the backend.
bool sdl_translate_event(const SDL_Event& sdl, Display_Event& event);

#endif
