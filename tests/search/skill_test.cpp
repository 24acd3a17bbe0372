// The strength limit: its choice among the best root moves, the depth and
// spread of each strength, the rating scale, and the search below full
// strength (a legal move, the same one for the same seed).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "control/command.h"
#include "control/main.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "search/brute.h"
#include "search/minimax.h"
#include "search/observer.h"
#include "search/skill.h"
#include "search/time.h"
#include "search/trans.h"
#include "eval/pawns.h"
#include "tests/support/search_fixture.h"

namespace {

TEST(Skill, ChoiceLiftsEachValueByItsDraw)
{
    struct Case {
        int   values[4];
        float draws[4];
        int   n;
        int   spread;
        int   chosen;
    };
    const Case cases[] = {
        // no spread: the best value, the first of equals
        {{300, 200, 100, 0}, {0.0f, 0.9f, 0.9f, 0.9f}, 4, 0, 0},
        {{300, 300, 100, 0}, {0.5f, 0.9f, 0.9f, 0.9f}, 4, 0, 0},
        // a draw lifts a worse move past the best one
        {{300, 200, 100, 0}, {0.0f, 0.5f, 0.1f, 0.0f}, 4, 400, 1},
        {{300, 200, 100, 0}, {0.1f, 0.2f, 0.3f, 0.99f}, 4, 1000, 3},
        // but not past a lead larger than the spread
        {{5000, 200, 100, 0}, {0.0f, 0.99f, 0.99f, 0.99f}, 4, 1000, 0},
        // one move, or none
        {{-999000, 0, 0, 0}, {0.0f, 0, 0, 0}, 1, 8000, 0},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 8000, 0},
        // mate values do not overflow
        {{999997, -999990, 0, 0}, {0.0f, 0.99f, 0, 0}, 2, 8000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skill_choice(c.values, c.n, c.spread, c.draws), c.chosen)
            << c.values[0] << " " << c.values[1] << " spread " << c.spread;
}

TEST(Skill, StrengthSetsDepthAndSpread)
{
    int last_depth = 0, last_spread = 1 << 30;
    for (int level = 0; level < FULL_SKILL; level++) {
        EXPECT_GE(skill_depth(level), last_depth) << level;
        EXPECT_LT(skill_spread(level), last_spread) << level;
        EXPECT_GE(skill_lines(level), 2) << level;
        EXPECT_LE(skill_lines(level), MAX_MULTI_PV) << level;
        last_depth = skill_depth(level);
        last_spread = skill_spread(level);
    }
    EXPECT_EQ(skill_depth(0), 1);
    EXPECT_GT(skill_depth(FULL_SKILL), 64);
    EXPECT_EQ(skill_spread(FULL_SKILL), 0);

    set_skill(-3);
    EXPECT_EQ(skill_strength, 0);
    set_skill(99);
    EXPECT_EQ(skill_strength, FULL_SKILL);
    EXPECT_FALSE(skill_limited());
    set_skill(19.5);
    EXPECT_TRUE(skill_limited());
    set_skill(FULL_SKILL);
}

TEST(Skill, RatingsRiseWithTheStrength)
{
    EXPECT_LT(SKILL_ELO_MIN, SKILL_ELO_MAX);
    EXPECT_GE(SKILL_ELO_WEAKEST, 0);
    EXPECT_LT(SKILL_ELO_WEAKEST, FULL_SKILL);
    // below the scale's weakest level, its weakest level
    EXPECT_EQ(skill_strength_of_elo(SKILL_ELO_MIN - 500), SKILL_ELO_WEAKEST);
    EXPECT_EQ(skill_strength_of_elo(SKILL_ELO_MIN), SKILL_ELO_WEAKEST);
    EXPECT_EQ(skill_strength_of_elo(SKILL_ELO_MAX + 500), FULL_SKILL);
    EXPECT_EQ(skill_elo_of_strength(0), SKILL_ELO_MIN);
    EXPECT_EQ(skill_elo_of_strength(SKILL_ELO_WEAKEST), SKILL_ELO_MIN);
    EXPECT_EQ(skill_elo_of_strength(FULL_SKILL), SKILL_ELO_MAX);
    double last = -1;
    for (int elo = SKILL_ELO_MIN; elo <= SKILL_ELO_MAX; elo += 5) {
        const double s = skill_strength_of_elo(elo);
        EXPECT_GE(s, last) << elo;
        last = s;
        // and back, to the nearest point
        EXPECT_NEAR(skill_elo_of_strength(s), elo, 1) << elo;
    }
}

// The search below full strength, as the console and the graphical program
// run it.
class Skill_Search : public Search_Fixture {
protected:
    void SetUp() override
    {
        Search_Fixture::SetUp();
        // a few plies: the strong levels' own limits lie beyond, and the
        // test stays quick
        depth_allowed = 5;
    }
    void TearDown() override
    {
        set_skill(FULL_SKILL);
        Search_Fixture::TearDown();
    }

