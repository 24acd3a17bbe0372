// The opening classification loaded from a table file and a names file made
// of the input (split at the first "\n====\n"), then used on the positions
// of a short game.
#include "position/board.h"
#include "position/movegen.h"
#include "records/eco.h"
#include "control/uci.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

static volatile size_t total;  // keeps the reads from being optimised away

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start_position();
    const std::string input((const char*)data, size);
    const size_t cut = input.find("\n====\n");
    const std::string table = input.substr(0, cut);
    const std::string names = cut == std::string::npos ? "" : input.substr(cut + 6);
    fuzz_write_file("eco.htb", (const uint8_t*)table.data(), table.size());
    fuzz_write_file("eco.txt", (const uint8_t*)names.data(), names.size());
    if (load_eco()) {
        static const char* const moves[] = {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4"};
        for (const char* m : moves) {
            const char* name = eco_classify();
            if (name) total += std::strlen(name);
            char bad[8];
            if (!play_uci_moves(m, bad, sizeof bad)) break;
        }
    }
    fuzz_start_position();
    return 0;
}
