// What the engine tells the GUI about its answer: the info lines of a search
// (depths that never fall, one closing line, real node counts) and answers
// that come from the tables (book, tablebases, a single legal move).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/command.h"
#include "control/uci.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/movegen.h"
#include "records/book.h"
#include "records/bookbuild.h"
#include "records/polyglot.h"
#include "tests/control/uci_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The value of a field of an info line ("depth", "nodes" ...), or "" when
// the line has no such field.
std::string field(const std::string& line, const std::string& name)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    for (size_t i = 0; i + 1 < w.size(); i++)
        if (w[i] == name) return w[i + 1];
    return "";
}

// An info line without the fields that change from one moment to the next.
std::string what_it_says(const std::string& line)
{
    std::istringstream in(line);
    std::string said;
    for (std::string w; in >> w;) {
        if (w == "nodes" || w == "nps" || w == "time" || w == "tbhits") {
            in >> w;
            continue;
        }
        said += w + " ";
    }
    return said;
}

class Answer : public Uci_Output_Test {
protected:
    // The info lines with a depth, checked as the GUI reads them: depths
    // that never fall, no line repeated by the next, every node count above
    // 0 and a speed (when given) above 0, the last line's move the answer.
    std::vector<std::string> check_search(const std::string& r, const std::string& what)
    {
        std::vector<std::string> infos;
        std::string best;
        for (const std::string& l : lines_of(r)) {
            if (l.rfind("info depth ", 0) == 0) infos.push_back(l);
            if (l.rfind("bestmove ", 0) == 0) best = field(l, "bestmove");
        }
        EXPECT_FALSE(infos.empty()) << what << "\n" << r;
        EXPECT_FALSE(best.empty()) << what << "\n" << r;
        for (size_t i = 0; i < infos.size(); i++) {
            const std::string& l = infos[i];
            EXPECT_GT(atoll(field(l, "nodes").c_str()), 0) << what << ": " << l;
            if (!field(l, "nps").empty()) {
                EXPECT_GT(atoll(field(l, "nps").c_str()), 0) << what << ": " << l;
            }
            EXPECT_FALSE(field(l, "time").empty()) << what << ": " << l;
            if (i == 0) continue;
            EXPECT_GE(atoi(field(l, "depth").c_str()), atoi(field(infos[i - 1], "depth").c_str()))
                << what << "\n" << r;
            EXPECT_NE(what_it_says(l), what_it_says(infos[i - 1])) << what << "\n" << r;
        }
        if (!infos.empty()) {
            EXPECT_EQ(field(infos.back(), "pv"), best) << what << "\n" << r;
        }
        return infos;
    }
};

// Searches that end at their depth and searches stopped in the middle of an
// iteration (by a node limit): the closing line is sent once, and only when
// it tells something new; its depth is never below the line before.
TEST_F(Answer, InfoLinesOfASearch)
{
    const char* positions[] = {
        "startpos",
        "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "fen 2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 1",
        "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    const char* searches[] = {"go depth 3", "go depth 5", "go nodes 30000", "go nodes 100000",
                              "go nodes 300000"};
    for (const char* p : positions)
        for (const char* go : searches) {
            do_command("set seed 1");
            uci_command((std::string("position ") + p).c_str());
            uci_command(go);
            check_search(replies(), std::string(p) + " / " + go);
        }
}

// One legal move: the search stops after its first iteration, and says what
// it did (nodes, and no speed while no millisecond has passed).
TEST_F(Answer, ASingleLegalMove)
{
    uci_command("position fen k7/8/8/8/8/8/1r6/K7 w - - 0 1");
    uci_command("go wtime 10000 btime 10000");
    const std::vector<std::string> infos = check_search(replies(), "single move");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(field(infos[0], "pv"), "a1b2");
}

