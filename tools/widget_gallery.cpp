// Draws every widget, an open menu with a cascaded block, every piece image
// of every size on light and dark squares, the figurine column and each text
// window on the headless screen and saves them as PNG files:
//
//   widget_gallery [DIRECTORY]      (default "gallery")
//
// widgets.png, menu.png, pieces56.png .. pieces20.png, boards.png,
// figurines.png, text_window.png, text_window_center.png, chooser.png,
// annotate.png. The piece bitmap is read from the working directory, else
// from the source tree.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "control/command.h"
#include "control/main.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "position/fen.h"
#include "screen/colors.h"
#include "screen/figurine.h"
#include "screen/help.h"
#include "screen/language.h"
#include "screen/piece.h"
#include "toolkit/button.h"
#include "toolkit/checkbox.h"
#include "toolkit/menu.h"
#include "toolkit/slider.h"
#include "toolkit/textedit.h"
#include "toolkit/window.h"

// Each draw function paints a scene on the shared 640 by 480 screen, then gets it into a picture
// in one of two ways. Scenes that stay put are written at once with save. Menus and text windows
// that wait for input need a queued shot, and the input that ends them is queued before the call
// too. main must first fix the output directory, start the headless display, run init_all, set the
// palette and load the piece images, because the scenes share these. The widgets follow one order:
// reset, set layout and colours, create, draw.
static std::string out_dir;

static void save(const char* name) {
    std::string path = out_dir + "/" + name;
    if (!TG_save_screenshot(path.c_str())) fprintf(stderr, "cannot write %s\n", path.c_str());
    else printf("%s\n", path.c_str());
}

// Queues a screenshot, taken when the program next waits for input.
static void shot_at_next_wait(const char* name) {
    // The shot goes through the headless script parser as a line of text, so it takes its place
    // among the pointer and key events queued around it. The path is printed once the line is
    // accepted, before the picture exists.
    char line[1024], error[200];
    snprintf(line, sizeof line, "shot %s/%s", out_dir.c_str(), name);
    if (!headless_parse_line(line, error, sizeof error)) fprintf(stderr, "%s\n", error);
    else printf("%s/%s\n", out_dir.c_str(), name);
}

// The palette of the default settings.
static void default_colours() {
    TG_set_color(color_red, 255, 0, 0);
    TG_set_color(color_green, 0, 255, 0);
    TG_set_color(color_blue, 0, 0, 255);
    TG_set_color(color_background, 0, 0, 0);
    TG_set_color(color_w_piece, 226, 226, 206);
    TG_set_color(color_b_piece, 23, 17, 66);
    TG_set_color(color_w_back, 212, 255, 255);
    TG_set_color(color_bw_back, 162, 154, 136);
    TG_set_color(color_bb_back, 0, 0, 235);
    TG_set_color(color_win, 197, 119, 116);
    // The two edge shades are derived from the window colour in integer arithmetic: two thirds of
    // 197, 119, 116 gives 131, 79, 77, and one third gives 65, 39, 38. If the window colour
    // changes, change these lines with it.
    TG_set_color(color_win_light, 197 * 2 / 3, 119 * 2 / 3, 116 * 2 / 3);
    TG_set_color(color_win_dark, 197 / 3, 119 / 3, 116 / 3);
    TG_set_color(color_text, 0, 255, 0);
    // The sprites get their colours through a separate call, so these six values must be kept
    // equal to color_w_piece and color_b_piece above.
    TG_set_color_sprite(226, 226, 206, 23, 17, 66);
}

// Box corners are inclusive, so 639 and 479 cover the full 640 by 480 screen.
static void clear_screen() { TG_filled_box(0, 0, 639, 479, black); }

static void caption(const char* s, int x, int y) {
    // gto2 is a shared text style. Both colours are set on each call, so a caption does not depend
    // on what was drawn before it.
    gto2.fg = color_text;
    gto2.bg = black;
    TG_draw_string(s, x, y, gto2);
}

// Call this between reset and create, as the callers here do, so that reset comes before these
// settings and create after them.
static void bevelled(Window& w) {
    w.style = 1;
    w.background = color_win;
    w.light_edge = color_win_light;
    w.dark_edge = color_win_dark;
}

