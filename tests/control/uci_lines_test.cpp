// What the engine tells the GUI while it searches: several lines (MultiPV),
// bounds when a root move's window fails, progress lines at least once a
// second, and the strength options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "control/uci.h"
#include "platform/clock.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "search/skill.h"
#include "tests/control/uci_fixture.h"

namespace {

// One "info" line taken apart: the number after each counter word, the
// score (mates far above any centipawn value), the words of the line.
struct Info {
    std::string              text;
    std::vector<std::string> words;
    std::vector<std::string> pv;
    bool                     has_score = false;
    long                     score = 0;   // for the side to move
    std::string              bound;       // "lowerbound", "upperbound" or empty

    bool has(const char* word) const
    {
        for (const std::string& w : words)
            if (w == word) return true;
        return false;
    }
    long number(const char* word) const
    {
        for (size_t i = 0; i + 1 < words.size(); i++)
            if (words[i] == word) return std::stol(words[i + 1]);
        return -1;
    }
};

std::vector<Info> info_lines(const std::string& replies)
{
    std::vector<Info> infos;
    std::istringstream in(replies);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("info depth ", 0) != 0) continue;
        Info info;
        info.text = line;
        std::istringstream words(line);
        std::string w;
        while (words >> w) info.words.push_back(w);
        for (size_t i = 0; i < info.words.size(); i++) {
            const std::string& word = info.words[i];
            if (word == "score" && i + 2 < info.words.size()) {
                info.has_score = true;
                const long n = std::stol(info.words[i + 2]);
                info.score = info.words[i + 1] == "mate" ? (n > 0 ? 100000 - n : -100000 - n) : n;
            } else if (word == "lowerbound" || word == "upperbound") {
                info.bound = word;
            } else if (word == "pv") {
                info.pv.assign(info.words.begin() + (long)i + 1, info.words.end());
                break;
            }
        }
        infos.push_back(info);
    }
    return infos;
}

// Whether the moves are legal one after the other from the position of the
// fen; the position is set back to it afterwards.
bool line_is_legal(const char* fen, const std::vector<std::string>& moves)
{
    if (!setup_fen_line(fen, nullptr, 0)) return false;
    bool legal = true;
    int played = 0;
    for (const std::string& m : moves) {
        legal_movegen();
        int index = -1;
        if (!find_uci_move(m.c_str(), index) || !playmove(movelist[index])) {
            legal = false;
            break;
        }
        played++;
    }
    for (; played > 0; played--) undomove();
    return legal;
}

class Uci_Lines : public Uci_Output_Test {
protected:
    void TearDown() override
    {
        uci_command("setoption name MultiPV value 1");
        uci_command("setoption name UCI_LimitStrength value false");
        uci_command("setoption name Skill Level value 20");
        clock_set_source(nullptr);
        Uci_Output_Test::TearDown();
    }
};

