// make_pieces: renders the chess figures of a TrueType font into the piece
// bitmap the program reads at start-up, and optionally a preview picture.
//
//   make_pieces OUT.bmp [--font FONT.ttf] [--letters BOLD.ttf] [--preview OUT.png [--zoom N]]
//
// The bitmap is 8 bits a pixel, 640 wide and 442 rows, stored bottom row first.
// Read back onto a 640x480 canvas its top row lands on canvas row 38. For the
// sizes 56, 40, 28 and 20 the cells form a band of two rows (white pieces above
// black ones) starting at canvas row 45, 163, 249 and 311; the seven kinds
// (king, queen, rook, bishop, knight, pawn, promotion chooser) stand side by
// side from x = 6, two pixels apart. Inside a cell value 0 is the dark part of
// a piece and value 7 its light part; every other pixel is background (3).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int WIDTH = 640;
const int ROWS = 442;
const int CANVAS_TOP = 38; // canvas row of the bitmap's top row
const int HEADER = 1078;   // file header, information header, 256-entry colour table

const uint8_t DARK = 0;
const uint8_t LIGHT = 7;
const uint8_t BACK = 3;

const int SIZES = 4;
const int cell_size[SIZES] = {56, 40, 28, 20};
const int band_top[SIZES] = {45, 163, 249, 311};

const int KINDS = 6; // king .. pawn; the chooser is the seventh cell
const int CHOOSER = 6;

// White figures U+2654..U+2659, black ones U+265A..U+265F, king first.
const unsigned white_glyph = 0x2654;
const unsigned black_glyph = 0x265A;

// One cell of the bitmap: n x n values.
struct Cell {
    int n = 0;
    std::vector<uint8_t> v;
    void init(int size) {
        n = size;
        v.assign(size * size, BACK);
    }
    uint8_t& at(int x, int y) { return v[y * n + x]; }
    uint8_t at(int x, int y) const { return v[y * n + x]; }
};

// A rendered glyph: coverage 0..255 and its place relative to the pen at the baseline.
struct Glyph {
    int width = 0, rows = 0, left = 0, top = 0;
    std::vector<uint8_t> cover;
};

