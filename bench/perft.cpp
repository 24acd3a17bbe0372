// Perft counts, per-move breakdown and speed of the move generator and the
// move makers.
//
//   perft DEPTH [FEN]            leaves to DEPTH (standard FEN, default: start)
//   perft -full DEPTH [FEN]      the same, making every move down to the leaves
//   perft -divide DEPTH [FEN]    per legal root move
//   perft -suite                 the usual test positions against their counts
//   perft -bench                 start position depth 6 and Kiwipete depth 5,
//                                counting the last ply and making every move
//   perft -random COUNT SEED     COUNT standard FENs reached by random play
//   perft -stdin DEPTH           one count per standard FEN line read
#include <chrono>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/main.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/perft.h"
#include "position/playmove.h"

static const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
static const char* KIWIPETE_FEN = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// The suite mode runs perft on fen to depth and demands exactly this number of leaves.
struct Suite_Case {
    const char* fen;
    int depth;
    uint64_t nodes;
};

// The fourth and fifth rows are one position with the colours swapped, so their counts must agree;
// a difference between them points to code that treats White and Black unequally.
static const Suite_Case suite[] = {
    {START_FEN, 5, 4865609},
    {KIWIPETE_FEN, 4, 4085603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 11030083},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, 15833292},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 5, 15833292},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
};

static double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Returns false after naming the bad FEN on stderr, so a caller that got its FEN from the command
// line can stop before counting.
static bool set_position(const char* fen) {
    if (!standard_fen2board(fen)) {
        std::fprintf(stderr, "perft: cannot read FEN \"%s\"\n", fen);
        return false;
    }
    return true;
}

enum Variant { BULK, FULL, DIVIDE };

// BULK takes the default branch: perft adds up the moves of the last ply without making them,
// where perft_full makes each one.
static uint64_t run(Variant v, int depth) {
    switch (v) {
        case FULL: return perft_full(depth);
        case DIVIDE: return perft_divide(depth);
        default: return perft(depth);
    }
}

// The position is set up before the clock starts, so seconds covers the count alone. The result of
// set_position is not passed on, so fen has to be one known to be readable; the callers hand in
// constants from this program.
static uint64_t timed_perft(const char* fen, int depth, Variant v, double& seconds) {
    set_position(fen);
    auto t0 = std::chrono::steady_clock::now();
    uint64_t n = run(v, depth);
    seconds = seconds_since(t0);
    return n;
}

// A run too short to measure prints 0 nodes per second instead of dividing by zero.
static void print_result(const char* name, int depth, uint64_t nodes, double seconds) {
    std::printf("%-10s depth %d  nodes %12llu  seconds %8.3f  nps %12.0f\n", name, depth,
                static_cast<unsigned long long>(nodes), seconds, seconds > 0 ? nodes / seconds : 0.0);
}

