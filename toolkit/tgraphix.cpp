/*
 * Joins a palette-indexed screen frame, drawing primitives, fonts and input into one global layer
 * over the display backend. Drawing goes to the current frame, and changes to the screen frame or
 * the palette set a dirty flag that decides whether the picture is shown again before a wait or
 * during polling. Input runs from the backend, through a small queue, into record, which updates
 * the pointer and button state and overwrites mouse_event; the key and button queries read that
 * record or the latched key. TG_begin must come before the loaded fonts, the bars and
 * virtual_screen are used, and TG_end releases them.
 */
#include "toolkit/tgraphix.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/fatal.h"
#include "platform/file.h"
#include "platform/png_io.h"

int black = 0, white = 1, grey = 2;
TG_Context* virtual_screen = nullptr;
Font* gf0 = nullptr;
Font* gf1 = nullptr;
TG_Text_Option gto0 = {nullptr, 1, 0, TG_ALIGN_LEFT, TG_ALIGN_TOP};
TG_Text_Option gto1 = {nullptr, 1, 0, TG_ALIGN_CENTER, TG_ALIGN_CENTER};
TG_Text_Option gto2 = {nullptr, 1, 0, TG_ALIGN_LEFT, TG_ALIGN_TOP};
TG_Mouse_Event mouse_event = {0, 320, 240, 0, 0, 0, 0};
bool TG_sticky_key_flag = false;
bool TG_sticky_key_set = false;
int  TG_sticky_key_val = 0;
TG_Context* context_white_bar = nullptr;
TG_Context* context_shadow_bar_x = nullptr;
TG_Context* context_shadow_bar_y = nullptr;
bool TG_quit_requested = false;

static Frame* screen = nullptr;          // the visible 640x480 frame
static Frame* current = nullptr;         // where drawing goes
static Palette palette;
static bool is_open = false;
static bool dirty = false;               // the screen changed since it was last shown
static int64_t last_present = 0;         // real time of the last showing
static std::deque<Display_Event> queued; // events taken from the backend, not yet read
// Running input state, copied into mouse_event on each read; buttons uses bit 0 for left and bit 1
// for right.
static int pointer_x = 320, pointer_y = 240, buttons = 0, modifiers = 0;
static int64_t last_event_time = 0;
// Makes sure that repeated quit events deliver just one Escape key.
static bool quit_key_sent = false;
static long reads_after_quit = 0;

// A program that goes on reading input long after the input has ended is
// stuck in a loop that cannot end; it is closed instead of spinning forever.
static const long READS_AFTER_QUIT_LIMIT = 200000;

// The screen frame exists before TG_begin so that drawing done by tests and
// tools without an open display still has somewhere to go.
static Frame* screen_frame() {
    if (!screen) {
        screen = frame_create(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!screen) Exit("Out of memory", 1);
    }
    return screen;
}

static Frame* target() {
    if (!current) current = screen_frame();
    return current;
}

// Off-screen drawing leaves the flag alone, so it causes no showing until it is copied to the
// screen.
static void touched(const Frame* f) {
    if (f == screen) dirty = true;
}

// start and end

static Font* load_font(const char* name) {
    // The places are tried in order, and a file that opens but yields no font does not stop the
    // search.
    std::string paths[3] = {run_file((std::string(".\\data\\") + name).c_str()),
                            run_file((std::string(".\\") + name).c_str()),
                            std::string(ZOLT_SOURCE_DIR) + "/data/" + name};
    for (const std::string& path : paths) {
        FILE* file = zolt_fopen(path.c_str(), "rb");
        if (!file) continue;
        Font* font = font_read(file);
        fclose(file);
        if (font) return font;
    }
    return nullptr;
}

// Leaves the new context as the current one, so the caller has to select its own target again
// afterwards.
static TG_Context* filled_context(int w, int h, int c) {
    TG_Context* context = TG_create_context(w, h);
    if (!context) Exit("Out of memory", 1);
    TG_set_context(context);
    TG_filled_box(0, 0, w - 1, h - 1, c);
    return context;
}

