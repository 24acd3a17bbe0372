// Search speed: a fixed-depth search of the five probe positions of the match
// harness (the start position and four middlegames), printing nodes, time and
// nodes per second per position and in total. The node total is a signature
// of the search: it changes only when what the search does changes.
//
//   search_speed [depth] [hash MB]      (defaults: 7 plies, 64 MB)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/command.h"
#include "control/main.h"
#include "eval/pawns.h"
#include "platform/clock.h"
#include "platform/rand.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "search/brute.h"
#include "search/time.h"
#include "search/trans.h"

// Each row holds a label and the moves that lead to the position from the initial setup, as from
// and to squares. Castling is written as the king's move, such as e1g1.
static const char* const positions[][2] = {
    {"startpos", ""},
    {"ruy-lopez-chigorin",
     "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 c6a5 "
     "b3c2 c7c5 d2d4 d8c7"},
    {"qgd-orthodox",
     "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7 e2e3 e8g8 g1f3 b8d7 a1c1 c7c6 f1d3 d5c4 d3c4 f6d5"},
    {"sicilian-najdorf-english-attack",
     "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6 c1e3 e7e5 d4b3 c8e6 f2f3 f8e7 d1d2 e8g8 "
     "e1c1 b8d7 g2g4 b7b5"},
    {"kings-indian-mar-del-plata",
     "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6 g1f3 e8g8 f1e2 e7e5 e1g1 b8c6 d4d5 c6e7 f3e1 f6d7 "
     "e1d3 f7f5"},
};

// Plays the moves on the current board and returns false at the first one that is not found or not
// accepted, leaving the board where it stopped.
static bool play_line(const char* line)
{
    char word[8];
    int n;
    // The width of 7 leaves room for the terminator in word. %n gives the characters used, leading
    // blanks included, so line moves on to just behind the word.
    while (std::sscanf(line, "%7s%n", word, &n) == 1) {
        line += n;
        legal_movegen();
        // A square is its file plus 16 times its rank, both from 0: g1f3 goes from 6 + 0 = 6 to 5
        // + 32 = 37.
        const int from = (word[0] - 'a') + 16 * (word[1] - '1');
        const int to = (word[2] - 'a') + 16 * (word[3] - '1');
        int index;
        if (!find_move(from, to, index) || !game_playmove(movelist[index])) return false;
    }
    // The search is started on the position reached here, so the move list must belong to it and
    // not to the one before the last move.
    legal_movegen();
    return true;
}

int main(int argc, char** argv)
{
    const int depth = argc > 1 ? std::atoi(argv[1]) : 7;
    const int mb = argc > 2 ? std::atoi(argv[2]) : 64;
    init_all();
    // make takes a number of entries, not bytes: 64 MB at 28 bytes each is 2396745. The product is
    // formed in 64 bits because 2048 MB would already overflow an int.
    trans_hash.make((int)((int64_t)mb * 1048576 / 28));
    pawn_hash.make(307200 / 13);
    use_trans = use_pawn_hash = use_null = use_recap = true;
    use_extensions = true;
    use_book = use_tablebase = false;
    // With the clock off and a huge time allowance, the depth is left as the limit; a search
    // stopped by time would give node counts that vary with the machine.
    use_clock = false;
    time_allowed = 1000000;
    depth_allowed = depth;

    int64_t total_nodes = 0;
    double total_seconds = 0;
    std::printf("%-34s %5s %12s %9s %10s  %s\n", "position", "depth", "nodes", "seconds", "nps", "move");
    for (const auto& p : positions) {
        // Reseeding and emptying both tables before each position keeps its node count independent
        // of the positions searched before it.
        int32_t seed = -1;
        ran1(&seed);
        trans_hash.clear();
        pawn_hash.clear();
        setup_initial_position();
        if (!play_line(p[1])) {
            std::printf("%s: bad move list\n", p[0]);
            return 1;
        }
        const int64_t t0 = clock_monotonic_ms();
        int index = -1;
        brute_force_search(index, NO_MOVE);
        const double seconds = (clock_monotonic_ms() - t0) / 1000.0;
        const int64_t nodes = count_fnodes + count_lnodes + count_qnodes;
        char text[16];
        sprint_move_english(text, movelist[index]);
        std::printf("%-34s %5d %12lld %9.3f %10.0f  %s\n", p[0], full_depth + 1, (long long)nodes,
                    seconds, seconds > 0 ? nodes / seconds : 0.0, text);
        total_nodes += nodes;
        total_seconds += seconds;
    }
    std::printf("total nodes %lld   seconds %.3f   nps %.0f\n", (long long)total_nodes, total_seconds,
                total_seconds > 0 ? total_nodes / total_seconds : 0.0);
    return 0;
}
