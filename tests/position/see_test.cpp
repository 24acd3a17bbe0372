// The static exchange on a table of positions.
#include <gtest/gtest.h>

#include <string>

#include "control/main.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/see.h"

namespace {

class See : public testing::Test {
protected:
    void SetUp() override { init_all(); }
};

// The move from-to ("e4d5", "a7a8q") among the legal moves, or 0.
uint32_t find_move(const std::string& text)
{
    const int from = (text[0] - 'a') + 16 * (text[1] - '1');
    const int to = (text[2] - 'a') + 16 * (text[3] - '1');
    const uint32_t promotion = text.size() > 4 ? (text[4] == 'q' ? PROMOTE_QUEEN : PROMOTE_KNIGHT) : 0;
    for (int i = stp->first_move; i < stp->last_move; i++) {
        const uint32_t m = movelist[i];
        if (move_from(m) == from && move_to(m) == to && move_promotion(m) == promotion) return m;
    }
    return 0;
}

struct See_Case {
    const char* fen;
    const char* move;
    int         value;   // thousandths of a pawn: P 1000, N 3000, B 3250, R 5000, Q 9000
};

const See_Case see_cases[] = {
    // a free man, and one the opponent takes back
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 1000},
    {"4k3/8/8/3p4/4P3/8/8/4K3 b - - 0 1", "d5e4", 1000},
    {"4k3/8/2p5/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 0},
    // dearer men taking a defended pawn or knight lose the difference
    {"4k3/8/2p5/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", -2000},
    {"4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", -4000},
    {"4k3/8/2p5/3n4/8/8/8/3QK3 w - - 0 1", "d1d5", -6000},
    // a second rook behind the first joins in as the file opens
    {"3rk3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", -4000},
    {"3rk3/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 1000},
    // the queen behind the bishop: Bxd5 Nxd5 Qxd5
    {"4k3/4n3/8/3p4/8/1B6/Q7/4K3 w - - 0 1", "b3d5", 750},
    {"4k3/4n3/8/3p4/8/1B6/8/4K3 w - - 0 1", "b3d5", -2250},
    // a king takes back only a man nobody defends
    {"8/8/4k3/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 0},
    {"8/8/4k3/3p4/4P3/8/8/3RK3 w - - 0 1", "e4d5", 1000},
    // en passant takes a pawn from an empty square
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 1000},
    // promotions gain the new piece less the pawn; a rook that takes the
    // queen back leaves the loss of the pawn
    {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 8000},
    {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", -1000},
    {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 13000},
    // a quiet move to a square a pawn attacks
    {"4k3/8/2p5/8/8/8/8/3QK3 w - - 0 1", "d1d5", -9000},
    {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1d5", 0},
};

TEST_F(See, ValuesOfATableOfExchanges)
{
    for (const See_Case& c : see_cases) {
        ASSERT_TRUE(standard_fen2board(c.fen)) << c.fen;
        legal_movegen();
        const uint32_t m = find_move(c.move);
        ASSERT_NE(m, 0u) << c.fen << " " << c.move;
        EXPECT_EQ(see(m), c.value) << c.fen << " " << c.move;
    }
}

}  // namespace