void TG_begin() {
    if (is_open) return;
    // graphics mode
    if (!display_open()) {
        if (display_is_headless()) Exit_now(display_error(), 1);
        char message[400];
        snprintf(message, sizeof message, "%s; start Zolt with -headless to run it without a window",
                 display_error());
        Exit_now(message, 1);
    }
    is_open = true;
    // Installed before the steps below that can fail, so that an Exit for a missing font or lack
    // of memory still closes the display.
    exit_close_screen = TG_end;   // a fatal exit closes the screen and keeps its last picture
    TG_quit_requested = false;
    TG_sticky_key_flag = TG_sticky_key_set = false;
    TG_sticky_key_val = 0;
    quit_key_sent = false;
    reads_after_quit = 0;
    queued.clear();
    screen_frame();
    memset(screen->pixels, 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    current = screen;

    // colours
    TG_set_color(black, 0, 0, 0);
    TG_set_color(white, 255, 255, 255);
    TG_set_color(grey, 128, 128, 128);
    TG_set_color_sprite(255, 255, 255, 0, 0, 0);

    virtual_screen = TG_create_context(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!virtual_screen) Exit("Out of memory", 1);

    // mouse: both backends always have a pointer; it starts in the middle
    pointer_x = 320;
    pointer_y = 240;
    buttons = 0;
    modifiers = 0;
    mouse_event = TG_Mouse_Event{0, pointer_x, pointer_y, 0, 0, 0, 0};
    last_event_time = clock_ms();

    // fonts
    gf0 = load_font("pc8x16.fnt");
    if (!gf0) Exit("font pc8x16.fnt not found!", 0);
    gto0 = TG_Text_Option{gf0, white, black, TG_ALIGN_LEFT, TG_ALIGN_TOP};
    gf1 = load_font("pc6x8.fnt");
    if (!gf1) Exit("font pc6x8.fnt not found!", 0);
    gto1 = TG_Text_Option{gf1, white, black, TG_ALIGN_CENTER, TG_ALIGN_CENTER};
    gto2 = TG_Text_Option{gf1, white, black, TG_ALIGN_LEFT, TG_ALIGN_TOP};

    // the bars of highlights and shadows
    context_white_bar = filled_context(640, 16, white);
    context_shadow_bar_x = filled_context(640, 16, 0x20);
    context_shadow_bar_y = filled_context(16, 480, 0x20);

    // filled_context has left the last bar selected; without this, later drawing would go into
    // that bar instead of the screen.
    TG_set_context(nullptr);
    TG_present();
}

void TG_end() {
    if (!is_open) return;
    // Cleared first, so that a nested call, such as one through the exit hook, returns at once
    // instead of freeing things twice.
    is_open = false;
    display_show_pointer(false);
    // The picture is written while the palette and the screen frame still hold the last state; the
    // screen frame itself is not destroyed here.
    const char* shot = display_screenshot_file();
    if (shot && screen) {
        errno = 0;
        if (!png_write_indexed(shot, *screen, palette)) display_screenshot_failed(shot, errno);
    }
    font_destroy(gf0);
    font_destroy(gf1);
    gf0 = gf1 = nullptr;
    // With a null font TG_draw_string falls back to the default font, so the styles do not keep
    // pointers to the destroyed ones.
    gto0.font = gto1.font = gto2.font = nullptr;
    TG_destroy_context(virtual_screen);
    TG_destroy_context(context_white_bar);
    TG_destroy_context(context_shadow_bar_x);
    TG_destroy_context(context_shadow_bar_y);
    virtual_screen = context_white_bar = context_shadow_bar_x = context_shadow_bar_y = nullptr;
    current = screen;
    display_close();
    queued.clear();
}

// The display is closed before the message is printed and the key awaited; the exit status is 0
// whatever the message.
void TG_exit(const char* message) {
    TG_end();
    printf("%s \n", message ? message : "");
    wait_for_key();
    fflush(stdout);
    exit(0);
}

bool TG_is_open() { return is_open; }

// colours

static int clamp_component(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

static void set_entry(int index, int r, int g, int b) {
    palette.rgb[index][0] = uint8_t(r);
    palette.rgb[index][1] = uint8_t(g);
    palette.rgb[index][2] = uint8_t(b);
    dirty = true;
}

void TG_set_color(int index, int r, int g, int b) {
    if (index < 0 || index > 255) return;
    r = clamp_component(r);
    g = clamp_component(g);
    b = clamp_component(b);
    set_entry(index, r, g, b);
    // White at index 1 with 255 per component also sets entry 33 to 170, since 2 * 255 / 3 is 170.
    set_entry(index | 0x20, 2 * r / 3, 2 * g / 3, 2 * b / 3);
}

void TG_set_color_sprite(int r1, int g1, int b1, int r2, int g2, int b2) {
    // Covers all 64 background values: over a pixel of 5, sprite value 0x80 gives entry 0x85 and
    // 0x40 gives 0x45, and both must show the sprite colour whatever the 5 looked like.
    for (int i = 0; i < 64; i++) {
        set_entry(i | 0x80, r1, g1, b1);
        set_entry(i | 0x40, r2, g2, b2);
    }
}

void TG_get_color(int index, int* r, int* g, int* b) {
    index &= 0xFF;
    if (r) *r = palette.rgb[index][0];
    if (g) *g = palette.rgb[index][1];
    if (b) *b = palette.rgb[index][2];
}

// drawing contexts

TG_Context* TG_create_context(int width, int height) { return frame_create(width, height); }

void TG_destroy_context(TG_Context* context) {
    if (!context || context == screen) return;
    // Drawing must not continue into a freed frame, so destroying the selected context sends it
    // back to the screen.
    if (current == context) current = screen;
    frame_destroy(context);
}

void TG_set_context(TG_Context* context) { current = context ? context : screen_frame(); }

TG_Context* TG_get_context() { return target(); }

TG_Context* TG_screen() { return screen_frame(); }

int TG_get_pixel(const TG_Context* context, int x, int y) {
    return frame_pixel(context ? context : screen_frame(), x, y);
}

// geometry and drawing

bool TG_inbox(int x, int y, int x1, int y1, int x2, int y2) {
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void TG_plot(int x, int y, int c) {
    // target() fills in current when it is still null, which is why touched can use current
    // directly afterwards; the other primitives rely on the same order.
    frame_plot(target(), x, y, c);
    touched(current);
}

void TG_line(int x1, int y1, int x2, int y2, int c) {
    frame_line(target(), x1, y1, x2, y2, c);
    touched(current);
}

void TG_box(int x1, int y1, int x2, int y2, int c) {
    frame_box(target(), x1, y1, x2, y2, c);
    touched(current);
}

void TG_filled_box(int x1, int y1, int x2, int y2, int c) {
    frame_filled_box(target(), x1, y1, x2, y2, c);
    touched(current);
}

void TG_circle(int x, int y, int r, int c) {
    frame_circle(target(), x, y, r, c);
    touched(current);
}

void TG_filled_circle(int x, int y, int r, int c) {
    frame_filled_circle(target(), x, y, r, c);
    touched(current);
}

void TG_bitblt(TG_Context* dst, int x, int y, TG_Context* src, int x1, int y1, int x2, int y2,
               int op) {
    Frame* d = dst ? dst : screen_frame();
    const Frame* s = src ? src : screen_frame();
    frame_blit(d, x, y, s, x1, y1, x2, y2, op == TG_BLIT_XOR);
    touched(d);
}

// text

void TG_text(const char* s, int x, int y, int fg) { TG_text(s, x, y, fg, black); }

void TG_text(const char* s, int x, int y, int fg, int bg) {
    font_draw(target(), font_default(), s, x, y, fg, bg);
    touched(current);
}

void TG_draw_string(const char* s, int x, int y, const TG_Text_Option& style) {
    if (!s) return;
    const Font* font = style.font ? style.font : font_default();
    // Assumes a single line of fixed-width characters. Five characters of a 6-pixel font are 30
    // wide: centred on 320 they start at 305, and right-aligned they start at 291 so that the last
    // pixel column is 320 itself.
    int w = int(strlen(s)) * font->width;
    if (style.x_align == TG_ALIGN_CENTER) x -= w / 2;
    else if (style.x_align == TG_ALIGN_RIGHT) x -= w - 1;
    if (style.y_align == TG_ALIGN_CENTER) y -= font->height / 2;
    else if (style.y_align == TG_ALIGN_BOTTOM) y -= font->height - 1;
    font_draw(target(), font, s, x, y, style.fg, style.bg);
    touched(current);
}

void TG_show_mouse() { display_show_pointer(true); }

// screen output

void TG_present() {
    // Without an open display this returns with dirty still set, so the change is not lost for a
    // later showing.
    if (!is_open) return;
    display_present(*screen_frame(), palette);
    dirty = false;
    last_present = clock_monotonic_ms();
}

// While the program polls (the search does so every 1001 nodes), the screen
// is shown at most every 25 ms of real time: showing it costs about a
// millisecond with a software renderer.
static void present_if_due() {
    if (dirty && clock_monotonic_ms() - last_present >= 25) TG_present();
}

bool TG_save_screenshot(const char* path) {
    return png_write_indexed(path, *screen_frame(), palette);
}

// events

// Turns a backend event into the event record; a quit request becomes one
// Escape key and is remembered in TG_quit_requested.
static void record(const Display_Event& e) {
    int64_t now = clock_ms();
    int flags = 0, key = 0;
    switch (e.type) {
    case DE_MOTION:
        flags = TG_EV_MOTION;
        pointer_x = e.x;
        pointer_y = e.y;
        break;
    case DE_PRESS:
    case DE_RELEASE: {
        pointer_x = e.x;
        pointer_y = e.y;
        // Button 2 counts as the right one; any other number is treated as the left.
        int bit = e.button == 2 ? 2 : 1;
        if (e.type == DE_PRESS) {
            buttons |= bit;
            flags = bit == 1 ? TG_EV_LEFT_DOWN : TG_EV_RIGHT_DOWN;
        } else {
            buttons &= ~bit;
            flags = bit == 1 ? TG_EV_LEFT_UP : TG_EV_RIGHT_UP;
        }
        break;
    }
    case DE_KEY:
        flags = TG_EV_KEY;
        key = e.key;
        modifiers = e.mods;
        break;
    case DE_QUIT:
        TG_quit_requested = true;
        // This also lets the loops that wait for a release come to an end.
        buttons = 0;   // nothing can be released any more
        if (!quit_key_sent) {
            quit_key_sent = true;
            flags = TG_EV_KEY;
            key = TG_KEY_ESCAPE;
        }
        break;
    case DE_NONE:
        break;
    }
    // The whole record is replaced, so a key is visible only until the next read unless the latch
    // has kept it.
    mouse_event = TG_Mouse_Event{flags, pointer_x, pointer_y, buttons, key, modifiers,
                                 now - last_event_time};
    last_event_time = now;
}

// The current state, carrying no key: what a poll reports when nothing came.
static void record_state() {
    // last_event_time stays as it is, so dtime keeps growing over empty polls and counts from the
    // last real event.
    mouse_event = TG_Mouse_Event{0, pointer_x, pointer_y, buttons, 0, modifiers,
                                 clock_ms() - last_event_time};
}

static void check_stuck() {
    // Each event read after the quit counts once; the 200001st ends the program.
    if (TG_quit_requested && ++reads_after_quit > READS_AFTER_QUIT_LIMIT)
        Exit(display_is_headless() ? "The events of the script have run out"
                                   : "The window has been closed", 0);
}

// Returns false when there is nothing to record. Events put aside by TG_mouse_event_motion come
// first, which keeps the order of arrival; only then is the backend polled and, if wait is set,
// waited on.
static bool next_event(Display_Event& e, bool wait) {
    check_stuck();
    if (!queued.empty()) {
        e = queued.front();
        queued.pop_front();
        return true;
    }
    if (TG_quit_requested && quit_key_sent) {
        // after the end of input nothing more comes and nothing blocks
        Display_Event none{};
        // Further quit events are dropped here, while other late events still pass. The false
        // result makes even a waiting read report the plain state.
        if (display_poll(none) && none.type != DE_QUIT) {
            e = none;
            return true;
        }
        return false;
    }
    if (display_poll(e)) return true;
    if (!wait) return false;
    // The wait may block for long, so pending drawing has to be visible before it starts.
    if (dirty) TG_present();
    display_wait(e);
    return true;
}

// Only the first key is latched; later ones do not replace it until TG_key_clear empties the
// latch.
static void latch_step() {
    if (TG_sticky_key_flag && !TG_sticky_key_set && mouse_event.key != 0) {
        TG_sticky_key_val = mouse_event.key;
        TG_sticky_key_set = true;
    }
}

void TG_mouse_event(int mode) {
    if (mode == 0 || mode == 1) {
        if (mode == 1) present_if_due();
        Display_Event e;
        if (next_event(e, mode == 0)) record(e);
        else record_state();
    }
    latch_step();
}

// Takes at most one event from the backend. If it is not a motion it stays at the head of the
// queue for TG_mouse_event, and until that reads it further calls report only the state. Thus a
// key or click is not swallowed while the pointer is being tracked.
void TG_mouse_event_motion() {
    present_if_due();
    check_stuck();
    if (queued.empty()) {
        Display_Event e;
        if (display_poll(e)) queued.push_back(e);
    }
    if (!queued.empty() && queued.front().type == DE_MOTION) {
        record(queued.front());
        queued.pop_front();
    } else {
        record_state();
    }
}

int TG_mouse_x() { return mouse_event.x; }
int TG_mouse_y() { return mouse_event.y; }
bool TG_mouse_left_down() { return (mouse_event.buttons & 1) != 0; }
bool TG_mouse_right_down() { return (mouse_event.buttons & 2) != 0; }

void TG_wait_mouse_left_down() {
    // The poll refreshes the button state first, so a button already held ends the wait without
    // blocking.
    TG_mouse_event(1);
    while (!TG_mouse_left_down() && !TG_quit_requested) TG_mouse_event(0);
}

void TG_wait_mouse_left_up() {
    // No test for a quit is needed here, since record clears the buttons when one arrives.
    TG_mouse_event(1);
    while (TG_mouse_left_down()) TG_mouse_event(0);
}

void TG_wait_mouse_right_up() {
    TG_mouse_event(1);
    while (TG_mouse_right_down()) TG_mouse_event(0);
}

bool TG_mouse_left_double_click() {
    int64_t t0 = clock_ms();
    bool released = false;
    do {
        TG_mouse_event(1);
        // The first press may still be held on entry, so a release has to be seen before a press
        // counts as the second one.
        if (!released && !TG_mouse_left_down()) released = true;
        if (released && TG_mouse_left_down()) {
            TG_wait_mouse_left_up();
            return true;
        }
    } while (clock_ms() - t0 <= 200);
    return false;
}

void TG_wait_event() {
    // With latch mode off but a key still latched, that key answers the wait; it remains until
    // TG_key_clear, so repeated calls return at once as well.
    if (!TG_sticky_key_flag && TG_sticky_key_set) return;
    for (;;) {
        TG_mouse_event(0);
        if (TG_mouse_left_down()) {
            // The release is consumed too, so the next wait does not see the same press again.
            TG_wait_mouse_left_up();
            return;
        }
        if (TG_key_pressed()) {
            if (TG_sticky_key_flag && !TG_sticky_key_set) {
                TG_sticky_key_val = mouse_event.key;
                TG_sticky_key_set = true;
            }
            return;
        }
        if (TG_quit_requested) return;
    }
}

// keys

bool TG_key_pressed() {
    // In latch mode either the latched key or the one in the last event counts. Outside it, a key
    // left in the latch hides the last event, in agreement with TG_key_int.
    if (TG_sticky_key_flag) return TG_sticky_key_set || mouse_event.key != 0;
    if (TG_sticky_key_set) return TG_sticky_key_val != 0;
    return mouse_event.key != 0;
}

// Keeps only the low byte, so codes above 255 lose their identity: cursor left, 587, comes back as
// 75, the same as the letter K. TG_key_int tells them apart.
signed char TG_key() { return static_cast<signed char>(TG_key_int() & 0xFF); }

int TG_key_int() { return TG_sticky_key_set ? TG_sticky_key_val : mouse_event.key; }

void TG_key_save(bool on) {
    TG_sticky_key_flag = on;
    // Turning the latch on discards an old key; turning it off keeps the latched one, so that
    // TG_key_int and TG_wait_event can still deliver it.
    if (on) TG_key_clear();
}

void TG_key_clear() {
    TG_sticky_key_set = false;
    TG_sticky_key_val = 0;
}

// time and sound

void TG_wait(int ms) {
    // The loop below neither shows the screen nor reads events, so pending drawing must go out
    // first to be seen during the pause.
    if (dirty) TG_present();
    int64_t t0 = clock_ms();
    while (clock_ms() - t0 < ms) {
    }
}

void TG_beep() {
    display_tone(500, 20);
    display_tone(1000, 20);
    display_tone(2000, 20);
}

void TG_beep_error() {
    display_tone(2000, 50);
    display_tone(1000, 50);
    display_tone(500, 50);
}
