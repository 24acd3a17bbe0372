#include "screen/screen.h"

#include <cstdio>

#include "toolkit/tgraphix.h"

bool   screen_in_use = false;
Window statwindow;
Window pvwindow;

// The last whole second shown on each clock (white, black); -1 for none.
static int clock_shown[2] = {-1, -1};

void sprint_time(char* buf, int ms)
{
    int s = ms / 1000;
    char sign = ' ';
    if (s < 0) {
        sign = '-';
        s = -s;
    }
    std::snprintf(buf, 16, "%c%01d.%02d.%02d", sign, s / 3600, (s / 60) % 60, s % 60);
}

void draw_time(int ms, bool is_black, bool force)
{
    const int c = is_black ? 1 : 0;
    const int s = ms / 1000;
    if (s == clock_shown[c] && !force) return;
    clock_shown[c] = s;
    char text[16];
    sprint_time(text, ms);
    TG_draw_string(text, 0, (3 - c) * 16 + 4, gto0);
}

void plot_statwindow(int nps, int fill1, int fill2)
{
    char text[64];
    statwindow.clear_text();
    std::snprintf(text, sizeof text, "nps  %d", nps);
    statwindow.text(0, 0, text, black);
    std::snprintf(text, sizeof text, "hash %d%% %d%%", fill1, fill2);
    statwindow.text(0, 1, text, black);
}
