// The selective search: tactics it must find, the lines it leaves, the key
// history it finds repetitions in, and the switch back to the full-width search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/command.h"
#include "control/main.h"
#include "eval/pawns.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/flags.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "search/brute.h"
#include "search/history.h"
#include "search/minimax.h"
#include "search/observer.h"
#include "search/order.h"
#include "search/selective.h"
#include "search/time.h"
#include "search/trans.h"
#include "tests/support/legal_line.h"
#include "tests/support/search_fixture.h"

namespace {

class Selective : public Search_Fixture {
protected:
    void SetUp() override
    {
        Search_Fixture::SetUp();
        use_selective = true;
        time_allowed = 1000000;
    }
    void TearDown() override
    {
        use_selective = false;
        Search_Fixture::TearDown();
    }
};

std::string uci_text(uint32_t m)
{
    if (m == NO_MOVE) return "none";
    std::string s;
    for (int sq : {move_from(m), move_to(m)}) {
        s += char('a' + (sq & 7));
        s += char('1' + (sq >> 4));
    }
    if (move_promotion(m)) s += "q";
    return s;
}

// The legal move written from-to ("e2e4"), or NO_MOVE.
uint32_t find_move(const std::string& text)
{
    for (int i = stp->first_move; i < stp->last_move; i++)
        if (uci_text(movelist[i]).substr(0, 4) == text) return movelist[i];
    return NO_MOVE;
}

std::vector<std::string> illegal_lines;
bool check_shown_line(int, char, int c)
{
    if (!legal_line(pv[c], MAX_AD)) {
        std::string text;
        for (int i = 0; i < MAX_AD && pv[c][i] != NO_MOVE; i++) text += uci_text(pv[c][i]) + " ";
        illegal_lines.push_back(text);
    }
    return false;
}

struct Tactic {
    const char* fen;
    int         depth;      // iterations allowed
    const char* move;       // the move to find, or "" when several do
    int         at_least;   // the least value it must show
    int         at_most;
};

const int MATE_IN_1 = MATE_SCORE - 1, MATE_IN_2 = MATE_SCORE - 3, MATE_IN_3 = MATE_SCORE - 5;

const Tactic tactics[] = {
    // mates in one, two and three
    {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 6, "h5f7", MATE_IN_1, MATE_IN_1},
    {"k7/8/8/2K5/8/8/8/7R w - - 0 1", 8, "c5b6", MATE_IN_2, MATE_IN_2},
    {"8/8/6k1/R7/1R6/8/8/K7 w - - 0 1", 10, "b4b6", MATE_IN_3, MATE_IN_3},
    // the knight forks king and rook
    {"6k1/3r1p1p/8/8/4N3/8/5PPP/6K1 w - - 0 1", 10, "e4f6", 3000, 900000},
    // the rook checks the king and takes the queen behind it
    {"1q6/8/8/1k6/8/8/6PP/R3K3 w - - 0 1", 10, "a1b1", 3000, 900000},
};

TEST_F(Selective, FindsTheTacticsAndShowsLegalLines)
{
    for (const Tactic& t : tactics) {
        ASSERT_TRUE(standard_fen2board(t.fen)) << t.fen;
        legal_movegen();
        trans_hash.clear();
        depth_allowed = t.depth;
        illegal_lines.clear();
        search_observer.report = check_shown_line;
        int index = -1;
        brute_force_search(index, NO_MOVE);
        search_observer = Search_Observer();
        ASSERT_GE(index, stp->first_move) << t.fen;
        const int value = val[index - stp->first_move];
        if (t.move[0]) {
            EXPECT_EQ(uci_text(movelist[index]), t.move) << t.fen;
        }
        EXPECT_GE(value, t.at_least) << t.fen;
        EXPECT_LE(value, t.at_most) << t.fen;
        EXPECT_TRUE(illegal_lines.empty()) << t.fen << ": " << illegal_lines.front();
        EXPECT_TRUE(legal_line(principal_variation, 100)) << t.fen;
        EXPECT_EQ(principal_variation[0], movelist[index]) << t.fen;
    }
}

// The lone king finds the threefold repetition the game allows.
TEST_F(Selective, RepetitionsOfTheGameCountAsDraws)
{
    // White to move has had this position twice (Kh1-g1 and back); Black's
    // Kh8 would bring the third occurrence. The lone king's best is that
    // draw, which the draw rule settles at the root move itself.
    ASSERT_TRUE(standard_fen2board("7k/8/8/8/8/8/2Q5/6K1 b - - 0 1"));
    legal_movegen();
    for (const char* m : {"h8g8", "g1h1", "g8h8", "h1g1", "h8g8", "g1h1", "g8h8", "h1g1", "h8g8", "g1h1"}) {
        const uint32_t move = find_move(m);
        ASSERT_NE(move, NO_MOVE) << m;
        ASSERT_TRUE(game_playmove(move));
        legal_movegen();
    }
    depth_allowed = 6;
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(uci_text(movelist[index]), "g8h8");
    EXPECT_EQ(val[index - stp->first_move], 0);
}

// The key history: a position repeats when it stood before with the same
// side to move since the last irreversible move, on the search path or in
// the game before the root, and never across a null move.
TEST_F(Selective, KeyHistoryFindsRepetitions)
{
    struct Case {
        std::vector<const char*> game;     // game moves before the root
        std::vector<const char*> search;   // search moves ("null": a null move)
        bool                     repeats;
    };
    const Case cases[] = {
        {{}, {"g1f3", "g8f6", "f3g1", "f6g8"}, true},
        {{}, {"g1f3", "g8f6", "f3g1"}, false},
        {{"g1f3", "g8f6"}, {"f3g1", "f6g8"}, true},
        {{"g1f3", "g8f6", "f3g1", "f6g8"}, {}, true},
        {{}, {"g1f3", "null", "f3g1", "null"}, false},
        // after a pawn move only the positions since it can return
        {{"e2e3"}, {"g8f6", "g1f3", "f6g8", "f3g1"}, true},
        {{}, {"g1f3", "g8f6", "f3g1", "f6g8", "e2e4"}, false},
    };
    for (const Case& c : cases) {
        setup_initial_position();
        legal_movegen();
        std::string text;
        for (const char* m : c.game) {
            text += std::string(m) + " ";
            const uint32_t move = find_move(m);
            ASSERT_NE(move, NO_MOVE) << text;
            ASSERT_TRUE(game_playmove(move)) << text;
            legal_movegen();
        }
        text += "| ";
        int made = 0;
        std::vector<bool> null_made;
        for (const char* m : c.search) {
            text += std::string(m) + " ";
            if (std::string(m) == "null") {
                ASSERT_TRUE(play_nullmove()) << text;
                null_made.push_back(true);
            } else {
                const uint32_t move = find_move(m);
                ASSERT_NE(move, NO_MOVE) << text;
                ASSERT_TRUE(playmove(move)) << text;
                null_made.push_back(false);
            }
            made++;
            legal_movegen();
        }
        EXPECT_EQ(repeats_earlier_position_since_null(), c.repeats) << text;
        for (int i = made - 1; i >= 0; i--) {
            if (null_made[i]) {
                back_nullmove();
            } else {
                undomove();
            }
        }
    }
}

// With the option off the full-width search runs to the node as before the
// selective search ran: what the selective mode learns (history, counter
// moves, the table's replacement) does not reach it.
TEST_F(Selective, OffAgainGivesTheFullWidthSearchToTheNode)
{
    auto nodes_of = [](bool selective) {
        use_selective = selective;
        setup_initial_position();
        legal_movegen();
        trans_hash.clear();
        pawn_hash.clear();
        do_command("set seed 1");
        depth_allowed = 4;
        int index = -1;
        brute_force_search(index, NO_MOVE);
        return (long long)count_fnodes + count_lnodes + count_qnodes;
    };
    const long long before = nodes_of(false);
    const long long selective = nodes_of(true);
    const long long after = nodes_of(false);
    EXPECT_EQ(before, after);
    EXPECT_NE(before, selective);
}

}  // namespace
