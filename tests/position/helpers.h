// Shared set-up for the position tests: the engine's tables, and a few
// helpers to set up positions and read move lists.
#ifndef ZOLT_TESTS_POSITION_HELPERS_H
#define ZOLT_TESTS_POSITION_HELPERS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/main.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"

inline void engine_tables() {
    static bool done = false;
    if (!done) {
        init_all();
        done = true;
    }
}

inline void set_fen(const char* fen) {
    engine_tables();
    ASSERT_TRUE(standard_fen2board(fen)) << fen;
}

// The current ply's moves in long form, in list order.
inline std::vector<std::string> move_texts() {
    std::vector<std::string> out;
    for (int i = stp->first_move; i < stp->last_move; i++) {
        testing::internal::CaptureStdout();
        print_move(movelist[i], "");
        out.push_back(testing::internal::GetCapturedStdout());
    }
    return out;
}

inline std::string square_name(int sq) {
    char b[4];
    sprint_square(b, sq);
    return b;
}

inline int sq(const char* name) { return 16 * (name[1] - '1') + (name[0] - 'a'); }

// Plays a move given in text form; fails the test when it is not legal.
inline void play(const char* move_text) {
    legal_movegen();
    int index = -1;
    ASSERT_TRUE(ascii2move(move_text, index)) << move_text;
    ASSERT_TRUE(game_playmove(movelist[index])) << move_text;
}

#endif
