/*
 * Shows the material difference as a centred column of small piece images. plot_figurines counts
 * both sides' pieces from the position, adds up the shortfalls to find the column's height, then
 * clears the window and draws. It relies on the window geometry that init_figurines derives from
 * use_large, so that has to run first.
 */
#include "screen/figurine.h"

#include "position/board.h"
#include "position/flags.h"
#include "screen/colors.h"
#include "screen/piece.h"

Window fiwindow;

void init_figurines()
{
    fiwindow.reset();
    fiwindow.style = 1;
    fiwindow.background = color_win;
    fiwindow.light_edge = color_win_light;
    fiwindow.dark_edge = color_win_dark;
    fiwindow.outer.x1.set(use_large ? 604 : 612);
    fiwindow.outer.y1.set(20);
    fiwindow.width.set(use_large ? 36 : 28);
    fiwindow.height.set(use_large ? 460 : 332);
    fiwindow.create();
    fiwindow.draw();
}

void draw_fiwindow()
{
    fiwindow.draw();
}

void erase_figurines()
{
    fiwindow.clear();
}

// The five counted kinds in drawing order, as piece codes; their image
// kinds are 1..5 (queen, rook, bishop, knight, pawn).
static const int figurine_codes[5] = {QUEEN, ROOK, BISHOP, KNIGHT, PAWN};

void plot_figurines()
{
    if (!use_figurines) return;

    int count[2][5] = {{0}};
    for (int rank = 0; rank < 8; rank++)
        for (int file = 0; file < 8; file++) {
            int code = board[16 * rank + file];
            if (!code) continue;
            // The bit is 1 for a black piece, so index 0 holds White's counts and 1 Black's.
            int colour = (stp->occupied[BLACK][file] >> rank) & 1;
            for (int k = 0; k < 5; k++)
                if (code == figurine_codes[k]) count[colour][k]++;
        }
    int total = 0;
    for (int c = 0; c < 2; c++)
        for (int k = 0; k < 5; k++)
            if (count[c][k] < count[1 - c][k]) total += count[1 - c][k] - count[c][k];

    int f = use_large ? 28 : 20;
    int s = use_large ? 2 : 3;
    int step = f + 2;
    // The 2 added back is the gap the last figurine does not need: three of 20 pixels take 3 * 22
    // - 2 = 64.
    int y0 = fiwindow.inner.y1 + (fiwindow.inner_height - total * step + 2) / 2;
    int x = fiwindow.inner.x1 + 2;

    erase_figurines();
    int i = 0;
    // With 5 pawns against 7 a side gets two pawns; a negative difference draws none. i runs on
    // across kinds and sides, even past a skipped figurine, so each keeps its place in the column.
    for (int c = 0; c < 2; c++)
        for (int k = 0; k < 5; k++)
            for (int n = count[1 - c][k] - count[c][k]; n > 0; n--, i++) {
                int y = y0 + i * step;
                // a column longer than the window (many promotions) is cut off
                // rather than drawn over the windows beneath it
                if (y < fiwindow.inner.y1 || y + f - 1 > fiwindow.inner.y2) continue;
                if (Piece* p = piece[s][k + 1][c][IMAGE_SPRITE]) p->draw_sprite(x, y);
            }
}
