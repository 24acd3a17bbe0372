// Settings file: the input as "zolt.set" (lines the command target skips are
// dropped first). When it sets a table size, a short search probes the tables.
#include "control/graphics.h"
#include "tools/fuzz/fuzz_common.h"
#include "tools/fuzz/fuzz_filter.h"

FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start_position();
    std::string text;
    std::string line;
    bool sized = false;
    for (size_t i = 0; i <= size; i++) {
        if (i == size || data[i] == '\n') {
            if (fuzz_command_allowed(line) || (line.size() > 1 && line[0] == '#')) {
                text += line;
                if (i < size) text += '\n';
                sized = sized || fuzz_is_size_line(line);
            }
            line.clear();
        } else {
            line += char(data[i]);
        }
    }
    fuzz_write_file("zolt.set", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    load_settings();
    if (sized) fuzz_short_search();
    fuzz_start_position();
    return 0;
}
