#include "position/setup.h"

#include "eval/phase.h"
#include "platform/rand.h"
#include "position/fen.h"
#include "position/flags.h"
#include "search/time.h"

// Clocks and main-loop flags after a new game.
static void reset_clocks() {
    time_left[0] = time_left[1] = time_init * 1000;
    new_pos = true;
    calc_new_moves = true;
    wake_up = false;
    time_start = Time();
}

void setup_initial_position() {
    fen2board("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w", "QKqk", "-", "0", "1");
    game_phase = 1;
    reset_clocks();
}

// Index trunc(r * n) of one of n places. A draw that rounds up to 1.0 in
// single precision would give n itself, one past the last place.
static int pick_index(float r, int n) {
    int i = int(r * n);
    if (i >= n) i = n - 1;
    if (i < 0) i = 0;
    return i;
}

void random_back_rank(char row[9], float (*draw)()) {
    for (int i = 0; i < 8; i++) row[i] = '.';
    row[8] = 0;
    int k = int(6 * draw() + 1);
    if (k > 6) k = 6;
    if (k < 1) k = 1;
    row[k] = 'K';
    row[pick_index(draw(), k)] = 'R';
    row[k + 1 + pick_index(draw(), 7 - k)] = 'R';
    for (int parity = 0; parity < 2; parity++) {
        int empty = 0;
        for (int i = parity; i < 8; i += 2)
            if (row[i] == '.') empty++;
        int pick = pick_index(draw(), empty);
        for (int i = parity; i < 8; i += 2) {
            if (row[i] != '.') continue;
            if (pick-- == 0) {
                row[i] = 'B';
                break;
            }
        }
    }
    int pick = pick_index(draw(), 3);
    for (int i = 0; i < 8; i++) {
        if (row[i] != '.') continue;
        if (pick-- == 0) {
            row[i] = 'Q';
            break;
        }
    }
    for (int i = 0; i < 8; i++)
        if (row[i] == '.') row[i] = 'N';
}

// The next number of the program's random sequence, continued, not restarted.
static float next_random() {
    int32_t seed = 0;
    return ran1(&seed);
}

void setup_fischerandom() {
    char row[9];
    random_back_rank(row, next_random);

    char fen[80];
    char* p = fen;
    for (int i = 0; i < 8; i++) *p++ = char(row[i] - 'A' + 'a');
    const char* middle = "/pppppppp/8/8/8/8/PPPPPPPP/";
    while (*middle) *p++ = *middle++;
    for (int i = 0; i < 8; i++) *p++ = row[i];
    *p = 0;
    fen2board(fen, "w", "-", "-", "0", "1");
    game_phase = 2;
    reset_clocks();
}
