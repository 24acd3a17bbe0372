// load_book: the input as the file "in.htb", loaded into memory and then
// kept on disk, and in both forms asked for the moves of the first
// positions of a game.
#include "position/board.h"
#include "position/movegen.h"
#include "records/book.h"
#include "control/uci.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

static volatile uint32_t total;  // keeps the reads from being optimised away

static void probe_book() {
    static const char* const moves[] = {"e2e4", "e7e5", "g1f3"};
    for (const char* m : moves) {
        legal_movegen();
        for (int i = stp->first_move; i < stp->last_move; i++) total += book_count_of_move(i);
        char bad[8];
        if (!play_uci_moves(m, bad, sizeof bad)) break;
    }
    fuzz_start_position();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start_position();
    fuzz_write_file("in.htb", data, size);
    for (bool on_disk : {false, true}) {
        book_hash.virtual_mode = on_disk;
        if (load_book("in")) probe_book();
    }
    book_hash.del();
    book_hash.virtual_mode = false;
    fuzz_start_position();
    return 0;
}
