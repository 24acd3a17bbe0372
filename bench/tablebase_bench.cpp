// Tablebase probing speed: single probes of four-man positions (each opens,
// reads one byte from and closes its file), then fixed-depth searches of
// five-man endings whose captures lead into the tables, with the tables off
// and on.
//
//   tablebase_bench [DIR] [depth]      (defaults: tb, 9 plies)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/command.h"
#include "control/main.h"
#include "eval/pawns.h"
#include "eval/tb.h"
#include "platform/clock.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "search/brute.h"
#include "search/minimax.h"
#include "search/time.h"
#include "search/trans.h"

// Each position has three or four men, and one has Black to move, so several different table files
// are probed.
static const char* const probe_positions[] = {
    "8/8/8/3k4/8/8/8/R3K3 w - - 0 1",     // KRK
    "8/8/8/4k3/8/4K3/4P3/8 b - - 0 1",    // KPK
    "8/8/8/8/8/7B/8/Nk5K w - - 0 1",      // KBNK
    "K1Q5/8/8/8/8/8/3k4/r7 w - - 0 1",    // KQKR
    "8/8/6K1/2R5/1p6/1k6/8/8 w - - 0 1",  // KRKP
};

// Each position has five men, so the root is outside the four-man tables and one capture leads
// into them.
static const char* const search_positions[][2] = {
    {"rook and pawn against rook", "8/8/4k3/8/2r5/8/3PK3/3R4 w - - 0 1"},
    {"queen against rook and pawn", "8/8/8/3k4/8/2Q5/3p4/4K2r w - - 0 1"},
    {"bishop and knight against pawn", "8/8/8/8/8/2k1p3/8/1K1BN3 w - - 0 1"},
};

int main(int argc, char** argv)
{
    const char* dir = argc > 1 ? argv[1] : "tb";
    const int depth = argc > 2 ? std::atoi(argv[2]) : 9;
    init_all();
    // The directory must be set before tablebase_exists looks for the files; a longer path is cut
    // to the size of the buffer.
    snprintf(tablebase_dir, sizeof tablebase_dir, "%s", dir);
    if (!tablebase_exists()) {
        std::printf("no tablebases in %s (build them with tools/make_tablebases)\n", dir);
        return 1;
    }

    // single probes
    const int rounds = 20000;
    int64_t probes = 0;
    // The clock also covers setting up and classifying the five positions, which is little beside
    // 5 times 20000 = 100000 probes.
    const int64_t p0 = clock_monotonic_ms();
    for (const char* fen : probe_positions) {
        if (!standard_fen2board(fen)) return 1;
        const char* name = nullptr;
        int owner = 0, index = 0, value = 0;
        // The class gives the table name, its owner and the index once for each position, so the
        // loop below repeats the probe alone.
        if (!tablebase_class(name, owner, index)) return 1;
        bool found = true;
        // &= calls the probe on every round, even after one has failed, so the number of probes
        // added below is the number made.
        for (int i = 0; i < rounds; i++) found &= tablebase_probe(name, index, owner, side, value);
        // A missing file is reported and the run goes on with the next position; the failed probes
        // still count in the rate.
        if (!found) std::printf("%s: the %s files are missing\n", fen, name);
        probes += rounds;
    }
    const double probe_seconds = (clock_monotonic_ms() - p0) / 1000.0;
    std::printf("%lld probes in %.3f s: %.0f probes/s\n", (long long)probes, probe_seconds,
                probe_seconds > 0 ? probes / probe_seconds : 0.0);

    // searches
    trans_hash.make((int)((int64_t)64 * 1048576 / 28));
    // The same table sizes are used for both runs of a position, so the tablebases are the only
    // setting that differs between them.
    pawn_hash.make(307200 / 13);
    use_trans = use_pawn_hash = use_null = use_recap = true;
    use_extensions = true;
    use_book = false;
    use_clock = false;
    time_allowed = 1000000;
    depth_allowed = depth;
    std::printf("%-32s %6s %12s %9s %10s %8s  %s\n", "position", "tables", "nodes", "seconds", "nps",
                "value", "move");
    // Each position is searched first with the tables off, then with them on, and the two lines
    // are printed one after the other for comparison.
    for (const auto& p : search_positions)
        for (int on = 0; on < 2; on++) {
            use_tablebase = on;
            // Without clearing, the second run would find the results of the first in the hash
            // tables and look faster than the tablebases make it.
            trans_hash.clear();
            pawn_hash.clear();
            if (!standard_fen2board(p[1])) return 1;
            // The search works on the root moves, so they are generated after the position is set
            // up and before the clock starts.
            legal_movegen();
            const int64_t t0 = clock_monotonic_ms();
            int index = -1;
            brute_force_search(index, NO_MOVE);
            const double seconds = (clock_monotonic_ms() - t0) / 1000.0;
            const int64_t nodes = count_fnodes + count_lnodes + count_qnodes;
            char move[16], value[16];
            sprint_move_english(move, movelist[index]);
            // index counts through movelist, while val counts from the first root move: the move
            // at first_move + 3 has its value in val[3].
            sprint_val(value, val[index - stp->first_move]);
            std::printf("%-32s %6s %12lld %9.3f %10.0f %8s  %s\n", p[0], on ? "on" : "off",
                        (long long)nodes, seconds, seconds > 0 ? nodes / seconds : 0.0, value, move);
        }
    return 0;
}