TEST_F(Uci_Lines, SeveralLinesAreLegalDistinctAndBestFirst)
{
    struct Case {
        const char* fen;
        int         lines;      // MultiPV
        int         expected;   // lines of the last iteration
        const char* best;       // the best line's move, or empty
        long        lead;       // at least this many centipawns before the second line
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 3, "", 0},
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", 4, 4, "", 0},
        // a queen to take: the other lines are far below
        {"r1b1kbnr/pppp1ppp/2n5/4p3/3PP2q/5N2/PPP2PPP/RNBQKB1R w KQkq - 0 4", 3, 3, "f3h4", 500},
        {"r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9", 5, 5, "", 0},
        // two legal moves: two lines, however many are asked for
        {"7k/8/8/8/8/8/6q1/7K w - - 0 1", 5, 1, "h1g2", 0},
        {"k7/8/8/8/8/8/r7/1r5K w - - 0 1", 64, 0, "", 0},
        {"4k3/8/8/8/8/3N4/1P6/K1r5 w - - 0 1", 8, 2, "", 0},
    };
    for (const Case& c : cases) {
        char option[64];
        snprintf(option, sizeof option, "setoption name MultiPV value %d", c.lines);
        uci_command(option);
        // from empty tables: each case searches as in a game of its own
        uci_command("ucinewgame");
        uci_command((std::string("position fen ") + c.fen).c_str());
        replies();
        uci_command("go depth 4");
        const std::string r = replies();
        const std::vector<Info> infos = info_lines(r);
        // the last iteration's lines: those of the greatest depth with a
        // line number
        long depth = 0;
        for (const Info& i : infos)
            if (i.has("multipv") && i.number("depth") > depth) depth = i.number("depth");
        std::vector<const Info*> last;
        for (const Info& i : infos)
            if (i.has("multipv") && i.number("depth") == depth && i.number("multipv") == (long)last.size() + 1)
                last.push_back(&i);
        if (c.expected == 0) {
            // checkmated: no line, the null move
            EXPECT_NE(r.find("bestmove 0000"), std::string::npos) << r;
            continue;
        }
        ASSERT_EQ((int)last.size(), c.expected) << c.fen << "\n" << r;
        std::vector<std::string> first_moves;
        for (size_t k = 0; k < last.size(); k++) {
            const Info& i = *last[k];
            ASSERT_TRUE(i.has_score) << i.text;
            ASSERT_FALSE(i.pv.empty()) << i.text;
            EXPECT_TRUE(line_is_legal(c.fen, i.pv)) << i.text;
            for (const std::string& m : first_moves) EXPECT_NE(m, i.pv[0]) << c.fen << "\n" << r;
            first_moves.push_back(i.pv[0]);
            if (k > 0) {
                EXPECT_LE(i.score, last[k - 1]->score) << c.fen << "\n" << r;
                EXPECT_LE(i.score + c.lead, last[0]->score) << c.fen << "\n" << r;
            }
            // a finished iteration gives every line an exact value
            EXPECT_EQ(i.bound, "") << i.text;
        }
        if (c.best[0]) {
            EXPECT_EQ(last[0]->pv[0], c.best) << r;
        }
        // the answer is the best line's move
        EXPECT_NE(r.find("bestmove " + last[0]->pv[0]), std::string::npos) << r;
    }
}

TEST_F(Uci_Lines, OneLineIsShownWithoutItsNumber)
{
    uci_command("position startpos moves e2e4 e7e5");
    uci_command("go depth 4");
    const std::string r = replies();
    EXPECT_EQ(r.find("multipv"), std::string::npos) << r;
    for (const Info& i : info_lines(r)) {
        EXPECT_GE(i.number("seldepth"), i.number("depth")) << i.text;
    }
}

// A root move's value outside its window is shown as a bound with the move;
// the iteration's result that follows is exact.
TEST_F(Uci_Lines, WindowFailuresAreShownAsBounds)
{
    uci_command("position fen r1b1kbnr/pppp1ppp/2n5/4p3/3PP2q/5N2/PPP2PPP/RNBQKB1R w KQkq - 0 4");
    replies();
    uci_command("go depth 4");
    const std::string r = replies();
    const std::vector<Info> infos = info_lines(r);
    int bounds = 0;
    for (const Info& i : infos) {
        if (i.bound.empty()) continue;
        bounds++;
        EXPECT_TRUE(i.has_score) << i.text;
        ASSERT_EQ(i.pv.size(), 1u) << i.text;
        EXPECT_TRUE(line_is_legal("r1b1kbnr/pppp1ppp/2n5/4p3/3PP2q/5N2/PPP2PPP/RNBQKB1R w KQkq - 0 4", i.pv))
            << i.text;
    }
    EXPECT_GT(bounds, 0) << r;
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back().bound, "") << r;
}

// The clock advances a few milliseconds at each reading, as if the search
// ran on: over a long search every second of that clock has its line, with
// the counters a GUI shows and the root move being searched.
int64_t ticking_now = 0;
int64_t ticking_clock()
{
    ticking_now += 5;
    return ticking_now;
}

TEST_F(Uci_Lines, ALongSearchReportsAtLeastOnceASecond)
{
    const char* fen = "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9";
    uci_command((std::string("position fen ") + fen).c_str());
    replies();
    ticking_now = clock_monotonic_ms();
    clock_set_source(ticking_clock);
    uci_command("go movetime 6000");
    clock_set_source(nullptr);
    const std::string r = replies();
    const std::vector<Info> infos = info_lines(r);
    ASSERT_FALSE(infos.empty()) << r;

    // a line at least once a second of the clock, from the start to the end
    // (a little more than a second apart: the clock moves on between readings)
    const long slack = 100;
    long last_time = 0;
    int progress = 0;
    for (const Info& i : infos) {
        const long t = i.number("time");
        ASSERT_GE(t, last_time) << i.text;
        EXPECT_LE(t - last_time, 1000 + slack) << i.text << "\n" << r;
        last_time = t;
        if (!i.has("currmove")) continue;
        progress++;
        for (const char* word : {"nodes", "nps", "hashfull", "tbhits", "currmovenumber", "seldepth"})
            EXPECT_GE(i.number(word), 0) << word << ": " << i.text;
        EXPECT_LE(i.number("hashfull"), 1000) << i.text;
        EXPECT_GE(i.number("currmovenumber"), 1) << i.text;
        EXPECT_TRUE(line_is_legal(fen, {i.words[std::find(i.words.begin(), i.words.end(), "currmove") -
                                                i.words.begin() + 1]}))
            << i.text;
    }
    EXPECT_GE(last_time, 6000 - 1000 - slack) << r;
    EXPECT_GE(progress, 3) << r;
    EXPECT_NE(r.find("bestmove "), std::string::npos) << r;
}