// The widgets are placed by hand at fixed coordinates, so moving or enlarging one means checking
// its neighbours and its caption.
static void draw_widgets() {
    clear_screen();
    caption("Window style 0 (shadow), style 1 (bevel, 8x16 and 6x8), buttons, check boxes,"
            " text entries, sliders", 4, 4);

    static Window plain, bevel, small;
    plain.reset();
    plain.style = 0;
    plain.outer.x1.set(20);
    plain.outer.y1.set(24);
    plain.columns.set(20);
    plain.rows.set(3);
    plain.create();
    plain.draw();
    plain.title("style 0", white);
    plain.text(0, 0, "a shadowed window", white);
    plain.text(0, 1, "of 20 x 3 cells", white);
    // The count 8 is the length of the word "inverted", starting at column 0 of the third row.
    plain.invert_text(plain.x(0), plain.y(2), 8);
    plain.text(0, 2, "inverted", white);
    plain.invert_text(plain.x(0), plain.y(2), 8);

    bevel.reset();
    bevelled(bevel);
    bevel.outer.x1.set(250);
    bevel.outer.y1.set(24);
    bevel.columns.set(14);
    bevel.rows.set(4);
    bevel.create();
    bevel.draw();
    bevel.title("book", black);
    // Six moves go into a window of four rows, so the picture also shows the result of scrolling.
    for (const char* s : {"e4", "d4", "Nf3", "c4", "g3", "b3"}) bevel.text_scroll(s, black);

    small.reset();
    bevelled(small);
    small.big_font = 0;
    small.outer.x1.set(400);
    small.outer.y1.set(24);
    // The width comes from the right edge here instead of a column count, which exercises the
    // other way of laying out a window.
    small.outer.x2.set(630);
    small.rows.set(6);
    small.create();
    small.draw();
    // The number of strings must match both the six rows set above and the limit of the loop
    // below.
    const char* tags[] = {"Event  Club match", "Site   Amsterdam", "Date   2026.12.22",
                          "White  Zolt", "Black  Human", "Result *"};
    for (int i = 0; i < 6; i++) small.text(0, i, tags[i], black);

    static Button ok, lit, plain_button, swatch, unlit_black;
    int bx = 20;
    // The buttons start at x 20, 130 and 240, a step of 110.
    for (Button* b : {&ok, &lit, &plain_button}) {
        b->reset();
        b->outer.x1.set(bx);
        b->outer.y1.set(150);
        bx += 110;
    }
    ok.text("   Ok   ");
    lit.text(" Cancel ");
    plain_button.text(" e2-e4 ");
    plain_button.border = false;
    plain_button.background = color_win;
    plain_button.foreground = black;
    for (Button* b : {&ok, &lit, &plain_button}) {
        b->create();
        b->draw();
    }
    // The lit look is forced by a direct call after drawing, so no pointer event is needed for it.
    lit.highlight();
    caption("Ok  /  lit (pointer over it)  /  no border", 20, 176);

    swatch.reset();
    swatch.border_white = false;
    swatch.hover = false;
    swatch.background = color_win;
    swatch.outer.x1.set(350);
    swatch.outer.y1.set(150);
    swatch.columns.set(2);
    swatch.inner_width.set(16);
    swatch.create();
    swatch.draw();
    unlit_black.reset();
    unlit_black.background = color_w_back;
    unlit_black.outer.x1.set(380);
    unlit_black.outer.y1.set(150);
    unlit_black.inner_width.set(16);
    unlit_black.create();
    unlit_black.draw();
    caption("colour swatches", 350, 176);

    static CheckBox boxes[3];
    for (int i = 0; i < 3; i++) {
        CheckBox& c = boxes[i];
        c.reset();
        c.mark_colour = color_text;
        c.outer.x1.set(20 + 40 * i);
        c.outer.y1.set(200);
        c.create();
        // The state is set after create and before draw, so the first drawing already shows it.
        // Box 0 is checked, box 1 is unchecked and box 2 is unchecked and disabled.
        c.checked = i == 0;   // a disabled box is also unchecked, as the set-up dialog shows it
        c.enabled = i != 2;
        c.draw();
    }
    caption("checked / unchecked / disabled", 20, 222);

    static TextEdit entry, full;
    entry.define(20, 250, 12, "game.pgn");
    entry.active = true;
    // Position 4 puts the cursor between "game" and ".pgn". It is set after define and before
    // draw.
    entry.cursor = 4;
    entry.draw();
    full.define(20, 280, 4, "12");
    full.draw();
    caption("text entries (cursor after 'game')", 20, 300);

    static Slider level, thumb, level2;
    int sx = 450;
    // The array order decides the position: level at x 450, level2 at 480, thumb at 510.
    for (Slider* s : {&level, &level2, &thumb}) {
        s->reset();
        s->outer.x1.set(sx);
        s->outer.y1.set(200);
        s->height.set(150);
        sx += 30;
    }
    level.fill_colour = color_red;
    level2.fill_colour = color_green;
    thumb.thumb_mode = true;
    for (Slider* s : {&level, &level2, &thumb}) {
        s->create();
        s->draw();
        // All three start with a range of 256, so level shows 200 of 256 and level2 shows 60 of
        // 256. The thumb slider gets its own range of 50 further down.
        s->set_range(256);
    }
    level.set_value(200, 1);
    level2.set_value(60, 1);
    thumb.set_range(50);
    thumb.set_value(20, 10);
    caption("level bars, thumb", 450, 356);

    static Window status;
    status.reset();
    bevelled(status);
    status.big_font = 0;
    status.outer.x1.set(20);
    status.outer.y1.set(330);
    status.outer.x2.set(200);
    status.rows.set(2);
    status.create();
    status.draw();
    status.text(0, 0, "nps  812345", black);
    status.text(0, 1, "hash 12% 3%", black);

    save("widgets.png");
    // The widgets are destroyed after the picture is saved, so nothing destroy does to the screen
    // can reach it. The order is the reverse of their creation.
    for (Slider* s : {&thumb, &level2, &level}) s->destroy();
    full.destroy();
    entry.destroy();
}

