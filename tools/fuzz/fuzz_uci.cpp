// Engine-protocol lines. Lines that start a search ("go", "ponderhit") or
// leave ("quit") are skipped, and so is the table size ("Hash": memory only).
#include <cctype>

#include "control/uci.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* sink = std::fopen("/dev/null", "w");
    uci_set_output(sink);
    fuzz_start_position();
    int n = 0;
    for (const std::string& line : fuzz_lines(data, size)) {
        const char* text = line.c_str();
        // every kind of white space, as the command reader skips it
        while (*text && std::isspace((unsigned char)*text)) text++;
        if (!std::strncmp(text, "go", 2) || !std::strncmp(text, "ponderhit", 9) ||
            !std::strncmp(text, "quit", 4) || std::strstr(text, "ash") != nullptr)
            continue;
        if (++n > 50) break;
        uci_command(text);
    }
    fuzz_start_position();
    return 0;
}
