#include "screen/colors.h"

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
