// Settings file: the input as "zolt.set", as it is read at start-up. Only
// table sizes above 16M are dropped (they only ask for memory); every other
// line reaches the reader, which carries out settings and skips the rest.
// Reading settings writes no file. When the input sets a table size, a short
// search probes the tables.
#include <dirent.h>

#include "control/graphics.h"
#include "tools/fuzz/fuzz_common.h"
#include "tools/fuzz/fuzz_filter.h"

FUZZ_INITIALIZE

// Whether the working folder holds anything but the settings file.
static bool other_files() {
    DIR* d = opendir(".");
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..") &&
            std::strcmp(e->d_name, "zolt.set"))
            found = true;
    }
    closedir(d);
    return found;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start_position();
    std::string text;
    std::string line;
    bool sized = false;
    for (size_t i = 0; i <= size; i++) {
        if (i == size || data[i] == '\n') {
            // the reader sees the line's text up to the end of the line
            const bool size_line = fuzz_is_size_line(line);
            if (!size_line || fuzz_size_allowed(line)) {
                text += line;
                if (i < size) text += '\n';
                sized = sized || size_line;
            }
            line.clear();
        } else {
            line += char(data[i]);
        }
    }
    fuzz_write_file("zolt.set", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    load_settings();
    if (other_files()) std::abort();
    if (sized) fuzz_short_search();
    fuzz_start_position();
    return 0;
}