bool render(FT_Face face, unsigned code, int pixels, FT_Int32 flags, Glyph& g) {
    if (FT_Set_Pixel_Sizes(face, 0, pixels) != 0)
        return false;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | flags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    g.width = b.width;
    g.rows = b.rows;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.cover.assign(g.width * g.rows, 0);
    for (int y = 0; y < g.rows; y++)
        for (int x = 0; x < g.width; x++) {
            uint8_t c;
            if (b.pixel_mode == FT_PIXEL_MODE_MONO)
                c = (b.buffer[y * b.pitch + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
            else
                c = b.buffer[y * b.pitch + x];
            g.cover[y * g.width + x] = c;
        }
    return true;
}

// A mask of the cell: pixels whose coverage reaches the threshold, with the
// glyph's pen at column pen_x and its baseline at row base.
std::vector<uint8_t> mask_of(const Glyph& g, int n, int pen_x, int base, int threshold) {
    std::vector<uint8_t> m(n * n, 0);
    for (int y = 0; y < g.rows; y++)
        for (int x = 0; x < g.width; x++) {
            int cx = pen_x + g.left + x, cy = base - g.top + y;
            if (cx < 0 || cy < 0 || cx >= n || cy >= n)
                continue;
            if (g.cover[y * g.width + x] >= threshold)
                m[cy * n + cx] = 1;
        }
    return m;
}

// The pixels outside `wall` that can be reached from the cell's border, moving
// in four directions.
std::vector<uint8_t> reach_from_border(const std::vector<uint8_t>& wall, int n) {
    std::vector<uint8_t> seen(n * n, 0);
    std::vector<int> todo;
    for (int i = 0; i < n; i++) {
        int edge[4] = {i, (n - 1) * n + i, i * n, i * n + n - 1};
        for (int p : edge)
            if (!wall[p] && !seen[p]) {
                seen[p] = 1;
                todo.push_back(p);
            }
    }
    while (!todo.empty()) {
        int p = todo.back();
        todo.pop_back();
        int x = p % n, y = p / n;
        int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (auto& q : next) {
            if (q[0] < 0 || q[1] < 0 || q[0] >= n || q[1] >= n)
                continue;
            int i = q[1] * n + q[0];
            if (!wall[i] && !seen[i]) {
                seen[i] = 1;
                todo.push_back(i);
            }
        }
    }
    return seen;
}

// A white piece: the solid silhouette filled light, closed by a dark edge one
// pixel wide, with the outline figure's own strokes dark on top. Taking the
// edge from the silhouette keeps the contour whole at small sizes, where the
// font's thin strokes break up.
void make_white(Cell& c, const std::vector<uint8_t>& solid, const std::vector<uint8_t>& stroke) {
    int n = c.n;
    std::vector<uint8_t> outside = reach_from_border(stroke, n);
    std::vector<uint8_t> shape(n * n, 0);
    for (int i = 0; i < n * n; i++)
        shape[i] = solid[i] || stroke[i] || !outside[i];
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            int i = y * n + x;
            if (!shape[i])
                continue;
            bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1 || !shape[i - 1] ||
                        !shape[i + 1] || !shape[i - n] || !shape[i + n];
            c.at(x, y) = stroke[i] || edge ? DARK : LIGHT;
        }
}

// A piece drawn from the solid figure alone: the figure in the body value, the
// detail lines enclosed by it and a ring one pixel wide around it in the other
// value. A black piece is dark with a light ring, so that it shows on the dark
// squares too; a white piece drawn this way is light with a dark ring.
void make_solid(Cell& c, const std::vector<uint8_t>& solid, uint8_t body, uint8_t line) {
    int n = c.n;
    std::vector<uint8_t> outside = reach_from_border(solid, n);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            int i = y * n + x;
            if (solid[i]) {
                c.at(x, y) = body;
            } else if (!outside[i]) {
                c.at(x, y) = line;
            } else {
                bool touches = false;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        int u = x + dx, w = y + dy;
                        if (u >= 0 && w >= 0 && u < n && w < n && solid[w * n + u])
                            touches = true;
                    }
                if (touches)
                    c.at(x, y) = line;
            }
        }
}

struct Options {
    std::string out;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string letters = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string preview;
    int zoom = 3;
};

// pieces[size][kind][colour]
Cell pieces[SIZES][KINDS + 1][2];

// Renders the six kinds of both colours at cell size n: the largest pixel size
// at which every figure fits inside the margin, each centred across, all on one
// baseline with their common height centred.
bool render_size(FT_Face face, int s) {
    int n = cell_size[s];
    int margin = n >= 40 ? 2 : 1;
    int room = n - 2 * margin;
    Glyph white[KINDS], black[KINDS];
    int pixels = 0, top = 0, bottom = 0;
    for (int ps = 2 * n; ps > 4; ps--) {
        top = -1000;
        bottom = 1000;
        bool fits = true;
        for (int k = 0; k < KINDS && fits; k++) {
            // the auto-hinter keeps the small figures' lines on whole pixels
            if (!render(face, white_glyph + k, ps, FT_LOAD_FORCE_AUTOHINT, white[k]) ||
                !render(face, black_glyph + k, ps, FT_LOAD_FORCE_AUTOHINT, black[k]))
                return false;
            int left = std::min(white[k].left, black[k].left);
            int right = std::max(white[k].left + white[k].width, black[k].left + black[k].width);
            if (right - left > room)
                fits = false;
            for (const Glyph* g : {&white[k], &black[k]}) {
                top = std::max(top, g->top);
                bottom = std::min(bottom, g->top - g->rows);
            }
        }
        if (fits && top - bottom <= room) {
            pixels = ps;
            break;
        }
    }
    if (pixels == 0)
        return false;
    int base = margin + (room - (top - bottom)) / 2 + top;
    for (int k = 0; k < KINDS; k++) {
        int left = std::min(white[k].left, black[k].left);
        int right = std::max(white[k].left + white[k].width, black[k].left + black[k].width);
        int pen = (n - (right - left)) / 2 - left;
        std::vector<uint8_t> solid = mask_of(black[k], n, pen, base, 128);
        std::vector<uint8_t> stroke = mask_of(white[k], n, pen, base, 110);
        pieces[s][k][0].init(n);
        pieces[s][k][1].init(n);
        // Below 40 pixels the outline figures' thin strokes merge into noise,
        // and the outline queen's crown already does at 40; there a white
        // piece is the black one's shape, lit, with a dark ring.
        if (n < 40 || (k == 1 && n == 40))
            make_solid(pieces[s][k][0], solid, LIGHT, DARK);
        else
            make_white(pieces[s][k][0], solid, stroke);
        make_solid(pieces[s][k][1], solid, DARK, LIGHT);
    }
    std::printf("size %2d: figures at %d pixels\n", n, pixels);
    return true;
}