TEST_F(Uci_Lines, StrengthAndLineOptions)
{
    uci_command("uci");
    const std::string handshake = replies();
    char elo[120];
    snprintf(elo, sizeof elo, "option name UCI_Elo type spin default %d min %d max %d\n", SKILL_ELO_MAX,
             SKILL_ELO_MIN, SKILL_ELO_MAX);
    for (const char* option : {"option name MultiPV type spin default 1 min 1 max 64\n",
                               "option name UCI_AnalyseMode type check default false\n",
                               "option name Skill Level type spin default 20 min 0 max 20\n",
                               "option name UCI_LimitStrength type check default false\n",
                               "option name Hash type spin default 64 min 1 max 1024\n", (const char*)elo})
        EXPECT_NE(handshake.find(option), std::string::npos) << option << handshake;

    const std::string elo_min = std::to_string(SKILL_ELO_MIN), elo_max = std::to_string(SKILL_ELO_MAX);
    struct Case {
        std::string line;
        bool        complaint;   // an "info string" answers
        double      strength;
    };
    const Case cases[] = {
        {"setoption name Skill Level value 5", false, 5},
        {"setoption name Skill Level value 30", true, 20},
        {"setoption name Skill Level value -2", true, 0},
        {"setoption name Skill Level value weak", true, 0},   // kept
        {"setoption name Skill Level value 7", false, 7},
        // the rating counts only while the limit is on
        {"setoption name UCI_Elo value " + elo_min, false, 7},
        {"setoption name UCI_LimitStrength value true", false, SKILL_ELO_WEAKEST},
        {"setoption name UCI_Elo value " + elo_max, false, 20},
        {"setoption name UCI_Elo value 99999", true, 20},
        {"setoption name UCI_Elo value 0", true, SKILL_ELO_WEAKEST},
        {"setoption name UCI_LimitStrength value perhaps", true, SKILL_ELO_WEAKEST},
        {"setoption name UCI_LimitStrength value false", false, 7},
        {"setoption name UCI_AnalyseMode value true", false, 7},
        {"setoption name UCI_AnalyseMode value maybe", true, 7},
        {"setoption name MultiPV value 3", false, 7},
        {"setoption name MultiPV value 0", true, 7},
        {"setoption name MultiPV value 65", true, 7},
        {"setoption name MultiPV value many", true, 7},
    };
    for (const Case& c : cases) {
        uci_command(c.line.c_str());
        const std::string r = replies();
        EXPECT_EQ(r.find("info string") == 0, c.complaint) << c.line << ": " << r;
        EXPECT_DOUBLE_EQ(skill_strength, c.strength) << c.line;
    }
    // MultiPV 65 was taken as 64: a position with fewer moves shows them all
    uci_command("position fen 4k3/8/8/8/8/3N4/1P6/K1r5 w - - 0 1");
    replies();
    uci_command("go depth 2");
    EXPECT_NE(replies().find(" multipv 2 "), std::string::npos);
}

// Below full strength the answer is still a legal move, and the search shows
// the lines it chose among.
TEST_F(Uci_Lines, TheWeakestLevelAnswersWithALegalMove)
{
    uci_command("setoption name Skill Level value 0");
    const char* fen = "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9";
    uci_command((std::string("position fen ") + fen).c_str());
    replies();
    uci_command("go wtime 10000 btime 10000");
    const std::string r = replies();
    const size_t at = r.find("bestmove ");
    ASSERT_NE(at, std::string::npos) << r;
    char move[16] = "";
    sscanf(r.c_str() + at, "bestmove %15s", move);
    EXPECT_TRUE(line_is_legal(fen, {move})) << r;
    // one ply: the weakest level looks no further
    for (const Info& i : info_lines(r)) EXPECT_LE(i.number("depth"), 1) << i.text;
}

}  // namespace
