// PGN reader: the whole input as a game file.
#include "records/pgn.h"
#include "screen/navigation.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start_position();
    fuzz_write_file("in.pgn", data, size);
    if (read_pgn_games("in.pgn")) {
        // step through the games and their moves as the navigation does
        for (int g = 0; g < pgn_games_nr && g < 4; g++) {
            pgn_next_move(1000);
            pgn_prev_move(1000);
            pgn_next_game(1);
        }
        pgn_prev_game(1000);
    }
    pgn_close_games();
    return 0;
}
