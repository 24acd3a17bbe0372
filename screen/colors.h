#ifndef ZOLT_SCREEN_COLORS_H
#define ZOLT_SCREEN_COLORS_H

// Palette slots of the main screen: globals holding palette indices. Every
// image and window is drawn with these indices, so reprogramming the palette
// entries recolours everything on screen at once. Indices 0..2 are the fixed
// black, white and grey of the graphics layer.

extern int color_red;          // 3: pure red (level bars of the colour dialog)
extern int color_green;        // 4: pure green
extern int color_blue;         // 5: pure blue
extern int color_background;   // 6: black
extern int color_w_piece;      // 7: white pieces
extern int color_b_piece;      // 8: black pieces
extern int color_w_back;       // 9: light squares
extern int color_bw_back;      // 10: dark squares, background
extern int color_bb_back;      // 11: dark squares, hatching
extern int color_win;          // 12: window background
extern int color_win_light;    // 13: bevel, top and left
extern int color_win_dark;     // 14: bevel, bottom and right
extern int color_text;         // 15: texts and marks drawn on black

// The seven colours the user sets: white pieces, black pieces, light
// squares, dark squares, hatching of dark squares, windows, text. Slot n is
// the red, green and blue of entries 3n, 3n + 1 and 3n + 2.
const int USER_COLORS = 7;
extern int colors[3 * USER_COLORS];        // the user colours, 0..255 each
extern const int colors_which[USER_COLORS];   // palette index of each slot: 7 8 9 10 11 12 15

// Programs the palette from colors; the window bevels are two thirds and one
// third of the window colour, the sprites use the piece colours.
void new_colors();
// The colour dialog: seven swatches, three level bars for the selected one.
void define_colors();
// The setting "set color SLOT R G B" from its whole line: stores one slot (a
// missing number leaves its value, a slot outside 0..6 is refused with a
// warning). "set colors" applies them with new_colors.
void set_color_line(const char* line);

#endif