int main(int argc, char** argv) {
    init_all();
    if (argc < 2) {
        std::fprintf(stderr, "usage: perft DEPTH [FEN] | -divide DEPTH [FEN] | -suite | -bench\n");
        return 2;
    }
    std::string mode = argv[1];
    if (mode == "-suite") {
        int failures = 0;
        for (const Suite_Case& c : suite) {
            double s;
            uint64_t n = timed_perft(c.fen, c.depth, BULK, s);
            bool ok = n == c.nodes;
            if (!ok) failures++;
            std::printf("%s depth %d: %llu (expected %llu) %.3f s %s\n", c.fen, c.depth,
                        static_cast<unsigned long long>(n), static_cast<unsigned long long>(c.nodes), s,
                        ok ? "ok" : "WRONG");
        }
        // The exit status is 0 only when every count matched, so a script can use the suite as a
        // test.
        return failures == 0 ? 0 : 1;
    }
    if (mode == "-random" && argc >= 4) {
        // Random games from positions rich in castling, en passant and
        // promotions; a position is printed at a random ply of each game.
        static const char* starts[] = {
            START_FEN,
            KIWIPETE_FEN,
            "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
            "r3k2r/1p4p1/8/2pPp3/8/8/1P4P1/R3K2R w KQkq c6 0 1",
            "4k3/1P4P1/8/8/8/8/1p4p1/4K3 w - - 0 1",
        };
        int count = std::atoi(argv[2]);
        // One seed gives the same list of positions again: the standard fixes the output of
        // mt19937, and plain remainders are used because the library distributions may differ
        // between implementations.
        std::mt19937 rng(unsigned(std::atoi(argv[3])));
        for (int i = 0; i < count; i++) {
            set_position(starts[rng() % (sizeof(starts) / sizeof(starts[0]))]);
            // From 0 to 59 plies, so a start position itself can be printed too.
            int plies = int(rng() % 60);
            for (int p = 0; p < plies; p++) {
                // playmove changes the position, so the moves have to be generated anew before
                // each choice. They lie in movelist from first_move up to, but not including,
                // last_move.
                legal_movegen();
                int n = stp->last_move - stp->first_move;
                // With no legal move the game is over by mate or stalemate. It stops early, and
                // the final position is still printed; the test also keeps the remainder below
                // from dividing by zero.
                if (n == 0) break;
                playmove(movelist[stp->first_move + rng() % n]);
            }
            char fen[120];
            board2standard_fen(fen);
            std::printf("%s\n", fen);
        }
        return 0;
    }
    if (mode == "-stdin" && argc >= 3) {
        int depth = std::atoi(argv[2]);
        char line[256];
        while (std::fgets(line, sizeof(line), stdin)) {
            // The first line that cannot be read as a position ends the run with status 2; the
            // counts printed before it stand.
            if (!standard_fen2board(line)) return 2;
            std::printf("%llu\n", static_cast<unsigned long long>(perft(depth)));
        }
        return 0;
    }
    if (mode == "-bench") {
        bool ok = true;
        // Both ways of counting run on the same two positions, so their speeds can be compared and
        // both must reach the same totals.
        for (Variant v : {BULK, FULL}) {
            std::printf("%s\n", v == BULK ? "counting the last ply:" : "making every move:");
            double s1, s2;
            uint64_t n1 = timed_perft(START_FEN, 6, v, s1);
            print_result("start", 6, n1, s1);
            uint64_t n2 = timed_perft(KIWIPETE_FEN, 5, v, s2);
            print_result("kiwipete", 5, n2, s2);
            // The depth of 0 is only a filler, since the total mixes a depth 6 and a depth 5
            // count.
            print_result("total", 0, n1 + n2, s1 + s2);
            // One wrong count in either pass keeps ok false to the end and makes the exit status
            // 1.
            ok = ok && n1 == 119060324ull && n2 == 193690690ull;
        }
        return ok ? 0 : 1;
    }
    // A first argument that names no mode is taken as the depth itself: in "perft 5" it is
    // argument 1, in "perft -divide 5" argument 2.
    Variant variant = mode == "-divide" ? DIVIDE : mode == "-full" ? FULL : BULK;
    int arg = variant == BULK ? 1 : 2;
    if (arg >= argc) {
        std::fprintf(stderr, "perft: depth missing\n");
        return 2;
    }
    int depth = std::atoi(argv[arg]);
    std::string fen;
    // An unquoted FEN arrives as several arguments, one for each field. Joining them with single
    // spaces gives the same string as a quoted FEN.
    for (int i = arg + 1; i < argc; i++) {
        if (!fen.empty()) fen += ' ';
        fen += argv[i];
    }
    if (fen.empty()) fen = START_FEN;
    if (!set_position(fen.c_str())) return 2;
    auto t0 = std::chrono::steady_clock::now();
    uint64_t n = run(variant, depth);
    double s = seconds_since(t0);
    std::printf("nodes %llu  seconds %.3f  nps %.0f\n", static_cast<unsigned long long>(n), s,
                s > 0 ? n / s : 0.0);
    return 0;
}
