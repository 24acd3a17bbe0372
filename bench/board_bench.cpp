// Speed of the board view: a full redraw of the board against the
// incremental redraw after a move, and the whole main screen.
//
//   board_bench     (run from the repository root, for data/pieces.bmp)

#include <cstdio>

#include "control/command.h"
#include "control/main.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "screen/board.h"
#include "screen/piece.h"
#include "screen/screen.h"
#include "toolkit/tgraphix.h"

// Microseconds per call of f, over about a quarter of a second of real time.
template <class F>
static double per_call(F f) {
    long n = 0;
    int64_t t0 = clock_monotonic_ms(), t1;
    do {
        for (int i = 0; i < 20; i++) f();
        n += 20;
        t1 = clock_monotonic_ms();
    } while (t1 - t0 < 250);
    return double(t1 - t0) * 1000.0 / double(n);
}

// Squares whose cache differs from the position, i.e. what a redraw copies.
static int squares_to_copy(const Board& b) {
    int n = 0;
    for (int c = 0; c < 8; c++)
        for (int r = 0; r < 8; r++) n += b.drawn_colour[c][r] == NOT_DRAWN;
    return n;
}

int main() {
    display_use_headless(nullptr, nullptr);
    TG_begin();
    init_all();
    read_pieces();
    setup_initial_position();
    use_figurines = true;
    init_screen();

    for (int size = 0; size < 2; size++) {
        use_large = size == 0;
        the_board = &grboard[size];
        redraw_screen();
        Board& b = *the_board;
        double full = per_call([&] {
            b.reset();
            b.draw_only_board(-1);
        });
        // a move played and taken back: each redraw copies the two squares it changed
        const char* cycle[2] = {"g1f3", "e2e4"};
        int k = 0, played = 0;
        double incremental = per_call([&] {
            int index;
            if (ascii2move(cycle[k++ & 1], index) && game_playmove(movelist[index])) {
                played++;
                b.draw_only_board(-1);
                game_undomove();
                legal_movegen();
                b.draw_only_board(-1);
            }
        }) / 2;
        if (played == 0) std::printf("no move was played\n");
        double unchanged = per_call([&] { b.draw_only_board(-1); });
        b.reset();
        int all = squares_to_copy(b);
        double screen = per_call([] { redraw_screen(); });
        std::printf("%s board (%d px squares): full redraw %.1f us (%d squares), after a move "
                    "%.1f us, unchanged %.1f us; whole screen %.1f us\n",
                    size == 0 ? "large" : "normal", b.square, full, all, incremental, unchanged,
                    screen);
    }
    TG_end();
    return 0;
}