// Chooser quarters in the order queen, rook, bishop, knight: top left, top
// right, bottom left, bottom right.
const int chooser_kind[4] = {1, 2, 3, 4};
const char chooser_letter[4] = {'Q', 'R', 'B', 'N'};

// The large choosers hold the four figures of half the size.
void chooser_from_figures(int s, int half) {
    int n = cell_size[s];
    for (int c = 0; c < 2; c++) {
        Cell& cell = pieces[s][CHOOSER][c];
        cell.init(n);
        for (int q = 0; q < 4; q++) {
            const Cell& f = pieces[half][chooser_kind[q]][c];
            int ox = (q % 2) * (n / 2), oy = (q / 2) * (n / 2);
            for (int y = 0; y < f.n; y++)
                for (int x = 0; x < f.n; x++)
                    cell.at(ox + x, oy + y) = f.at(x, y);
        }
    }
}

// Letters of 5 x 7 pixels for the smallest chooser, where no font's letters
// stay legible.
const char* const small_letter[4][7] = {
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},
    {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"},
};

// The small choosers: four figures would not read in a 10 or 14 pixel
// quarter, so each quarter is a tile holding the piece's letter instead: a
// light tile with a dark letter for White (with a dark edge where there is room
// for one), a dark tile with a light letter for Black.
bool chooser_from_letters(FT_Face bold, int s) {
    int n = cell_size[s];
    int half = n / 2;
    int tile = half - 1; // a background gap of two pixels between the tiles
    for (int c = 0; c < 2; c++) {
        Cell& cell = pieces[s][CHOOSER][c];
        cell.init(n);
        uint8_t letter = c == 0 ? DARK : LIGHT;
        for (int q = 0; q < 4; q++) {
            int ox = (q % 2) * (half + 1), oy = (q / 2) * (half + 1);
            bool edged = c == 0 && tile >= 12;
            for (int y = 0; y < tile; y++)
                for (int x = 0; x < tile; x++) {
                    bool edge = x == 0 || y == 0 || x == tile - 1 || y == tile - 1;
                    cell.at(ox + x, oy + y) = c == 0 ? (edge && edged ? DARK : LIGHT) : DARK;
                }
            int inner = tile - (edged ? 4 : 2);
            if (inner < 9) {
                int lx = ox + (tile - 5) / 2, ly = oy + (tile - 7) / 2;
                for (int y = 0; y < 7; y++)
                    for (int x = 0; x < 5; x++)
                        if (small_letter[q][y][x] == '#')
                            cell.at(lx + x, ly + y) = letter;
                continue;
            }
            // the largest letter of the bold font that leaves a pixel of tile around it
            Glyph g;
            int ps = 2 * tile;
            for (; ps > 4; ps--) {
                if (!render(bold, chooser_letter[q], ps, FT_LOAD_TARGET_MONO, g))
                    return false;
                if (g.width <= inner && g.rows <= inner)
                    break;
            }
            int lx = ox + (tile - g.width) / 2, ly = oy + (tile - g.rows + 1) / 2;
            for (int y = 0; y < g.rows; y++)
                for (int x = 0; x < g.width; x++)
                    if (g.cover[y * g.width + x] >= 128)
                        cell.at(lx + x, ly + y) = letter;
        }
    }
    return true;
}

