/*
 * Saves a palette-indexed frame as an 8-bit PNG and loads such a file back, with the pixel bytes
 * passed through unchanged. Both directions open the file, create the libpng structs, set the jump
 * target, and then handle header, colour table, rows and end in that order. A libpng error after
 * the setjmp lands in the block behind it, which frees the structs and closes the file. The frame
 * a successful read returns belongs to the caller.
 */
#include "platform/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/file.h"

// libpng reports errors by a long jump back to the setjmp of the function
// that called it; nothing with a destructor lives in these functions.

bool png_write_indexed(const char* path, const Frame& frame, const Palette& palette) {
    FILE* file = zolt_fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, as it is only created once png exists; the destroy call
    // accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        fclose(file);
        return false;
    }
    // Must precede the first call that can report an error. png, info and file are not changed
    // afterwards, so they are still valid after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(frame.width), png_uint_32(frame.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colors[256];
    for (int i = 0; i < 256; i++) {
        colors[i].red = palette.rgb[i][0];
        colors[i].green = palette.rgb[i][1];
        colors[i].blue = palette.rgb[i][2];
    }
    png_set_PLTE(png, info, colors, 256);
    png_write_info(png, info);
    // Rows lie without padding, one byte per pixel: at width 640, row 2 starts at byte 1280.
    for (int y = 0; y < frame.height; y++) png_write_row(png, frame.pixels + y * frame.width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    return fclose(file) == 0;
}

Frame* png_read_indexed(const char* path, Palette* palette) {
    FILE* file = zolt_fopen(path, "rb");
    if (!file) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        fclose(file);
        return nullptr;
    }
    // Volatile because it is assigned after setjmp: an ordinary local changed in between would
    // have an indeterminate value after the jump.
    Frame* volatile frame = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        frame_destroy(frame);
        return nullptr;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // One byte per pixel and a single pass are what the row loop below relies on. The size limit
    // keeps a frame to at most 8192 * 8192 = 67108864 bytes.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
        width == 0 || height == 0 || width > 8192 || height > 8192) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        return nullptr;
    }
    frame = frame_create(int(width), int(height));
    // Does not return: it jumps to the cleanup block above.
    if (!frame) png_error(png, "out of memory");
    if (palette) {
        memset(palette->rgb, 0, sizeof palette->rgb);
        png_colorp colors = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colors, &count);
        for (int i = 0; i < count && i < 256; i++) {
            palette->rgb[i][0] = colors[i].red;
            palette->rgb[i][1] = colors[i].green;
            palette->rgb[i][2] = colors[i].blue;
        }
    }
    for (png_uint_32 y = 0; y < height; y++)
        png_read_row(png, frame->pixels + y * width, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return frame;
}