// A menu path lists item indexes from the bar downwards and ends with -1. With no index before the
// -1 it stands for the bar itself.
static const int ROOT[] = {-1};

static void draw_board(int s, int x, int y);

static void draw_menu() {
    clear_screen();
    draw_board(1, 96, 26);
    caption("the menu bar with the Options block open and the Language block cascaded", 4, 460);
    static Menu menu;
    menu.mark_colour = color_text;
    menu.define(ROOT, text_index[0][0]);
    // Each pair is a bar position and the text_index entry with that block's lines. Entries 4, 6
    // and 7 are left out because they belong to the cascaded blocks defined below, after their
    // parent blocks.
    const int blocks[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 8}, {5, 9}, {6, 10}};
    for (auto& b : blocks) {
        int path[] = {b[0], -1};
        menu.define(path, text_index[0][b[1]]);
    }
    const int increment[] = {2, 8, -1};
    menu.define(increment, text_index[0][4]);
    const int accent[] = {3, 4, -1};
    menu.define(accent, text_index[0][6]);
    // This path reads as bar item 3, then its item 9. The same 9 returns in submenus[9] and in the
    // pointer position below, so the three must change together.
    const int languages[] = {3, 9, -1};
    menu.define(languages, text_index[0][7]);
    MenuBlock* options = menu.blocks[3];
    options->set(0, 1);
    options->set(2, 1);
    options->set(3, 1);
    options->set_kind(13, 13, MENU_ITEM_OFF);
    options->set_kind(7, 7, MENU_ITEM_OFF);   // a disabled item
    MenuBlock* language_block = options->submenus[9];
    language_block->set_kind(0, 1, MENU_ITEM_RADIO);
    language_block->set(0, 1);
    const int quit_item[] = {0, 7, -1};
    menu.define_hotkey(quit_item, 0x11, 0);
    const int sound[] = {3, 0, -1};
    menu.define_hotkey(sound, 's', 0);
    const int large[] = {3, 10, -1};
    menu.define_hotkey(large, 'l', 0);

    // the pointer into the band, onto "Options", down to "Language", right into it
    int ox = menu.positions[3] + 12;
    headless_push_move(ox, 5);
    // The offset skips a one-pixel edge and nine rows of 16 pixels, then adds 8 to reach the
    // middle of the row: 1 + 144 + 8 = 153 below the top of the block. Row 1 of the language block
    // is 1 + 16 + 8 = 25 below its top.
    headless_push_move(ox, options->y + 1 + 16 * 9 + 8);
    headless_push_move(language_block->x + 20, language_block->y + 1 + 16 * 1 + 8);
    // The shot stands after the moves and before the press, so it catches the cascade open. All of
    // this is queued before get_item, which reads it as its input.
    shot_at_next_wait("menu.png");
    headless_push_press(1);
    headless_push_release(1);
    menu.get_item(false);
    printf("menu choice: %d %d %d %d (chosen %d)\n", menu.choice[0], menu.choice[1],
           menu.choice[2], menu.choice[3], menu.chosen);
}

