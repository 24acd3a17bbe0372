// Tablebase files built by tools/make_tablebases, read through the engine's
// own probe, move generator and search.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/command.h"
#include "control/main.h"
#include "eval/pawns.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "search/brute.h"
#include "search/minimax.h"
#include "search/time.h"
#include "search/trans.h"
#include "tests/support/legal_line.h"
#include "tests/support/scratch_tablebase.h"

namespace {

class Tablebases : public Scratch_Tablebase_Test {
protected:
    // Runs the generator (the test runs in the build directory); returns its
    // exit status and leaves its output in `output`.
    int make(const std::string& args, std::string* output = nullptr)
    {
        if (access("tools/make_tablebases", X_OK) != 0) {
            ADD_FAILURE() << "tools/make_tablebases is not built (build all targets)";
            return -1;
        }
        const std::string log = dir + "/log.txt";
        const std::string cmd = "tools/make_tablebases " + args + " > '" + log + "' 2>&1";
        const int status = system(cmd.c_str());
        if (output) {
            output->clear();
            if (FILE* f = fopen(log.c_str(), "r")) {
                char buf[512];
                while (fgets(buf, sizeof buf, f)) *output += buf;
                fclose(f);
            }
        }
        return status;
    }

    std::vector<signed char> read_file(const std::string& name)
    {
        std::vector<signed char> data;
        FILE* f = fopen((dir + "/" + name).c_str(), "rb");
        if (!f) return data;
        signed char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
        fclose(f);
        return data;
    }

    // Longest mate in moves for the side to move in a file (0: none).
    int longest_mate(const std::string& name)
    {
        int longest = 0;
        for (signed char c : read_file(name))
            if (c > 0 && c < 127) longest = std::max(longest, 127 - c);
        return longest;
    }

    static void setup(const char* fen) { ASSERT_TRUE(standard_fen2board(fen)) << fen; }

    // The value the probe gives the current position at distance d (0 for
    // bare kings); false when no table answers.
    static bool table_value(int d, int& value)
    {
        const char* name = nullptr;
        int owner = 0, index = 0;
        value = 0;
        if (!tablebase_class(name, owner, index))
            return stp->piece_end[WHITE] - stp->piece_begin[WHITE] == 1 &&
                   stp->piece_end[BLACK] - stp->piece_begin[BLACK] == 1 &&
                   stp->pawn_end[WHITE] == stp->pawn_begin[WHITE] &&
                   stp->pawn_end[BLACK] == stp->pawn_begin[BLACK];
        ad = d;
        const bool ok = tablebase_probe(name, index, owner, side, value);
        ad = 0;
        return ok;
    }

