/*
 * Feeds lines to the console's command interpreter and checks what they change: settings, table
 * sizes, the position, the printed text and the returned truth value. Nearly all of that is global
 * state that outlives a test, so the fixture sets small tables, a short search and the initial
 * position before each of its tests. Tests about refused input first bring the state to a known
 * value that differs from the default, then show that it is still there. The move number test
 * stands outside the fixture and does its own set-up.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "control/command.h"
#include "control/console.h"
#include "screen/language.h"
#include "control/main.h"
#include "platform/rand.h"
#include "eval/pawns.h"
#include "eval/tb.h"
#include "platform/clock.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/setup.h"
#include "search/brute.h"
#include "search/observer.h"
#include "search/skill.h"
#include "search/time.h"
#include "search/trans.h"

namespace {

class Command : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_all();
        do_command("set size trans_hash 1M");
        do_command("set size pawn_hash 300K");
        do_command("set clock off");
        // One second and depth 2 keep the searches short in the tests where the computer has to
        // find a move.
        do_command("set t 1");
        do_command("set d 2");
        setup_initial_position();
    }
    // Returns the printed text and drops the truth value of do_command; tests that need that value
    // call do_command themselves. It cannot be used while another capture is open.
    static std::string run(const char* line)
    {
        ::testing::internal::CaptureStdout();
        do_command(line);
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(Command, BooleanWords)
{
    struct Case {
        const char* word;
        bool        value;
    };
    const Case cases[] = {{"yes", true},  {"true", true},  {"on", true},   {"1", true},
                          {"YES", true},  {"On", true},    {"no", false},  {"false", false},
                          {"off", false}, {"0", false},    {"OFF", false}, {"No", false}};
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(to_boolean(c.word), c.value) << c.word;
        // An accepted word must be silent, so a warning printed beside the right answer fails too.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.word;
    }
}

TEST_F(Command, BadBooleanWarnsAndCountsAsFalse)
{
    // Switched on first: the false found afterwards must then come from the command and not from
    // an earlier test.
    use_trans = true;
    EXPECT_EQ(run("set trans maybe"), "warning: not a boolean \n");
    EXPECT_FALSE(use_trans);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(to_boolean("2"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "warning: not a boolean \n");
}

TEST_F(Command, MemorySizes)
{
    struct Case {
        const char* word;
        int         bytes;
        const char* after;
    };
    // K is 1024 and M is 1048576 bytes, so 750K gives 768000. 5000M would be 5242880000, more than
    // an int holds, and the result stays at 2147483647.
    const Case cases[] = {{"1M", 1048576, "1M"},   {"750K", 768000, "750K"}, {"300k", 307200, "300K"},
                          {"100", 100, "100"},     {"12B", 12, "12B"},       {"2m", 2097152, "2M"},
                          {"5000M", 2147483647, "5000M"}};
    for (const Case& c : cases) {
        // The word is copied to a writable buffer because to_memory_size changes its argument:
        // "300k" comes back as "300K", which could not be done to a string literal.
        char word[16];
        snprintf(word, sizeof word, "%s", c.word);
        EXPECT_EQ(to_memory_size(word), c.bytes) << c.word;
        EXPECT_STREQ(word, c.after);
    }
}

TEST_F(Command, TableSizesFollowTheAmounts)
{
    do_command("set size trans_hash 1M");
    EXPECT_EQ(trans_hash_size, 1048576 / 28);
    EXPECT_TRUE(trans_hash.allocated);
    // The table may take fewer entries than the amount allows, so only an upper bound is checked.
    EXPECT_LE(trans_hash.size, (uint32_t)trans_hash_size);
    do_command("set size trans_hash 750K");
    // 750K is 768000 bytes, and divided by the 28 bytes of an entry that is 27428, rounded down.
    EXPECT_EQ(trans_hash_size, 27428);
    do_command("set size pawn_hash 300K");
    // A pawn entry takes 13 bytes: 307200 / 13 is 23630, rounded down.
    EXPECT_EQ(pawn_hash_size, 23630);
    EXPECT_TRUE(pawn_hash.allocated);
    // an unknown table changes nothing
    EXPECT_TRUE(do_command("set size whatever 1M"));
    EXPECT_EQ(trans_hash_size, 27428);
}

TEST_F(Command, BadTableAmountsKeepTheTables)
{
    do_command("set size trans_hash 750K");
    do_command("set size pawn_hash 300K");
    // The table's own entry count is kept beside the configured size, to show that the table was
    // not rebuilt with another size either.
    const uint32_t trans_entries = trans_hash.size;
    for (const char* line : {"set size trans_hash", "set size trans_hash lots",
                             "set size trans_hash 0", "set size trans_hash -3M",
                             "set size pawn_hash", "set size pawn_hash K",
                             "set size book_hash none"}) {
        const std::string out = run(line);
        EXPECT_NE(out.find("warning: "), std::string::npos) << line;
        EXPECT_EQ(trans_hash_size, 27428) << line;
        EXPECT_EQ(trans_hash.size, trans_entries) << line;
        EXPECT_EQ(pawn_hash_size, 23630) << line;
        EXPECT_TRUE(trans_hash.allocated && pawn_hash.allocated) << line;
    }
}

TEST_F(Command, OneCharacterLinesMakeTheComputerMove)
{
    for (const char* line : {"", "e", "b", "x", "\n"}) {
        // Each line plays a move, so without a fresh position ply would go on counting and the
        // test for 1 would fail from the second line on.
        setup_initial_position();
        EXPECT_TRUE(do_command(line)) << "[" << line << "]";
        EXPECT_EQ(ply, 1) << "[" << line << "]";
        EXPECT_TRUE(new_pos && calc_new_moves && wake_up);
    }
    setup_initial_position();
    do_command("p");
    do_command("play");
    // Two moves in a row, one for each side: "p" does the same as the full word.
    EXPECT_EQ(ply, 2);
}

TEST_F(Command, AbbreviationsActWhenMoreTextFollows)
{
    setup_initial_position();
    // The length of the line decides: "e" alone makes the computer move, while "e" with a newline
    // is the evaluation command and leaves ply at 0.
    EXPECT_EQ(run("e\n").substr(0, 7), "eval = ");
    EXPECT_EQ(ply, 0);
    do_command("p");
    ASSERT_EQ(ply, 1);
    do_command("b\n");
    // With the newline, "b" takes the move back, so ply returns from 1 to 0.
    EXPECT_EQ(ply, 0);
    quit = false;
    EXPECT_FALSE(do_command("q\n"));
    EXPECT_TRUE(quit);
}

TEST_F(Command, KeywordsMatchExactly)
{
    // Near misses of real keywords: a longer word, a capital letter, a comment sign in front.
    // "settle trans on" would switch the table on if the first letters of "set" were enough.
    for (const char* line : {"movesx", "Moves", "plays", "Quit", "settle trans on", "# comment",
                             "#set trans on", "perft2"}) {
        // The position key is compared as well as ply, since a changed position could still have
        // ply 0.
        const uint32_t key0 = stp->pos_key[0];
        use_trans = false;
        quit = false;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(do_command(line)) << line;
        ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(use_trans);
        EXPECT_FALSE(quit);
        EXPECT_EQ(ply, 0);
        EXPECT_EQ(stp->pos_key[0], key0);
    }
}

TEST_F(Command, QuitReturnsFalse)
{
    quit = false;
    EXPECT_FALSE(do_command("quit"));
    EXPECT_TRUE(quit);
}

TEST_F(Command, SetCommandsAlwaysSucceed)
{
    // The result says only that the line was a set command; an unknown option or a missing one
    // still gives true.
    EXPECT_TRUE(do_command("set no_such_option on"));
    EXPECT_TRUE(do_command("set"));
    EXPECT_TRUE(do_command("set t_init 300"));
    EXPECT_TRUE(do_command("set t_inc 5"));
    EXPECT_TRUE(do_command("set t_move 7"));
    EXPECT_EQ(time_init, 300);
    EXPECT_EQ(time_inc, 5);
    EXPECT_EQ(time_move, 7);
    EXPECT_TRUE(do_command("set t 9"));
    // "t" is the short name of t_move, so both write time_move.
    EXPECT_EQ(time_move, 9);
    EXPECT_TRUE(do_command("set t"));  // a missing number keeps the value
    EXPECT_EQ(time_move, 9);
    EXPECT_TRUE(do_command("set d 12"));
    EXPECT_EQ(depth_allowed, 12);
}

TEST_F(Command, FlagsAreStored)
{
    struct Case {
        const char* name;
        bool*       flag;
    };
    const Case cases[] = {{"auto", &use_auto},     {"trans", &use_trans},
                          {"pawn_hash", &use_pawn_hash}, {"null", &use_null},
                          {"extensions", &use_extensions}, {"recap", &use_recap},
                          {"double", &use_double}, {"ponder", &use_ponder},
                          {"brain", &use_brain},   {"clock", &use_clock},
                          {"selective", &use_selective}};
    // Each flag is switched both ways, so its value beforehand does not matter; afterwards the
    // flags in this list are off.
    for (const Case& c : cases) {
        std::string on = std::string("set ") + c.name + " on";
        std::string off = std::string("set ") + c.name + " off";
        do_command(on.c_str());
        EXPECT_TRUE(*c.flag) << c.name;
        do_command(off.c_str());
        EXPECT_FALSE(*c.flag) << c.name;
    }
}

TEST_F(Command, DebugFlags)
{
    do_command("set debug 3 on");
    // All ten flags are looked at, to show that the number picks one and leaves its neighbours
    // alone.
    for (int i = 0; i < 10; i++) EXPECT_EQ(debug[i], i == 3) << i;
    do_command("set debug 3 off");
    EXPECT_FALSE(debug[3]);
    // out of range numbers write nothing
    do_command("set debug 10 on");
    do_command("set debug -1 on");
    for (bool d : debug) EXPECT_FALSE(d);
}

static int language_calls = 0;
// The option's setter has no other way to report back, so it counts its calls in a variable
// outside the test.
static void count_language(const char*) { language_calls++; }

TEST_F(Command, LanguageKeepsAnUnknownWordButStillCallsTheSetter)
{
    add_set_option("language", count_language);
    language_calls = 0;
    do_command("set language dutch");
    EXPECT_EQ(language, 1);
    do_command("set language klingon");
    EXPECT_EQ(language, 1);
    do_command("set language english");
    EXPECT_EQ(language, 0);
    // Three calls for three commands: the registered setter also runs for the word that left the
    // language as it was.
    EXPECT_EQ(language_calls, 3);
}

TEST_F(Command, SeedRestartsTheGenerator)
{
    // The same variable is passed to ran1 throughout and the test never resets it, so the repeated
    // value has to come from the seed command.
    int32_t seed = 1;
    do_command("set seed 41");
    const float a = ran1(&seed);
    do_command("set seed 41");
    EXPECT_EQ(ran1(&seed), a);
    do_command("set seed 42");
    EXPECT_NE(ran1(&seed), a);
}

TEST_F(Command, SlaveStoresHostAndPort)
{
    do_command("slave example.org 5000");
    EXPECT_STREQ(slave_host, "example.org");
    EXPECT_STREQ(slave_port, "5000");
    // over-long words are cut to the fields
    do_command("slave aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa 12345678901234");
    // 19 characters of the host and 9 of the port remain; the port given has 14 digits.
    EXPECT_EQ(strlen(slave_host), 19u);
    EXPECT_EQ(strlen(slave_port), 9u);
}

TEST_F(Command, TablebaseDirWithoutMarkerSwitchesTablebasesOff)
{
    // Switched on first, so that the false below shows the command's work. The directory name is
    // stored even though the tablebases go off.
    use_tablebase = true;
    do_command("set tablebase_dir /nonexistent/tb");
    EXPECT_STREQ(tablebase_dir, "/nonexistent/tb");
    EXPECT_FALSE(use_tablebase);
}

static int registered_calls = 0;
// Its answer depends on the line, so the test can see that do_command passes on both the whole
// line and the result.
static bool registered_action(const char* line)
{
    registered_calls++;
    return strstr(line, "yes") != nullptr;
}

TEST_F(Command, RegisteredKeywordsAreCarriedOut)
{
    // Before it is registered the word is unknown: the result is false and the counter is not
    // stepped, which is why the total below is 2 and not 3.
    EXPECT_FALSE(do_command("zoltcheck yes"));
    add_command("zoltcheck", registered_action);
    EXPECT_TRUE(do_command("zoltcheck yes"));
    EXPECT_FALSE(do_command("zoltcheck no"));
    EXPECT_EQ(registered_calls, 2);
    // built-in keywords keep their meaning
    add_command("pos", registered_action);
    ::testing::internal::CaptureStdout();
    do_command("pos");
    ::testing::internal::GetCapturedStdout();
    // The count stays at 2, so "pos" did not reach the registered action although it was added
    // under that name.
    EXPECT_EQ(registered_calls, 2);
}

TEST_F(Command, FenTakesSixFieldsOrAStandardFen)
{
    do_command("fen rnbqkbnr/pppppppp/11111111/11111111/1111P111/11111111/PPPP1PPP/RNBQKBNR b QKqk e4 0 1");
    EXPECT_EQ(side, BLACK);
    // The high digit is the rank and the low digit the file, both from 0: 0x34 is e4, the square
    // of the pawn itself, as the program's own form names it.
    EXPECT_EQ(stp->ep_sq, 0x34);
    do_command("fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(side, BLACK);
    // One bit for each of the four castling rights, so all of them together make 15.
    EXPECT_EQ(stp->castle, 15);
    EXPECT_TRUE(new_pos && calc_new_moves);
    do_command("fen 4k3/8/8/8/8/8/8/4K2R w K");
    EXPECT_EQ(side, WHITE);
    // The fields after the castling letters may be missing. White's king side alone is the bit
    // with value 2.
    EXPECT_EQ(stp->castle, 2);
}

TEST_F(Command, BadFenIsReportedAndThePositionKept)
{
    // A move is played first, so that a refused line that fell back to the initial position would
    // show in ply and in the keys.
    do_command("p");
    ASSERT_EQ(ply, 1);
    const uint32_t key0 = stp->pos_key[0], key1 = stp->pos_key[1];
    // Each line breaks one rule of a FEN, and the last has no position at all.
    const char* bad[] = {
        "fen rnbqkbnr/ppppXppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // unknown letter
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1",    // no white king
        "fen 4k3/8/8/8/8/8/8/4KK2 w - - 0 1",                            // two kings
        "fen 4k3/8/8/8/8/8/8/P3K3 w - - 0 1",                            // pawn on rank 1
        "fen 4k3/8/8/8/8/8/8/4K2R x - - 0 1",                            // side
        "fen 4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",                           // side not to move in check
        "fen 4k3/8/8/8/8/8/8/4K2R w KX - 0 1",                           // castling letters
        "fen 4k3/8/8/8/8/8/8/4K2R w K z9 0 1",                           // en passant
        "fen 4k3/8/8/8/8/8/8/4K2R w K - x 1",                            // clock
        "fen 4k3/8/8/8/8/8/8/9 w - - 0 1",                               // rank too long
        "fen 4k3/8/8/8/8/8/8/8/4K3 w - - 0 1",                           // nine ranks
        "fen",
    };
    for (const char* line : bad) {
        const std::string out = run(line);
        EXPECT_NE(out.find("warning: "), std::string::npos) << line;
        EXPECT_EQ(ply, 1) << line;
        EXPECT_EQ(stp->pos_key[0], key0) << line;
        EXPECT_EQ(stp->pos_key[1], key1) << line;
    }
}

TEST_F(Command, FenFileIsCheckedBeforeUse)
{
    const std::string good = std::string(TEST_DATA_DIR) + "/command/kq_k";
    const std::string bad = std::string(TEST_DATA_DIR) + "/command/no_king";
    std::string line = "f " + good;
    do_command(line.c_str());
    EXPECT_EQ(stp->queens[WHITE], 1);
    EXPECT_EQ(side, BLACK);
    // The key of the good file's position is the reference for both refusals below: a file with a
    // bad position and one that cannot be opened.
    const uint32_t key0 = stp->pos_key[0];
    line = "f " + bad;
    EXPECT_NE(run(line.c_str()).find("warning: "), std::string::npos);
    EXPECT_EQ(stp->pos_key[0], key0);
    EXPECT_NE(run("f /nonexistent/position").find("warning: cannot open"), std::string::npos);
    EXPECT_EQ(stp->pos_key[0], key0);
}

TEST_F(Command, NewSetsUpTheInitialPositionAndClearsTheTables)
{
    do_command("p");
    // The search must have written to the table, or the zeros after "new" would prove nothing.
    ASSERT_GT(trans_hash.writes, 0u);
    do_command("new");
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(trans_hash.writes, 0u);
    EXPECT_EQ(trans_hash.used, 0u);
    EXPECT_EQ(pawn_hash.used, 0u);
}

TEST_F(Command, PlayWithoutLegalMovesDoesNothing)
{
    do_command("fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");  // stalemate
    EXPECT_TRUE(do_command("play"));
    // The king on h8 is not attacked and has no square to go to. The command still counts as
    // carried out, but no move is made.
    EXPECT_EQ(ply, 0);
}

TEST_F(Command, PerftCountsTheInitialPosition)
{
    init_console();
    const std::string out = run("perft 3");
    // The count is split by first move: 600 of the 8902 positions at depth 3 come after e2e4.
    EXPECT_NE(out.find("e2e4 600\n"), std::string::npos);
    EXPECT_NE(out.find("nodes 8902\n"), std::string::npos);
    EXPECT_NE(out.find("nodes per second"), std::string::npos);
    // depth 0 counts the position itself, and no speed is made up for it
    EXPECT_EQ(run("perft 0"), "nodes 1\n");
    EXPECT_NE(run("perft 13").find("warning: "), std::string::npos);
    EXPECT_NE(run("perft").find("warning: "), std::string::npos);
}

// With pondering on, the console tells the computer's move with the depth and
// time of the search that chose it (stopped by its second), not those of the
// pondering search after it (which runs on the user's time).
TEST_F(Command, ComputerMoveIsToldWithTheFiguresOfItsOwnSearch)
{
    do_command("set ponder on");
    do_command("set d 5");
    // From here on the clock stands still unless the test moves it, so the times do not depend on
    // the speed of the machine.
    clock_manual_use(clock_monotonic_ms());
    // the chosen move's search sees its second pass; the pondering search
    // sees no time pass at all and runs to the depth limit
    search_observer.poll = [](bool) {
        // The limit is 1000 ms: the first poll brings the clock to 700 and the second to 1400,
        // which ends the search of the move before depth 5.
        if (!pondering) clock_manual_advance(700);
        return false;
    };
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(console_line("play\n"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The observer and the clock are global, so both are put back before the checks; a failed
    // ASSERT leaves the test at once.
    search_observer = Search_Observer();
    clock_set_source(nullptr);
    // The pondering search has to leave the board as it found it, one ply after the start.
    EXPECT_EQ(ply, 1);
    char move[16] = "";
    int depth = 0;
    double seconds = 0;
    // The width 15 leaves room for the end of the string in the 16 characters of move. The two
    // numbers are used below, so all three fields must have been read.
    ASSERT_EQ(sscanf(out.c_str(), "zolt plays %15s (depth %d, %lf s)", move, &depth, &seconds), 3)
        << out;
    // Figures of the pondering search would show 0 seconds and depth 5, so these two checks tell
    // the searches apart.
    EXPECT_GE(seconds, 1.0) << out;
    EXPECT_LT(depth, 5) << out;
}

TEST_F(Command, CorrectPrintsOnlyItsFinalLine)
{
    silent = false;
    EXPECT_EQ(run("correct"), "Everything is okay, as far as I can tell... :-) \n");
}

// The self-test checks the search; the tablebases the set-up makes hold the
// promotion position as a draw, and must not make the check fail.
TEST_F(Command, CorrectHoldsWithTheTablebases)
{
    const std::string dir = ZOLT_SOURCE_DIR "/tb";
    struct stat st;
    // The tablebase files need not be there; without this one the test is skipped and does not
    // fail.
    if (stat((dir + "/KK.tbw").c_str(), &st) != 0) GTEST_SKIP() << "no tablebases at " << dir;
    do_command(("set tablebase_dir " + dir).c_str());
    // Set after the directory, because the directory command can switch the tablebases off.
    use_tablebase = true;
    silent = false;
    EXPECT_EQ(run("correct"), "Everything is okay, as far as I can tell... :-) \n");
    // The self-test must leave the setting as it found it, whatever it does with it meanwhile.
    EXPECT_TRUE(use_tablebase);
}

}  // namespace

// The move number of a FEN counts full moves in the standard form and plies
// plus one in the program's own form; the console's "fen" tells them apart.
TEST(FenMoveNumbers, StandardAndOwnForms)
{
    init_all();
    silent = true;
    struct Case { const char* line; bool standard; int32_t offset; };
    // The standard form gives 2 * (number - 1), plus 1 with Black to move: 30 becomes 58 for White
    // and 59 for Black. The program's own form gives number - 1, so 30 becomes 29.
    const Case cases[] = {
        {"rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2", true, 2},
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30", true, 59},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 30", true, 58},
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30", false, 29},
        // move number 0 is taken as 1, in both forms
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 0", true, 0},
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 0", true, 1},
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 0", false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setup_fen_line(c.line, nullptr, 0, c.standard)) << c.line;
        EXPECT_EQ(ply_offset, c.offset) << c.line;
    }
    struct Form { const char* line; bool standard; };
    // The castling letters in the order QKqk are enough to mark the program's own form, and so are
    // shortened ranks. A line with no such sign, like the first, counts as standard.
    const Form forms[] = {
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30", true},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", true},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b QKqk e4 0 2", false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w QKqk - 0 1", false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
        {"6rk/6pp////1q//K w - - 0 1", false},
        {"k1111111/11111111/11111111/11111111/1111P111/11111111/11111111/K1111111 b - e4 0 1", false},
    };
    for (const Form& f : forms) EXPECT_EQ(is_standard_fen(f.line), f.standard) << f.line;
    ::testing::internal::CaptureStdout();
    do_command("fen 4k3/8/8/8/8/8/4P3/4K3 b - - 0 30");
    ::testing::internal::GetCapturedStdout();
    // 59 and not 29: the console recognised the standard form by itself and passed that on to the
    // set-up.
    EXPECT_EQ(ply_offset, 59);
}

namespace {

// Numbers out of range, unreadable or too large for the setting: a message,
// and the setting keeps the value it had.
TEST_F(Command, BadNumbersAreReportedAndTheSettingKept)
{
    // The settings get values that differ from one another, so a number stored in the wrong place
    // would be noticed.
    do_command("set t_init 300");
    do_command("set t_inc 5");
    do_command("set t 9");
    do_command("set d 12");
    do_command("set skill 7");
    const int32_t trans_size = trans_hash_size, pawn_size = pawn_hash_size;
    struct Case {
        const char* line;
        const char* message;
    };
    // Some cases lie just past a limit: 2048M is 2147483648 bytes, one more than a signed 32-bit
    // count holds, and 4294967296 is one more than the largest unsigned one.
    const Case cases[] = {
        {"set d -5", "set d needs a number from 1 to 1000"},
        {"set d 0", "set d needs a number from 1 to 1000"},
        {"set d 99999999999", "set d needs a number from 1 to 1000"},
        {"set d 7x", "set d needs a number from 1 to 1000"},
        {"set t -5", "set t needs a number from 0 to 1000000"},
        {"set t_move 99999999999999999999", "set t_move needs a number from 0 to 1000000"},
        {"set t_init -1", "set t_init needs a number from 0 to 1000000"},
        {"set t_inc 2000000", "set t_inc needs a number from 0 to 1000000"},
        {"set debug 10 on", "set debug needs a number from 0 to 9"},
        {"set seed 4294967296", "set seed needs a number"},
        {"set skill 21", "set skill needs a number from 0 to 20"},
        {"set skill -1", "set skill needs a number from 0 to 20"},
        {"set skill weak", "set skill needs a number from 0 to 20"},
        {"set size trans_hash 99999999M", "set size needs an amount of memory"},
        {"set size trans_hash 2048M", "set size needs an amount of memory"},
        {"set size trans_hash 99999999999999999999K", "set size needs an amount of memory"},
        {"set size pawn_hash -3K", "set size needs an amount of memory"},
        {"set size pawn_hash 16Q", "set size needs an amount of memory"},
        {"set size trans_hash 3G", "set size needs an amount of memory"},
        {"set size trans_hash 12KB", "set size needs an amount of memory"},
        {"set size pawn_hash M", "set size needs an amount of memory"},
        {"bm suite.epd -1 5", "bm needs the first record and the number of records"},
        {"bm suite.epd 0 1 0", "bm needs at least 1 second a record"},
        {"perft 13", "perft needs a depth from 0 to 12"},
        {"perft 1 2", "perft needs a depth from 0 to 12"},
        {"bench -3", "bench needs a depth from 1 to 20"},
        {"bench 21", "bench needs a depth from 1 to 20"},
    };
    init_console();
    for (const Case& c : cases) {
        EXPECT_NE(run(c.line).find(c.message), std::string::npos) << c.line;
        // Every setting is checked after every line, not only the one named in it, so a refused
        // line must have no side effect on the others.
        EXPECT_EQ(time_init, 300) << c.line;
        EXPECT_EQ(time_inc, 5) << c.line;
        EXPECT_EQ(time_move, 9) << c.line;
        EXPECT_EQ(depth_allowed, 12) << c.line;
        EXPECT_EQ(skill_strength, 7) << c.line;
        EXPECT_EQ(trans_hash_size, trans_size) << c.line;
        EXPECT_EQ(pawn_hash_size, pawn_size) << c.line;
    }
    // the edges of the ranges are taken
    run("set d 1000");
    EXPECT_EQ(depth_allowed, 1000);
    run("set t 0");
    EXPECT_EQ(time_move, 0);
    run("set skill 0");
    EXPECT_EQ(skill_strength, 0);
    run("set skill 20");
    // 20 is the top of the range and means full strength, so the limit on skill is off.
    EXPECT_FALSE(skill_limited());
    run("set size pawn_hash 7k");
    // 7k is 7168 bytes, which gives 551 entries of 13 bytes, just above the smallest size.
    EXPECT_EQ(pawn_hash_size, 7168 / 13);
    // below the smallest table the size is raised to it, with a word
    for (const char* line : {"set size pawn_hash 12", "set size pawn_hash 130", "set size pawn_hash 1k",
                             "set size trans_hash 28", "set size trans_hash 100"}) {
        // These amounts give far fewer than 500 entries: 1k is 78 pawn entries and 100 bytes are 3
        // of the other table.
        EXPECT_NE(run(line).find("has at least 500 entries"), std::string::npos) << line;
        const bool trans = strstr(line, "trans_hash") != nullptr;
        EXPECT_EQ(trans ? trans_hash_size : pawn_hash_size, 500) << line;
        // A size of 500 leads to a table of 499 entries, and its limit is 70 % of that, 349.3
        // rounded down.
        EXPECT_EQ(trans ? trans_hash.size : pawn_hash.size, 499u) << line;
        EXPECT_EQ(trans ? trans_hash.limit : pawn_hash.limit, 349u) << line;
    }
}

}  // namespace
