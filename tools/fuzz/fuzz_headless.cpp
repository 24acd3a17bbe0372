// Headless event script lines.
#include "platform/headless.h"
#include "tools/fuzz/fuzz_common.h"

// Feeds the input to the script parser twice, first line by line and then as one file, calling
// headless_clear after each pass.
FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const std::string& line : fuzz_lines(data, size)) {
        char error[200];
        headless_parse_line(line.c_str(), error, sizeof error);
    }
    headless_clear();
    fuzz_write_file("in.events", data, size);
    char error[200];
    headless_load_script("in.events", error, sizeof error);
    headless_clear();
    return 0;
}
