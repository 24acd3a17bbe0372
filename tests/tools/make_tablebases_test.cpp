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
#include "records/annotate.h"
#include "records/pgn.h"
#include "search/brute.h"
#include "search/minimax.h"
#include "search/observer.h"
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
    // The tree search on the current position, as the root's first node.
    static int search_node(int depth, unsigned char& b)
    {
        ad = 0;
        cm = 0;
        idepth = 0;
        in_pv = false;
        stop_thinking = false;
        allow_stop_thinking = true;
        count_fnodes = count_lnodes = count_qnodes = 0;
        return minimax(depth, -INFINITE_SCORE, INFINITE_SCORE, b, true);
    }
    // Moves to the mate of a mate value, as the values are shown ("mate3").
    static int mate_moves(int v)
    {
        return v > 0 ? (MATE_SCORE - v) / 2 + 1 : (v + MATE_SCORE) / 2 + 1;
    }
    static bool is_mate(int v) { return v > 900000 || v < -900000; }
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
static bool count_illegal_line(int, char, int c)
{
    if (!legal_line(pv[c], MAX_AD)) shown_illegal++;
    return false;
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
    search_observer.report = count_illegal_line;
    const int value = search(kqk);
    search_observer = Search_Observer();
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
    unsigned char b = 0;
    const int first = search_node(5 * 16, b);
    ASSERT_GT(first, 900000);
    // the queen moves that leave the pawn were searched to this depth only
    ASSERT_EQ(b, EXACT);
    const uint32_t line[2] = {pvis[0][0][0], pvis[0][0][1]};
    ASSERT_NE(line[1], NO_MOVE);
    for (uint32_t m : line) {
        legal_movegen();
        ASSERT_TRUE(game_playmove(m));
    }
    // the next search, one ply deep: its first node finds the answer in the table
    trans_hash.inc_timestamp();
    const int next = search_node(16, b);
    EXPECT_EQ(count_fnodes + count_lnodes + count_qnodes, 1);
    EXPECT_EQ(next, first + 2);
    char a[16], c[16];
    sprint_val(a, first);
    sprint_val(c, next);
    EXPECT_EQ(std::atoi(c + 4), std::atoi(a + 4) - 1) << a << " then " << c;
}

// A node whose best move reaches a value the tables give, beside moves
// searched only to the node's depth, knows its value for that depth only: it
// is no definite value, which every later search would take without a look.
TEST_F(TablebaseSearch, TableValueBesideSearchedMovesIsNotDefinite)
{
    ASSERT_EQ(make(dir + " KQK"), 0);
    // Qxa5+ leaves king and queen against king, a mate in four by the tables;
    // two plies cannot see the quiet mate in two, four plies can
    setup("8/8/8/nQ6/2K5/k7/8/8 w - - 0 1");
    unsigned char b = 0;
    const int shallow = search_node(2 * 16, b);
    EXPECT_EQ(mate_moves(shallow), 4);
    EXPECT_GT(shallow, 900000);
    EXPECT_EQ(b, EXACT);
    // the deeper search of the same position, with what the first one stored
    EXPECT_EQ(search_node(4 * 16, b), MATE_SCORE - 3);
}

// Stops a search after a number of polls (a poll every 1001 nodes): a clock
// that runs out at the same node on every machine.
static int polls_left = 0;
static bool out_of_polls(bool) { return --polls_left < 0; }

