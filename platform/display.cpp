/*
 * Passes each display operation to the window or the headless backend according to one flag. The
 * flag is read anew on every call, so display_use_headless() has to run before display_open(); a
 * later switch would send calls to a backend that was not opened. The file also keeps the
 * screenshot path and a count of screenshots that could not be written.
 */
#include "platform/display.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend.h"

static bool headless = false;
static std::string events_path;
static std::string screenshot_path;
// Kept apart from the path, so that a null argument is passed on as null and not as an empty name.
static bool has_events = false;
static bool has_screenshot = false;

void display_use_headless(const char* events_file, const char* screenshot_file) {
    headless = true;
    has_events = events_file != nullptr;
    events_path = events_file ? events_file : "";
    has_screenshot = screenshot_file != nullptr;
    screenshot_path = screenshot_file ? screenshot_file : "";
}

bool display_is_headless() { return headless; }

const char* display_screenshot_file() { return has_screenshot ? screenshot_path.c_str() : nullptr; }

static int screenshot_failures = 0;

void display_screenshot_failed(const char* path, int error_number) {
    screenshot_failures++;
    // Zero means the reason is unknown; strerror(0) would describe a success.
    if (error_number != 0)
        fprintf(stderr, "error: cannot write the screenshot %s: %s \n", path, strerror(error_number));
    else
        fprintf(stderr, "error: cannot write the screenshot %s \n", path);
}

int display_screenshot_failures() { return screenshot_failures; }

bool display_open() {
    if (headless) return headless_open(has_events ? events_path.c_str() : nullptr);
    return window_open();
}

void display_close() {
    if (headless) headless_close();
    else window_close();
}

const char* display_error() { return headless ? headless_error() : window_error(); }

void display_present(const Frame& frame, const Palette& palette) {
    if (headless) headless_present(frame, palette);
    else window_present(frame, palette);
}

bool display_poll(Display_Event& event) {
    return headless ? headless_poll(event) : window_poll(event);
}

void display_wait(Display_Event& event) {
    if (headless) headless_wait(event);
    else window_wait(event);
}

void display_tone(int hz, int ms) {
    if (headless) headless_tone(hz, ms);
    else window_tone(hz, ms);
}

void display_show_pointer(bool on) {
    if (!headless) window_show_pointer(on);
}
