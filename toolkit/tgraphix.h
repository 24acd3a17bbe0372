#ifndef ZOLT_TOOLKIT_TGRAPHIX_H
#define ZOLT_TOOLKIT_TGRAPHIX_H

#include <cstdint>

#include "platform/font.h"
#include "platform/frame.h"
#include "platform/keys.h"

// The graphics layer: every pixel, text, mouse event, key press and beep of
// the program goes through these TG_ functions. The screen is 640x480 with
// 256 palette colours; off-screen drawing contexts are frames of any size.
//
// Palette plan: the program draws with entries 0..31. TG_set_color also
// sets entry index + 0x20 to two thirds of the colour, so an exclusive-or
// with 0x20 turns a pixel into its shade and a second one restores it.
// Entries 0x40..0x7F hold the dark sprite colour and 0x80..0xBF the light
// one: a sprite of 0 (transparent), 0x40 and 0x80 copied by exclusive-or
// shows over any background of entries 0..63 and a second copy erases it.

typedef Frame TG_Context;   // a drawing context: the screen or an off-screen frame

// Text styles: font, colours and alignment of TG_draw_string.
enum {
    TG_ALIGN_LEFT   = 0, TG_ALIGN_TOP    = 0,
    TG_ALIGN_CENTER = 1,
    TG_ALIGN_RIGHT  = 2, TG_ALIGN_BOTTOM = 2
};
const int TG_TRANSPARENT = -1;   // as a background: leave the pixels under the text

struct TG_Text_Option {
    Font* font;
    int   fg;        // foreground palette index
    int   bg;        // background palette index or TG_TRANSPARENT
    int   x_align;   // TG_ALIGN_LEFT / CENTER / RIGHT relative to x
    int   y_align;   // TG_ALIGN_TOP / CENTER / BOTTOM relative to y
};

// Event flags of TG_Mouse_Event, and the masks of the event reads.
enum {
    TG_EV_MOTION     = 0x001,
    TG_EV_LEFT_DOWN  = 0x002,
    TG_EV_LEFT_UP    = 0x004,
    TG_EV_RIGHT_DOWN = 0x008,
    TG_EV_RIGHT_UP   = 0x010,
    TG_EV_KEY        = 0x080,
    TG_EV_POLL       = 0x100,   // mask: do not wait, report the current state
    TG_EV_ALL        = 0x0FF
};

// The last event read: flags, position, buttons (bit 0 left, bit 1 right),
// key code (0 when the event carries no key), keyboard status (KEYMOD_ bits)
// and the milliseconds since the previous event.
struct TG_Mouse_Event {
    int     flags;
    int     x;
    int     y;
    int     buttons;
    int     key;
    int     kbstat;
    int64_t dtime;
};

extern int black, white, grey;               // palette indices 0, 1 and 2
extern TG_Context* virtual_screen;           // off-screen 640x480 scratch canvas
extern Font* gf0;                            // 8x16 font (pc8x16.fnt); null until loaded
extern Font* gf1;                            // 6x8 font (pc6x8.fnt); null until loaded
extern TG_Text_Option gto0;                  // gf0, white on black, left/top
extern TG_Text_Option gto1;                  // gf1, white on black, centred on the point
extern TG_Text_Option gto2;                  // gf1, white on black, left/top
extern TG_Mouse_Event mouse_event;           // the last event read
extern bool TG_sticky_key_flag;              // latch mode on
extern bool TG_sticky_key_set;               // a key has been latched
extern int  TG_sticky_key_val;               // the latched key code
extern TG_Context* context_white_bar;        // 640x16 filled with white
extern TG_Context* context_shadow_bar_x;     // 640x16 filled with index 0x20
extern TG_Context* context_shadow_bar_y;     // 16x480 filled with index 0x20
// The window was closed or the event script ran out: the main loop should
// end. The event that brings it is an Escape key; later waits return at once.
extern bool TG_quit_requested;

// Start and end.
void  TG_begin();
void  TG_end();
[[noreturn]] void TG_exit(const char* message);
bool  TG_is_open();

// Colours.
void  TG_set_color(int index, int r, int g, int b);
void  TG_set_color_sprite(int r1, int g1, int b1, int r2, int g2, int b2);
void  TG_get_color(int index, int* r, int* g, int* b);

// Drawing contexts. A null context means the screen.
TG_Context* TG_create_context(int width, int height);   // nullptr: out of memory
void  TG_destroy_context(TG_Context* context);
void  TG_set_context(TG_Context* context);              // where drawing goes
TG_Context* TG_get_context();                           // never null
TG_Context* TG_screen();
int   TG_get_pixel(const TG_Context* context, int x, int y);   // -1 outside

// Geometry and drawing in the current context; inclusive coordinates,
// clipped to the context; colours are palette indices.
bool  TG_inbox(int x, int y, int x1, int y1, int x2, int y2);
void  TG_plot(int x, int y, int c);
void  TG_line(int x1, int y1, int x2, int y2, int c);
void  TG_box(int x1, int y1, int x2, int y2, int c);
void  TG_filled_box(int x1, int y1, int x2, int y2, int c);
void  TG_circle(int x, int y, int r, int c);
void  TG_filled_circle(int x, int y, int r, int c);

const int TG_BLIT_COPY = 0;
const int TG_BLIT_XOR  = 0x01000000;
// Copies (x1, y1)-(x2, y2) of src to (x, y) of dst; op TG_BLIT_COPY or
// TG_BLIT_XOR. Null dst or src means the screen.
void  TG_bitblt(TG_Context* dst, int x, int y, TG_Context* src,
                int x1, int y1, int x2, int y2, int op);

// Text. TG_text uses the built-in 8x14 font, left/top aligned.
void  TG_text(const char* s, int x, int y, int fg);
void  TG_text(const char* s, int x, int y, int fg, int bg);
void  TG_draw_string(const char* s, int x, int y, const TG_Text_Option& style);
void  TG_show_mouse();

// Screen output: the screen is shown before every wait for input and
// regularly while the program polls; TG_present shows it now.
void  TG_present();
// Saves the screen as an indexed PNG; false when the file cannot be written.
bool  TG_save_screenshot(const char* path);

// Events. Each read stores the event in mouse_event and performs the latch
// step (except TG_mouse_event_motion).
void  TG_mouse_event(int mode);     // 0 wait, 1 poll, other: latch step only
void  TG_mouse_event_motion();      // poll for a motion event only
int   TG_mouse_x();
int   TG_mouse_y();
bool  TG_mouse_left_down();
bool  TG_mouse_right_down();
void  TG_wait_mouse_left_down();
void  TG_wait_mouse_left_up();
void  TG_wait_mouse_right_up();
bool  TG_mouse_left_double_click(); // a second press within 200 ms
void  TG_wait_event();              // a left click or a key

// Keys and the latch.
bool        TG_key_pressed();
signed char TG_key();
int         TG_key_int();
void        TG_key_save(bool on);
void        TG_key_clear();

// Time and sound.
void  TG_wait(int ms);
void  TG_beep();          // 500, 1000, 2000 Hz, 20 ms each
void  TG_beep_error();    // 2000, 1000, 500 Hz, 50 ms each

#endif
