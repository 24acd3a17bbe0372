// Draws a sample of everything the graphics layer does - both fonts in the
// three text styles, plain text, every drawing operation, the palette plan's
// shades, highlights and sprites - on the headless backend and saves it.
//
//   gfx_gallery [FILE.png]      (default gallery.png)
//   gfx_gallery --window LOG    the same picture in a window; every press,
//                               release and key is written to LOG, one a line,
//                               until the window is closed or F10 is pressed
//                               (used by the window test under a virtual X server)

#include <cstdio>
#include <cstring>

#include "platform/display.h"
#include "toolkit/tgraphix.h"

static void label(const char* s, int x, int y) { TG_draw_string(s, x, y, gto2); }

static void draw_gallery() {
    // a few screen colours in the slots 3..15
    TG_set_color(3, 0, 0, 235);      // blue
    TG_set_color(4, 212, 255, 255);  // light square
    TG_set_color(5, 162, 154, 136);  // dark square
    TG_set_color(6, 255, 0, 0);
    TG_set_color(7, 0, 200, 0);
    TG_set_color(8, 255, 200, 0);
    TG_set_color(15, 255, 255, 160); // text

    // menu bar
    TG_filled_box(0, 0, 639, 15, white);
    TG_Text_Option bar = gto0;
    bar.fg = black;
    bar.bg = white;
    TG_draw_string(" File  Game  Options  Display  Help", 0, 0, bar);
    TG_bitblt(nullptr, 48, 0, context_white_bar, 0, 0, 47, 15, TG_BLIT_XOR);

    // the 8x16 font
    label("gto0: 8x16, left/top", 8, 22);
    TG_draw_string("Zolt 0.1  1. e2-e4 Ng8-f6  2. O-O Bf1xc4+  0.03.05", 8, 32, gto0);
    TG_draw_string("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", 8, 48, gto0);
    TG_draw_string("0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ \xe9\xeb\xef\xfc", 8, 64, gto0);

    // the 6x8 font
    label("gto2: 6x8, left/top", 8, 86);
    TG_draw_string("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789", 8, 96, gto2);
    TG_draw_string("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~  e2-e4 Nf6 O-O-O Qd1xh5+ 1/2-1/2", 8, 106, gto2);
    TG_Text_Option yellow = gto2;
    yellow.fg = 15;
    yellow.bg = 3;
    TG_draw_string(" coloured 6x8 on blue: depth 12/24  eval +0.35 ", 8, 118, yellow);

    // plain text in the built-in 8x14 font
    TG_text("TG_text, built-in 8x14: time  depth  eval  main line", 8, 134, 15);
    TG_text("white on red background", 8, 150, white, 6);

    // gto1 centred on a marked point, as window titles are
    TG_box(470, 170, 630, 196, white);
    TG_draw_string("centred title (gto1)", 550, 183, gto1);
    TG_plot(550, 183, 6);

    // drawing operations
    label("line, box, filled box, circle, filled circle", 8, 176);
    for (int i = 0; i < 8; i++) TG_line(8, 190 + i * 4, 120, 186 + i * 12, 3 + i);
    TG_box(130, 188, 200, 250, white);
    TG_filled_box(210, 188, 280, 250, 7);
    TG_box(210, 188, 280, 250, white);
    TG_circle(320, 220, 30, 8);
    TG_circle(320, 220, 20, white);
    TG_filled_circle(400, 220, 30, 6);
    TG_filled_circle(400, 220, 12, 15);
    // clipped at the screen's right edge
    TG_filled_circle(639, 220, 25, 3);

    // palette: entries 0..31 and their shades at + 0x20
    label("palette 0..31, their shades (+0x20) below", 8, 258);
    for (int i = 0; i < 32; i++) {
        TG_filled_box(8 + i * 12, 268, 18 + i * 12, 280, i);
        TG_filled_box(8 + i * 12, 282, 18 + i * 12, 294, i | 0x20);
    }

    // a chequer with a window, its shadow by exclusive-or, and a highlight
    for (int r = 0; r < 6; r++)
        for (int c = 0; c < 8; c++)
            TG_filled_box(8 + c * 24, 304 + r * 24, 31 + c * 24, 327 + r * 24, (r + c) & 1 ? 5 : 4);
    TG_filled_box(40, 320, 150, 380, black);
    TG_box(40, 320, 150, 380, white);
    TG_draw_string("window", 95, 328, gto1);
    TG_draw_string(" Ok ", 70, 350, gto0);
    TG_bitblt(nullptr, 70, 350, context_white_bar, 0, 0, 31, 15, TG_BLIT_XOR);
    TG_bitblt(nullptr, 48, 381, context_shadow_bar_x, 0, 0, 110, 7, TG_BLIT_XOR);
    TG_bitblt(nullptr, 151, 328, context_shadow_bar_y, 0, 0, 7, 60, TG_BLIT_XOR);

    // a sprite of 0 / 0x40 / 0x80 copied by exclusive-or over both square
    // colours; a second copy of the same sprite drawn and erased again
    TG_Context* sprite = TG_create_context(40, 40);
    TG_set_context(sprite);
    TG_filled_circle(19, 19, 17, 0x40);
    TG_filled_circle(19, 19, 13, 0x80);
    TG_filled_box(14, 8, 24, 30, 0x40);
    TG_set_context(nullptr);
    TG_bitblt(nullptr, 164, 388, sprite, 0, 0, 39, 39, TG_BLIT_XOR);
    TG_bitblt(nullptr, 100, 420, sprite, 0, 0, 39, 39, TG_BLIT_XOR);
    TG_bitblt(nullptr, 100, 420, sprite, 0, 0, 39, 39, TG_BLIT_XOR);
    TG_destroy_context(sprite);

    // a frame saved, painted over and restored
    TG_Context* saved = TG_create_context(100, 60);
    TG_bitblt(saved, 0, 0, nullptr, 230, 320, 329, 379, TG_BLIT_COPY);
    TG_filled_box(230, 320, 329, 379, 6);
    TG_bitblt(nullptr, 230, 320, saved, 0, 0, 99, 59, TG_BLIT_COPY);
    TG_destroy_context(saved);
    label("saved+restored: nothing here", 230, 340);

    // pieces of the screen enlarged three times by plotting: 8x16 and 6x8 text
    label("x3: 8x16 and 6x8 text", 400, 300);
    for (int y = 0; y < 18; y++)
        for (int x = 0; x < 76; x++)
            TG_filled_box(400 + x * 3, 312 + y * 3, 402 + x * 3, 314 + y * 3,
                          TG_get_pixel(nullptr, 8 + x, 31 + y));
    for (int y = 0; y < 34; y++)
        for (int x = 0; x < 76; x++)
            TG_filled_box(400 + x * 3, 370 + y * 3, 402 + x * 3, 372 + y * 3,
                          TG_get_pixel(nullptr, 8 + x, 94 + y));

}

