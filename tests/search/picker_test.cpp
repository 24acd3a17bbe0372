// The staged move picker of a full-width node, stage by stage.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "control/command.h"
#include "control/main.h"
#include "eval/pawns.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "search/brute.h"
#include "search/minimax.h"
#include "search/picker.h"
#include "search/trans.h"

namespace {

class Picker : public testing::Test {
protected:
    void SetUp() override
    {
        init_all();
        trans_hash.make(1 << 16);
        pawn_hash.make(1 << 12);
        use_trans = use_pawn_hash = true;
        use_book = use_tablebase = false;
        ad = 0;
        cm = 0;
        idepth = 0;
        stop_thinking = false;
        in_pv = false;
        killer[0][0] = killer[0][1] = NO_MOVE;
        pv[0][0] = NO_MOVE;
    }
    void TearDown() override
    {
        trans_hash.del();
        pawn_hash.del();
    }

    static std::string text(uint32_t m)
    {
        char buf[16];
        sprint_move_english(buf, m);
        return buf;
    }

    // The legal move of the current position with this text.
    static uint32_t move(const std::string& word)
    {
        legal_movegen();
        for (int i = stp->first_move; i < stp->last_move; i++)
            if (text(movelist[i]) == word) return movelist[i];
        ADD_FAILURE() << "no move " << word;
        return NO_MOVE;
    }

    // Every move the picker hands out, in order.
    static std::vector<std::string> picks(Move_Picker& p)
    {
        std::vector<std::string> out;
        for (uint32_t m; (m = p.next(-INFINITE_SCORE, INFINITE_SCORE)) != NO_MOVE;) out.push_back(text(m));
        return out;
    }

    // The position after Black's rook took the knight on d4: White can take
    // back with the pawn, the bishop or the queen; exf4 wins a knight with a
    // pawn; Qxa4 takes a pawn with the queen.
    static void after_rook_takes_knight()
    {
        ASSERT_TRUE(standard_fen2board("3r3k/8/8/8/p2N1n2/4P3/1B6/3QK3 b - - 0 1"));
        ASSERT_TRUE(game_playmove(move("Rxd4")));
    }
};

// With the previous iteration's line, a hash move and two killers: the main
// line's move, the hash move, the recaptures (cheapest man first), the two
// killers in their order, the winning capture, then the rest with the other
// capture first; every move once.
TEST_F(Picker, StagesInTheirOrder)
{
    after_rook_takes_knight();
    const int prev_to = previous_to_square();
    EXPECT_EQ(prev_to, 0x33);   // d4
    in_pv = true;
    pv[cm][ad] = move("Qd2");
    killer[ad][0] = move("Bc3");
    killer[ad][1] = move("Kf2");
    Move_Picker p;
    p.start(move("Qd3"), prev_to, 16);
    const std::vector<std::string> got = picks(p);
    const std::vector<std::string> head = {"Qd2", "Qd3", "exd4", "Bxd4", "Qxd4", "Bc3", "Kf2", "exf4", "Qxa4"};
    ASSERT_GE(got.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + head.size()), head);
    // every generated move, once
    const std::set<std::string> distinct(got.begin(), got.end());
    EXPECT_EQ(distinct.size(), got.size());
    EXPECT_EQ((int)got.size(), stp->last_move - stp->first_move);
}

// Off the main line the hash move comes first, straight from the table: no
// move is generated for it. Without a recapture stage or killers the winning
// captures follow, as ordered: the rook taken first, by the cheapest man; the
// hash move is not handed out twice.
TEST_F(Picker, HashMoveBeforeGeneration)
{
    after_rook_takes_knight();
    const uint32_t hash = move("Qd3");
    Move_Picker p;
    p.start(hash, -1, 16);
    const int64_t generated = count_movegen;
    EXPECT_EQ(p.next(-INFINITE_SCORE, INFINITE_SCORE), hash);
    EXPECT_EQ(count_movegen, generated);
    EXPECT_EQ(p.check_extension(), 0);
    const std::vector<std::string> rest = picks(p);
    EXPECT_EQ(count_movegen, generated + 1);
    ASSERT_FALSE(rest.empty());
    const std::vector<std::string> winning = {"exd4", "Bxd4", "exf4"};
    ASSERT_GE(rest.size(), winning.size());
    EXPECT_EQ(std::vector<std::string>(rest.begin(), rest.begin() + winning.size()), winning);
    for (const std::string& m : rest) EXPECT_NE(m, "Qd3");
}

// A hash move that does not fit the position (the man is not on its square,
// or a castling move without the right) is never handed out: not before
// generation, and not afterwards, since it is not in the list.
TEST_F(Picker, HashMoveThatDoesNotFitIsSkipped)
{
    ASSERT_TRUE(standard_fen2board("4k3/8/8/8/8/8/8/4K2R w - - 0 1"));
    legal_movegen();
    const uint32_t cases[] = {
        make_move_word(0x01, 0x22, KNIGHT, 0),   // Nb1-c3 without a knight
        WHITE_CASTLE_KING,                       // no castling right
    };
    for (uint32_t hash : cases) {
        SCOPED_TRACE(text(hash));
        Move_Picker p;
        p.start(hash, -1, 16);
        const std::vector<std::string> got = picks(p);
        EXPECT_EQ((int)got.size(), stp->last_move - stp->first_move);
        for (const std::string& m : got) EXPECT_NE(m, text(hash));
    }
}

// At two plies and more the moves left after the winning captures are
// scored by a quiescence probe and handed out best first: the queen move
// into the pawn's reach comes after every move that keeps the queen.
TEST_F(Picker, PreSearchOrdersTheRest)
{
    ASSERT_TRUE(standard_fen2board("4k3/8/2p5/8/8/8/8/3QK3 w - - 0 1"));
    legal_movegen();
    const uint32_t hanging = move("Qd5");
    Move_Picker p;
    p.start(NO_MOVE, -1, 32);
    std::vector<int> scores;
    int hanging_at = -1;
    for (uint32_t m; (m = p.next(-INFINITE_SCORE, INFINITE_SCORE)) != NO_MOVE;) {
        for (int i = stp->first_move; i < stp->last_move; i++)
            if (movelist[i] == m) scores.push_back(moveval[i]);
        if (m == hanging) hanging_at = (int)scores.size() - 1;
    }
    ASSERT_EQ((int)scores.size(), stp->last_move - stp->first_move);
    for (size_t i = 1; i < scores.size(); i++) EXPECT_GE(scores[i - 1], scores[i]) << i;
    ASSERT_GE(hanging_at, 0);
    EXPECT_LT(scores[hanging_at], scores[0] - 5000);   // the probe sees the queen lost
}

// The quiescence order: recaptures on the previous move's square by the
// cheapest man first, then the other captures by the taker, cheapest first.
TEST_F(Picker, QuiescenceOrder)
{
    after_rook_takes_knight();
    q_movegen();
    order_moves(false, NO_MOVE, previous_to_square());
    std::vector<std::string> got;
    for (int i = stp->first_move; i < stp->last_move; i++) got.push_back(text(movelist[i]));
    const std::vector<std::string> expected = {"exd4", "Bxd4", "Qxd4", "exf4", "Qxa4"};
    EXPECT_EQ(got, expected);
}

}  // namespace
