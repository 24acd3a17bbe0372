// make_icon: the program's icon for desktop menus, made from its own piece
// images: the 56-pixel white knight of the piece bitmap on a light board
// square with a frame, in the board's default colours, corners rounded off
// (transparent). The picture is drawn at 64x64 and brought to SIZE by
// averaging (or repeating) its pixels.
//
//   make_icon PIECES.bmp OUT.png SIZE
//
// PIECES.bmp is the bitmap the program reads (data/pieces.bmp, as
// tools/make_pieces.cpp describes it); SIZE is from 16 to 512.
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int WIDTH = 640;      // bitmap row length
const int ROWS = 442;       // rows stored, bottom row first
const int HEADER = 1078;    // file header, information header, colour table
const uint8_t DARK = 0, LIGHT = 7;

// The white knight at size 56: fifth kind (king, queen, rook, bishop,
// knight), top band of the 56-pixel images.
const int CELL = 56;
const int KNIGHT_X = 6 + 4 * (CELL + 2);
const int KNIGHT_Y = 45;

const int MASTER = 64;

struct Rgba {
    double r, g, b, a;
};

bool read_cell(const char* name, std::vector<uint8_t>& cell) {
    FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return false;
    std::vector<uint8_t> canvas(WIDTH * 480, 3);
    bool ok = std::fseek(f, HEADER, SEEK_SET) == 0;
    for (int i = 0; ok && i < ROWS; i++)
        ok = std::fread(&canvas[(479 - i) * WIDTH], 1, WIDTH, f) == WIDTH;
    std::fclose(f);
    if (!ok) return false;
    cell.assign(CELL * CELL, 3);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) cell[y * CELL + x] = canvas[(KNIGHT_Y + y) * WIDTH + KNIGHT_X + x];
    // a bitmap whose knight cell holds no figure is not the piece bitmap
    int figure = 0;
    for (uint8_t v : cell) figure += v == DARK || v == LIGHT;
    return figure > CELL * CELL / 10;
}

std::vector<Rgba> master_picture(const std::vector<uint8_t>& cell) {
    const Rgba piece_light = {226, 226, 206, 255}, piece_dark = {23, 17, 66, 255};
    const Rgba square = {212, 255, 255, 255}, frame = {197, 119, 116, 255}, none = {0, 0, 0, 0};
    const double radius = 8;
    std::vector<Rgba> img(MASTER * MASTER, none);
    for (int y = 0; y < MASTER; y++)
        for (int x = 0; x < MASTER; x++) {
            // distance outside the rounded square
            const double cx = x + 0.5, cy = y + 0.5;
            const double dx = std::fmax(0.0, std::fmax(radius - cx, cx - (MASTER - radius)));
            const double dy = std::fmax(0.0, std::fmax(radius - cy, cy - (MASTER - radius)));
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > radius) continue;
            Rgba px = d > radius - 3 || x < 3 || y < 3 || x >= MASTER - 3 || y >= MASTER - 3 ? frame : square;
            const int px_x = x - (MASTER - CELL) / 2, px_y = y - (MASTER - CELL) / 2;
            if (px_x >= 0 && px_y >= 0 && px_x < CELL && px_y < CELL) {
                const uint8_t v = cell[px_y * CELL + px_x];
                if (v == DARK) px = piece_dark;
                else if (v == LIGHT) px = piece_light;
            }
            img[y * MASTER + x] = px;
        }
    return img;
}

// Each output pixel is the average of the master pixels it covers (colours
// weighted by their cover, so that transparent corners do not darken).
std::vector<uint8_t> scaled(const std::vector<Rgba>& img, int size) {
    std::vector<uint8_t> out(size * size * 4);
    const double step = double(MASTER) / size;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            double r = 0, g = 0, b = 0, a = 0, weight = 0;
            const double x0 = x * step, x1 = (x + 1) * step, y0 = y * step, y1 = (y + 1) * step;
            for (int my = int(y0); my < MASTER && my < y1; my++)
                for (int mx = int(x0); mx < MASTER && mx < x1; mx++) {
                    const double w = (std::fmin(x1, mx + 1.0) - std::fmax(x0, double(mx))) *
                                     (std::fmin(y1, my + 1.0) - std::fmax(y0, double(my)));
                    const Rgba& p = img[my * MASTER + mx];
                    r += p.r * p.a * w;
                    g += p.g * p.a * w;
                    b += p.b * p.a * w;
                    a += p.a * w;
                    weight += w;
                }
            uint8_t* o = &out[(y * size + x) * 4];
            o[0] = uint8_t(a > 0 ? std::lround(r / a) : 0);
            o[1] = uint8_t(a > 0 ? std::lround(g / a) : 0);
            o[2] = uint8_t(a > 0 ? std::lround(b / a) : 0);
            o[3] = uint8_t(std::lround(a / weight));
        }
    return out;
}

bool write_png(const char* name, const std::vector<uint8_t>& rgba, int size) {
    FILE* f = std::fopen(name, "wb");
    if (f == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; y++) png_write_row(png, &rgba[y * size * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 4 ? std::atoi(argv[3]) : 0;
    if (argc != 4 || size < 16 || size > 512) {
        std::fprintf(stderr, "usage: make_icon PIECES.bmp OUT.png SIZE (16 to 512)\n");
        return 2;
    }
    std::vector<uint8_t> cell;
    if (!read_cell(argv[1], cell)) {
        std::fprintf(stderr, "make_icon: %s is not the piece bitmap\n", argv[1]);
        return 1;
    }
    if (!write_png(argv[2], scaled(master_picture(cell), size), size)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
