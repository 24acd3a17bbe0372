// Speed of the graphics layer: the cost of the input poll the search makes
// every 1001 nodes, of showing the screen, of exclusive-or copies and of text.
//
//   gfx_bench            headless backend
//   gfx_bench --window   window backend (set SDL_VIDEODRIVER=dummy to run it
//                        without a display)

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/display.h"
#include "toolkit/tgraphix.h"

// Microseconds per call of f, over about a quarter of a second of real time.
template <class F>
static double per_call(F f) {
    long n = 0;
    int64_t t0 = clock_monotonic_ms(), t1;
    do {
        for (int i = 0; i < 100; i++) f();
        n += 100;
        t1 = clock_monotonic_ms();
    } while (t1 - t0 < 250);
    return double(t1 - t0) * 1000.0 / double(n);
}

// Microseconds per poll when polls come at the search's pace, about one
// every 100 microseconds, with busy work in between.
static double search_poll() {
    using namespace std::chrono;
    double inside = 0;
    long n = 0;
    auto start = steady_clock::now();
    while (steady_clock::now() - start < milliseconds(250)) {
        auto t = steady_clock::now();
        TG_mouse_event(1);
        auto u = steady_clock::now();
        inside += duration<double, std::micro>(u - t).count();
        n++;
        while (steady_clock::now() - u < microseconds(100)) {
        }
    }
    return inside / double(n);
}

int main(int argc, char** argv) {
    bool window = argc > 1 && strcmp(argv[1], "--window") == 0;
    if (!window) display_use_headless(nullptr, nullptr);
    TG_begin();
    for (int y = 0; y < 480; y += 16)
        for (int x = 0; x < 640; x += 16) TG_filled_box(x, y, x + 15, y + 15, (x + y) / 16 % 32);

    double poll = search_poll();
    double idle_poll = per_call([] { TG_mouse_event(1); });
    double present = per_call([] { TG_present(); });
    double xor_bar = per_call([] {
        TG_bitblt(nullptr, 100, 100, context_white_bar, 0, 0, 199, 15, TG_BLIT_XOR);
    });
    double full_copy = per_call([] {
        TG_bitblt(virtual_screen, 0, 0, nullptr, 0, 0, 639, 479, TG_BLIT_COPY);
    });
    double text = per_call([] { TG_draw_string("1. e2-e4 e7-e5 2. Ng1-f3", 0, 200, gto0); });
    TG_end();

    printf("%-26s%s\n", "backend", window ? "window" : "headless");
    printf("%-26s%9.3f us\n", "poll at the search's pace", poll);
    printf("%-26s%9.3f us (the window backend sleeps there)\n", "poll in a tight loop", idle_poll);
    printf("%-26s%9.3f us\n", "present 640x480", present);
    printf("%-26s%9.3f us\n", "xor copy 200x16", xor_bar);
    printf("%-26s%9.3f us\n", "copy 640x480", full_copy);
    printf("%-26s%9.3f us\n", "text 24 chars 8x16", text);
    return 0;
}
