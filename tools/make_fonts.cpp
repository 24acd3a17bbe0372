// Builds the program's bitmap fonts (the "TGF1" format of platform/font.h)
// from freely licensed fonts of Debian packages; data/README.md names them.
//
//   make_fonts REPOSITORY_DIR
//
// writes data/pc8x16.fnt, data/pc6x8.fnt, data/pc8x14.fnt and
// platform/default_font.cpp (the 8x14 font built into the program).
// Every font holds the codes 0..255: 32..126 are ASCII and 160..255 are
// Latin-1 (ISO 8859-1), so text typed in a window shows as typed; 1..31 and
// 127 carry the classic PC symbols where the source font has them.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

static const char* VGA16_PATH = "/usr/share/consolefonts/Uni2-VGA16.psf.gz";
static const char* VGA14_PATH = "/usr/share/consolefonts/Uni2-VGA14.psf.gz";
static const char* FIXED5X7_PATH = "/usr/share/fonts/X11/misc/5x7.pcf.gz";

// Unicode of the PC symbols at codes 0..31 and 127.
static const uint32_t pc_symbols[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The character shown for a program code, or 0 for an empty cell.
static uint32_t unicode_of(int code) {
    if (code < 32) return pc_symbols[code];
    if (code == 127) return 0x2302;
    if (code >= 128 && code < 160) return 0;
    return uint32_t(code);
}

struct Bitmap_Font {
    int width = 0, height = 0;
    std::vector<uint8_t> rows;   // 256 * height
};

static void fail(const char* what, const char* path) {
    fprintf(stderr, "make_fonts: %s: %s\n", what, path);
    exit(1);
}

static std::vector<uint8_t> read_gz(const char* path) {
    gzFile f = gzopen(path, "rb");
    if (!f) fail("cannot open", path);
    std::vector<uint8_t> data;
    uint8_t buffer[8192];
    int n;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
    gzclose(f);
    return data;
}

// A PSF version 1 console font (8 pixels wide) with its Unicode table.
static Bitmap_Font from_psf1(const char* path) {
    std::vector<uint8_t> d = read_gz(path);
    if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) fail("not a PSF1 font", path);
    int mode = d[2], height = d[3];
    int glyphs = mode & 1 ? 512 : 256;
    if (!(mode & 2)) fail("no Unicode table", path);
    size_t table = 4 + size_t(glyphs) * height;
    if (d.size() < table) fail("truncated", path);

    // Unicode -> glyph; sequences (after 0xFFFE) are skipped
    std::map<uint32_t, int> glyph_of;
    size_t p = table;
    for (int g = 0; g < glyphs && p + 1 < d.size(); g++) {
        bool sequence = false;
        for (;;) {
            if (p + 1 >= d.size()) break;
            uint32_t u = d[p] | d[p + 1] << 8;
            p += 2;
            if (u == 0xFFFF) break;
            if (u == 0xFFFE) sequence = true;
            else if (!sequence && !glyph_of.count(u)) glyph_of[u] = g;
        }
    }
    Bitmap_Font font;
    font.width = 8;
    font.height = height;
    font.rows.assign(size_t(256) * height, 0);
    for (int code = 0; code < 256; code++) {
        uint32_t u = unicode_of(code);
        if (!u || !glyph_of.count(u)) continue;
        memcpy(&font.rows[size_t(code) * height], &d[4 + size_t(glyph_of[u]) * height], size_t(height));
    }
    return font;
}

// An X11 bitmap font read through FreeType, placed in a cell of the given
// size with its baseline on row `baseline` and its left edge on column 0.
static Bitmap_Font from_x11(const char* path, int width, int height, int baseline) {
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library)) fail("cannot start FreeType", path);
    if (FT_New_Face(library, path, 0, &face)) fail("cannot open", path);
    if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    Bitmap_Font font;
    font.width = width;
    font.height = height;
    font.rows.assign(size_t(256) * height, 0);
    for (int code = 0; code < 256; code++) {
        uint32_t u = unicode_of(code);
        if (!u || !FT_Get_Char_Index(face, u)) continue;
        if (FT_Load_Char(face, u, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) continue;
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& b = g->bitmap;
        for (unsigned r = 0; r < b.rows; r++) {
            int y = baseline - g->bitmap_top + int(r);
            if (y < 0 || y >= height) continue;
            for (unsigned c = 0; c < b.width; c++) {
                int x = g->bitmap_left + int(c);
                if (x < 0 || x >= width) continue;
                if (b.buffer[r * unsigned(b.pitch) + c / 8] & (0x80 >> (c % 8)))
                    font.rows[size_t(code) * height + size_t(y)] |= uint8_t(0x80 >> x);
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return font;
}

static std::vector<uint8_t> encode(const Bitmap_Font& font) {
    static const uint8_t header[10] = {'T', 'G', 'F', '1', 0, 0, 0, 0, 0, 1};   // first 0, 256 codes
    std::vector<uint8_t> out(sizeof header + font.rows.size());
    memcpy(out.data(), header, sizeof header);
    out[4] = uint8_t(font.width);
    out[5] = uint8_t(font.height);
    memcpy(out.data() + sizeof header, font.rows.data(), font.rows.size());
    return out;
}

static void write_file(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(data.data(), 1, data.size(), f) != data.size() || fclose(f) != 0)
        fail("cannot write", path.c_str());
}

static void write_source(const std::string& path, const std::vector<uint8_t>& data) {
    FILE* f = fopen(path.c_str(), "w");
    if (!f) fail("cannot write", path.c_str());
    fprintf(f,
            "// The 8x14 font of plain text, built into the program so that it needs no\n"
            "// file. Written by tools/make_fonts.cpp from the font named in data/README.md.\n"
            "#include \"platform/font.h\"\n\n"
            "static const uint8_t default_font_data[%zu] = {\n",
            data.size());
    for (size_t i = 0; i < data.size(); i++)
        fprintf(f, "%s0x%02x,%s", i % 14 == 0 ? "    " : " ", data[i],
                i % 14 == 13 || i + 1 == data.size() ? "\n" : "");
    fprintf(f,
            "};\n\n"
            "Font* font_default() {\n"
            "    static Font* font = font_from_bytes(default_font_data, long(sizeof default_font_data));\n"
            "    return font;\n"
            "}\n");
    if (fclose(f) != 0) fail("cannot write", path.c_str());
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make_fonts REPOSITORY_DIR\n");
        return 2;
    }
    std::string root = argv[1];
    write_file(root + "/data/pc8x16.fnt", encode(from_psf1(VGA16_PATH)));
    write_file(root + "/data/pc6x8.fnt", encode(from_x11(FIXED5X7_PATH, 6, 8, 7)));
    std::vector<uint8_t> vga14 = encode(from_psf1(VGA14_PATH));
    write_file(root + "/data/pc8x14.fnt", vga14);
    write_source(root + "/platform/default_font.cpp", vga14);
    return 0;
}
