// Command-language lines. Lines that start a search, a long computation, a
// file-writing builder or leave the program are skipped, and so are table
// sizes above 16M (they only ask for memory). After a table size a short
// search probes the tables.
#include "control/command.h"
#include "tools/fuzz/fuzz_common.h"
#include "tools/fuzz/fuzz_filter.h"

FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start_position();
    int n = 0;
    bool sized = false;
    for (const std::string& line : fuzz_lines(data, size)) {
        if (!fuzz_command_allowed(line)) continue;
        if (++n > 50) break;
        do_command(line.c_str());
        sized = sized || fuzz_is_size_line(line);
    }
    if (sized) fuzz_short_search();
    fuzz_start_position();
    return 0;
}
