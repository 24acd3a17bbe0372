// The search threads: a helper's copy of the position, the key history that
// finds repetitions without the table, the counters of the shared table, and
// searches with several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "control/command.h"
#include "control/main.h"
#include "control/uci.h"
#include "eval/eval.h"
#include "eval/pawns.h"
#include "eval/phase.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/perft.h"
#include "position/playmove.h"
#include "search/brute.h"
#include "search/history.h"
#include "search/minimax.h"
#include "search/observer.h"
#include "search/threads.h"
#include "search/time.h"
#include "search/trans.h"
#include "tests/support/search_fixture.h"

namespace {

class Threads : public Search_Fixture {
protected:
    void TearDown() override
    {
        set_search_threads(1);
        Search_Fixture::TearDown();
    }

    static std::string move_text(uint32_t m)
    {
        char buf[16];
        sprint_uci_move(buf, m);
        return buf;
    }

    // Sets up the FEN and plays the game moves (engine-protocol form,
    // blank-separated).
    static void setup(const char* fen, const std::string& moves)
    {
        ASSERT_TRUE(standard_fen2board(fen)) << fen;
        legal_movegen();
        size_t at = 0;
        while (at < moves.size()) {
            size_t end = moves.find(' ', at);
            if (end == std::string::npos) end = moves.size();
            const std::string word = moves.substr(at, end - at);
            at = end + 1;
            int found = -1;
            ASSERT_TRUE(find_uci_move(word.c_str(), found)) << word;
            ASSERT_TRUE(game_playmove(movelist[found]));
            legal_movegen();
        }
    }

    // What a thread sees of its position: the legal moves, the leaves two and
    // three plies down, the key, the static value (the pawn files of the
    // records included), and the repetitions of its history.
    struct View {
        std::vector<std::string> moves;
        uint64_t perft2 = 0, perft3 = 0;
        uint32_t key0 = 0, key1 = 0;
        int ply_now = 0, occurrences = 0, value = 0;
        bool repeats = false;
        bool operator==(const View& o) const
        {
            return moves == o.moves && perft2 == o.perft2 && perft3 == o.perft3 && key0 == o.key0 &&
                   key1 == o.key1 && value == o.value && ply_now == o.ply_now && occurrences == o.occurrences &&
                   repeats == o.repeats;
        }
    };
    static View view()
    {
        View v;
        legal_movegen();
        for (int i = stp->first_move; i < stp->last_move; i++) v.moves.push_back(move_text(movelist[i]));
        std::sort(v.moves.begin(), v.moves.end());
        v.perft2 = perft(2);
        v.perft3 = perft_full(3);
        v.key0 = stp->pos_key[0];
        v.key1 = stp->pos_key[1];
        v.value = eval(false);
        v.ply_now = ply;
        v.occurrences = earlier_occurrences(ply, 3);
        v.repeats = repeats_earlier_position();
        return v;
    }
};

// A helper thread's copy holds the same game: every pointer of the records,
// lists and attack records moved into its own arenas (a pointer left in the
// main thread's arenas shows as wrong moves or counts once the main thread
// plays on), the keys of the earlier positions included.
TEST_F(Threads, ACopiedPositionIsTheSameGameInTheOtherThread)
{
    const struct {
        const char* fen;
        const char* moves;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", ""},
        // castling rights, an en-passant square and a repetition in the game
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "g1f3 g8f6 f3g1 f6g8 e2e4 d7d5 e4e5 f7f5"},
        // promotions and few men
        {"8/2P3k1/8/8/8/8/5p2/K7 w - - 0 1", "c7c8q f2f1q a1a2"},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "e1g1 e8c8"},
        // doubled and missing pawn files
        {"4k3/pp3ppp/8/8/8/2P5/P1P2PPP/4K3 w - - 0 1", "e1d2 e8d7"},
    };
    for (const auto& c : cases) {
        setup(c.fen, c.moves);
        const View here = view();
        const Position_State state = position_state();
        const int phase = game_phase, endgame = endgame_type;
        View there;
        std::promise<void> copied, overwritten;
        std::thread helper([&] {
            init_thread_position();
            copy_position(state);
            game_phase = phase;
            endgame_type = endgame;
            copied.set_value();
            overwritten.get_future().wait();
            there = view();
        });
        // the main thread sets up another game over its own arenas before the
        // helper looks at its copy
        copied.get_future().wait();
        setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
              "a2a4 h7h5 a4a5 h5h4 b2b4 g7g5 b4b5 g5g4 a5a6 b7a6 b5a6 h4h3");
        overwritten.set_value();
        helper.join();
        EXPECT_TRUE(there == here) << c.fen << " / " << c.moves;
    }
}

