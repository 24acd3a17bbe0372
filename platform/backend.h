#ifndef ZOLT_PLATFORM_BACKEND_H
#define ZOLT_PLATFORM_BACKEND_H

#include "platform/display.h"

// The operations each backend provides; display.cpp calls the chosen one.
// The window backend lives in sdl_display.cpp (window_none.cpp stands in
// when the program is built without SDL2), the headless one in headless.cpp.

bool  window_open();
void  window_close();
const char* window_error();
void  window_present(const Frame& frame, const Palette& palette);
bool  window_poll(Display_Event& event);
void  window_wait(Display_Event& event);
void  window_tone(int hz, int ms);
void  window_show_pointer(bool on);

bool  headless_open(const char* events_file);
void  headless_close();
const char* headless_error();
void  headless_present(const Frame& frame, const Palette& palette);
bool  headless_poll(Display_Event& event);
void  headless_wait(Display_Event& event);
void  headless_tone(int hz, int ms);

#endif
