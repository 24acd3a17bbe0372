/*
 * Classifies the position by material first, then ply, and prints the phase name.
 */
#include "eval/phase.h"

#include <cstdio>

#include "position/board.h"

thread_local int game_phase = 0;
const char* game_phase_string[5] = {"unknown", "book", "opening", "middlegame", "endgame"};
thread_local int endgame_type = 0;
const char* endgame_type_string[3] = {"unknown", "KQK", "KRK"};

void determine_phase() {
    if (game_phase == 1) return;
    int total = stp->material[WHITE] + stp->material[BLACK];
    // A total of 40000 is endgame even at ply 10; above it, ply 19 is opening, 20 middlegame.
    if (total <= 40000) game_phase = 4;
    else if (ply <= 19) game_phase = 2;
    else game_phase = 3;
}

void print_phase() {
    int p = game_phase >= 0 && game_phase < 5 ? game_phase : 0;
    std::printf("phase = %s \n", game_phase_string[p]);
}
