/*
 * Turns a key, given by name or as a character, together with its modifiers into a single key
 * code, using constant tables and a few consecutive ranges. A name goes through key_by_name and
 * its result through key_code, while plain characters go to key_code_char. Both coding functions
 * return 0 when the key has no code, so callers can treat 0 as failure.
 */
#include "platform/keys.h"

#include <cstring>
#include <strings.h>

// Codes of the cursor block: plain, with Alt, with Ctrl.
struct Pad_Codes {
    Named_Key key;
    int plain, alt, ctrl;
};

// Alt+Left gives 0x19B, which is 411, and Ctrl+Up gives 0x28D, which is 653. Escape and Space
// repeat their plain code under Ctrl.
static const Pad_Codes pad_codes[] = {
    {NK_HOME,      0x247, 0x197, 0x277},
    {NK_UP,        0x248, 0x198, 0x28D},
    {NK_PAGE_UP,   0x249, 0x199, 0x284},
    {NK_LEFT,      0x24B, 0x19B, 0x273},
    {NK_RIGHT,     0x24D, 0x19D, 0x274},
    {NK_END,       0x24F, 0x19F, 0x275},
    {NK_DOWN,      0x250, 0x1A0, 0x291},
    {NK_PAGE_DOWN, 0x251, 0x1A1, 0x276},
    {NK_INSERT,    0x252, 0x1A2, 0x292},
    {NK_DELETE,    0x253, 0x1A3, 0x293},
    {NK_BACKSPACE, 8,     0x10E, 127},
    {NK_TAB,       9,     0x1A5, 0x194},
    {NK_ENTER,     13,    0x11C, 10},
    {NK_ESCAPE,    27,    0x101, 27},
    {NK_SPACE,     32,    0x139, 32},
};

int key_code(Named_Key key, int mods) {
    // Relies on NK_F1 to NK_F12 being consecutive. F11 and F12 have ranges of their own: plain F3
    // is 0x13B + 2 = 0x13D, but plain F12 is 0x185 + 1 = 0x186.
    if (key >= NK_F1 && key <= NK_F12) {
        int i = key - NK_F1;
        if (i < 10) {
            // When several modifiers are held, Alt wins over Ctrl and Ctrl over Shift.
            if (mods & KEYMOD_ALT) return 0x168 + i;
            if (mods & KEYMOD_CTRL) return 0x15E + i;
            if (mods & KEYMOD_SHIFT) return 0x154 + i;
            return 0x13B + i;
        }
        i -= 10;
        if (mods & KEYMOD_ALT) return 0x18B + i;
        if (mods & KEYMOD_CTRL) return 0x189 + i;
        if (mods & KEYMOD_SHIFT) return 0x187 + i;
        return 0x185 + i;
    }
    // Must come before the table search, which knows no Shift codes and would return the plain
    // Tab.
    if (key == NK_TAB && (mods & KEYMOD_SHIFT) && !(mods & (KEYMOD_CTRL | KEYMOD_ALT)))
        return 0x10F;
    for (const Pad_Codes& p : pad_codes) {
        if (p.key != key) continue;
        if (mods & KEYMOD_ALT) return p.alt;
        if (mods & KEYMOD_CTRL) return p.ctrl;
        return p.plain;
    }
    return 0;
}

// Keyboard scan codes of the letters a..z, which give the Alt+letter codes.
static const int letter_scan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

int key_code_char(int ch, int mods) {
    bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    if (mods & KEYMOD_ALT) {
        // Setting bit 0x20 folds capitals to small letters: Q and q both pick entry 16, 0x10, and
        // give 0x110.
        if (letter) return 0x100 + letter_scan[(ch | 0x20) - 'a'];
        if (ch >= '1' && ch <= '9') return 0x178 + (ch - '1');
        // The digit 0 follows 9 in the codes, 0x180 and then 0x181, though it precedes 1 as a
        // character.
        if (ch == '0') return 0x181;
        return 0;
    }
    if (mods & KEYMOD_CTRL) {
        // Keeps the low five bits, so q and Q both give 0x11.
        if (letter) return ch & 0x1F;
        if (ch == '[') return 27;
        if (ch == '\\') return 28;
        if (ch == ']') return 29;
        return 0;
    }
    // Shift acts on small letters only; other characters must be passed in their shifted form.
    if ((mods & KEYMOD_SHIFT) && ch >= 'a' && ch <= 'z') return ch - 32;
    return ch;
}

struct Key_Name {
    const char* name;
    Named_Key key;
};

static const Key_Name key_names[] = {
    {"f1", NK_F1},   {"f2", NK_F2},   {"f3", NK_F3},   {"f4", NK_F4},
    {"f5", NK_F5},   {"f6", NK_F6},   {"f7", NK_F7},   {"f8", NK_F8},
    {"f9", NK_F9},   {"f10", NK_F10}, {"f11", NK_F11}, {"f12", NK_F12},
    {"up", NK_UP},   {"down", NK_DOWN}, {"left", NK_LEFT}, {"right", NK_RIGHT},
    {"home", NK_HOME}, {"end", NK_END}, {"pageup", NK_PAGE_UP}, {"pgup", NK_PAGE_UP},
    {"pagedown", NK_PAGE_DOWN}, {"pgdn", NK_PAGE_DOWN}, {"insert", NK_INSERT},
    {"ins", NK_INSERT}, {"delete", NK_DELETE}, {"del", NK_DELETE},
    {"backspace", NK_BACKSPACE}, {"tab", NK_TAB}, {"enter", NK_ENTER},
    {"return", NK_ENTER}, {"escape", NK_ESCAPE}, {"esc", NK_ESCAPE}, {"space", NK_SPACE},
};

Named_Key key_by_name(const char* name) {
    // Case is ignored and some keys have two names. NK_NONE tells the caller that the word may
    // still be a character or a number.
    for (const Key_Name& k : key_names)
        if (strcasecmp(k.name, name) == 0) return k.key;
    return NK_NONE;
}
