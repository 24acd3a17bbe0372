#ifndef ZOLT_PLATFORM_KEYS_H
#define ZOLT_PLATFORM_KEYS_H

// Key codes delivered by the event layer. Ordinary keys are their character
// code (Ctrl with a letter gives 1..26, e.g. 0x11 for Ctrl+Q); special keys
// have codes above 255.

enum {
    TG_KEY_BACKSPACE   = 8,
    TG_KEY_TAB         = 9,
    TG_KEY_ENTER       = 13,
    TG_KEY_ESCAPE      = 27,
    TG_KEY_SPACE       = 32,

    TG_KEY_F1          = 315,   // F1..F10 are 315..324
    TG_KEY_F10         = 324,
    TG_KEY_F11         = 389,
    TG_KEY_F12         = 390,
    TG_KEY_SHIFT_TAB   = 271,

    TG_KEY_HOME        = 583,
    TG_KEY_UP          = 584,
    TG_KEY_PAGE_UP     = 585,
    TG_KEY_LEFT        = 587,
    TG_KEY_RIGHT       = 589,
    TG_KEY_END         = 591,
    TG_KEY_DOWN        = 592,
    TG_KEY_PAGE_DOWN   = 593,
    TG_KEY_INSERT      = 594,
    TG_KEY_DELETE      = 595,

    TG_KEY_ALT_HOME    = 407,
    TG_KEY_ALT_UP      = 408,
    TG_KEY_ALT_PAGE_UP = 409,
    TG_KEY_ALT_LEFT    = 411,
    TG_KEY_ALT_RIGHT   = 413,
    TG_KEY_ALT_END     = 415,
    TG_KEY_ALT_DOWN    = 416,
    TG_KEY_ALT_PAGE_DOWN = 417,
    TG_KEY_ALT_INSERT  = 418,
    TG_KEY_ALT_DELETE  = 419,

    TG_KEY_CTRL_LEFT   = 627,
    TG_KEY_CTRL_RIGHT  = 628,
    TG_KEY_CTRL_END    = 629,
    TG_KEY_CTRL_PAGE_DOWN = 630,
    TG_KEY_CTRL_HOME   = 631,
    TG_KEY_CTRL_PAGE_UP = 644,
    TG_KEY_CTRL_UP     = 653,
    TG_KEY_CTRL_DOWN   = 657,
    TG_KEY_CTRL_INSERT = 658,
    TG_KEY_CTRL_DELETE = 659,
};

// The keys that have a name of their own, independent of any backend.
enum Named_Key {
    NK_NONE, NK_F1, NK_F2, NK_F3, NK_F4, NK_F5, NK_F6, NK_F7, NK_F8, NK_F9,
    NK_F10, NK_F11, NK_F12, NK_UP, NK_DOWN, NK_LEFT, NK_RIGHT, NK_HOME,
    NK_END, NK_PAGE_UP, NK_PAGE_DOWN, NK_INSERT, NK_DELETE, NK_BACKSPACE,
    NK_TAB, NK_ENTER, NK_ESCAPE, NK_SPACE
};

const int KEYMOD_SHIFT = 1;
const int KEYMOD_CTRL  = 2;
const int KEYMOD_ALT   = 4;

// The code of a named key with modifiers (KEYMOD_ bits); 0 when the
// combination has no code (it is then ignored).
int key_code(Named_Key key, int mods);
// The code of a letter or other character typed with Ctrl and/or Alt held;
// plain characters are their own code. 0 when the combination has no code.
int key_code_char(int ch, int mods);
// Named key of a script name such as "f1", "up", "delete"; NK_NONE if none.
Named_Key key_by_name(const char* name);

#endif
