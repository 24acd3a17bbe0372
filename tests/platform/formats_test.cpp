/*
 * Checks indexed PNG files, bitmap fonts, key codes and copies inside one frame. The tests share
 * no state: each builds its input from a formula or a table, runs one module and compares the
 * result with exact values. Frames and fonts that a test creates are its own to release, with
 * frame_destroy and font_destroy.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/font.h"
#include "platform/frame.h"
#include "platform/keys.h"
#include "platform/png_io.h"
#include "tests/support/scratch_dir.h"

TEST(Png, IndexedFileReadsBackIndexForIndex) {
    Scratch_Dir dir;
    Frame* f = frame_create(640, 480);
    ASSERT_NE(f, nullptr);
    // Seven is odd, so the indexes run through all 256 values, and each row starts 129 further on
    // than the one above (4481 cut to a byte), so a shifted row shows.
    for (int i = 0; i < 640 * 480; i++) f->pixels[i] = uint8_t((i * 7 + i / 640) & 0xFF);
    Palette p;
    for (int i = 0; i < 256; i++) {
        p.rgb[i][0] = uint8_t(i);
        p.rgb[i][1] = uint8_t(255 - i);
        // Each channel has its own formula so that swapped channels show: entry 100 is 100, 155,
        // 44, the blue being 300 cut to a byte.
        p.rgb[i][2] = uint8_t(i * 3);
    }
    ASSERT_TRUE(png_write_indexed("png_round_trip.png", *f, p));
    Palette q;
    Frame* g = png_read_indexed("png_round_trip.png", &q);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->width, 640);
    EXPECT_EQ(g->height, 480);
    EXPECT_EQ(memcmp(f->pixels, g->pixels, 640 * 480), 0);
    EXPECT_EQ(memcmp(p.rgb, q.rgb, sizeof p.rgb), 0);
    frame_destroy(f);
    frame_destroy(g);
}

TEST(Png, UnreadableFilesGiveNothing) {
    Scratch_Dir dir;
    EXPECT_EQ(png_read_indexed("no_such_file.png", nullptr), nullptr);
    FILE* junk = fopen("junk.png", "wb");
    fputs("not a png at all", junk);
    fclose(junk);
    EXPECT_EQ(png_read_indexed("junk.png", nullptr), nullptr);
    Frame* f = frame_create(4, 4);
    Palette p{};
    EXPECT_FALSE(png_write_indexed("no_such_dir/x.png", *f, p));
    frame_destroy(f);
}

TEST(Fonts, ShippedFontsHaveTheirCells) {
    struct { const char* file; int width, height; } cases[] = {
        {"pc8x16.fnt", 8, 16}, {"pc6x8.fnt", 6, 8}, {"pc8x14.fnt", 8, 14}};
    for (auto& c : cases) {
        std::string path = std::string(ZOLT_SOURCE_DIR) + "/data/" + c.file;
        FILE* file = fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        Font* font = font_read(file);
        fclose(file);
        ASSERT_NE(font, nullptr) << path;
        EXPECT_EQ(font->width, c.width);
        EXPECT_EQ(font->height, c.height);
        EXPECT_EQ(font->first, 0);
        EXPECT_EQ(font->count, 256);
        // every printable ASCII character but the space has ink; the space has none
        for (int ch = 33; ch < 127; ch++) {
            int ink = 0;
            // One byte per row, height bytes per character: in the 8x16 font 'A' starts at 65 * 16
            // = 1040. Indexing by the bare character code relies on first being 0.
            for (int r = 0; r < font->height; r++) ink |= font->bits[ch * font->height + r];
            EXPECT_NE(ink, 0) << c.file << " " << char(ch);
            // Pixels sit in the high bits, so a font 6 wide must leave the low two clear (mask 3).
            // For width 8 the mask is 0 and nothing is left to check.
            EXPECT_EQ(ink & ((1 << (8 - c.width)) - 1), 0) << c.file << " " << char(ch);
        }
        for (int r = 0; r < font->height; r++) EXPECT_EQ(font->bits[' ' * font->height + r], 0);
        font_destroy(font);
    }
    // the built-in font is the 8x14 one
    ASSERT_NE(font_default(), nullptr);
    EXPECT_EQ(font_default()->width, 8);
    EXPECT_EQ(font_default()->height, 14);
}

TEST(Fonts, MalformedDataIsRefused) {
    // Ten bytes of header (four letters, width 8, height 2, first character 65, count 2), then two
    // rows per character: 1 and 2 for 'A', 3 and 4 for 'B'.
    std::vector<uint8_t> good = {'T', 'G', 'F', '1', 8, 2, 65, 0, 2, 0, 1, 2, 3, 4};
    Font* f = font_from_bytes(good.data(), long(good.size()));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->first, 65);
    EXPECT_EQ(f->count, 2);
    font_destroy(f);
    // One byte is spoiled at a time: width 0 or 9, height 0 or 33, count 0, and count 3, which
    // needs six row bytes where four are present.
    struct { int at; uint8_t value; } faults[] = {
        {0, 'X'}, {4, 0}, {4, 9}, {5, 0}, {5, 33}, {8, 0}, {8, 3}};
    for (auto& fault : faults) {
        std::vector<uint8_t> bad = good;
        bad[size_t(fault.at)] = fault.value;
        EXPECT_EQ(font_from_bytes(bad.data(), long(bad.size())), nullptr) << fault.at;
    }
    EXPECT_EQ(font_from_bytes(good.data(), long(good.size() - 1)), nullptr);
    EXPECT_EQ(font_from_bytes(good.data(), 5), nullptr);

    // characters the font does not hold are drawn as empty cells
    Font* two = font_from_bytes(good.data(), long(good.size()));
    Frame* fr = frame_create(32, 4);
    // 'z' is outside 65 to 66, so its cell, x 0 to 7, gets the background 5. 'A' fills x 8 to 15,
    // and the lowest bit of a row is its rightmost pixel.
    font_draw(fr, two, "zA", 0, 0, 9, 5);
    EXPECT_EQ(frame_pixel(fr, 0, 0), 5);
    EXPECT_EQ(frame_pixel(fr, 7, 0), 5);
    EXPECT_EQ(frame_pixel(fr, 15, 0), 9);   // 'A' row 0 = 0x01
    font_destroy(two);
    frame_destroy(fr);
}

TEST(Keys, CodesOfNamedKeysAndCombinations) {
    struct { Named_Key key; int mods; int code; } cases[] = {
        {NK_F1, 0, 315},          {NK_F10, 0, 324},       {NK_UP, 0, 584},
        {NK_LEFT, 0, 587},        {NK_RIGHT, 0, 589},     {NK_DOWN, 0, 592},
        {NK_UP, KEYMOD_ALT, 408}, {NK_LEFT, KEYMOD_ALT, 411}, {NK_RIGHT, KEYMOD_ALT, 413},
        {NK_DOWN, KEYMOD_ALT, 416}, {NK_UP, KEYMOD_CTRL, 653}, {NK_LEFT, KEYMOD_CTRL, 627},
        {NK_RIGHT, KEYMOD_CTRL, 628}, {NK_DOWN, KEYMOD_CTRL, 657}, {NK_DELETE, 0, 595},
        {NK_BACKSPACE, 0, 8},     {NK_ESCAPE, 0, 27},     {NK_ENTER, 0, 13},
        {NK_TAB, 0, 9},           {NK_UP, KEYMOD_SHIFT, 584},
    };
    for (auto& c : cases) EXPECT_EQ(key_code(c.key, c.mods), c.code) << c.key << "/" << c.mods;
    // Ctrl gives a letter's place in the alphabet whatever its case, so Ctrl+M is 13, the same
    // code as Enter; the code alone cannot tell them apart.
    for (int ch = 'a'; ch <= 'z'; ch++) {
        EXPECT_EQ(key_code_char(ch, KEYMOD_CTRL), ch - 'a' + 1);
        EXPECT_EQ(key_code_char(ch - 32, KEYMOD_CTRL), ch - 'a' + 1);
        EXPECT_EQ(key_code_char(ch, 0), ch);
    }
    EXPECT_EQ(key_code_char('q', KEYMOD_ALT), 0x110);
    EXPECT_EQ(key_code_char('q', KEYMOD_SHIFT), 'Q');
    EXPECT_EQ(key_code_char('%', KEYMOD_CTRL), 0);
}

// A rectangle copied onto an overlapping place of the same frame arrives as
// it was before the copy, in every direction and in both modes.
TEST(Frames, OverlappingCopiesInOneFrame) {
    struct { int dx, dy; } moves[] = {{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {2, 3}, {-2, -3}};
    for (bool xor_mode : {false, true}) {
        for (auto& m : moves) {
            Frame* f = frame_create(20, 16);
            for (int i = 0; i < 20 * 16; i++) f->pixels[i] = uint8_t(i * 37 + 11);
            Frame* before = frame_create(20, 16);
            memcpy(before->pixels, f->pixels, 20 * 16);
            // The last two numbers are the far corner, not a size: 5,5 to 12,10 with both ends is
            // 8 by 6 pixels. Moved by 3,0, pixel (5,5) lands on (8,5), which is itself still to be
            // copied, so a plain left to right loop would spoil the source.
            frame_blit(f, 5 + m.dx, 5 + m.dy, f, 5, 5, 12, 10, xor_mode);
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 20; x++) {
                    int sx = x - m.dx, sy = y - m.dy;
                    int want = frame_pixel(before, x, y);
                    // Works back from the target: for the move 3,0, pixel (8,5) comes from (5,5),
                    // while (7,5) would come from column 4, outside the rectangle, and keeps its
                    // value.
                    if (sx >= 5 && sx <= 12 && sy >= 5 && sy <= 10) {
                        int src = frame_pixel(before, sx, sy);
                        want = xor_mode ? (want ^ src) : src;
                    }
                    ASSERT_EQ(frame_pixel(f, x, y), want)
                        << xor_mode << " " << m.dx << "," << m.dy << " at " << x << "," << y;
                }
            frame_destroy(f);
            frame_destroy(before);
        }
    }
}
