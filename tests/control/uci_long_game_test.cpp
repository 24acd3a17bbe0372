// Games from the GUI that are longer than the position's stack: the engine
// must still reach the GUI's position, keep the move number, and see the
// repetitions and the fifty-move count of the plies that matter.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <cstdlib>

#include "control/command.h"
#include "control/console.h"
#include "control/main.h"
#include "control/uci.h"
#include "eval/phase.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/book.h"
#include "tests/support/process_resources.h"
#include "tests/control/uci_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// White has a queen against a knight; both sides shuffle (the queen d1-d2,
// the knight g8-f6) and now and then push a pawn, the only irreversible moves
// of the game. No move ever gives check and the pawns end blocked on ranks 4
// and 5.
const char* const START_FEN = "4k1n1/pppppppp/8/8/8/3P4/PPP1PPPP/3QK3 w - - 0 1";
const char* const WHITE_PAWN_MOVES[] = {"a2a3", "a3a4", "b2b3", "b3b4", "c2c3", "c3c4", "d3d4", "e2e3",
                                        "e3e4", "f2f3", "f3f4", "g2g3", "g3g4", "h2h3", "h3h4"};
const char* const BLACK_PAWN_MOVES[] = {"a7a6", "a6a5", "b7b6", "b6b5", "c7c6", "c6c5", "d7d6",
                                        "d6d5", "e7e6", "e6e5", "g7g6", "g6g5", "h7h6", "h6h5"};

struct Shuffle_Game {
    std::string moves;        // the coordinate moves, space separated
    bool knight_home = true;  // the black knight stands on g8 at the end
};

// plies moves; ply m (from 1) is a pawn move of White when m % gap ==
// white_at, of Black when m % gap == black_at, while pawn moves are left.
Shuffle_Game shuffle_game(int plies, int gap, int white_at, int black_at)
{
    Shuffle_Game g;
    bool queen_home = true;
    size_t white_pawn = 0, black_pawn = 0;
    for (int m = 1; m <= plies; m++) {
        const char* move;
        if (m % 2 == 1) {
            if (m % gap == white_at && white_pawn < std::size(WHITE_PAWN_MOVES)) {
                move = WHITE_PAWN_MOVES[white_pawn++];
            } else {
                move = queen_home ? "d1d2" : "d2d1";
                queen_home = !queen_home;
            }
        } else {
            if (m % gap == black_at && black_pawn < std::size(BLACK_PAWN_MOVES)) {
                move = BLACK_PAWN_MOVES[black_pawn++];
            } else {
                move = g.knight_home ? "g8f6" : "f6g8";
                g.knight_home = !g.knight_home;
            }
        }
        g.moves += move;
        g.moves += ' ';
    }
    return g;
}

class Long_Game : public Uci_Output_Test {
protected:
    static std::string standard_fen()
    {
        char fen[120];
        board2standard_fen(fen);
        return fen;
    }
    // The move of a "bestmove" reply, or "".
    static std::string best_move(const std::string& text)
    {
        size_t at = text.rfind("bestmove ");
        if (at == std::string::npos) return "";
        at += 9;
        return text.substr(at, text.find_first_of(" \n", at) - at);
    }
};

TEST_F(Long_Game, TheEngineReachesTheGuisPositionAndAnswersWithALegalMove)
{
    struct Case {
        int         plies, gap, white_at, black_at;
        const char* fen;   // the position after the game
    };
    const Case cases[] = {
        // a pawn move every 33 plies: one re-base, 75 reversible plies at the end
        {1000, 66, 1, 34, "4k1n1/5p2/8/ppppp1pp/PPPPPPPP/8/3Q4/4K3 w - - 75 501"},
        // two re-bases; the game ends 155 plies after its last pawn move
        {1500, 96, 1, 48, "4k1n1/5p2/8/ppppp1pp/PPPPPPPP/8/3Q4/4K3 w - - 155 751"},
        // 151 reversible plies at the re-base: the last hundred are kept
        {650, 32, 1, 16, "4k3/5p2/5n2/ppppp1pp/PPPPPPPP/8/8/3QK3 w - - 201 326"},
        // the hundredth reversible ply, where the fifty-move rule applies,
        // comes after the re-base
        {605, 36, 1, 18, "4k1n1/5p2/8/ppppp1pp/PPPPPPPP/8/8/3QK3 b - - 100 303"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plies);
        const Shuffle_Game g = shuffle_game(c.plies, c.gap, c.white_at, c.black_at);
        const std::string position = std::string("position fen ") + START_FEN + " moves " + g.moves;
        replies();
        uci_command(position.c_str());
        EXPECT_EQ(replies(), "");
        EXPECT_EQ(standard_fen(), c.fen);
        EXPECT_LT(ply, GAME_PLY_LIMIT);

        uci_command("go depth 2");
        const std::string best = best_move(replies());
        legal_movegen();
        int index = 0;
        EXPECT_TRUE(find_uci_move(best.c_str(), index)) << "bestmove " << best;
        // the search leaves the position as it found it
        EXPECT_EQ(standard_fen(), c.fen);
    }
}

