/*
 * Turns the bytes of a font file into a heap-allocated Font and paints text with it straight into
 * a frame's index array. font_read only gathers the bytes, and font_from_bytes makes the format
 * checks for both ways in. A Font owns its bits array, so font_destroy must release two blocks:
 * bits with free, as it came from malloc, and the struct with delete.
 */
#include "platform/font.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

static const int HEADER_SIZE = 10;

Font* font_from_bytes(const uint8_t* data, long size) {
    if (!data || size < HEADER_SIZE || memcmp(data, "TGF1", 4) != 0) return nullptr;
    int width = data[4], height = data[5];
    int first = data[6] | data[7] << 8;
    int count = data[8] | data[9] << 8;
    if (width < 1 || width > 8 || height < 1 || height > 32 || count < 1) return nullptr;
    // An 8x14 font of 256 characters needs 256 * 14 = 3584 row bytes, 3594 with the header;
    // further bytes are ignored.
    long body = long(count) * height;
    if (size < HEADER_SIZE + body) return nullptr;
    Font* font = new (std::nothrow) Font;
    if (!font) return nullptr;
    font->bits = static_cast<uint8_t*>(malloc(size_t(body)));
    if (!font->bits) {
        delete font;
        return nullptr;
    }
    memcpy(font->bits, data + HEADER_SIZE, size_t(body));
    font->width = width;
    font->height = height;
    font->first = first;
    font->count = count;
    return font;
}

Font* font_read(FILE* file) {
    if (!file) return nullptr;
    std::vector<uint8_t> data;
    uint8_t buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) {
        data.insert(data.end(), buffer, buffer + n);
        if (data.size() > (1u << 22)) return nullptr;   // no font is this large
    }
    // An empty file arrives here with size 0 and is refused by the header check before data is
    // read.
    return font_from_bytes(data.data(), long(data.size()));
}

void font_destroy(Font* font) {
    if (!font) return;
    free(font->bits);
    delete font;
}

void font_draw(Frame* f, const Font* font, const char* s, int x, int y, int fg, int bg) {
    if (!font || !s) return;
    for (; *s; s++, x += font->width) {
        if (x >= f->width) break;
        // Skipping still runs x += font->width, so a string that starts left of the frame comes
        // into view at the right place.
        if (x + font->width <= 0) continue;
        // The cast keeps codes above 127 positive where char is signed.
        int code = static_cast<unsigned char>(*s) - font->first;
        const uint8_t* rows = code >= 0 && code < font->count ? font->bits + code * font->height
                                                              : nullptr;
        for (int r = 0; r < font->height; r++) {
            int py = y + r;
            if (py < 0 || py >= f->height) continue;
            uint8_t bits = rows ? rows[r] : 0;
            for (int c = 0; c < font->width; c++) {
                int px = x + c;
                if (px < 0 || px >= f->width) continue;
                if (bits & (0x80 >> c)) {
                    f->pixels[py * f->width + px] = uint8_t(fg);
                } else if (bg >= 0) {
                    f->pixels[py * f->width + px] = uint8_t(bg);
                }
            }
        }
    }
}
