// The screen fixture: a headless screen per test, keys queued for it, a busy
// background pattern, and whole-screen snapshots to compare pixel for pixel.
#ifndef ZOLT_TESTS_SUPPORT_HEADLESS_SCREEN_H
#define ZOLT_TESTS_SUPPORT_HEADLESS_SCREEN_H

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/headless.h"
#include "toolkit/tgraphix.h"

class HeadlessScreen : public ::testing::Test {
protected:
    void SetUp() override {
        display_use_headless(nullptr, nullptr);
        headless_clear();
        TG_begin();
    }
    void TearDown() override {
        TG_end();
        headless_clear();
    }
};

// Keys queued for the program: each character of a text, or one key a number of times.
inline void push_text(const char* s) {
    for (; *s; s++) headless_push_key(*s);
}
inline void push_keys(int key, int times) {
    for (int i = 0; i < times; i++) headless_push_key(key);
}

// Every pixel differs from its neighbours, so a misplaced restore shows.
inline void fill_pattern() {
    TG_Context* s = TG_screen();
    for (int y = 0; y < s->height; y++)
        for (int x = 0; x < s->width; x++) s->pixels[y * s->width + x] = (x * 7 + y * 13) % 32;
}

inline std::vector<uint8_t> snapshot() {
    TG_Context* s = TG_screen();
    return std::vector<uint8_t>(s->pixels, s->pixels + s->width * s->height);
}

inline int pixel(int x, int y) { return TG_get_pixel(TG_screen(), x, y); }

// Number of pixels that differ from a snapshot.
inline int changed_pixels(const std::vector<uint8_t>& before) {
    std::vector<uint8_t> now = snapshot();
    int n = 0;
    for (size_t i = 0; i < now.size(); i++) n += now[i] != before[i];
    return n;
}

// The bounding box of the pixels that differ from a snapshot; false when none.
inline bool changed_box(const std::vector<uint8_t>& before, int& x1, int& y1, int& x2, int& y2) {
    std::vector<uint8_t> now = snapshot();
    x1 = y1 = 1 << 30;
    x2 = y2 = -1;
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++)
            if (now[y * SCREEN_WIDTH + x] != before[y * SCREEN_WIDTH + x]) {
                if (x < x1) x1 = x;
                if (y < y1) y1 = y;
                if (x > x2) x2 = x;
                if (y > y2) y2 = y;
            }
    return x2 >= 0;
}

#endif
