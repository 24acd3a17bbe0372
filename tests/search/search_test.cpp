// The tree search, the drivers and the search entry on small positions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/command.h"
#include "control/main.h"
#include "eval/eval.h"
#include "eval/pawns.h"
#include "eval/phase.h"
#include "platform/clock.h"
#include "platform/rand.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "records/book.h"
#include "search/brute.h"
#include "search/driver.h"
#include "search/minimax.h"
#include "search/observer.h"
#include "search/skill.h"
#include "search/time.h"
#include "search/trans.h"
#include "tests/support/legal_line.h"
#include "tests/support/search_fixture.h"

namespace {

class Search : public Search_Fixture {
protected:

    static void setup(const char* fen)
    {
        ASSERT_TRUE(standard_fen2board(fen)) << fen;
        legal_movegen();
    }

    // The tree search called on the current position as if it were a root move's
    // subtree.
    static int search_here(int depth, unsigned char& b)
    {
        ad = 0;
        cm = 0;
        idepth = 0;
        stop_thinking = false;
        allow_stop_thinking = true;
        in_pv = false;
        return minimax(depth, -INFINITE_SCORE, INFINITE_SCORE, b, true);
    }

    static std::string move_text(uint32_t m)
    {
        char buf[16];
        sprint_move_english(buf, m);
        return buf;
    }

    // Plays game moves given in short form, separated by blanks.
    static void play_game(const std::string& line)
    {
        size_t at = 0;
        while (at < line.size()) {
            size_t end = line.find(' ', at);
            if (end == std::string::npos) end = line.size();
            const std::string word = line.substr(at, end - at);
            at = end + 1;
            int found = -1;
            for (int i = stp->first_move; i < stp->last_move; i++)
                if (move_text(movelist[i]) == word) found = i;
            ASSERT_GE(found, 0) << word;
            ASSERT_TRUE(game_playmove(movelist[found]));
            legal_movegen();
        }
    }

    static std::string leftover_marks()
    {
        testing::internal::CaptureStdout();
        trans_hash.check();
        return testing::internal::GetCapturedStdout();
    }
};

// ---------------------------------------------------------------------------
// values of mates, stalemates and repetitions

// A mate value counts plies from the root. It is definite (known whatever
// the depth) only when nothing can change it: the side to move is mated, or
// mates on the next move. A longer mate is the value of this depth: the other
// moves were searched only as deep, and one of them might mate sooner.
TEST_F(Search, MateScoresCountPliesFromTheRoot)
{
    const struct {
        const char*   fen;
        int           depth;
        int           value;
        unsigned char bound;
    } cases[] = {
        // 1. Kb6 Kb8 2. Rh8 mate: the mated side stands at distance 3
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 64, 999999 - 3, EXACT},
        // 1. Rh8 mate
        {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 32, 999999 - 1, DEFINITE},
        // mated at the root itself
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 32, -999999, DEFINITE},
    };
    for (const auto& c : cases) {
        trans_hash.clear();
        setup(c.fen);
        unsigned char b = 0;
        EXPECT_EQ(search_here(c.depth, b), c.value) << c.fen;
        EXPECT_EQ(b, c.bound) << c.fen;
    }
}

TEST_F(Search, MateFromTheTableCountsFromTheNewRoot)
{
    // the first search stores the position after 1. Kb6 Kb8 two plies below
    // its root; met again as a root, it is a mate on the next move
    setup("k7/8/2K5/8/8/8/8/7R w - - 0 1");
    unsigned char b;
    EXPECT_EQ(search_here(64, b), 999999 - 3);
    setup("1k6/8/1K6/8/8/8/8/7R w - - 0 2");
    EXPECT_EQ(search_here(64, b), 999999 - 1);
}

TEST_F(Search, AllMovesIllegalIsStalemateAndDefinite)
{
    // the black king's three pseudo-legal moves all walk into the queen
    setup("k7/8/1Q6/8/8/8/8/7K b - - 0 1");
    unsigned char b;
    EXPECT_EQ(search_here(32, b), 0);
    EXPECT_EQ(b, DEFINITE);
    // and it is stored as such
    char* e;
    int v = 7, v2, se;
    short d;
    uint32_t m;
    unsigned char tb;
    ASSERT_TRUE(read_trans(e, stp->pos_key, v, v2, d, m, tb, se));
    EXPECT_EQ(tb, DEFINITE);
    EXPECT_EQ(v, 0);
}

TEST_F(Search, MarkedPositionIsARepetition)
{
    setup("r3k3/8/8/8/8/8/8/4K2R w - - 0 1");
    char* e;
    int v, v2, se;
    short d;
    uint32_t m;
    unsigned char tb;
    read_trans(e, stp->pos_key, v, v2, d, m, tb, se);
    write_trans(e, stp->pos_key, 1, 0, 16, NO_MOVE, ON_PATH, NO_STATIC_EVAL);
    count_fnodes = count_lnodes = 0;
    unsigned char b;
    EXPECT_EQ(search_here(48, b), 0);
    EXPECT_EQ(count_fnodes, 1);
    EXPECT_EQ(search_here(0, b), 0);   // the horizon too
    EXPECT_EQ(count_lnodes, 1);
}