    // The move chosen in the position after "set seed", from empty tables.
    static uint32_t choose(const char* fen, int seed)
    {
        EXPECT_TRUE(standard_fen2board(fen)) << fen;
        trans_hash.clear();
        pawn_hash.clear();
        do_command(("set seed " + std::to_string(seed)).c_str());
        legal_movegen();
        int index = -1;
        brute_force_search(index, NO_MOVE);
        EXPECT_GE(index, stp->first_move);
        EXPECT_LT(index, stp->last_move);
        return index >= stp->first_move && index < stp->last_move ? movelist[index] : NO_MOVE;
    }
};

TEST_F(Skill_Search, TheChosenMoveIsLegalAndTheSameForTheSameSeed)
{
    const char* const positions[] = {
        "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
        "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9",
        "8/5pk1/6p1/3R4/8/6P1/r4PK1/8 b - - 0 40",
    };
    for (int level : {0, 4, 9, 14, 19}) {
        set_skill(level);
        for (const char* fen : positions) {
            std::set<uint32_t> chosen;
            for (int seed : {1, 2, 3, 4, 5, 6}) {
                const uint32_t m = choose(fen, seed);
                ASSERT_NE(m, NO_MOVE) << level << " " << fen;
                legal_movegen();
                bool legal = false;
                for (int i = stp->first_move; i < stp->last_move; i++)
                    if (movelist[i] == m) legal = true;
                EXPECT_TRUE(legal) << level << " " << fen;
                EXPECT_EQ(choose(fen, seed), m) << "level " << level << " seed " << seed << " " << fen;
                chosen.insert(m);
            }
            // the weakest level does not always play the same move where
            // several are close
            if (level == 0 && fen == positions[0]) {
                EXPECT_GT(chosen.size(), 1u);
            }
        }
    }
}

// A move that wins the queen at once is found at every strength: the spread
// stays below its value at the weakest level too.
TEST_F(Skill_Search, AQueenLeftEnPriseIsTaken)
{
    for (int level : {0, 10, 19}) {
        set_skill(level);
        for (int seed : {1, 2, 3}) {
            const uint32_t m = choose("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1", seed);
            EXPECT_EQ(move_to(m), 0x43) << level << " " << seed;
        }
    }
}

}  // namespace

// The levels and the rating scale were measured with the full-width search:
// below full strength, and at any rating, the selective mode gives way to it
// (the same nodes as with the mode off); at full strength by level it plays.
TEST_F(Skill_Search, TheStrengthLimitPlaysTheFullWidthSearch)
{
    const char* fen = "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9";
    struct Case {
        double strength;
        bool by_rating;
        bool full_width;
    } cases[] = {{10, false, true}, {19.5, false, true}, {FULL_SKILL, true, true}, {FULL_SKILL, false, false}};
    for (const Case& c : cases) {
        set_skill(c.strength);
        skill_by_rating = c.by_rating;
        // the first search at a strength counts a few nodes more than the
        // same search repeated: the comparisons are between repeated ones
        use_selective = false;
        choose(fen, 7);
        int64_t nodes[2];
        uint32_t moves[2];
        for (int selective = 0; selective < 2; selective++) {
            use_selective = selective != 0;
            moves[selective] = choose(fen, 7);
            nodes[selective] = count_fnodes + count_lnodes + count_qnodes;
        }
        use_selective = false;
        skill_by_rating = false;
        if (c.full_width) {
            EXPECT_EQ(nodes[1], nodes[0]) << c.strength << " " << c.by_rating;
            EXPECT_EQ(moves[1], moves[0]) << c.strength << " " << c.by_rating;
        } else {
            EXPECT_NE(nodes[1], nodes[0]) << "full strength: the selective search";
        }
    }
}
