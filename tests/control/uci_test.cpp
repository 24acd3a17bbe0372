#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "control/command.h"
#include "control/console.h"
#include "control/main.h"
#include "control/uci.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/setup.h"
#include "search/trans.h"
#include "tests/control/uci_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using Uci = Uci_Output_Test;

TEST_F(Uci, MoveTexts)
{
    struct Case {
        uint32_t    move;
        const char* text;
    };
    const Case cases[] = {
        {make_move_word(0x14, 0x34, 1, 0), "e2e4"},
        {WHITE_CASTLE_KING, "e1g1"},
        {BLACK_CASTLE_QUEEN, "e8c8"},
        {make_move_word(0x64, 0x74, 1, 0) | PROMOTE_QUEEN, "e7e8q"},
        {make_move_word(0x64, 0x73, 1, 8) | PROMOTE_KNIGHT, "e7d8n"},
        {make_move_word(0x13, 0x04, 1, 0) | PROMOTE_ROOK, "d2e1r"},
        {make_move_word(0x13, 0x04, 1, 0) | PROMOTE_BISHOP, "d2e1b"},
    };
    for (const Case& c : cases) {
        char text[8];
        sprint_uci_move(text, c.move);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(Uci, FindsMovesAmongTheLegalOnes)
{
    ASSERT_TRUE(setup_fen_line("r3k3/1P6/8/8/8/8/8/R3K2R w KQq - 0 1", nullptr, 0));
    legal_movegen();
    int index = -1;
    ASSERT_TRUE(find_uci_move("b7b8q", index));
    EXPECT_EQ(move_promotion(movelist[index]), PROMOTE_QUEEN);
    ASSERT_TRUE(find_uci_move("b7a8n", index));
    EXPECT_EQ(move_promotion(movelist[index]), PROMOTE_KNIGHT);
    EXPECT_EQ(move_captured(movelist[index]), ROOK);
    ASSERT_TRUE(find_uci_move("e1g1", index));
    EXPECT_EQ(movelist[index], WHITE_CASTLE_KING);
    for (const char* bad : {"b7b8", "b7b8k", "e1e3", "e2e4", "", "e1", "z9z9", "e1g1xx", "b7b8qq"})
        EXPECT_FALSE(find_uci_move(bad, index)) << bad;
}

TEST_F(Uci, BudgetFollowsTheClock)
{
    // a fortieth of the time left plus the increment, less the overhead
    EXPECT_EQ(uci_move_budget(10000, 100, 0, 0), 350);
    EXPECT_EQ(uci_move_budget(10000, 100, 0, 30), 320);
    EXPECT_EQ(uci_move_budget(300000, 2000, 0, 30), 9470);
    // moves to go share the time left
    EXPECT_EQ(uci_move_budget(60000, 0, 20, 30), 2970);
    // never more than a third of what is left after the overhead and the margin
    EXPECT_EQ(uci_move_budget(600, 1000, 0, 30), 161);
    // and never nothing
    EXPECT_EQ(uci_move_budget(0, 0, 0, 30), 1);
    EXPECT_EQ(uci_move_budget(-500, 0, 0, 30), 1);
    EXPECT_EQ(uci_move_budget(130, 10, 0, 30), 1);
    // the last move before a time control may use most of the time
    EXPECT_EQ(uci_move_budget(8000, 0, 1, 30), 7422);
    // What a move leaves on the clock beside its overhead never falls below
    // 50 ms, and a move takes at most a third of the rest.
    for (int overhead : {0, 30, 200})
        for (int inc : {0, 10, 100, 1000})
            for (int left = 0; left < 20000; left += 37) {
                const int b = uci_move_budget(left, inc, 0, overhead);
                if (b > 1) {
                    EXPECT_GE(left - overhead - b, 50) << left << " " << inc;
                }
                EXPECT_LE(b, std::max(1, (left - overhead) / 3)) << left << " " << inc;
            }
    // The safety margin is a larger part of a short clock: before a time
    // control, with an increment that would allow everything.
    const auto kept = [](int left) {
        return 1.0 - (uci_move_budget(left, 1000000, 1, 30) + 30) / (double)left;
    };
    EXPECT_GT(kept(200), 0.25);
    EXPECT_LT(kept(40000), 0.1);
}

TEST_F(Uci, Handshake)
{
    uci_command("uci");
    const std::string r = replies();
    EXPECT_EQ(r.find("id name Zolt " ZOLT_VERSION "\n"), 0u);
    for (const char* option : {"option name Hash type spin", "option name Ponder type check",
                               "option name OwnBook type check", "option name BookFile type string",
                               "option name TablebaseDir type string"})
        EXPECT_NE(r.find(option), std::string::npos) << option;
    EXPECT_GE(r.size(), 6u);
    EXPECT_EQ(r.substr(r.size() - 6), "uciok\n");
    uci_command("isready");
    EXPECT_EQ(replies(), "readyok\n");
}

TEST_F(Uci, PositionWithMoves)
{
    uci_command("position startpos moves e2e4 e7e5 g1f3");
    EXPECT_EQ(replies(), "");
    EXPECT_EQ(ply, 3);
    EXPECT_EQ(side, BLACK);
    uci_command("position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4 e8d7");
    EXPECT_EQ(ply, 2);
    EXPECT_EQ(stp->ep_sq, 255);
    uci_command("position fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(side, BLACK);
    // en passant named by the square passed over, as other programs write it
    uci_command("position fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1 moves e5d6");
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(replies(), "");
}

// A half-move count past 255 comes from a real game in which nobody claimed
// the draw: the position is taken, its count kept at 255.
TEST_F(Uci, HalfMoveCountsPast255AreTaken)
{
    uci_command("position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 300 180");
    EXPECT_EQ(replies(), "");
    EXPECT_EQ(stp->trans_num, 255);
    EXPECT_EQ(board[0x14], PAWN);
}

// A refused position is reported, and every "go" until a good position
// answers with the null move, never with a move of the position before.
TEST_F(Uci, RefusedPositionsAreAnsweredWithTheNullMove)
{
    uci_command("position startpos moves e2e4 e7e5");
    replies();
    const uint32_t key0 = stp->pos_key[0], key1 = stp->pos_key[1];
    const char* bad[] = {
        "position startpos moves e2e4 e7e6 e1e3",
        "position startpos moves e2e5",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e7e5",
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1",
        "position fen rnbqkbnr/ppppzppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "position fen",
        "position",
        "position somewhere",
        "position startpos e2e4",
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 99999999999 1",
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 99999999999",
    };
    for (const char* line : bad) {
        uci_command(line);
        std::string r = replies();
        EXPECT_EQ(r.find("info string "), 0u) << line;
        EXPECT_NE(r.find("position refused"), std::string::npos) << line;
        // the board keeps the last good position meanwhile
        EXPECT_EQ(ply, 2) << line;
        EXPECT_EQ(stp->pos_key[0], key0) << line;
        EXPECT_EQ(stp->pos_key[1], key1) << line;
        for (const char* go : {"go depth 2", "go wtime 1000 btime 1000", "go movetime 50"}) {
            uci_command(go);
            r = replies();
            EXPECT_EQ(r.find("info string "), 0u) << line << " / " << go;
            EXPECT_NE(r.find("\nbestmove 0000\n"), std::string::npos) << line << " / " << go << r;
            EXPECT_EQ(r.find("info depth"), std::string::npos) << line << " / " << go << r;
        }
    }
    // ucinewgame is no position: the refusal stands
    uci_command("ucinewgame");
    uci_command("go depth 2");
    EXPECT_NE(replies().find("bestmove 0000"), std::string::npos);
    // a good position ends it
    uci_command("position startpos moves e2e4");
    uci_command("go depth 2");
    const std::string r = replies();
    EXPECT_EQ(r.find("bestmove 0000"), std::string::npos) << r;
    EXPECT_NE(r.find("bestmove "), std::string::npos) << r;
}

// A FEN move number 0 (written by some programs for a set-up position) is
// taken as move 1.
TEST_F(Uci, MoveNumberZeroIsTheFirstMove)
{
    struct Case {
        const char* fen;
        int         plies_before;
    };
    for (const Case& c : {Case{"4k3/8/8/8/8/8/4P3/4K3 w - - 0 0", 0},
                          Case{"4k3/8/8/8/8/8/4P3/4K3 b - - 0 0", 1}}) {
        const char* fen = c.fen;
        uci_command((std::string("position fen ") + fen).c_str());
        EXPECT_EQ(replies(), "") << fen;
        EXPECT_EQ(ply_offset, c.plies_before) << fen;
        char text[100];
        board2standard_fen(text);
        EXPECT_EQ(std::string(text).substr(std::string(text).size() - 4), " 0 1") << text;
        uci_command("go depth 2");
        EXPECT_EQ(replies().find("bestmove 0000"), std::string::npos) << fen;
    }
}

TEST_F(Uci, GoAnswersWithALegalMove)
{
    uci_command("position startpos moves e2e4 e7e5");
    replies();
    uci_command("go depth 3");
    const std::string r = replies();
    const size_t at = r.find("bestmove ");
    ASSERT_NE(at, std::string::npos) << r;
    EXPECT_NE(r.find("info depth 3 seldepth "), std::string::npos) << r;
    EXPECT_NE(r.find(" score cp "), std::string::npos) << r;
    char move[16] = "";
    sscanf(r.c_str() + at, "bestmove %15s", move);
    legal_movegen();
    int index = -1;
    EXPECT_TRUE(find_uci_move(move, index)) << move;
    // the position is the one the GUI set, not the one after the answer
    EXPECT_EQ(ply, 2);
}

TEST_F(Uci, SearchMovesLimitTheChoice)
{
    uci_command("position startpos");
    uci_command("go depth 3 searchmoves a2a3 h2h3");
    std::string r = replies();
    EXPECT_TRUE(r.find("bestmove a2a3") != std::string::npos ||
                r.find("bestmove h2h3") != std::string::npos) << r;
    uci_command("go depth 2 searchmoves e2e5");
    r = replies();
    EXPECT_NE(r.find("info string none of the searchmoves is legal"), std::string::npos) << r;
    EXPECT_NE(r.find("bestmove "), std::string::npos) << r;
}

TEST_F(Uci, MateScoresAndGameEnds)
{
    uci_command("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    uci_command("go depth 3");
    std::string r = replies();
    EXPECT_NE(r.find("score mate 1 "), std::string::npos) << r;
    EXPECT_NE(r.find("bestmove a1a8"), std::string::npos) << r;
    // no legal move: the null move
    uci_command("position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    uci_command("go wtime 1000 btime 1000");
    r = replies();
    EXPECT_NE(r.find("bestmove 0000"), std::string::npos) << r;
}

TEST_F(Uci, Options)
{
    uci_command("setoption name Hash value 2");
    EXPECT_EQ(trans_hash_size, 2 * 1048576 / 28);
    uci_command("setoption name Hash value lots");
    EXPECT_EQ(replies().find("info string"), 0u);
    EXPECT_EQ(trans_hash_size, 2 * 1048576 / 28);
    uci_command("setoption name TablebaseDir value /nonexistent/tb");
    EXPECT_NE(replies().find("info string no tablebases"), std::string::npos);
    EXPECT_FALSE(use_tablebase);
    uci_command("setoption name Ponder value true");
    uci_command("setoption name Selective value true");
    EXPECT_TRUE(use_selective);
    uci_command("setoption name Selective value false");
    EXPECT_FALSE(use_selective);
    uci_command("setoption name NoSuchThing value 3");
    EXPECT_NE(replies().find("info string unknown option NoSuchThing"), std::string::npos);
    uci_command("frobnicate");
    EXPECT_EQ(replies(), "info string unknown command frobnicate\n");
    EXPECT_FALSE(uci_command("quit"));
}

TEST_F(Uci, SetUpTablesAreUsedWhenPresent)
{
    Scratch_Dir scratch(Scratch_Dir::ENTER, "zolt_uci_tb_");
    ASSERT_TRUE(scratch.ok());

    // no tb folder: no tables, and the option says so
    uci_default_tablebases();
    EXPECT_FALSE(use_tablebase);
    EXPECT_STREQ(tablebase_dir, "");
    uci_command("uci");
    EXPECT_NE(replies().find("option name TablebaseDir type string default <empty>\n"), std::string::npos);

    // the folder the set-up makes, with its marker
    ASSERT_EQ(mkdir("tb", 0755), 0);
    FILE* marker = fopen("tb/KK.tbw", "wb");
    ASSERT_NE(marker, nullptr);
    fclose(marker);
    uci_default_tablebases();
    EXPECT_TRUE(use_tablebase);
    EXPECT_STREQ(tablebase_dir, "tb");
    uci_command("uci");
    EXPECT_NE(replies().find("option name TablebaseDir type string default tb\n"), std::string::npos);
}

TEST_F(Uci, TablebaseDirIsTheWholeValue)
{
    // a blank in the folder's name
    Scratch_Dir scratch(Scratch_Dir::STAY, "zolt tb ");
    ASSERT_TRUE(scratch.ok());
    const std::string dir = scratch.path;
    FILE* marker = fopen((dir + "/KK.tbw").c_str(), "wb");
    ASSERT_NE(marker, nullptr);
    fclose(marker);

    uci_command(("setoption name TablebaseDir value " + dir).c_str());
    EXPECT_STREQ(tablebase_dir, dir.c_str());
    EXPECT_TRUE(use_tablebase);
    EXPECT_EQ(replies(), "");

    uci_command("setoption name TablebaseDir value <empty>");
    EXPECT_STREQ(tablebase_dir, "");
    EXPECT_FALSE(use_tablebase);

    uci_command(("setoption name TablebaseDir value " + std::string(100, 'x')).c_str());
    EXPECT_NE(replies().find("info string the tablebase path is longer"), std::string::npos);
    EXPECT_FALSE(use_tablebase);
}

}  // namespace
