// Move parser: the first line sets up a position (standard FEN, the initial
// position when it does not read); each later line is a move text, played
// when it names a legal move.
#include "position/fen.h"
#include "position/move.h"
#include "position/playmove.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines = fuzz_lines(data, size);
    fuzz_start_position();
    if (!lines.empty()) {
        char why[200];
        if (!setup_fen_line(lines[0].c_str(), why, sizeof why, true)) fuzz_start_position();
        legal_movegen();
    }
    for (size_t i = 1; i < lines.size() && i < 200; i++) {
        int index = 0;
        ascii2move_count(lines[i].c_str(), index);
        if (ascii2move(lines[i].c_str(), index)) {
            game_playmove(movelist[index]);
            legal_movegen();
        }
    }
    fuzz_start_position();
    return 0;
}
