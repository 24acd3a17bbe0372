#include "screen/piece.h"

#include <cstdio>
#include <new>

#include "platform/fatal.h"
#include "platform/file.h"
#include "screen/colors.h"

const int piece_size[PIECE_SIZES] = {56, 40, 28, 20};

Piece* piece[PIECE_SIZES][PIECE_KINDS][2][3];

// The bitmap: 1078 header bytes (headers and colour table, not read), then
// 442 rows of 640 bytes, bottom row first. Its top row lands on canvas row
// 38; the cells of one size form a band of two rows, white pieces above
// black ones, the kinds side by side from x = 6 with two-pixel gaps.
static const int BMP_HEADER = 1078;
static const int BMP_WIDTH = 640;
static const int BMP_ROWS = 442;
static const int band_top[PIECE_SIZES] = {45, 163, 249, 311};

Piece::Piece(int n)
{
    frame = nullptr;
    size = 0;
    init(n);
}

Piece::~Piece()
{
    if (frame) TG_destroy_context(frame);
}

void Piece::init(int n)
{
    if (frame) TG_destroy_context(frame);
    size = n;
    frame = TG_create_context(n, n);
}

void Piece::draw(int x, int y)
{
    TG_bitblt(nullptr, x, y, frame, 0, 0, size - 1, size - 1, TG_BLIT_COPY);
}

void Piece::draw_sprite(int x, int y)
{
    TG_bitblt(nullptr, x, y, frame, 0, 0, size - 1, size - 1, TG_BLIT_XOR);
}

void paint_dark_square(int x, int y, int n)
{
    TG_filled_box(x, y, x + n - 1, y + n - 1, color_bw_back);
    for (int b = 0; b < n; b += 3) {
        TG_line(x + b, y + n - 1, x + n - 1, y + b, color_bb_back);
        TG_line(x, y + n - 1 - b, x + n - 1 - b, y, color_bb_back);
    }
}

static Piece* new_piece(int n)
{
    Piece* p = new (std::nothrow) Piece(n);
    if (!p || !p->frame) Exit("Out of memory", 1);
    return p;
}

// Paints the background of image m of side n into the current context.
static void paint_background(int m, int n)
{
    if (m == IMAGE_LIGHT) TG_filled_box(0, 0, n - 1, n - 1, color_w_back);
    else if (m == IMAGE_DARK) paint_dark_square(0, 0, n);
    else TG_filled_box(0, 0, n - 1, n - 1, black);
}

void read_pieces()
{
    FILE* f = zolt_fopen(run_file("data\\pieces.bmp").c_str(), "rb");
    if (!f) f = zolt_fopen(run_file("pieces.bmp").c_str(), "rb");
    if (!f) Exit("file pieces.bmp not found!", 1);

    // the picture onto the scratch canvas; a short file leaves the rest as it was
    TG_set_context(virtual_screen);
    if (fseek(f, BMP_HEADER, SEEK_SET) == 0) {
        unsigned char row[BMP_WIDTH];
        for (int i = 0; i < BMP_ROWS; i++) {
            if (fread(row, 1, BMP_WIDTH, f) != (size_t)BMP_WIDTH) break;
            for (int j = 0; j < BMP_WIDTH; j++) TG_plot(j, 479 - i, row[j]);
        }
    }
    fclose(f);

    for (int s = 0; s < PIECE_SIZES; s++) {
        int n = piece_size[s];
        for (int k = 0; k < KIND_EMPTY; k++)
            for (int c = 0; c < 2; c++)
                for (int m = 0; m < 3; m++) {
                    if (piece[s][k][c][m]) delete piece[s][k][c][m];
                    Piece* p = new_piece(n);
                    piece[s][k][c][m] = p;
                    int dark = m == IMAGE_SPRITE ? 0x40 : color_b_piece;
                    int light = m == IMAGE_SPRITE ? 0x80 : color_w_piece;
                    TG_set_context(p->frame);
                    paint_background(m, n);
                    // only the values 0 and 7 of a cell are drawn; the rest shows the background
                    int cx = 6 + k * (n + 2), cy = band_top[s] + c * (n + 2);
                    for (int y = 0; y < n; y++)
                        for (int x = 0; x < n; x++) {
                            int v = TG_get_pixel(virtual_screen, cx + x, cy + y);
                            if (v == 0) TG_plot(x, y, dark);
                            else if (v == 7) TG_plot(x, y, light);
                        }
                }
        for (int m = IMAGE_LIGHT; m <= IMAGE_DARK; m++) {
            if (piece[s][KIND_EMPTY][0][m]) delete piece[s][KIND_EMPTY][0][m];
            Piece* p = new_piece(n);
            piece[s][KIND_EMPTY][0][m] = p;
            TG_set_context(p->frame);
            paint_background(m, n);
        }
    }
    TG_set_context(nullptr);
}
