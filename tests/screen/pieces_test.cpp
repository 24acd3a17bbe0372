/*
 * Checks the piece images that read_pieces() cuts out of data/pieces.bmp against the bytes of that
 * file, or of a small one written here. The path is relative, so a test changes into the right
 * folder before it calls read_pieces(), and the fixture changes back afterwards. The images land
 * in piece[size][kind][colour][image], where image 0 has the light background, 1 the hatched dark
 * one, and 2 is the sprite that draw_sprite() XORs onto the screen. Further tests cover drawing,
 * palette changes and a missing file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/headless_screen.h"
#include "tests/support/scratch_dir.h"
#include "screen/colors.h"
#include "screen/piece.h"

// The screen tests open the headless screen and read the bitmap from the
// working directory, as the program does; bitmaps of their own go into a
// scratch folder.
class Pieces : public HeadlessScreen {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ok());
        HeadlessScreen::SetUp();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        start_dir = here;
    }
    void TearDown() override {
        // The working directory belongs to the whole process, so the next test would otherwise
        // start in this one's folder. ADD_FAILURE does not return, so the base class is still torn
        // down when chdir fails.
        if (chdir(start_dir.c_str()) != 0) ADD_FAILURE() << "cannot return to " << start_dir;
        HeadlessScreen::TearDown();
    }
    std::string start_dir;
    Scratch_Dir scratch{Scratch_Dir::STAY, "zolt_pieces_"};
};

// Canvas row where the cells of each size begin. Two rows of cells follow, one per colour, each n
// + 2 high: for 40-pixel pieces 163 + 2 * 42 = 247, and the next band starts at 249.
static const int band_top[4] = {45, 163, 249, 311};

// The bitmap's value at canvas (x, y): stored row 479 - y, bottom row first.
static int bmp_value(const std::vector<unsigned char>& bmp, int x, int y) {
    // There is no bounds check: a file of 442 rows covers only y = 38 (stored row 441) to y = 479
    // (row 0).
    return bmp[1078 + (479 - y) * 640 + x];
}

// A file that cannot be opened gives an empty vector, which the caller's size check has to catch.
static std::vector<unsigned char> read_file(const std::string& path) {
    std::vector<unsigned char> data;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return data;
    // An int keeps a byte of 255 distinct from EOF.
    int c;
    while ((c = fgetc(f)) != EOF) data.push_back((unsigned char)c);
    fclose(f);
    return data;
}

// A dark square's hatching: diagonals from lower left to upper right,
// every third pixel counted from the bottom-left corner.
static bool hatched(int x, int y, int n) { return (x + y - (n - 1)) % 3 == 0; }

static int frame_pixel_of(const Piece* p, int x, int y) { return TG_get_pixel(p->frame, x, y); }

TEST_F(Pieces, EveryImageComesFromItsCellOfTheCommittedBitmap) {
    ASSERT_EQ(chdir(ZOLT_SOURCE_DIR), 0);
    std::vector<unsigned char> bmp = read_file("data/pieces.bmp");
    // Must hold before bmp_value() indexes the data.
    ASSERT_EQ(bmp.size(), 1078u + 442u * 640u);
    read_pieces();
    // Loading must leave the screen as the current drawing context.
    EXPECT_EQ(TG_get_context(), TG_screen());

    for (int s = 0; s < 4; s++) {
        int n = piece_size[s];
        for (int k = 0; k < 7; k++)
            for (int c = 0; c < 2; c++)
                for (int m = 0; m < 3; m++) {
                    const Piece* p = piece[s][k][c][m];
                    ASSERT_NE(p, nullptr);
                    ASSERT_EQ(p->size, n);
                    // Cells are n + 2 apart. For s = 1 (n = 40), k = 4, c = 1 the cell starts at x
                    // = 6 + 4 * 42 = 174, y = 163 + 42 = 205.
                    int cx = 6 + k * (n + 2), cy = band_top[s] + c * (n + 2);
                    for (int y = 0; y < n; y++)
                        for (int x = 0; x < n; x++) {
                            int v = bmp_value(bmp, cx + x, cy + y);
                            int want;
                            if (v == 0) want = m == 2 ? 0x40 : color_b_piece;
                            else if (v == 7) want = m == 2 ? 0x80 : color_w_piece;
                            else if (m == 0) want = color_w_back;
                            else if (m == 1) want = hatched(x, y, n) ? color_bb_back : color_bw_back;
                            else want = black;
                            ASSERT_EQ(frame_pixel_of(p, x, y), want)
                                << "size " << n << " kind " << k << " colour " << c << " image " << m
                                << " at " << x << "," << y;
                        }
                }
        // Kind 7 is the empty square: it has a light and a dark image under colour 0, but no
        // sprite and nothing under colour 1.
        EXPECT_NE(piece[s][7][0][0], nullptr);
        EXPECT_NE(piece[s][7][0][1], nullptr);
        EXPECT_EQ(piece[s][7][0][2], nullptr);
        EXPECT_EQ(piece[s][7][1][0], nullptr);
    }
}

TEST_F(Pieces, EmptySquaresAreLightOrHatched) {
    ASSERT_EQ(chdir(ZOLT_SOURCE_DIR), 0);
    read_pieces();
    for (int s = 0; s < 4; s++) {
        int n = piece_size[s];
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++) {
                ASSERT_EQ(frame_pixel_of(piece[s][7][0][0], x, y), color_w_back);
                // With n = 40 the pixels (0, 39), (1, 38) and (0, 36) are hatched; the last gives
                // -3, whose remainder is also 0.
                ASSERT_EQ(frame_pixel_of(piece[s][7][0][1], x, y),
                          hatched(x, y, n) ? color_bb_back : color_bw_back)
                    << n << ": " << x << "," << y;
            }
    }
}

// A bitmap of our own: every cell pixel 3, except the white 40-pixel king's
// cell, which holds a 0 at (1, 1), a 7 at (2, 1) and 3 elsewhere.
static void write_fixture(const std::string& dir) {
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/data").c_str(), 0755);
    std::vector<unsigned char> bmp(1078 + 442 * 640, 3);
    int cx = 6, cy = band_top[1];
    // Canvas (7, 164) is stored in row 315, so this is byte 1078 + 315 * 640 + 7 = 202685.
    bmp[1078 + (479 - (cy + 1)) * 640 + cx + 1] = 0;
    bmp[1078 + (479 - (cy + 1)) * 640 + cx + 2] = 7;
    FILE* f = fopen((dir + "/data/pieces.bmp").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bmp.data(), 1, bmp.size(), f);
    fclose(f);
}

TEST_F(Pieces, CellValuesOtherThanDarkAndLightLeaveTheBackground) {
    std::string dir = scratch.file("fixture");
    write_fixture(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    read_pieces();
    // The -1 is never compared, since image 1 takes its background from hatched().
    const int background[3] = {color_w_back, -1, black};
    for (int m = 0; m < 3; m++) {
        SCOPED_TRACE(m);
        const Piece* p = piece[1][0][0][m];
        EXPECT_EQ(frame_pixel_of(p, 1, 1), m == 2 ? 0x40 : color_b_piece);
        EXPECT_EQ(frame_pixel_of(p, 2, 1), m == 2 ? 0x80 : color_w_piece);
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 40; x++) {
                if (y == 1 && (x == 1 || x == 2)) continue;
                int want = m == 1 ? (hatched(x, y, 40) ? color_bb_back : color_bw_back) : background[m];
                ASSERT_EQ(frame_pixel_of(p, x, y), want) << x << "," << y;
            }
    }
}

TEST_F(Pieces, ASpriteDrawnTwiceLeavesTheScreenAsItWas) {
    ASSERT_EQ(chdir(ZOLT_SOURCE_DIR), 0);
    read_pieces();
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Piece* p = piece[0][4][1][2];   // the large black knight
    p->draw_sprite(100, 100);
    int changed = changed_pixels(before);
    EXPECT_GT(changed, 300);
    for (int y = 0; y < 56; y++)
        for (int x = 0; x < 56; x++) {
            int v = frame_pixel_of(p, x, y);
            // The snapshot is row by row, 640 bytes each, so the sprite's corner is at 100 * 640 +
            // 100 = 64100. XOR with the same value twice restores the pixel, which the second draw
            // relies on.
            ASSERT_EQ(pixel(100 + x, 100 + y), before[(100 + y) * 640 + 100 + x] ^ v);
        }
    p->draw_sprite(100, 100);
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(Pieces, NewColoursShowOnPiecesAlreadyDrawn) {
    ASSERT_EQ(chdir(ZOLT_SOURCE_DIR), 0);
    read_pieces();
    piece[1][1][0][0]->draw(200, 200);   // white queen on a light square
    std::vector<uint8_t> drawn = snapshot();
    TG_set_color(color_w_piece, 10, 20, 30);
    TG_set_color(color_b_piece, 40, 50, 60);
    TG_set_color(color_w_back, 70, 80, 90);
    // The screen holds colour numbers, so a palette change alters what they look like but not the
    // stored pixels.
    EXPECT_EQ(changed_pixels(drawn), 0);   // nothing is redrawn ...
    int seen[3] = {0, 0, 0};
    for (int y = 200; y < 240; y++)
        for (int x = 200; x < 240; x++) {
            int r, g, b;
            TG_get_color(pixel(x, y), &r, &g, &b);   // ... and every pixel shows a new colour
            if (r == 10 && g == 20 && b == 30) seen[0]++;
            else if (r == 40 && g == 50 && b == 60) seen[1]++;
            else if (r == 70 && g == 80 && b == 90) seen[2]++;
            else ADD_FAILURE() << "old colour at " << x << "," << y;
        }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST_F(Pieces, MissingBitmapEndsTheProgram) {
    ASSERT_EQ(chdir(scratch.path.c_str()), 0);   // an empty folder: no data/pieces.bmp
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run; the
    // empty pattern accepts any error output.
    EXPECT_EXIT(read_pieces(), ::testing::ExitedWithCode(1), "");
}
