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

#endif