TEST_F(Search, SearchLeavesThePositionAndNoMarks)
{
    const char* fens[] = {
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    for (const char* fen : fens) {
        setup(fen);
        const uint32_t k0 = stp->pos_key[0], k1 = stp->pos_key[1];
        const int p = ply;
        depth_allowed = 3;
        int index = -1;
        brute_force_search(index, NO_MOVE);
        EXPECT_GE(index, stp->first_move) << fen;
        EXPECT_LT(index, stp->last_move) << fen;
        EXPECT_EQ(stp->pos_key[0], k0);
        EXPECT_EQ(stp->pos_key[1], k1);
        EXPECT_EQ(ply, p);
        EXPECT_EQ(ad, 0);
        EXPECT_TRUE(position_is_ok());
        EXPECT_EQ(leftover_marks(), "\n") << fen;
        EXPECT_EQ(principal_variation[0], movelist[index]);
    }
}

// A draw by repetition that refutes a move only bounds the node's value: the
// side to move may have better, so neither the node's result nor anything above
// it may pass the draw on as settled knowledge.
TEST_F(Search, RepetitionCutOffIsNotDefinite)
{
    // Black is a rook up; the knight and the black king shuffle so that ...Ke8
    // would bring the start position back a third time
    setup("r3k3/8/8/8/8/8/8/4K1N1 w - - 0 1");
    const int path[][2] = {{0x06, 0x25}, {0x74, 0x73}, {0x25, 0x06}, {0x73, 0x74},
                           {0x06, 0x25}, {0x74, 0x73}, {0x25, 0x06}};
    for (const auto& m : path) {
        int index;
        ASSERT_TRUE(find_move(m[0], m[1], index));
        ASSERT_TRUE(game_playmove(movelist[index]));
        legal_movegen();
    }
    int index;
    ASSERT_TRUE(find_move(0x73, 0x74, index));
    const uint32_t repeat = movelist[index];
    game_phase = 3;
    use_null = false;

    // the repetition is tried first and already reaches beta = 0
    ad = 0;
    cm = 0;
    idepth = 0;
    stop_thinking = false;
    allow_stop_thinking = true;
    in_pv = false;
    for (int d = 0; d < MAX_KILLER_AD; d++) killer[d][0] = killer[d][1] = NO_MOVE;
    killer[0][0] = repeat;
    unsigned char b = 0;
    EXPECT_EQ(minimax(32, -1, 0, b, true), 0);
    EXPECT_EQ(b, EXACT);

    // with the whole window the rook wins and nothing is definite
    trans_hash.clear();
    killer[0][0] = repeat;
    EXPECT_GT(search_here(32, b), 1000);
    EXPECT_EQ(b, EXACT);
}

// A node whose best move only reaches the alpha it was given has failed low:
// its entry is an upper bound, while a best move inside the window is exact.
TEST_F(Search, FailLowAtAlphaIsStoredAsUpperBound)
{
    // no captures anywhere: the one-ply values are the children's evaluations
    setup("4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1");
    game_phase = 3;
    unsigned char b;
    const int v = search_here(16, b);
    auto stored_flags = [](int& value) {
        char* e;
        int v2, se;
        short d;
        uint32_t m;
        unsigned char tb = 0;
        EXPECT_TRUE(read_trans(e, stp->pos_key, value, v2, d, m, tb, se));
        return tb;
    };
    struct Case { int alpha, beta; unsigned char flags; } cases[] = {
        {v, v + 50, UPPER_BOUND},       // best = alpha: a fail low
        {v - 1, v + 50, EXACT},         // best just above alpha
        {v + 10, v + 50, UPPER_BOUND},  // plainly below
    };
    for (const Case& c : cases) {
        trans_hash.clear();
        ad = 0;
        in_pv = false;
        EXPECT_EQ(minimax(16, c.alpha, c.beta, b, true), v);
        int value = 0;
        EXPECT_EQ(stored_flags(value), c.flags) << c.alpha - v;
        EXPECT_EQ(value, v);
    }
}

// ---------------------------------------------------------------------------
// extensions and the null move

TEST_F(Search, ExtensionsNeverDeepenTheChild)
{
    struct Case { int depth, check_ext; bool check, recapture, seventh; int child; } cases[] = {
        {16, 0, false, false, false, 0},
        {16, 0, true, false, false, 14},    // a check stays a horizon node
        {16, 0, false, false, true, 16},    // pawn to the seventh: full depth
        {16, 16, false, false, false, 16},  // single reply to check
        {16, 8, false, true, false, 16},    // in check and a recapture
        {32, 8, true, true, true, 32},      // never more than the node's own depth
        {48, 0, false, true, false, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(child_depth(c.depth, move_extension(c.check_ext, c.check, c.recapture, c.seventh)),
                  c.child)
            << c.depth << " " << c.check_ext << c.check << c.recapture << c.seventh;
}

// On the main line a node generates its moves before anything is searched, also
// where the line has ended; elsewhere a cut-off by the hash move needs no
// generation at all.
TEST_F(Search, MainLineGeneratesBeforeTheHashMove)
{
    setup("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    game_phase = 3;
    use_null = false;
    int index;
    ASSERT_TRUE(find_move(0x01, 0x22, index));  // b1-c3 as the hash move
    const uint32_t hash_move = movelist[index];
    for (bool main_line : {true, false}) {
        trans_hash.clear();
        char* e;
        int v, v2, se;
        short d;
        uint32_t m;
        unsigned char tb;
        read_trans(e, stp->pos_key, v, v2, d, m, tb, se);
        write_trans(e, stp->pos_key, 1, 0, 0, hash_move, NO_BOUND, NO_STATIC_EVAL);
        ad = 0;
        cm = 0;
        idepth = 0;
        stop_thinking = false;
        pv[0][0] = NO_MOVE;
        in_pv = main_line;
        count_movegen = 0;
        unsigned char b;
        // any move reaches this beta: the hash move cuts off
        minimax(16, -INFINITE_SCORE, -500000, b, true);
        EXPECT_EQ(count_movegen, main_line ? 1 : 0) << main_line;
        EXPECT_EQ(killer[0][0], hash_move);
    }
}

TEST_F(Search, NullMoveConditions)
{
    setup("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    game_phase = 3;
    EXPECT_TRUE(null_move_allowed(32, true));
    EXPECT_FALSE(null_move_allowed(32, false));   // the reply to a null move
    EXPECT_FALSE(null_move_allowed(31, true));    // needs two plies
    game_phase = 4;
    EXPECT_FALSE(null_move_allowed(64, true));    // not in the endgame
    game_phase = 3;
    use_null = false;
    EXPECT_FALSE(null_move_allowed(64, true));
    use_null = true;
    setup("rnb1kbnr/pppp1ppp/8/4p3/5P1q/8/PPPPP1PP/RNBQKBNR w KQkq - 1 3");   // in check
    game_phase = 3;
    EXPECT_FALSE(null_move_allowed(64, true));
}

// ---------------------------------------------------------------------------
// the drivers' windows

struct Window_Log {
    std::vector<std::pair<int, int>> windows;
    std::vector<int> results;
    size_t next = 0;
};
Window_Log window_log;

int scripted_search(int, int alpha, int beta, unsigned char& b, bool)
{
    window_log.windows.push_back({alpha, beta});
    b = EXACT;
    return window_log.results[window_log.next++];
}

void script(std::vector<int> results)
{
    window_log = Window_Log();
    window_log.results = std::move(results);
    driver_search = scripted_search;
    count_fail_low = count_fail_high = 0;
    stop_thinking = false;
}

typedef std::vector<std::pair<int, int>> Windows;

TEST_F(Search, ExactSearchFollowsTheValueOneWay)
{
    setup("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    playmove(movelist[stp->first_move]);
    cm = 0;
    unsigned char b;

    script({100});
    EXPECT_EQ(exact_search(32, 100, b), 100);
    EXPECT_EQ(window_log.windows, (Windows{{-150, 350}}));

    script({-300, -600, -700});
    EXPECT_EQ(exact_search(32, 0, b), -700);
    EXPECT_EQ(window_log.windows, (Windows{{-250, 250}, {-550, -50}, {-850, -350}}));
    EXPECT_EQ(count_fail_low, 2);

    // a fail high after a fail low ends it
    script({-300, 0});
    EXPECT_EQ(exact_search(32, 0, b), 0);
    EXPECT_EQ(window_log.windows, (Windows{{-250, 250}, {-550, -50}}));
    EXPECT_EQ(count_fail_low, 1);
    EXPECT_EQ(count_fail_high, 0);

    script({400, 700, 300});
    EXPECT_EQ(exact_search(32, 0, b), 300);
    EXPECT_EQ(window_log.windows, (Windows{{-250, 250}, {150, 650}, {450, 950}}));
    EXPECT_EQ(count_fail_high, 2);
    undomove();
}

TEST_F(Search, LowerBoundWindowWidensDownward)
{
    setup("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    playmove(movelist[stp->first_move]);
    cm = 0;
    unsigned char b;

    script({40});   // worth exactly b
    EXPECT_EQ(lower_bound_search_window(32, 40, b), 40);
    EXPECT_EQ(b, EXACT);
    EXPECT_EQ(window_log.windows, (Windows{{39, 41}}));

    script({41});   // at least b + 1: a bound
    EXPECT_EQ(lower_bound_search_window(32, 40, b), 41);
    EXPECT_EQ(b, LOWER_BOUND);

    script({-10, -300, -2000, -8000, -9000});
    EXPECT_EQ(lower_bound_search_window(32, 0, b), -9000);
    EXPECT_EQ(window_log.windows, (Windows{{-1, 1}, {-260, -9}, {-1550, -299}, {-7250, -1999},
                                           {-2000000, -7999}}));
    EXPECT_EQ(count_fail_low, 4);
    EXPECT_EQ(b, EXACT);
    undomove();
}

TEST_F(Search, AfterSearchAndAb)
{
    unsigned char b;
    script({11});
    EXPECT_EQ(after_search(32, 0, 10, b), 11);
    EXPECT_EQ(b, LOWER_BOUND);
    EXPECT_EQ(window_log.windows, (Windows{{0, 11}}));

    script({-5});
    testing::internal::CaptureStdout();
    EXPECT_EQ(after_search(32, 0, 10, b), -5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "with a nice surprize \n");
    EXPECT_EQ(b, EXACT);

    // while the engine protocol owns standard output the note goes elsewhere
    script({-5});
    run_mode = MODE_UCI;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    after_search(32, 0, 10, b);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "with a nice surprize \n");
    run_mode = MODE_GRAPHICS;

    script({3});
    EXPECT_EQ(ab(32, 7, b), 3);
    EXPECT_EQ(window_log.windows, (Windows{{6, 2000000}}));
}

int stopping_search(int depth, int alpha, int beta, unsigned char& b, bool allow)
{
    stop_thinking = true;
    return scripted_search(depth, alpha, beta, b, allow);
}

TEST_F(Search, DriversGiveUpOnAStop)
{
    unsigned char b;
    script({-900});
    driver_search = stopping_search;
    EXPECT_EQ(exact_search(32, 0, b), 0);
    script({-900});
    driver_search = stopping_search;
    EXPECT_EQ(lower_bound_search_window(32, 0, b), 0);
    EXPECT_EQ(window_log.windows.size(), 1u);
    script({-900});
    driver_search = stopping_search;
    EXPECT_EQ(after_search(32, 0, 10, b), -900);   // returns what it found
}

// ---------------------------------------------------------------------------
// the search entry

TEST_F(Search, SingleLegalMoveEndsAfterTheFirstIteration)
{
    setup("2k3r1/8/8/8/8/P7/1r6/7K w - - 0 1");
    ASSERT_EQ(stp->last_move - stp->first_move, 1);
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(index, stp->first_move);
    EXPECT_EQ(full_depth, 0);
    EXPECT_EQ(move_text(principal_variation[0]), "a4");
}

TEST_F(Search, MateInTwoIsFoundAndEndsTheSearch)
{
    setup("k7/8/2K5/8/8/8/8/7R w - - 0 1");
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(val[index - stp->first_move], 999999 - 3);
    EXPECT_LT(full_depth, 6);
    char text[16];
    sprint_val(text, val[index - stp->first_move]);
    EXPECT_STREQ(text, "mate2");
}

TEST_F(Search, MateRememberedFromAnEarlierSearchDoesNotEndTheSearch)
{
    // Rh8 mates at once; the table claims (as if from an earlier search) that
    // Rh2 mates in five. Taking the remembered mate at the first iteration
    // would play a slower mate each move, which need never arrive.
    setup("k7/8/1K6/8/8/8/8/7R w - - 0 1");
    int slow = -1, quick = -1;
    for (int i = stp->first_move; i < stp->last_move; i++) {
        if (move_text(movelist[i]) == "Rh2") slow = i;
        if (move_text(movelist[i]) == "Rh8") quick = i;
    }
    ASSERT_GE(slow, 0);
    ASSERT_GE(quick, 0);
    const uint32_t slow_move = movelist[slow], quick_move = movelist[quick];
    ASSERT_TRUE(playmove(slow_move));
    {
        char* e;
        int v = 0, v2 = 0, se = 0;
        short d = 0;
        uint32_t m = NO_MOVE;
        unsigned char tb = NO_BOUND;
        read_trans(e, stp->pos_key, v, v2, d, m, tb, se);
        // the side to move there is mated nine plies later, counted from itself
        write_trans(e, stp->pos_key, 9 - MATE_SCORE, 9 - MATE_SCORE, 160, NO_MOVE, DEFINITE, NO_STATIC_EVAL);
    }
    undomove();
    legal_movegen();

    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(movelist[index], quick_move);
    EXPECT_EQ(val[index - stp->first_move], MATE_SCORE - 1);
    EXPECT_NE(movelist[index], slow_move);

    // a mate that the iteration reaches itself still ends the search at once
    EXPECT_TRUE(mate_within_iteration(MATE_SCORE - 1, 0));
    EXPECT_TRUE(mate_within_iteration(MATE_SCORE - 3, 2));
    EXPECT_FALSE(mate_within_iteration(MATE_SCORE - 5, 2));
    EXPECT_FALSE(mate_within_iteration(1250, 20));
    EXPECT_FALSE(mate_within_iteration(-MATE_SCORE + 1, 20));
}

// Every line shown during a search (the read-outs, which the engine protocol
// sends as its pv) and the line left for the caller can be played from the
// root position.
static std::vector<std::string> illegal_lines;
static bool check_shown_line(int, char, int c)
{
    if (!legal_line(pv[c], MAX_AD)) {
        std::string text;
        char buf[16];
        for (int i = 0; i < MAX_AD && pv[c][i] != NO_MOVE; i++) {
            sprint_move_english(buf, pv[c][i]);
            text += std::string(buf) + " ";
        }
        illegal_lines.push_back(text);
    }
    return false;
}

TEST_F(Search, LinesThroughADrawnRepetitionArePlayable)
{
    // the same men searched first without the history, leaving long lines
    // behind for every root move
    const char* fen = "7k/8/8/8/8/8/2Q5/6K1 b - - 0 1";
    setup(fen);
    depth_allowed = 5;
    int index = -1;
    brute_force_search(index, NO_MOVE);

    // now Kh8 brings back the position after 2...Kh8 a third time: the draw
    // rule settles it (the lone king's best), and its line is the move alone
    setup(fen);
    play_game("Kg8 Kh1 Kh8 Kg1 Kg8 Kh1 Kh8 Kg1 Kg8 Kh1");
    illegal_lines.clear();
    search_observer.report = check_shown_line;
    brute_force_search(index, NO_MOVE);
    search_observer = Search_Observer();
    EXPECT_EQ(move_text(movelist[index]), "Kh8");
    EXPECT_EQ(val[index - stp->first_move], 0);
    EXPECT_EQ(principal_variation[1], NO_MOVE);
    EXPECT_TRUE(illegal_lines.empty()) << illegal_lines.front();
    EXPECT_TRUE(legal_line(principal_variation, 100));
}

// What each read-out says: the root move shown and its value.
std::vector<std::pair<std::string, int>> shown_moves;
static bool note_shown_move(int, char, int c)
{
    char text[16];
    sprint_move_english(text, movelist[stp->first_move + c]);
    shown_moves.emplace_back(text, val[c]);
    return false;
}

TEST_F(Search, ASettledBestMoveStaysTheBestShown)
{
    // Kh8 draws by repetition, settled by the first iteration; the other king
    // moves lose to the queen. A later iteration searches only those, and
    // none of them, however good among themselves, is a new best.
    setup("7k/8/8/8/8/8/2Q5/6K1 b - - 0 1");
    play_game("Kg8 Kh1 Kh8 Kg1 Kg8 Kh1 Kh8 Kg1 Kg8 Kh1");
    depth_allowed = 4;
    shown_moves.clear();
    search_observer.report = note_shown_move;
    int index = -1;
    brute_force_search(index, NO_MOVE);
    search_observer = Search_Observer();
    EXPECT_EQ(move_text(movelist[index]), "Kh8");
    ASSERT_FALSE(shown_moves.empty());
    for (const auto& shown : shown_moves) {
        EXPECT_EQ(shown.first, "Kh8");
        EXPECT_EQ(shown.second, 0);
    }
}

TEST_F(Search, NodeWithoutALegalMoveLeavesNoLine)
{
    // 1. Qc8 mates and 1. Qc7 stalemates. The stalemated king's pseudo-legal
    // moves are all illegal, and none of them may stand in the line of Qc7
    setup("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1");
    depth_allowed = 3;
    illegal_lines.clear();
    search_observer.report = check_shown_line;
    int index = -1;
    brute_force_search(index, NO_MOVE);
    search_observer = Search_Observer();
    EXPECT_EQ(move_text(movelist[index]), "Qc8");
    EXPECT_EQ(principal_variation[1], NO_MOVE);
    EXPECT_TRUE(illegal_lines.empty()) << illegal_lines.front();
    for (int c = 0; c < stp->last_move - stp->first_move; c++) {
        EXPECT_TRUE(legal_line(pv[c], MAX_AD)) << move_text(pv[c][0]);
        if (move_text(pv[c][0]) == "Qc7") {
            EXPECT_EQ(val[c], 0);
            EXPECT_EQ(pv[c][1], NO_MOVE);
        }
    }
}

TEST_F(Search, MateOnTheHundredthHalfMoveStands)
{
    // Rd8 mates on the move that completes the hundred half-moves; a pawn
    // move would start the count again, but the mate beats the draw
    setup("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 99 80");
    depth_allowed = 4;
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(move_text(movelist[index]), "Rd8");
    EXPECT_EQ(val[index - stp->first_move], MATE_SCORE - 1);

    // past the hundredth half-move every move that keeps the count going is
    // a draw, except the mate
    setup("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 101 80");
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(move_text(movelist[index]), "Rd8");
    for (int c = 0; c < stp->last_move - stp->first_move; c++) {
        const uint32_t m = movelist[stp->first_move + c];
        const bool resets = ((m >> 8) & 0x3F) == PAWN || (m & 0x3F) != 0;
        if (resets) continue;
        EXPECT_EQ(val[c], move_text(m) == "Rd8" ? MATE_SCORE - 1 : 0) << move_text(m);
    }
}

// Whether the table holds an entry for `key`.
static bool table_holds(const uint32_t* key)
{
    char* e;
    int v = 0, v2 = 0, se = 0;
    short d = 0;
    uint32_t m = NO_MOVE;
    unsigned char tb = NO_BOUND;
    return read_trans(e, key, v, v2, d, m, tb, se);
}

TEST_F(Search, TableStartsAfreshWhenTheGameRepeatsAPosition)
{
    // A value in the table may rest on a line the opponent can now turn into
    // a threefold repetition; after the game repeats a position the search
    // does not reuse what earlier searches stored.
    struct Case {
        const char* moves;
        bool repeated;
    } cases[] = {
        {"Nf3 Nf6 Nc3 Nc6", false},
        {"Nf3 Nf6 Ng1 Ng8", true},       // the start position again, White to move
        {"Nf3 Nf6 Ng1 Ng8 Nc3", true},   // repeated one ply before the search
        {"Nf3 Nf6 Ng1 Ng8 e4 e5", false} // a pawn move since: the old positions cannot recur
    };
    for (const Case& c : cases) {
        setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        const std::string line = c.moves;
        size_t at = 0;
        while (at < line.size()) {
            size_t end = line.find(' ', at);
            if (end == std::string::npos) end = line.size();
            const std::string word = line.substr(at, end - at);
            at = end + 1;
            int found = -1;
            for (int i = stp->first_move; i < stp->last_move; i++)
                if (move_text(movelist[i]) == word) found = i;
            ASSERT_GE(found, 0) << word;
            ASSERT_TRUE(game_playmove(movelist[found]));
            legal_movegen();
        }
        EXPECT_EQ(game_repetition_since_last_search(), c.repeated) << c.moves;

        // an entry stored by an earlier search, for a position of this game
        const uint32_t remembered[2] = {stp->pos_key[0] ^ 0x5A5A5A5Au, stp->pos_key[1]};
        {
            char* e;
            int v = 0, v2 = 0, se = 0;
            short d = 0;
            uint32_t m = NO_MOVE;
            unsigned char tb = NO_BOUND;
            read_trans(e, remembered, v, v2, d, m, tb, se);
            write_trans(e, remembered, 4000, 4000, 64, NO_MOVE, EXACT, NO_STATIC_EVAL);
        }
        depth_allowed = 2;
        int index;
        brute_force_search(index, NO_MOVE);
        EXPECT_EQ(table_holds(remembered), !c.repeated) << c.moves;
    }
}

bool stop_at_once(bool)
{
    return true;
}

TEST_F(Search, FirstIterationIsNeverInterrupted)
{
    setup("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    search_observer.poll = stop_at_once;
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(full_depth, 0);
    EXPECT_GE(index, stp->first_move);
    EXPECT_LT(index, stp->last_move);
    EXPECT_GT(count_lnodes + count_qnodes, 0);
    EXPECT_EQ(leftover_marks(), "\n");

    // the clock: no time at all still gives the first iteration
    search_observer = Search_Observer();
    time_allowed = -1;
    index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(full_depth, 0);
    EXPECT_GE(index, stp->first_move);
}

// A clock that moves on a millisecond at every reading, as a loaded machine
// would: the first iteration reads it once every 1001 nodes.
int64_t clock_now = 0;
int64_t clock_of_readings()
{
    return ++clock_now;
}

// In rare positions the first iteration's capture search runs to hundreds of
// thousands of nodes; nothing else can stop it, so the clock's brake does,
// and the move is one the iteration has searched.
TEST_F(Search, FirstIterationStopsAtTheClocksBrake)
{
    const char* fen = "r2r2k1/4bppp/1pqp1n2/p1n1p3/P1P1P3/Q1BP1N2/4BPPP/1R3RK1 w - - 2 21";
    const int seed = 2;   // a root order whose first iteration takes 200,000 nodes
    depth_allowed = 1;
    int32_t s = ~seed;
    ran1(&s);
    setup(fen);
    int index = -1;
    brute_force_search(index, NO_MOVE);
    const int64_t unbraked = count_fnodes + count_lnodes + count_qnodes;
    ASSERT_GT(unbraked, 100000);

    s = ~seed;
    ran1(&s);
    setup(fen);
    trans_hash.clear();
    pawn_hash.clear();
    clock_now = 0;
    clock_set_source(clock_of_readings);
    first_iteration_limit = 20;
    index = -1;
    brute_force_search(index, NO_MOVE);
    clock_set_source(nullptr);
    const int64_t braked = count_fnodes + count_lnodes + count_qnodes;
    EXPECT_LT(braked, 30 * 1001);
    EXPECT_GE(index, stp->first_move);
    EXPECT_LT(index, stp->last_move);
    EXPECT_EQ(first_iteration_limit, -1);   // the brake was this search's only
    EXPECT_EQ(leftover_marks(), "\n");
}

// Black promotes with check and White's king has few squares: the driver's
// null windows around a mate value (is there a mate within seven plies?) used
// to follow every line of checks, extended at nearly full depth, thirty plies
// deep and more; a fixed five-ply search did not end within minutes. Windows
// no mate at that distance can reach are decided at once.
int64_t nodes_before_stop = 0;
bool stop_after_nodes(bool)
{
    return count_fnodes + count_lnodes + count_qnodes > nodes_before_stop;
}

TEST_F(Search, MateWindowsBeyondTheirDistanceEndAtOnce)
{
    trans_hash.del();
    trans_hash.make(36000);   // about 1 MB
    setup("8/3k4/1R4Q1/2p1p3/2P1K3/7N/1p6/6R1 b - - 0 58");
    depth_allowed = 5;
    time_allowed = 1000000;
    nodes_before_stop = 5000000;
    search_observer.poll = stop_after_nodes;
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_FALSE(stop_thinking) << "stopped after " << nodes_before_stop << " nodes";
    EXPECT_EQ(full_depth, 4);   // iterations count from 0: the fifth completed
    ASSERT_GE(index, stp->first_move);
    EXPECT_LT(index, stp->last_move);
    EXPECT_TRUE(legal_line(principal_variation, 100));
    EXPECT_EQ(leftover_marks(), "\n");
}

// Below full strength the move is a random choice among the best root
// moves; after a first iteration stopped by the brake, the moves it did not
// reach have only their starting values, and the choice is the best of the
// moves searched, as at full strength.
TEST_F(Search, ABrakedFirstIterationBelowFullStrengthPlaysASearchedMove)
{
    const char* fen = "r2r2k1/4bppp/1pqp1n2/p1n1p3/P1P1P3/Q1BP1N2/4BPPP/1R3RK1 w - - 2 21";
    uint32_t chosen[2];
    for (int limited = 0; limited < 2; limited++) {
        set_skill(limited ? 0 : FULL_SKILL);
        int32_t s = ~2;
        ran1(&s);
        setup(fen);
        trans_hash.clear();
        pawn_hash.clear();
        clock_now = 0;
        clock_set_source(clock_of_readings);
        first_iteration_limit = 20;
        int index = -1;
        brute_force_search(index, NO_MOVE);
        clock_set_source(nullptr);
        ASSERT_GE(index, stp->first_move);
        ASSERT_LT(index, stp->last_move);
        chosen[limited] = movelist[index];
    }
    set_skill(FULL_SKILL);
    EXPECT_EQ(move_text(chosen[1]), move_text(chosen[0]));
}

TEST_F(Search, EverySearchAdvancesTheStampsOnce)
{
    setup("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    depth_allowed = 3;
    int index;
    const uint32_t t0 = trans_hash.timestamp, p0 = pawn_hash.timestamp;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(trans_hash.timestamp, (t0 + 1) % 16);
    EXPECT_EQ(pawn_hash.timestamp, (p0 + 1) % 16);

    // pondering on the expected reply is a search too, and leaves the position
    ASSERT_NE(principal_variation[1], NO_MOVE);
    ASSERT_TRUE(game_playmove(principal_variation[0]));
    const uint32_t k0 = stp->pos_key[0];
    legal_movegen();
    ponder_brute_force_search(index);
    EXPECT_EQ(trans_hash.timestamp, (t0 + 2) % 16);
    EXPECT_FALSE(pondering);
    EXPECT_EQ(stp->pos_key[0], k0);
}

TEST_F(Search, ResignationNeedsTwoCompletedIterations)
{
    setup("4k3/8/8/8/1r1q4/8/8/7K w - - 0 1");
    int index;
    depth_allowed = 2;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(full_depth, 1);
    EXPECT_FALSE(we_will_resign);
    depth_allowed = 3;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(full_depth, 2);
    EXPECT_TRUE(we_will_resign);
}

TEST_F(Search, NoMovesLeavesTheIndexAlone)
{
    setup("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1");
    int index = 12345;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(index, 12345);
}

TEST(SearchValue, Texts)
{
    struct Case { int v; const char* text; } cases[] = {
        {999998, "mate1"},       {999999 - 3, "mate2"}, {-999999, "-mate1"}, {-999999 + 2, "-mate2"},
        {1250, " 1.250"},        {0, " 0.000"},         {-500, "-0.500"},    {900000, " 900.000"},
    };
    for (const Case& c : cases) {
        char buf[32];
        sprint_val(buf, c.v);
        EXPECT_STREQ(buf, c.text) << c.v;
    }
}

}  // namespace

namespace {

TEST(BookChoice, WalksTheWeightsLargestFirst)
{
    const uint32_t w[] = {1, 0, 3};
    struct Case { uint32_t r; int chosen; } cases[] = {{0, 2}, {2, 2}, {3, 0}, {4, -1}};
    for (const Case& c : cases) EXPECT_EQ(weighted_book_choice(w, 3, c.r), c.chosen) << c.r;
    const uint32_t none[] = {0, 0};
    EXPECT_EQ(weighted_book_choice(none, 2, 0), -1);
    // weights summing past 2^32: a draw in the upper part still reaches the lighter move
    const uint32_t heavy[] = {4000000000u, 3000000000u};
    EXPECT_EQ(weighted_book_choice(heavy, 2, 3999999999ull), 0);
    EXPECT_EQ(weighted_book_choice(heavy, 2, 6999999999ull), 1);
}

class BookSearch : public Search {};

TEST_F(BookSearch, BookPhasePlaysABookMoveWithoutSearching)
{
    book_hash.make(1009);
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // the positions after 1. e4 (3 games) and 1. d4 (1 game)
    const char* moves[] = {"e4", "d4"};
    const uint32_t counts[] = {3, 1};
    for (int i = 0; i < 2; i++) {
        int index;
        ASSERT_TRUE(ascii2move(moves[i], index));
        playmove(movelist[index]);
        bool found;
        Book_Entry* e = book_hash.address_w(stp->pos_key, found);
        ASSERT_NE(e, nullptr);
        e->count = counts[i];
        undomove();
    }
    use_book = true;
    game_phase = 1;
    const uint32_t t0 = trans_hash.timestamp;
    int index = -1;
    brute_force_search(index, NO_MOVE);
    const std::string chosen = move_text(movelist[index]);
    EXPECT_TRUE(chosen == "e4" || chosen == "d4") << chosen;
    EXPECT_EQ(trans_hash.timestamp, t0);   // no search ran
    EXPECT_EQ(game_phase, 1);

    // without a book move the search runs, in the opening phase
    use_book = false;
    depth_allowed = 2;
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(trans_hash.timestamp, (t0 + 1) % 16);
    book_hash.del();
}

}  // namespace

namespace {

// The evaluation's use of the pawn hash.
class PawnTerm : public Search {};

TEST_F(PawnTerm, CachedByPawnKey)
{
    setup("4k3/pp3ppp/8/3p4/3P4/8/PP3PPP/4K3 w - - 0 1");
    pawn_hash.clear();
    eval(false);
    EXPECT_EQ(pawn_hash.writes, 1u);
    const uint32_t hits = pawn_hash.hits;
    const int v = eval(false);
    EXPECT_EQ(pawn_hash.hits, hits + 1);
    EXPECT_EQ(pawn_hash.writes, 1u);
    EXPECT_EQ(eval(false), v);

    // the same pawns with other pieces share the entry
    setup("r3k3/pp3ppp/8/3p4/3P4/8/PP3PPP/4K2R w - - 0 1");
    eval(false);
    EXPECT_EQ(pawn_hash.used, 1u);
    EXPECT_EQ(pawn_hash.writes, 1u);
}

TEST_F(PawnTerm, NotStoredOnceSeventyPercentIsCurrent)
{
    pawn_hash.del();
    pawn_hash.make(3);   // 3 entries, limit 2
    const char* fens[] = {
        "4k3/p7/8/8/8/8/P7/4K3 w - - 0 1",
        "4k3/1p6/8/8/8/8/1P6/4K3 w - - 0 1",
        "4k3/2p5/8/8/8/8/2P5/4K3 w - - 0 1",
        "4k3/3p4/8/8/8/8/3P4/4K3 w - - 0 1",
    };
    for (const char* fen : fens) {
        setup(fen);
        eval(false);
    }
    EXPECT_EQ(pawn_hash.writes, 2u);
    EXPECT_EQ(pawn_hash.timestamp_count[pawn_hash.timestamp], 2u);
}

}  // namespace

namespace {

TEST_F(Search, TwoHundredEighteenRootMoves)
{
    setup("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
    ASSERT_EQ(stp->last_move - stp->first_move, 218);
    depth_allowed = 2;
    int index = -1;
    brute_force_search(index, NO_MOVE);
    EXPECT_GE(index, stp->first_move);
    EXPECT_LT(index, stp->last_move);
    EXPECT_GT(val[index - stp->first_move], 900000);   // mates abound
    EXPECT_EQ(leftover_marks(), "\n");
}

}  // namespace

// ---------------------------------------------------------------------------
// the observer

namespace {

std::vector<std::string> told;   // what the search told its observer
std::vector<long long> poll_nodes;   // the node count at each poll
long long nodes_now() { return (long long)count_fnodes + count_lnodes + count_qnodes; }

Search_Observer recording_observer()
{
    Search_Observer o;
    o.begin = [] { told.push_back("begin"); };
    o.poll = [](bool interruptible) {
        poll_nodes.push_back(nodes_now());
        if (!interruptible) told.push_back("poll without stops");
        return false;
    };
    o.report = [](int depth, char marker, int) {
        told.push_back("report " + std::to_string(depth) + marker);
        return false;
    };
    o.book_move = [](uint32_t m) {
        char buf[16];
        sprint_move_english(buf, m);
        told.push_back(std::string("book ") + buf);
    };
    o.end = [](bool searched) { told.push_back(searched ? "end searched" : "end"); };
    return o;
}

}  // namespace

// A search tells its observer that it begins, each new best move of an
// iteration after the first ('+') and each iteration's result (' ', the
// depth one more than the iteration), and that it ends; it asks the observer
// every 1001 nodes from the second iteration on whether to stop.
TEST_F(Search, ObserverIsToldTheSearchInOrder)
{
    setup("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    depth_allowed = 3;
    told.clear();
    poll_nodes.clear();
    search_observer = recording_observer();
    int index = -1;
    brute_force_search(index, NO_MOVE);
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told.front(), "begin");
    EXPECT_EQ(told.back(), "end searched");
    EXPECT_EQ(told[1], "report 1 ");   // the first iteration shows only its result
    EXPECT_EQ(told[told.size() - 2], "report 3 ");
    int results = 0;
    for (size_t i = 1; i + 1 < told.size(); i++) {
        const std::string& t = told[i];
        ASSERT_EQ(t.compare(0, 7, "report "), 0) << t;
        if (t.back() == ' ') EXPECT_EQ(t, "report " + std::to_string(++results) + " ");
        else EXPECT_EQ(t, "report " + std::to_string(results) + "+");
    }
    EXPECT_EQ(results, 3);
    ASSERT_GE(poll_nodes.size(), 2u);
    for (size_t i = 1; i < poll_nodes.size(); i++) EXPECT_EQ(poll_nodes[i] - poll_nodes[i - 1], 1001) << i;
}

// A book move and a position without moves: begin, the book move, the end
// without a search.
TEST_F(BookSearch, ObserverIsToldTheBookMove)
{
    book_hash.make(1009);
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    int index;
    ASSERT_TRUE(ascii2move("e4", index));
    playmove(movelist[index]);
    bool found;
    book_hash.address_w(stp->pos_key, found)->count = 1;
    undomove();
    use_book = true;
    game_phase = 1;
    told.clear();
    search_observer = recording_observer();
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(told, (std::vector<std::string>{"begin", "book e4", "end"}));
    book_hash.del();

    setup("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");   // mated
    told.clear();
    brute_force_search(index, NO_MOVE);
    EXPECT_EQ(told, (std::vector<std::string>{"begin", "end"}));
}
