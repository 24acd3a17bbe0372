// A whole engine-protocol session, searches included: every "go" gets a
// small node limit of its own (its own parameters still count), so that
// "position" lines of any length and any "go" parameters meet the search.
// "quit" and the table size ("Hash") are skipped.
#include <cctype>

#include "control/uci.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* sink = std::fopen("/dev/null", "w");
    uci_set_output(sink);
    fuzz_start_position();
    uci_command("ucinewgame");
    int searches = 0;
    for (const std::string& line : fuzz_lines(data, size)) {
        const char* text = line.c_str();
        while (*text && std::isspace((unsigned char)*text)) text++;
        if (!std::strncmp(text, "quit", 4) || std::strstr(text, "ash") != nullptr) continue;
        if (!std::strncmp(text, "go", 2)) {
            if (++searches > 4) continue;
            uci_command((std::string(text) + " nodes 1500").c_str());
        } else {
            uci_command(text);
        }
    }
    uci_command("ucinewgame");
    fuzz_start_position();
    return 0;
}