// The key history: a position repeats when it occurred since the last
// irreversible move, with the same side to move.
TEST_F(Threads, TheKeyHistoryFindsRepetitionsSinceTheLastIrreversibleMove)
{
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const struct {
        const char* moves;
        bool        repeats;
    } cases[] = {
        {"", false},
        {"g1f3 g8f6 f3g1", false},         // another side to move
        {"g1f3 g8f6 f3g1 f6g8", true},     // the initial position again
        {"e2e4 g8f6 g1f3 f6g8 f3g1", false},  // the repeated one lies before the pawn move
        {"e2e4 g8f6 g1f3 f6g8 f3g1 g8f6", true},
        {"g1f3 g8f6 f3g1 f6g8 e2e3 b8c6 f1e2 c6b8 e2f1 e7e6", false},
    };
    for (const auto& c : cases) {
        setup(start, c.moves);
        EXPECT_EQ(repeats_earlier_position(), c.repeats) << c.moves;
    }
}

// While the table is shared every thread tallies its counters and adds them
// to the table's when it flushes: the stamp counts and statistics come out as
// if one thread had stepped them.
TEST_F(Threads, TalliedTableCountersAddUpWhenFlushed)
{
    trans_hash.clear();
    const uint32_t before_writes = trans_hash.writes;
    const unsigned stamp = trans_hash.timestamp;
    trans_hash.shared = true;
    std::thread writer([] {
        for (uint32_t i = 1; i <= 11; i++) {
            const uint32_t key[2] = {i * 7919u, i * 104729u};
            char* entry = nullptr;
            int v, v2, se;
            short d;
            uint32_t m;
            unsigned char b;
            EXPECT_FALSE(read_trans(entry, key, v, v2, d, m, b, se));
            write_trans(entry, key, 5, 0, 16, NO_MOVE, EXACT, 0);
        }
    });
    writer.join();
    // the writer did not flush: nothing reached the table's counters yet
    EXPECT_EQ(trans_hash.timestamp_count[stamp], 0u);
    EXPECT_EQ(trans_hash.writes, before_writes);
    std::thread flusher([] {
        // another thread's tally is its own: nothing to add here
        flush_trans_tally();
    });
    flusher.join();
    EXPECT_EQ(trans_hash.timestamp_count[stamp], 0u);
    trans_hash.shared = false;

    // the same writes again, flushed by the thread that made them
    trans_hash.clear();
    trans_hash.shared = true;
    std::thread writer2([] {
        for (uint32_t i = 1; i <= 11; i++) {
            const uint32_t key[2] = {i * 7919u, i * 104729u};
            char* entry = nullptr;
            int v, v2, se;
            short d;
            uint32_t m;
            unsigned char b;
            read_trans(entry, key, v, v2, d, m, b, se);
            write_trans(entry, key, 5, 0, 16, NO_MOVE, EXACT, 0);
        }
        flush_trans_tally();
    });
    writer2.join();
    trans_hash.shared = false;
    EXPECT_EQ(trans_hash.timestamp_count[stamp], 11u);
    EXPECT_EQ(trans_hash.used, 11u);
    EXPECT_EQ(trans_hash.writes, 11u);
    EXPECT_EQ(trans_hash.reads, 11u);
}

// Searches with 2 to 8 threads end with a legal move and a line that can be
// played, also where the game has repeated positions; afterwards the table is
// no longer shared and holds no mark of an open position.
TEST_F(Threads, SearchesWithSeveralThreadsChooseLegalMoves)
{
    const struct {
        const char* fen;
        const char* moves;
    } positions[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4 e7e5 g1f3 b8c6"},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", ""},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6"},
        // one legal move
        {"7k/8/8/8/8/8/6q1/7K w - - 0 1", ""},
    };
    for (int threads = 2; threads <= 8; threads++) {
        set_search_threads(threads);
        EXPECT_EQ(search_threads, threads);
        for (const auto& p : positions) {
            setup(p.fen, p.moves);
            const int at_ply = ply;
            trans_hash.clear();
            depth_allowed = 4;
            int index = -1;
            brute_force_search(index, NO_MOVE);
            ASSERT_GE(index, stp->first_move) << threads << " " << p.fen;
            ASSERT_LT(index, stp->last_move) << threads << " " << p.fen;
            EXPECT_EQ(ply, at_ply);
            EXPECT_TRUE(playmove(movelist[index])) << threads << " " << p.fen;
            undomove();
            EXPECT_FALSE(trans_hash.shared);
            testing::internal::CaptureStdout();
            trans_hash.check();
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n") << "marks left";
        }
    }
}

// One thread after searches with several is the plain search again: the same
// move and node count as a search that never had helpers.
TEST_F(Threads, OneThreadAfterSeveralSearchesAsBefore)
{
    const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    auto search = [&](int threads) {
        set_search_threads(threads);
        setup(fen, "");
        trans_hash.clear();
        pawn_hash.clear();
        do_command("set seed 1");
        depth_allowed = 4;
        int index = -1;
        brute_force_search(index, NO_MOVE);
        return std::make_pair(movelist[index], count_fnodes + count_lnodes + count_qnodes);
    };
    const auto plain = search(1);
    search(4);
    EXPECT_EQ(search(1), plain);
}

}  // namespace