// A won pawn ending played out by the search with the tables off, each search
// stopped by its node budget as a clock would stop it, and keeping the
// transposition table of the searches before it, as in a game. The tables
// tell the true distance of every position: a mate the search shows is a real
// mate, so never quicker than the truth, and at most one move longer; the
// winner's mates come closer move by move. Once the winner has shown a mate,
// the losing side shows the mate against it whenever it has a choice of moves
// (a single legal move is played after the first iteration), and never picks
// a move that is mated sooner than it must be.
TEST_F(TablebaseSearch, MateDistancesAlongAWonPawnEnding)
{
    ASSERT_EQ(make(dir + " KPK"), 0);
    trans_hash.del();
    trans_hash.make(1 << 20);
    depth_allowed = 30;
    time_allowed = 1000000;
    search_observer.poll = out_of_polls;
    setup("3k4/8/3K4/4P3/8/8/8/8 w - - 0 1");
    legal_movegen();
    const int winner = side;
    int winner_shown = 1000;   // the distance the winner showed last
    bool mate_shown = false;
    int expected_real = 0;     // the winner's true distance after the loser's move
    for (int ply_count = 0; ply_count < 40 && stp->last_move > stp->first_move; ply_count++) {
        int real = 0;
        ASSERT_TRUE(table_value(0, real));
        ASSERT_TRUE(is_mate(real)) << "ply " << ply_count << ": the win was lost";
        ASSERT_EQ(real > 0, side == winner) << "ply " << ply_count;
        // the losing side's move kept the longest defence
        if (side == winner && expected_real) {
            EXPECT_EQ(mate_moves(real), expected_real) << "ply " << ply_count;
        }
        const int moves = stp->last_move - stp->first_move;
        use_tablebase = false;
        polls_left = 2500;
        int index = -1;
        brute_force_search(index, NO_MOVE);
        use_tablebase = true;
        ASSERT_GE(index, stp->first_move);
        const int shown = val[index - stp->first_move];
        char text[16], truth[16];
        sprint_val(text, shown);
        sprint_val(truth, real);
        const std::string where =
            "ply " + std::to_string(ply_count) + ": shown " + text + ", real " + truth;
        if (is_mate(shown)) {
            EXPECT_EQ(shown > 0, real > 0) << where;
            EXPECT_GE(mate_moves(shown), mate_moves(real)) << where;
            EXPECT_LE(mate_moves(shown), mate_moves(real) + 1) << where;
        }
        if (side == winner && is_mate(shown)) {
            EXPECT_LT(mate_moves(shown), winner_shown) << where;
            winner_shown = mate_moves(shown);
            mate_shown = true;
        }
        if (side != winner && mate_shown && moves > 1) {
            EXPECT_LT(shown, -900000) << where;
        }
        // the winner needs one move less than the count shown for the loser
        expected_real = side == winner ? 0 : mate_moves(real) - 1;
        ASSERT_TRUE(game_playmove(movelist[index]));
        legal_movegen();
    }
    search_observer = Search_Observer();
    // the game ended in the mate of the losing side
    EXPECT_EQ(stp->last_move, stp->first_move);
    EXPECT_NE(side, winner);
    EXPECT_TRUE(stp->in_check);
    EXPECT_TRUE(mate_shown);
}

// A short king and pawn ending annotated with the tables off, each written
// score checked against the tables: every mate written is the real one.
TEST_F(TablebaseSearch, AnnotationWritesNoMateLongerThanTheRealOne)
{
    ASSERT_EQ(make(dir + " KPK"), 0);
    const std::string games = dir + "/kp.pgn", out = dir + "/kp.txt";
    {
        FILE* f = fopen(games.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("[Event \"KP\"]\n[Result \"1-0\"]\n[SetUp \"1\"]\n"
              "[FEN \"3k4/8/3K4/4P3/8/8/8/8 w - - 0 1\"]\n\n"
              "1. e6 Ke8 2. e7 Kf7 3. Kd7 Kg7 4. e8=Q Kf6 5. Qh5 Kg7 6. Ke7 Kg8 7. Kf6 Kf8\n"
              "8. Qf7# 1-0\n", f);
        fclose(f);
    }
    ASSERT_TRUE(read_pgn_games(games.c_str()));
    ASSERT_EQ(pgn_games_nr, 1);
    setup("3k4/8/3K4/4P3/8/8/8/8 w - - 0 1");
    depth_allowed = 10;
    use_tablebase = false;
    ASSERT_TRUE(annotate(out.c_str(), 1000));
    use_tablebase = true;

    // the written lines, one a move: the move in 16 columns, then the score
    std::vector<std::string> lines;
    {
        FILE* f = fopen(out.c_str(), "r");
        ASSERT_NE(f, nullptr);
        char buf[1024];
        while (fgets(buf, sizeof buf, f))
            if (buf[0] != '\n') lines.push_back(buf);
        fclose(f);
    }
    const PGN& game = pgn_game[0];
    ASSERT_EQ((int)lines.size(), game.move_count);
    ASSERT_TRUE(game.setup_start());
    int mates = 0;
    for (int i = 0; i < game.move_count; i++) {
        int real = 0;
        ASSERT_TRUE(table_value(0, real));
        if (side == BLACK) real = -real;   // written from White's side
        char written[16] = "", truth[16];
        sscanf(lines[i].c_str() + 16, "%15s", written);
        sprint_val(truth, real);
        if (strstr(written, "mate") != nullptr) {
            mates++;
            const int shown = std::atoi(written + (written[0] == '-' ? 5 : 4));
            EXPECT_EQ(written[0] == '-', real < 0) << lines[i] << " real " << truth;
            EXPECT_LE(shown, mate_moves(real)) << lines[i] << " real " << truth;
            // for the winner the score is the value of the position; for the
            // loser that of the engine's choice, which may be mated sooner
            if ((real > 0) == (side == WHITE)) {
                EXPECT_EQ(shown, mate_moves(real)) << lines[i];
            }
        }
        legal_movegen();
        ASSERT_TRUE(game_playmove(game.moves[i]));
    }
    EXPECT_GE(mates, 6);
}

}  // namespace