void put16(std::vector<uint8_t>& b, int at, unsigned v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void put32(std::vector<uint8_t>& b, int at, unsigned v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// The whole bitmap as canvas rows 38..479, top first.
std::vector<uint8_t> picture() {
    std::vector<uint8_t> pic(WIDTH * ROWS, BACK);
    for (int s = 0; s < SIZES; s++) {
        int n = cell_size[s];
        for (int k = 0; k <= CHOOSER; k++)
            for (int c = 0; c < 2; c++) {
                int cx = 6 + k * (n + 2), cy = band_top[s] + c * (n + 2) - CANVAS_TOP;
                const Cell& cell = pieces[s][k][c];
                for (int y = 0; y < n; y++)
                    for (int x = 0; x < n; x++)
                        pic[(cy + y) * WIDTH + cx + x] = cell.at(x, y);
            }
    }
    return pic;
}

bool write_bmp(const std::string& name, const std::vector<uint8_t>& pic) {
    std::vector<uint8_t> file(HEADER + WIDTH * ROWS, 0);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, file.size());
    put32(file, 10, HEADER);
    put32(file, 14, 40);
    put32(file, 18, WIDTH);
    put32(file, 22, ROWS); // positive: bottom row first
    put16(file, 26, 1);
    put16(file, 28, 8);
    put32(file, 34, WIDTH * ROWS);
    put32(file, 38, 2835);
    put32(file, 42, 2835);
    put32(file, 46, 256);
    // Colour table for image viewers only (the program ignores it): the dark
    // part black, the light part white, the background grey.
    for (int i = 0; i < 256; i++) {
        int grey = i == DARK ? 0 : i == LIGHT ? 255 : 128;
        for (int j = 0; j < 3; j++)
            file[54 + 4 * i + j] = grey;
    }
    for (int i = 0; i < ROWS; i++)
        std::memcpy(&file[HEADER + i * WIDTH], &pic[(ROWS - 1 - i) * WIDTH], WIDTH);
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "make_pieces: cannot write %s\n", name.c_str());
        return false;
    }
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "make_pieces: error writing %s\n", name.c_str());
    return ok;
}

// Reads the bitmap back the way the program does: skip the header, stored row
// i becomes canvas row 479 - i.
bool read_back(const std::string& name, std::vector<uint8_t>& canvas) {
    canvas.assign(WIDTH * 480, BACK);
    FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr)
        return false;
    bool ok = std::fseek(f, HEADER, SEEK_SET) == 0;
    for (int i = 0; ok && i < ROWS; i++)
        ok = std::fread(&canvas[(479 - i) * WIDTH], 1, WIDTH, f) == WIDTH;
    std::fclose(f);
    return ok;
}

struct Rgb {
    uint8_t r, g, b;
};

