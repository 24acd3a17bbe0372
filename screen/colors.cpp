/*
 * Keeps seven user colours as plain red, green and blue numbers and derives the palette entries
 * from them. Storing a number changes nothing on screen by itself: the settings line and the
 * dialog both write into colors, and new_colors then has to run to carry the values to the
 * palette. The dialog calls it after each level change, so the result shows at once, and leaving
 * by the button or by a right click keeps the changes.
 */
#include "screen/colors.h"

#include <cstdio>

#include "toolkit/button.h"
#include "toolkit/slider.h"
#include "toolkit/tgraphix.h"
#include "toolkit/window.h"

int color_red = 3;
int color_green = 4;
int color_blue = 5;
int color_background = 6;
int color_w_piece = 7;
int color_b_piece = 8;
int color_w_back = 9;
int color_bw_back = 10;
int color_bb_back = 11;
int color_win = 12;
int color_win_light = 13;
int color_win_dark = 14;
int color_text = 15;

int colors[3 * USER_COLORS] = {0};
const int colors_which[USER_COLORS] = {7, 8, 9, 10, 11, 12, 15};

static int component(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Programs one palette entry with num/den of a slot's colour. The multiplication comes first
// because the division is on integers: a level of 200 at 2/3 gives 400 / 3 = 133, while 2 / 3
// alone would be 0.
static void set_slot(int index, int slot, int num, int den)
{
    TG_set_color(index, component(colors[3 * slot]) * num / den,
                 component(colors[3 * slot + 1]) * num / den,
                 component(colors[3 * slot + 2]) * num / den);
}

void new_colors()
{
    TG_set_color(color_red, 255, 0, 0);
    TG_set_color(color_green, 0, 255, 0);
    TG_set_color(color_blue, 0, 0, 255);
    TG_set_color(color_background, 0, 0, 0);
    // Slots 0 to 4 feed one entry each; slot 5 feeds three, so it is written out below.
    for (int slot = 0; slot < 5; slot++) set_slot(colors_which[slot], slot, 1, 1);
    set_slot(color_win, 5, 1, 1);
    set_slot(color_win_light, 5, 2, 3);
    set_slot(color_win_dark, 5, 1, 3);
    set_slot(color_text, 6, 1, 1);
    TG_set_color_sprite(component(colors[0]), component(colors[1]), component(colors[2]),
                        component(colors[3]), component(colors[4]), component(colors[5]));
}

// "set color SLOT R G B": a missing number leaves its value as it was; a
// slot outside 0..6 is refused.
void set_color_line(const char* text)
{
    int slot = -1, rgb[3] = {-1, -1, -1};
    // The two skipped words are not counted, so n is the number of integers read: "set color 2 10
    // 20" gives n = 3, the loop below stores red and green of slot 2, and blue keeps its value.
    int n = std::sscanf(text, "%*s%*s%d%d%d%d", &slot, &rgb[0], &rgb[1], &rgb[2]);
    if (n < 1) return;
    if (slot < 0 || slot >= USER_COLORS) {
        std::printf("warning: %s \n", "no such colour");
        return;
    }
    for (int k = 0; k < 3 && k < n - 1; k++) colors[3 * slot + k] = component(rgb[k]);
}


// colour dialog

void define_colors()
{
    Window w;
    w.style = 0;
    w.columns.set(10);
    w.rows.set(9);
    w.create();
    w.draw();
    int x0 = w.inner.x1, y0 = w.inner.y1;

    Button swatch[USER_COLORS];
    for (int i = 0; i < USER_COLORS; i++) {
        Button& b = swatch[i];
        b.reset();
        b.text("  ");
        b.outer.x1.set(x0 + 70);
        b.outer.y1.set(y0 + 10 + 21 * i);
        b.border = true;
        b.border_white = false;
        b.hover = false;
        b.background = colors_which[i];
        b.create();
        b.draw();
    }
    Slider level[3];
    const int fill[3] = {color_red, color_green, color_blue};
    for (int k = 0; k < 3; k++) {
        Slider& s = level[k];
        s.reset();
        s.thumb_mode = false;
        s.outer.x1.set(x0 + 10 + 20 * k);
        s.outer.y1.set(y0 + 10);
        s.height.set(120);
        s.fill_colour = fill[k];
        s.create();
        s.set_range(256);
        s.draw();
    }
    Button done;
    done.reset();
    done.text(" done ");
    done.outer.x1.set(x0 + 10);
    done.outer.y1.set(y0 + 142);
    done.create();
    done.draw();

    int selected = 0;
    // The old frame goes before selected changes, since that index is the only record of which
    // swatch is framed.
    auto select = [&](int i) {
        swatch[selected].border_white = false;
        swatch[selected].redraw_border();
        selected = i;
        swatch[selected].border_white = true;
        swatch[selected].redraw_border();
        for (int k = 0; k < 3; k++) level[k].set_value(colors[3 * selected + k], 1);
    };
    select(0);

    while (!TG_quit_requested) {
        TG_mouse_event(0);
        int px = TG_mouse_x(), py = TG_mouse_y();
        bool operated = false;
        for (int k = 0; k < 3 && !operated; k++)
            if (level[k].action(px, py)) {
                colors[3 * selected + k] = level[k].first;
                new_colors();
                TG_wait_mouse_left_up();
                operated = true;
            }
        // The pointer may have moved during the wait for the release, so px and py are read afresh
        // before the swatches are tested.
        if (operated) continue;
        int pressed = -1;
        for (int i = 0; i < USER_COLORS; i++)
            if (swatch[i].action(px, py)) pressed = i;
        if (pressed >= 0) {
            select(pressed);
            continue;
        }
        if (done.action(px, py)) break;
        if (TG_mouse_right_down()) {
            TG_wait_mouse_right_up();
            break;
        }
    }

    for (int k = 2; k >= 0; k--) level[k].destroy();
    for (int i = USER_COLORS - 1; i >= 0; i--) swatch[i].destroy();
    done.destroy();
    w.destroy();
}
