#include "position/setup.h"

#include "control/main.h"
#include "control/rand.h"
#include "eval/phase.h"
#include "position/fen.h"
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

void setup_fischerandom() {
    int32_t seed = 0;
    char row[9] = "........";
    int k = int(6 * ran1(&seed) + 1);
    row[k] = 'K';
    row[int(ran1(&seed) * k)] = 'R';
    row[k + 1 + int(ran1(&seed) * (7 - k))] = 'R';
    for (int parity = 0; parity < 2; parity++) {
        int empty = 0;
        for (int i = parity; i < 8; i += 2)
            if (row[i] == '.') empty++;
        int pick = int(ran1(&seed) * empty);
        for (int i = parity; i < 8; i += 2) {
            if (row[i] != '.') continue;
            if (pick-- == 0) {
                row[i] = 'B';
                break;
            }
        }
    }
    int pick = int(3 * ran1(&seed));
    for (int i = 0; i < 8; i++) {
        if (row[i] != '.') continue;
        if (pick-- == 0) {
            row[i] = 'Q';
            break;
        }
    }
    for (int i = 0; i < 8; i++)
        if (row[i] == '.') row[i] = 'N';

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