// The preview: every figure of every size on a light and a dark square, in the
// default colours of the board, the dark squares hatched as the program draws
// them. Row pairs per size: white pieces, then black pieces; each figure on a
// light square and then on a dark one.
bool write_preview(const std::string& name, const std::vector<uint8_t>& canvas, int zoom) {
    const Rgb w_piece = {226, 226, 206}, b_piece = {23, 17, 66};
    const Rgb w_back = {212, 255, 255}, bw_back = {162, 154, 136}, bb_back = {0, 0, 235};
    const Rgb frame = {197, 119, 116};
    int pw = 8 + (KINDS + 1) * 2 * (56 + 4) + 8;
    int ph = 8;
    for (int s = 0; s < SIZES; s++)
        ph += 2 * (cell_size[s] + 4) + 8;
    std::vector<Rgb> img(pw * ph, frame);
    int oy = 8;
    for (int s = 0; s < SIZES; s++) {
        int n = cell_size[s];
        for (int c = 0; c < 2; c++) {
            for (int k = 0; k <= CHOOSER; k++)
                for (int sq = 0; sq < 2; sq++) {
                    int ox = 8 + (2 * k + sq) * (n + 4);
                    int cx = 6 + k * (n + 2), cy = band_top[s] + c * (n + 2);
                    for (int y = 0; y < n; y++)
                        for (int x = 0; x < n; x++) {
                            Rgb px = w_back;
                            if (sq == 1) {
                                // lines three pixels apart from lower left to
                                // upper right, through the bottom-right corner
                                int d = x + y - (n - 1);
                                px = (d % 3 + 3) % 3 == 0 ? bb_back : bw_back;
                            }
                            uint8_t v = canvas[(cy + y) * WIDTH + cx + x];
                            if (v == DARK)
                                px = b_piece;
                            else if (v == LIGHT)
                                px = w_piece;
                            img[(oy + y) * pw + ox + x] = px;
                        }
                }
            oy += n + 4;
        }
        oy += 8;
    }
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, pw * zoom, ph * zoom, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(pw * zoom * 3);
    for (int y = 0; y < ph * zoom; y++) {
        for (int x = 0; x < pw * zoom; x++) {
            const Rgb& p = img[(y / zoom) * pw + x / zoom];
            row[3 * x] = p.r;
            row[3 * x + 1] = p.g;
            row[3 * x + 2] = p.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--font" && more)
            o.font = argv[++i];
        else if (a == "--letters" && more)
            o.letters = argv[++i];
        else if (a == "--preview" && more)
            o.preview = argv[++i];
        else if (a == "--zoom" && more)
            o.zoom = std::atoi(argv[++i]);
        else if (!a.empty() && a[0] != '-' && o.out.empty())
            o.out = a;
        else
            return false;
    }
    return !o.out.empty() && o.zoom >= 1 && o.zoom <= 8;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: make_pieces OUT.bmp [--font FONT.ttf] [--letters BOLD.ttf]"
                             " [--preview OUT.png [--zoom 1..8]]\n");
        return 2;
    }
    FT_Library lib;
    FT_Face face, bold;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "make_pieces: FreeType does not start\n");
        return 1;
    }
    if (FT_New_Face(lib, o.font.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "make_pieces: cannot open font %s\n", o.font.c_str());
        return 1;
    }
    if (FT_New_Face(lib, o.letters.c_str(), 0, &bold) != 0) {
        std::fprintf(stderr, "make_pieces: cannot open font %s\n", o.letters.c_str());
        return 1;
    }
    for (int s = 0; s < SIZES; s++)
        if (!render_size(face, s)) {
            std::fprintf(stderr, "make_pieces: %s lacks the chess figures\n", o.font.c_str());
            return 1;
        }
    chooser_from_figures(0, 2);
    chooser_from_figures(1, 3);
    if (!chooser_from_letters(bold, 2) || !chooser_from_letters(bold, 3)) {
        std::fprintf(stderr, "make_pieces: %s lacks the letters Q R B N\n", o.letters.c_str());
        return 1;
    }
    FT_Done_Face(bold);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    if (!write_bmp(o.out, picture()))
        return 1;
    std::printf("wrote %s\n", o.out.c_str());
    if (!o.preview.empty()) {
        std::vector<uint8_t> canvas;
        if (!read_back(o.out, canvas) || !write_preview(o.preview, canvas, o.zoom)) {
            std::fprintf(stderr, "make_pieces: cannot write the preview %s\n", o.preview.c_str());
            return 1;
        }
        std::printf("wrote %s\n", o.preview.c_str());
    }
    return 0;
}