// Every root move ends in a position of the tablebases: the positions the
// search visited are counted, and so are the tablebase hits.
TEST_F(Answer, AnAnswerFromTheTablebases)
{
    Scratch_Dir scratch(Scratch_Dir::STAY, "zolt_uci_tb_");
    ASSERT_TRUE(scratch.ok());
    const std::string dir = scratch.path;
    // a marker and a king-and-rook table that holds only draws: each
    // position after a white move is Black's to move in it
    FILE* f = fopen((dir + "/KK.tbw").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    f = fopen((dir + "/KRK.tbb").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::vector<char> draws(64 * 64 * 64, 0);
    fwrite(draws.data(), 1, draws.size(), f);
    fclose(f);
    uci_command(("setoption name TablebaseDir value " + dir).c_str());
    ASSERT_TRUE(use_tablebase);
    replies();

    uci_command("position fen 7k/8/8/8/8/8/8/KR6 w - - 0 1");
    legal_movegen();
    const int moves = stp->last_move - stp->first_move;
    uci_command("go wtime 10000 btime 10000");
    const std::string r = replies();
    const std::vector<std::string> infos = check_search(r, "tablebase");
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(field(infos.back(), "score"), "cp") << r;
    EXPECT_EQ(field(infos.back(), "cp"), "0") << r;
    EXPECT_GE(atoi(field(infos.back(), "tbhits").c_str()), moves) << r;
}

// A folder of its own as the working directory once the engine is set up,
// removed afterwards.
class Answer_In_Folder : public Answer {
protected:
    std::unique_ptr<Scratch_Dir> folder;
    void SetUp() override
    {
        Answer::SetUp();
        folder = std::make_unique<Scratch_Dir>(Scratch_Dir::ENTER, "zolt_uci_book_");
        ASSERT_TRUE(folder->ok());
    }
    void TearDown() override
    {
        // the options live as long as the program: back to their defaults
        uci_command("setoption name OwnBook value false");
        uci_command("setoption name BookFile value books/book.htb");
        book_hash.del();
        use_book = false;
        folder.reset();
        Answer::TearDown();
    }
    // A book of a few games in book_hash.
    static void make_small_book()
    {
        FILE* f = fopen("g.pgn", "w");
        ASSERT_NE(f, nullptr);
        fputs("1. e4 e5 2. Nf3 Nc6 *\n\n1. e4 c5 2. Nf3 d6 *\n\n1. e4 e5 2. Nf3 Nf6 *\n", f);
        fclose(f);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(make_book_pgn("g.pgn"));
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
    }
    // A book move is answered at once: no search ran, so no depth, score or
    // node count is told, and the line names the move.
    void expect_book_answer(const std::string& r, const char* move)
    {
        const std::vector<std::string> l = lines_of(r);
        ASSERT_EQ(l.size(), 3u) << r;
        EXPECT_EQ(l[0], "info string book move") << r;
        EXPECT_EQ(l[1].rfind("info time ", 0), 0u) << r;
        EXPECT_EQ(field(l[1], "pv"), move) << r;
        EXPECT_EQ(l[1].find("nodes"), std::string::npos) << r;
        EXPECT_EQ(l[2], std::string("bestmove ") + move) << r;
    }
};

// The default BookFile names the book the set-up makes (books/book.htb in
// the program's folder), so that OwnBook alone plays from it.
TEST_F(Answer_In_Folder, OwnBookFindsTheSetUpsBook)
{
    make_small_book();
    ASSERT_EQ(mkdir("books", 0755), 0);
    ASSERT_TRUE(book_hash.save("books/book.htb"));
    book_hash.del();
    use_book = false;

    uci_command("uci");
    EXPECT_NE(replies().find("option name BookFile type string default books/book.htb\n"),
              std::string::npos);
    uci_command("setoption name OwnBook value true");
    EXPECT_EQ(replies(), "");
    EXPECT_TRUE(use_book);
    uci_command("position startpos");
    uci_command("go wtime 10000 btime 10000");
    expect_book_answer(replies(), "e2e4");
    uci_command("position startpos moves e2e4 e7e5");
    uci_command("go wtime 10000 btime 10000");
    expect_book_answer(replies(), "g1f3");
    // out of the book: a search
    uci_command("position startpos moves e2e4 e7e5 g1f3 b8c6");
    uci_command("go depth 2");
    check_search(replies(), "out of the book");

    // a name without its ending is a .htb file, as the "load" command takes it
    uci_command("setoption name BookFile value books/book");
    EXPECT_EQ(replies(), "");
    EXPECT_TRUE(use_book);
    // a missing book is said, and the engine plays without one
    uci_command("setoption name BookFile value books/none.htb");
    EXPECT_EQ(replies(), "info string no opening book loaded from books/none.htb\n");
    EXPECT_FALSE(use_book);
    uci_command("setoption name OwnBook value false");
    uci_command("setoption name BookFile value books/book.htb");
    EXPECT_FALSE(use_book);
}

// BookFile also takes a ".bin" book: it is imported into the program's table.
TEST_F(Answer_In_Folder, BookFileTakesABinBook)
{
    make_small_book();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(polyglot_export("my book.bin"));
    testing::internal::GetCapturedStdout();
    book_hash.del();
    use_book = false;

    uci_command("setoption name BookFile value my book.bin");
    uci_command("setoption name OwnBook value true");
    EXPECT_EQ(replies(), "");
    // without the book the searches below would wait for a "stop"
    ASSERT_TRUE(use_book);
    uci_command("position startpos moves e2e4 c7c5");
    uci_command("go wtime 10000 btime 10000");
    expect_book_answer(replies(), "g1f3");
    // the GUI's position is the one kept
    EXPECT_EQ(ply, 2);
    // in ponder mode the book answer too waits for the GUI
    uci_command("position startpos");
    uci_command("go ponder wtime 10000 btime 10000");
    expect_book_answer(replies(), "e2e4");
}

}  // namespace
