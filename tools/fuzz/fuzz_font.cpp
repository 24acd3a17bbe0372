// Font reader: the input as a font file, then a line drawn with it.
#include "platform/font.h"
#include "platform/frame.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Font* font = font_from_bytes(data, long(size));
    if (font != nullptr) {
        Frame* frame = frame_create(64, 32);
        font_draw(frame, font, "Zolt \xff\x80", 1, 1, 15, 0);
        frame_destroy(frame);
        font_destroy(font);
    }
    return 0;
}