// Every image of one size: rows of white and black pieces on light and dark
// squares, then their sprites over a light and a dark square.
static void draw_piece_sheet(int s, const char* name) {
    clear_screen();
    int n = piece_size[s];
    char title[80];
    snprintf(title, sizeof title, "%d pixels: K Q R B N P chooser, on light / dark squares; sprites", n);
    caption(title, 4, 2);
    int y = 12;
    for (int c = 0; c < 2; c++)
        for (int m = 0; m < 2; m++) {
            // The indexes of piece are size, kind, colour and background. Background 0 is a light
            // square, 1 a dark one and 2 the sprite. Kind 7 is the empty square, used here with
            // colour 0 for both rows.
            for (int k = 0; k < 7; k++) piece[s][k][c][m]->draw(10 + k * (n + 4), y);
            piece[s][7][0][m]->draw(10 + 7 * (n + 4), y);
            y += n + 2;
        }
    for (int c = 0; c < 2; c++)
        for (int m = 0; m < 2; m++) {
            for (int k = 0; k < 7; k++) {
                // The empty square is drawn first because the sprite goes on top of it. At 56
                // pixels the eight rows of 58 run from y 12 to 473, so the sheet just fits the
                // screen height.
                piece[s][7][0][m]->draw(10 + k * (n + 4), y);
                piece[s][k][c][2]->draw_sprite(10 + k * (n + 4), y);
            }
            y += n + 2;
        }
    save(name);
}

// A starting position on a board of square n, with (x, y) its top-left square.
static void draw_board(int s, int x, int y) {
    int n = piece_size[s];
    static const int back[8] = {2, 4, 3, 1, 0, 3, 4, 2};   // R N B Q K B N R
    for (int rank = 0; rank < 8; rank++)
        for (int file = 0; file < 8; file++) {
            // Rank 0 is White's first rank and file 0 the a-file, so a1 has sum 0 and is dark,
            // while e4 has 4 + 3 = 7 and is light.
            int dark = ((file + rank) & 1) == 0;
            int kind = 7, colour = 0;
            if (rank == 0 || rank == 7) kind = back[file];
            if (rank == 1 || rank == 6) kind = 5;
            if (rank >= 6) colour = 1;
            if (kind == 7) colour = 0;
            if (rank == 3 && file == 4) kind = 6;   // the chooser on e4
            // Screen y grows downwards, so 7 - rank puts White's first rank at the bottom.
            piece[s][kind][colour][dark]->draw(x + file * n, y + (7 - rank) * n);
        }
    // The frame leaves a small gap around the squares. For 40-pixel squares at x 16 they cover 16
    // to 335 and the frame lines stand at 12 and 339.
    TG_box(x - 4, y - 4, x + 8 * n + 3, y + 8 * n + 3, white);
}

static void draw_boards() {
    clear_screen();
    caption("boards of 40 and 28 pixels, a white promotion chooser on e4", 4, 4);
    draw_board(1, 16, 30);
    draw_board(2, 370, 30);
    caption("20 pixels", 370, 270);
    draw_board(3, 370, 284);
    save("boards.png");
    clear_screen();
    // The largest board gets a picture of its own: with its frame it reaches down to y 477,
    // leaving no room for others.
    draw_board(0, 96, 26);
    save("board56.png");
}