    // Random legal positions of the material (White's men, then Black's, as
    // FEN letters), either side to move: each table value must be the best
    // over the legal moves of the values one ply down, with mates and
    // stalemates as the search scores them. Returns the number of positions
    // checked; failures are reported.
    static int check_minimax(const char* white, const char* black, int wanted, unsigned seed)
    {
        std::string men = std::string(white) + black;
        int checked = 0;
        for (int attempt = 0; attempt < wanted * 20 && checked < wanted; attempt++) {
            char board[64];
            memset(board, 0, sizeof board);
            bool ok = true;
            for (size_t i = 0; i < men.size() && ok; i++) {
                seed = seed * 1103515245u + 12345u;
                const int s = (int)((seed >> 10) & 63);
                const bool pawn = men[i] == 'P' || men[i] == 'p';
                if (board[s] || (pawn && (s < 8 || s >= 56))) ok = false;
                const bool is_white = i < strlen(white);
                board[s] = is_white ? men[i] : (char)tolower(men[i]);
            }
            if (!ok) continue;
            std::string fen;
            for (int r = 7; r >= 0; r--) {
                int empty = 0;
                for (int f = 0; f < 8; f++) {
                    const char c = board[r * 8 + f];
                    if (!c) {
                        empty++;
                        continue;
                    }
                    if (empty) fen += (char)('0' + empty);
                    empty = 0;
                    fen += c;
                }
                if (empty) fen += (char)('0' + empty);
                if (r) fen += '/';
            }
            seed = seed * 1103515245u + 12345u;
            fen += (seed >> 16) & 1 ? " w - - 0 1" : " b - - 0 1";
            if (!standard_fen2board(fen.c_str())) continue;
            // the side not to move must not be in check
            if (square_attacked(stp->k_sq[1 - side], side)) continue;
            int value = 0;
            if (!table_value(0, value)) {
                ADD_FAILURE() << "no table value for " << fen;
                return checked;
            }
            legal_movegen();
            int best = -INFINITE_SCORE;
            const int first = stp->first_move, last = stp->last_move;
            for (int k = first; k < last; k++) {
                EXPECT_TRUE(playmove(movelist[k]));
                int v = 0;
                EXPECT_TRUE(table_value(1, v)) << fen << " after move " << k - first;
                undomove();
                best = std::max(best, -v);
            }
            if (first == last) best = stp->in_check ? -999999 : 0;
            EXPECT_EQ(value, best) << fen;
            if (value != best) return checked;
            checked++;
        }
        return checked;
    }
};

TEST_F(Tablebases, ThreeMenClassesAndTheMarker)
{
    ASSERT_EQ(make(dir + " KQK KRK KBK KNK KPK"), 0);
    EXPECT_TRUE(tablebase_exists());
    struct Case {
        const char* name;
        size_t size;
        int longest;  // longest mate in moves, owner to move
    };
    const Case cases[] = {
        {"KQK", 10 * 64 * 64, 10}, {"KRK", 10 * 64 * 64, 16}, {"KBK", 10 * 64 * 64, 0},
        {"KNK", 10 * 64 * 64, 0},  {"KPK", 64 * 32 * 64, 28},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_file(std::string(c.name) + ".tbw").size(), c.size) << c.name;
        EXPECT_EQ(read_file(std::string(c.name) + ".tbb").size(), c.size) << c.name;
        EXPECT_EQ(longest_mate(std::string(c.name) + ".tbw"), c.longest) << c.name;
        // the lone king never mates
        EXPECT_EQ(longest_mate(std::string(c.name) + ".tbb"), 0) << c.name;
    }
    for (const char* name : {"KBK.tbw", "KBK.tbb", "KNK.tbw", "KNK.tbb"})
        for (signed char c : read_file(name)) ASSERT_EQ(c, 0) << name;
}