TEST_F(Long_Game, RepetitionsAcrossARebaseAreDraws)
{
    // the last pawn move is Black's 598th ply; the game is re-based at ply
    // 600, and after seven more plies Black can repeat the position after
    // that pawn move for the third time - the only way out of a lost game
    const Shuffle_Game g = shuffle_game(605, 46, 23, 0);
    ASSERT_FALSE(g.knight_home);
    const std::string position = std::string("position fen ") + START_FEN + " moves " + g.moves;
    uci_command(position.c_str());
    EXPECT_EQ(standard_fen(), "4k3/5p2/5n1p/ppppp1p1/PPPPPPP1/8/7P/3QK3 b - - 7 303");
    EXPECT_LT(ply, 605);
    replies();
    uci_command("go depth 2");
    const std::string text = replies();
    EXPECT_EQ(best_move(text), "f6g8");
    EXPECT_NE(text.find("score cp 0 "), std::string::npos) << text;

    // the repetition itself, seen by the draw rules
    uci_command((position + "f6g8").c_str());
    int value = 1;
    EXPECT_TRUE(exact_eval(value));
    EXPECT_EQ(value, 0);
    // one ply short of it there is no draw yet
    uci_command(position.c_str());
    EXPECT_FALSE(exact_eval(value));
}

TEST_F(Long_Game, ConsoleMovesKeepTheWholeGame)
{
    // the console's games keep every ply from the start (the game record and
    // PGN need them), so its move lists stop at the game's length limit
    ASSERT_TRUE(setup_fen_line(START_FEN, nullptr, 0, true));
    const std::string moves = shuffle_game(1000, 66, 1, 34).moves;
    char bad[32] = "";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(play_uci_moves(moves.c_str(), bad, sizeof bad));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("too long"), std::string::npos);
    EXPECT_EQ(ply_offset, 0);
    EXPECT_GT(ply, 700);
    EXPECT_EQ(moves.substr(5 * (size_t)ply, 4), bad);
}