static void draw_figurines() {
    clear_screen();
    caption("figurines, normal and large board:", 4, 4);
    caption("White misses a knight,", 4, 20);
    caption("Black a rook and two pawns", 4, 30);
    use_figurines = true;
    use_large = false;
    // The position lacks White's b1 knight and Black's a8 rook, e7 pawn and g7 pawn, which is what
    // the captions announce. Keep the two in step.
    standard_fen2board("1nbqkbnr/pppp1p1p/8/8/8/8/PPPPPPPP/R1BQKBNR w KQk - 0 1");
    init_figurines();
    plot_figurines();
    // a copy of the normal column beside the large one
    TG_Context* keep = TG_create_context(28, 332);
    TG_bitblt(keep, 0, 0, nullptr, 612, 20, 639, 351, TG_BLIT_COPY);
    use_large = true;
    // init_figurines is run again after use_large changes and before the column is plotted again.
    // The normal column was copied away beforehand, and it is put back at x 560 once the large one
    // is drawn.
    init_figurines();
    plot_figurines();
    TG_bitblt(nullptr, 560, 20, keep, 0, 0, 27, 331, TG_BLIT_COPY);
    TG_destroy_context(keep);
    use_large = false;
    save("figurines.png");
}

static void draw_text_windows() {
    clear_screen();
    draw_board(1, 96, 26);
    default_colours();
    headless_clear();
    // The window call below waits for input, so the shot and the key that ends it are both queued
    // first. The shot comes before the key, while the window is still up.
    shot_at_next_wait("text_window.png");
    headless_push_key(' ');
    text_window(text_index[0][15][0], text_index[0][29]);

    shot_at_next_wait("text_window_center.png");
    headless_push_key(' ');
    text_window_center(text_index[0][11][0], text_index[0][12]);

    static const char* chooser[] = {"", "Choose a language :              ", "",
                                    "Kies een taal     :              ", "", nullptr};
    shot_at_next_wait("chooser.png");
    headless_push_key(' ');
    // The pointer must reach the button before the press, so the move is queued ahead of the
    // click.
    headless_push_move(360, 252);
    headless_push_press(1);
    headless_push_release(1);
    text_window_button("zolt", chooser);

    shot_at_next_wait("annotate.png");
    headless_push_key(TG_KEY_ENTER);
    text_window_button_annotate("annotate", text_index[0][37]);
    // The global language and the first index of text_index are switched together to give the
    // Dutch window, and language is set back to 0 afterwards.
    language = 1;
    shot_at_next_wait("annotate_dutch.png");
    headless_push_key(TG_KEY_ENTER);
    text_window_button_annotate("annotate", text_index[1][37]);
    language = 0;

    use_online_help = true;
    show_online_help(0);
    // No input is queued for the help text. show_online_help returns by itself, so the picture is
    // saved directly.
    save("online_help.png");
}

int main(int argc, char** argv) {
    char here[4096];
    if (!getcwd(here, sizeof here)) return 1;
    out_dir = argc > 1 ? argv[1] : "gallery";
    // A relative directory is made absolute before the chdir below, which would otherwise move the
    // output. Started in /tmp, the default becomes /tmp/gallery.
    if (out_dir[0] != '/') out_dir = std::string(here) + "/" + out_dir;
    // The result is not tested, since the directory may already exist. Only the last level of the
    // path is created.
    mkdir(out_dir.c_str(), 0755);
    if (access("data/pieces.bmp", R_OK) != 0 && chdir(ZOLT_SOURCE_DIR) != 0) return 1;

    // The headless display has to be chosen before TG_begin starts the display.
    display_use_headless(nullptr, nullptr);
    TG_begin();
    init_all();
    language = 0;
    default_colours();
    read_pieces();

    draw_widgets();
    draw_menu();
    draw_piece_sheet(0, "pieces56.png");
    draw_piece_sheet(1, "pieces40.png");
    draw_piece_sheet(2, "pieces28.png");
    draw_piece_sheet(3, "pieces20.png");
    draw_boards();
    draw_figurines();
    draw_text_windows();
    TG_end();
    return 0;
}