// Echoes the input the window delivers, as the program sees it.
static void echo_events(FILE* log) {
    for (;;) {
        TG_mouse_event(0);
        if (TG_quit_requested) break;
        const TG_Mouse_Event& e = mouse_event;
        if (e.flags & (TG_EV_LEFT_DOWN | TG_EV_RIGHT_DOWN))
            fprintf(log, "press %d %d %d\n", e.x, e.y, e.flags & TG_EV_LEFT_DOWN ? 1 : 2);
        if (e.flags & (TG_EV_LEFT_UP | TG_EV_RIGHT_UP))
            fprintf(log, "release %d %d %d\n", e.x, e.y, e.flags & TG_EV_LEFT_UP ? 1 : 2);
        if (e.key) {
            if (e.key == TG_KEY_F1 + 9) break;   // F10
            fprintf(log, "key %d\n", e.key);
        }
        fflush(log);
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--window") == 0) {
        FILE* log = fopen(argv[2], "w");
        if (!log) {
            fprintf(stderr, "gfx_gallery: cannot write %s\n", argv[2]);
            return 1;
        }
        TG_begin();
        draw_gallery();
        TG_show_mouse();
        fprintf(log, "ready\n");
        fflush(log);
        echo_events(log);
        fclose(log);
        TG_end();
        return 0;
    }
    const char* out = argc > 1 ? argv[1] : "gallery.png";
    display_use_headless(nullptr, out);
    TG_begin();
    draw_gallery();
    TG_end();
    printf("gallery written to %s\n", out);
    return 0;
}
