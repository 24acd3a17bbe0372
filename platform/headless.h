#ifndef ZOLT_PLATFORM_HEADLESS_H
#define ZOLT_PLATFORM_HEADLESS_H

#include <cstdint>

#include "platform/display.h"

// The headless backend: no window. Input events come from a script file
// (zolt -headless -events FILE) and from test code; time runs on a virtual
// clock so that every run of a script is the same; beeps are only logged.
//
// Script format, one command a line; blank lines and lines starting with '#'
// are ignored, words are separated by spaces:
//   wait MS              the lines after it are due MS milliseconds later
//   move X Y             the pointer moves to (X, Y), 0..639 x 0..479
//   down [left|right]    a button goes down at the pointer (left if omitted)
//   up [left|right]      a button goes up at the pointer
//   click X Y [left|right]       move, down, up
//   drag X1 Y1 X2 Y2     move to (X1, Y1), left down, move to (X2, Y2), left up
//   key KEY              one key press. KEY is a name (f1..f12 up down left
//                        right home end pgup pgdn insert delete backspace tab
//                        enter escape space), one character, or a decimal key
//                        code; "ctrl+", "alt+" and "shift+" prefixes combine
//                        with it: ctrl+q (0x11), alt+left (411), ctrl+up (653)
//   text STRING          one key press for each character of the rest of the line
//   shot FILE            saves the screen as an indexed PNG file once the
//                        program has dealt with the lines before it, that is
//                        when it next asks for input
//   quit                 the input ends here
// When the script is used up the backend reports the end of input (a quit
// request, see TG_quit_requested in toolkit/tgraphix.h); put a "wait" last to
// let the program think or animate before that.
//
// Virtual clock: the headless backend installs it as the time source
// (platform/clock.h). Each reading of the clock and each poll that finds no
// event due advances it by 1 ms, and waiting for an event jumps to the time
// it is due, so busy-wait loops end and a replay is deterministic.

// Parses one script line into the queue; false with a message in error.
bool  headless_parse_line(const char* line, char* error, int error_size);
// Reads a whole script file; false with a message naming file and line.
bool  headless_load_script(const char* path, char* error, int error_size);

// Test code: input events queued directly, due at once (or after the
// pauses queued with headless_push_wait).
void  headless_push(const Display_Event& event);
void  headless_push_move(int x, int y);
void  headless_push_press(int button);      // 1 left, 2 right, at the pointer
void  headless_push_release(int button);
void  headless_push_click(int x, int y);    // left button
void  headless_push_key(int code);
void  headless_push_wait(int ms);           // later events are due ms later
int   headless_pending();                   // queued items not yet handed out
void  headless_clear();                     // forgets every queued item

// Test code: called instead of advancing the virtual clock whenever a poll
// finds no event due, e.g. to move a manual clock; nullptr restores that.
void  headless_on_idle(void (*hook)());

// The virtual clock.
int64_t headless_clock();
void    headless_clock_set(int64_t ms);

// Beeps sounded so far: count, and the frequency, length and start time of each.
struct Headless_Tone {
    int     hz;
    int     ms;
    int64_t at;
};
int   headless_tone_count();
Headless_Tone headless_tone(int i);

// Screenshots written by "shot" lines so far (for tests and diagnostics).
int   headless_shot_count();

#endif