// Irreversible state (the en-passant square, castling rights) of the
// position a game is re-based on: the GUI's next moves must stay legal.
TEST_F(Long_Game, RebasedPositionsKeepEnPassantAndCastling)
{
    struct Case {
        const char* fen;
        const char* white_shuffle[2];
        const char* black_shuffle[2];
        int         shuffles;   // plies of shuffling before the tail
        const char* tail;
        const char* after;
    };
    const Case cases[] = {
        // Black's double step is the 600th ply, the capture the first after the re-base
        {"4k1n1/3p4/8/4P3/8/8/8/3QK3 w - - 0 1", {"d1d2", "d2d1"}, {"g8f6", "f6g8"}, 599,
         "d7d5 e5d6", "4k3/8/3P1n2/8/8/8/8/3QK3 b - - 0 301"},
        // both sides castle right after the re-base
        {"r3k1nr/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", {"b1c3", "c3b1"}, {"g8f6", "f6g8"}, 600,
         "e1g1 e8c8", "2kr2nr/8/8/8/8/8/8/RN3RK1 w - - 0 302"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        std::string moves;
        for (int m = 0; m < c.shuffles; m++) {
            moves += m % 2 == 0 ? c.white_shuffle[(m / 2) % 2] : c.black_shuffle[(m / 2) % 2];
            moves += ' ';
        }
        moves += c.tail;
        replies();
        uci_command((std::string("position fen ") + c.fen + " moves " + moves).c_str());
        EXPECT_EQ(replies(), "");
        EXPECT_EQ(standard_fen(), c.after);
        EXPECT_LT(ply, 600);
    }

    // a castled king stays castled for the evaluation when the castling
    // itself lies before the re-base
    std::string moves = "e1g1 e8c8";
    for (int m = 0; m < 600; m++)
        moves += m % 2 == 0 ? (m % 4 == 0 ? " b1c3" : " c3b1") : (m % 4 == 1 ? " g8f6" : " f6g8");
    uci_command(("position fen r3k1nr/8/8/8/8/8/8/RN2K2R w KQkq - 0 1 moves " + moves).c_str());
    EXPECT_EQ(ply_offset + ply, 602);
    EXPECT_LT(ply, 600);
    EXPECT_EQ(castle_side[WHITE], 1);
    EXPECT_EQ(castle_side[BLACK], 0);
}

// A game from the initial position in which every capture is taken (the
// first one generated), else a move drawn from a fixed sequence is played,
// until at most the given material is left on the board.
std::string exchanging_game(int material)
{
    setup_initial_position();
    std::string moves;
    uint32_t draw = 12345;
    for (int n = 0; n < 400 && stp->material[WHITE] + stp->material[BLACK] > material; n++) {
        legal_movegen();
        const int count = stp->last_move - stp->first_move;
        if (count == 0) break;
        draw = draw * 1103515245u + 12345u;
        uint32_t move = movelist[stp->first_move + (int)((draw >> 16) % (uint32_t)count)];
        for (int i = stp->first_move; i < stp->last_move; i++)
            if (board[move_to(movelist[i])] != EMPTY) {
                move = movelist[i];
                break;
            }
        char text[8];
        sprint_uci_move(text, move);
        if (!game_playmove(move)) break;
        moves += text;
        moves += ' ';
    }
    return moves;
}

// Each "position" sets a game from the initial position up anew, in the
// book phase; without a book move the search must take the phase of the
// position reached (with the null move off in endgames), not the opening's.
TEST_F(Long_Game, GamesFromTheInitialPositionLeaveTheBookPhase)
{
    const std::string endgame = exchanging_game(40000);
    ASSERT_LE(stp->material[WHITE] + stp->material[BLACK], 40000);
    struct Case {
        std::string moves;
        int         phase;
    };
    const Case cases[] = {
        {"", 2},
        {"e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 "
         "h2h3 c6a5 b3c2 c7c5 d2d4 d8c7", 3},
        {endgame, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        uci_command(("position startpos moves " + c.moves).c_str());
        uci_command("go depth 1");
        EXPECT_NE(best_move(replies()), "");
        EXPECT_EQ(game_phase, c.phase);
    }

    // while the book knows a move the book phase stays and the book answers
    book_hash.make(853);
    setup_initial_position();
    legal_movegen();
    int index = 0;
    ASSERT_TRUE(find_uci_move("c2c4", index));
    ASSERT_TRUE(playmove(movelist[index]));
    bool found;
    book_hash.address_w(stp->pos_key, found)->count = 3;
    undomove();
    use_book = true;
    uci_command("position startpos");
    uci_command("go depth 1");
    EXPECT_EQ(best_move(replies()), "c2c4");
    EXPECT_EQ(game_phase, 1);
    use_book = false;
    book_hash.del();
}

}  // namespace

namespace {

// A long session: searches of re-based games alternate with searches of a
// position the tablebases know. Neither the re-base nor the table maps may
// keep descriptors or memory maps from one search to the next.
TEST_F(Long_Game, ALongSessionKeepsNoDescriptorsOrMaps)
{
    Scratch_Dir scratch(Scratch_Dir::STAY, "zolt_uci_tb_");
    ASSERT_TRUE(scratch.ok());
    const std::string dir = scratch.path;
    for (const char* name : {"KK.tbw", "KQK.tbw", "KQK.tbb"}) {
        FILE* f = fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::vector<char> draws(10 * 64 * 64, 0);
        fwrite(draws.data(), 1, draws.size(), f);
        fclose(f);
    }
    uci_command(("setoption name TablebaseDir value " + dir).c_str());
    ASSERT_TRUE(use_tablebase);
    const std::string long_game =
        std::string("position fen ") + START_FEN + " moves " + shuffle_game(700, 60, 1, 30).moves;
    auto search_pair = [&] {
        uci_command(long_game.c_str());
        uci_command("go nodes 300");
        EXPECT_NE(best_move(replies()), "");
        uci_command("position fen 7Q/8/8/8/4K3/8/2k5/8 w - - 0 1");
        uci_command("go depth 2");
        EXPECT_NE(best_move(replies()), "");
    };
    search_pair();
    const int descriptors = open_descriptors(), maps = mapped_regions();
    for (int i = 0; i < 100; i++) search_pair();
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_EQ(mapped_regions(), maps);
    uci_command("setoption name TablebaseDir value <empty>");
    tablebase_forget();
}

}  // namespace
