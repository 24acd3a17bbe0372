// The committed piece bitmap: its header, and every cell where the program
// looks for it, with the dark and light parts in the right places.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const int WIDTH = 640;
const int ROWS = 442;
const int HEADER = 1078;
const int sizes[4] = {56, 40, 28, 20};
const int band_top[4] = {45, 163, 249, 311};

struct Bitmap {
    std::vector<uint8_t> file;
    // Pixel at canvas (x, y) the way the program places it: stored row i is
    // canvas row 479 - i.
    uint8_t at(int x, int y) const { return file[HEADER + (479 - y) * WIDTH + x]; }
    unsigned u32(int at) const {
        return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | unsigned(file[at + 3]) << 24;
    }
};

Bitmap load() {
    Bitmap b;
    FILE* f = std::fopen(ZOLT_SOURCE_DIR "/data/pieces.bmp", "rb");
    if (f == nullptr)
        return b;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        b.file.push_back(uint8_t(c));
    std::fclose(f);
    return b;
}

bool ink(uint8_t v) { return v == 0 || v == 7; }

struct Count {
    int dark = 0, light = 0;
};

Count count(const Bitmap& b, int x0, int y0, int w, int h) {
    Count c;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            uint8_t v = b.at(x, y);
            c.dark += v == 0;
            c.light += v == 7;
        }
    return c;
}

// The body of a piece: the ink pixels of an n x n cell whose four neighbours
// are ink too, which leaves out the outline or edge drawn against the background.
Count body(const Bitmap& b, int x0, int y0, int n) {
    Count c;
    for (int y = y0 + 1; y < y0 + n - 1; y++)
        for (int x = x0 + 1; x < x0 + n - 1; x++) {
            uint8_t v = b.at(x, y);
            if (!ink(v) || !ink(b.at(x - 1, y)) || !ink(b.at(x + 1, y)) || !ink(b.at(x, y - 1)) ||
                !ink(b.at(x, y + 1)))
                continue;
            c.dark += v == 0;
            c.light += v == 7;
        }
    return c;
}

TEST(PiecesBitmap, HeaderDescribesAn8BitBottomUpBitmap) {
    Bitmap b = load();
    ASSERT_EQ(b.file.size(), size_t(HEADER + WIDTH * ROWS));
    EXPECT_EQ(b.file[0], 'B');
    EXPECT_EQ(b.file[1], 'M');
    EXPECT_EQ(b.u32(2), unsigned(b.file.size()));
    EXPECT_EQ(b.u32(10), unsigned(HEADER));
    EXPECT_EQ(b.u32(18), unsigned(WIDTH));
    EXPECT_EQ(b.u32(22), unsigned(ROWS)); // positive height: bottom row first
    EXPECT_EQ(b.file[28], 8);
    EXPECT_EQ(b.u32(30), 0u); // no compression
}

TEST(PiecesBitmap, InkOnlyInsideTheCells) {
    Bitmap b = load();
    ASSERT_EQ(b.file.size(), size_t(HEADER + WIDTH * ROWS));
    std::vector<uint8_t> in_cell(WIDTH * 480, 0);
    for (int s = 0; s < 4; s++) {
        int n = sizes[s];
        for (int k = 0; k < 7; k++)
            for (int c = 0; c < 2; c++)
                for (int y = 0; y < n; y++)
                    for (int x = 0; x < n; x++)
                        in_cell[(band_top[s] + c * (n + 2) + y) * WIDTH + 6 + k * (n + 2) + x] = 1;
    }
    int stray = 0;
    for (int y = 38; y < 480; y++)
        for (int x = 0; x < WIDTH; x++)
            if (!in_cell[y * WIDTH + x] && ink(b.at(x, y)))
                stray++;
    EXPECT_EQ(stray, 0);
}

TEST(PiecesBitmap, EveryCellHoldsAPieceOfItsColour) {
    Bitmap b = load();
    ASSERT_EQ(b.file.size(), size_t(HEADER + WIDTH * ROWS));
    for (int s = 0; s < 4; s++) {
        int n = sizes[s];
        for (int k = 0; k < 7; k++) {
            SCOPED_TRACE(::testing::Message() << "size " << n << " kind " << k);
            int x0 = 6 + k * (n + 2), y0 = band_top[s];
            Count white = count(b, x0, y0, n, n);
            Count black = count(b, x0, y0 + n + 2, n, n);
            // Both parts are in each piece. The white one (above) is light with a
            // dark outline, the black one dark with a light edge.
            EXPECT_GT(white.dark, 0);
            EXPECT_GT(white.light, 0);
            EXPECT_GT(black.dark, 0);
            EXPECT_GT(black.light, 0);
            Count white_body = body(b, x0, y0, n);
            Count black_body = body(b, x0, y0 + n + 2, n);
            EXPECT_GT(white_body.light, white_body.dark);
            EXPECT_GT(black_body.dark, black_body.light);
            for (int c = 0; c < 2; c++) {
                int y = y0 + c * (n + 2);
                if (k < 6) {
                    // The background shows around a piece: the corners of its square.
                    EXPECT_FALSE(ink(b.at(x0, y)));
                    EXPECT_FALSE(ink(b.at(x0 + n - 1, y)));
                    EXPECT_FALSE(ink(b.at(x0, y + n - 1)));
                    EXPECT_FALSE(ink(b.at(x0 + n - 1, y + n - 1)));
                } else {
                    // The chooser: something to click on in each of its four quarters.
                    for (int q = 0; q < 4; q++) {
                        Count part = count(b, x0 + (q % 2) * n / 2, y + (q / 2) * n / 2, n / 2, n / 2);
                        EXPECT_GT(part.dark + part.light, n * n / 16) << "colour " << c << " quarter " << q;
                    }
                }
            }
        }
    }
}

} // namespace