TEST_F(Tablebases, ValuesAgreeWithOnePlyLookAhead)
{
    ASSERT_EQ(make(dir + " KQK KRK KBK KNK KPK"), 0);
    struct Case {
        const char* white;
        const char* black;
    };
    // both owners: the files hold White-owned positions, Black-owned ones are
    // read with colours exchanged
    const Case cases[] = {
        {"KQ", "K"}, {"K", "KQ"}, {"KR", "K"}, {"KB", "K"}, {"K", "KN"},
        {"KP", "K"}, {"K", "KP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_minimax(c.white, c.black, 1500, 7), 1500) << c.white << " v " << c.black;
}

TEST_F(Tablebases, KnownPositions)
{
    ASSERT_EQ(make(dir + " KQK KRK KBK KNK KPK"), 0);
    struct Case {
        const char* fen;
        int value;  // for the side to move at the root
    };
    const Case cases[] = {
        // king on the sixth in front of its pawn wins whoever moves
        {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 1},
        {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", -1},
        // one square in front: only with the opposition
        {"8/8/8/4k3/8/4K3/4P3/8 w - - 0 1", 0},
        {"8/8/8/4k3/8/4K3/4P3/8 b - - 0 1", -1},
        // the rook's pawn with the defender in the corner
        {"k7/8/K7/P7/8/8/8/8 w - - 0 1", 0},
        // stalemate and checkmate leaves
        {"2k5/2P5/2K5/8/8/8/8/8 b - - 0 1", 0},
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", -999999},
        {"k7/8/1K6/8/8/8/8/6Q1 w - - 0 1", 999998},
        // the same with Black owning the queen
        {"8/8/8/8/8/1k6/1q6/6K1 b - - 0 1", 1},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        int value = 0;
        ASSERT_TRUE(table_value(0, value)) << c.fen;
        if (c.value == 1) EXPECT_GT(value, 900000) << c.fen;
        else if (c.value == -1) EXPECT_LT(value, -900000) << c.fen;
        else EXPECT_EQ(value, c.value) << c.fen;
    }
}

TEST_F(Tablebases, ExistingFilesAreKeptUnlessForced)
{
    std::string out;
    ASSERT_EQ(make(dir + " KQK", &out), 0);
    EXPECT_EQ(out.find("KQK   kept"), std::string::npos) << out;
    ASSERT_EQ(make(dir + " KQK", &out), 0);
    EXPECT_NE(out.find("KQK   kept"), std::string::npos) << out;
    // a short file is made again
    ASSERT_EQ(truncate((dir + "/KQK.tbb").c_str(), 100), 0);
    ASSERT_EQ(make(dir + " KQK", &out), 0);
    EXPECT_EQ(out.find("KQK   kept"), std::string::npos) << out;
    EXPECT_EQ(read_file("KQK.tbb").size(), 10u * 64 * 64);
    ASSERT_EQ(make("-f " + dir + " KQK", &out), 0);
    EXPECT_EQ(out.find("KQK   kept"), std::string::npos) << out;
    // a class that does not exist, and no directory
    EXPECT_NE(make(dir + " KXK", &out), 0);
    EXPECT_NE(out.find("no class KXK"), std::string::npos) << out;
    EXPECT_NE(make("", &out), 0);
    EXPECT_NE(out.find("usage"), std::string::npos) << out;
}

TEST_F(Tablebases, BishopAndKnightMateAndTwoKnights)
{
    ASSERT_EQ(make(dir + " KBNK KNNK"), 0);
    EXPECT_EQ(longest_mate("KBNK.tbw"), 33);
    // two knights mate only where the defender has already walked into it
    EXPECT_EQ(longest_mate("KNNK.tbw"), 1);
    setup("k7/8/1K6/8/8/8/8/1NN5 w - - 0 1");
    int value = 0;
    ASSERT_TRUE(table_value(0, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(check_minimax("KBN", "K", 400, 11), 400);
    EXPECT_EQ(check_minimax("K", "KNB", 400, 12), 400);
}

TEST_F(Tablebases, QueenAgainstRook)
{
    ASSERT_EQ(make(dir + " KQKR"), 0);
    EXPECT_EQ(longest_mate("KQKR.tbw"), 35);
    EXPECT_EQ(check_minimax("KQ", "KR", 400, 21), 400);
    EXPECT_EQ(check_minimax("KR", "KQ", 400, 22), 400);
}

// The engine's search with the tables on.
class TablebaseSearch : public Tablebases {
protected:
    void SetUp() override
    {
        Tablebases::SetUp();
        trans_hash.make(1 << 16);
        pawn_hash.make(1 << 12);
        use_book = false;
        use_clock = false;
        time_allowed = 1000;
        depth_allowed = 6;
    }
    void TearDown() override
    {
        trans_hash.del();
        pawn_hash.del();
        Tablebases::TearDown();
    }
    int search(const char* fen)
    {
        setup(fen);
        legal_movegen();
        int index = -1;
        brute_force_search(index, NO_MOVE);
        EXPECT_GE(index, stp->first_move) << fen;
        return index >= 0 ? val[index - stp->first_move] : 0;
    }
};

TEST_F(TablebaseSearch, RookMateAndPawnDraw)
{
    ASSERT_EQ(make(dir + " KQK KRK KBK KNK KPK"), 0);
    // a rook mate far beyond the search depth comes out exact
    const char* krk = "8/8/8/3k4/8/8/8/R3K3 w - - 0 1";
    setup(krk);
    int table = 0;
    ASSERT_TRUE(table_value(0, table));
    ASSERT_GT(table, 999999 - 2 * 20);
    EXPECT_EQ(search(krk), table);
    // the search's move keeps the distance: the position after it is mated
    // one move sooner
    ASSERT_NE(principal_variation[0], NO_MOVE);
    setup(krk);
    legal_movegen();
    ASSERT_TRUE(playmove(principal_variation[0]));
    int after = 0;
    ASSERT_TRUE(table_value(1, after));
    EXPECT_EQ(-after, table);
    // a drawn pawn ending is scored as a draw, not as a pawn up
    EXPECT_EQ(search("8/8/8/4k3/8/4K3/4P3/8 w - - 0 1"), 0);
    EXPECT_LT(search("8/8/8/4k3/8/4K3/4P3/8 b - - 0 1"), -900000);
}

// The lines the search shows (and the engine protocol sends) for root moves
// whose values the tables give are the root move alone, never a line left by
// an earlier search.
static int shown_illegal = 0;
static void count_illegal_line(int, char, int c)
{
    if (!legal_line(pv[c], MAX_AD)) shown_illegal++;
}

TEST_F(TablebaseSearch, LinesOfTableValuedRootMovesArePlayable)
{
    ASSERT_EQ(make(dir + " KQK"), 0);
    const char* kqk = "8/8/8/3k4/8/8/8/Q3K3 w - - 0 1";
    // searched first without the tables: long lines for every root move
    use_tablebase = false;
    search(kqk);
    use_tablebase = true;
    shown_illegal = 0;
    search_report_hook = count_illegal_line;
    const int value = search(kqk);
    search_report_hook = nullptr;
    EXPECT_GT(value, 900000);
    EXPECT_EQ(shown_illegal, 0);
    EXPECT_EQ(principal_variation[1], NO_MOVE);
    for (int c = 0; c < stp->last_move - stp->first_move; c++)
        EXPECT_TRUE(legal_line(pv[c], MAX_AD)) << c;
}

TEST_F(TablebaseSearch, MateFromTheTablesCountsFromTheNextPosition)
{
    // Queen against pawn: the tables know the queen ending once the pawn
    // falls. The search of the game's position stores what it learned; two
    // plies later the search of the new position finds that position in the
    // transposition table and must count the mate from it, one move sooner.
    ASSERT_EQ(make(dir + " KQK"), 0);
    setup("7k/8/8/p7/8/8/8/3QK3 w - - 0 1");
    auto search_root = [](int depth, unsigned char& b) {
        ad = 0;
        cm = 0;
        idepth = 0;
        in_pv = false;
        stop_thinking = false;
        allow_stop_thinking = true;
        count_fnodes = count_lnodes = count_qnodes = 0;
        return minimax(depth, -INFINITE_SCORE, INFINITE_SCORE, b, true);
    };
    unsigned char b = 0;
    const int first = search_root(5 * 16, b);
    ASSERT_GT(first, 900000);
    ASSERT_EQ(b, DEFINITE);
    const uint32_t line[2] = {pvis[0][0][0], pvis[0][0][1]};
    ASSERT_NE(line[1], NO_MOVE);
    for (uint32_t m : line) {
        legal_movegen();
        ASSERT_TRUE(game_playmove(m));
    }
    // the next search, one ply deep: its first node finds the answer in the table
    trans_hash.inc_timestamp();
    const int next = search_root(16, b);
    EXPECT_EQ(b, DEFINITE);
    EXPECT_EQ(count_fnodes + count_lnodes + count_qnodes, 1);
    EXPECT_EQ(next, first + 2);
    char a[16], c[16];
    sprint_val(a, first);
    sprint_val(c, next);
    EXPECT_EQ(std::atoi(c + 4), std::atoi(a + 4) - 1) << a << " then " << c;
}

}  // namespace
