// FEN readers: every line through the program's own and the standard forms,
// and the position written back and read again.
#include "control/command.h"
#include "position/fen.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const std::string& line : fuzz_lines(data, size)) {
        char why[200];
        fuzz_start_position();
        if (setup_fen_line(line.c_str(), why, sizeof why, false)) legal_movegen();
        fuzz_start_position();
        if (setup_fen_line(line.c_str(), why, sizeof why, true)) {
            legal_movegen();
            char back[600];
            board2standard_fen(back);
            if (!setup_fen_line(back, why, sizeof why, true)) std::abort();
        }
        fuzz_start_position();
        if (standard_fen2board(line.c_str())) legal_movegen();
    }
    fuzz_start_position();
    return 0;
}
