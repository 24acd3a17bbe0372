// Large collections in parts: annotation and book building over a range of
// games, and the parts put together again - an ordered merge of annotation
// outputs, a merge of books whose counts add - give what one run over the
// whole collection gives.
#include <map>
#include <utility>

#include "control/command.h"
#include "records/annotate.h"
#include "records/book.h"
#include "records/bookbuild.h"
#include "search/brute.h"
#include "tests/support/records_fixture.h"

namespace {

const char* const collection = TEST_DATA_DIR "/records/games/lichess-2016-05-first25.pgn";

class Collections : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    depth_allowed = 2;   // a fixed, shallow depth: the same text on every run, and quick
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
  }
  void TearDown() override {
    testing::internal::GetCapturedStderr();
    said = testing::internal::GetCapturedStdout();
  }
  // What the program printed so far (the capture begins again).
  std::string printed() {
    testing::internal::GetCapturedStderr();
    std::string text = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    return text;
  }
  std::string said;
};

// Every position of a book file with its count.
std::map<std::pair<uint32_t, uint32_t>, uint32_t> entries(const char* file) {
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> result;
  Book_Hash book;
  if (!book.load(file)) return result;
  for (uint32_t i = 0; i < book.size; i++)
    if (book.table[i].key[0] || book.table[i].key[1])
      result[{book.table[i].key[0], book.table[i].key[1]}] = book.table[i].count;
  return result;
}

}  // namespace

TEST_F(Collections, AnnotatedPartsMergedInOrderAreTheWholeRun) {
  ASSERT_TRUE(read_pgn_games(collection));
  ASSERT_EQ(pgn_games_nr, 25);
  ASSERT_TRUE(annotate("whole.txt", 1000));
  // parts of 10, 10 and 5 games, made in another order; the names sort
  // differently by text (part.20 before part.5) than by number
  ASSERT_TRUE(annotate("part.20", 1000, 20, 10));   // runs past the end: games 20 to 24
  ASSERT_TRUE(annotate("part.0", 1000, 0, 10));
  ASSERT_TRUE(annotate("part.10", 1000, 10, 10));
  const std::string whole = read_file("whole.txt");
  ASSERT_FALSE(whole.empty());
  EXPECT_NE(whole, read_file("part.0"));
  do_command("mergeannotations merged.txt part.*");
  EXPECT_EQ(read_file("merged.txt"), whole);
  EXPECT_NE(printed().find("25 games of 3 parts in merged.txt"), std::string::npos);
  // the same in the PGN form
  ASSERT_TRUE(annotate("whole.pgn", 1000));
  ASSERT_TRUE(annotate("p-13.pgn", 1000, 13, 12));
  ASSERT_TRUE(annotate("p-0.pgn", 1000, 0, 13));
  ASSERT_TRUE(merge_annotations("merged.pgn", std::vector<const char*>{"p-0.pgn", "p-13.pgn"}.data(), 2));
  EXPECT_EQ(read_file("merged.pgn"), read_file("whole.pgn"));
}

TEST_F(Collections, AMissingOrUnfinishedPartWritesNothing) {
  ASSERT_TRUE(read_pgn_games(collection));
  ASSERT_TRUE(annotate("part.0", 1000, 0, 5));
  ASSERT_TRUE(annotate("part.10", 1000, 10, 5));   // games 5 to 9 are missing
  printed();
  do_command("mergeannotations merged.txt part.*");
  EXPECT_FALSE(file_exists("merged.txt"));
  EXPECT_NE(printed().find("part.10 begins with game 10, the parts before end with game 4"),
            std::string::npos);
  // a part cut short: its games end early, so the next one does not follow
  write_file("part.5", "");
  do_command("mergeannotations merged.txt part.0 part.5 part.10");
  EXPECT_FALSE(file_exists("merged.txt"));
  do_command("mergeannotations merged.txt part.0 no_such_part");
  EXPECT_FALSE(file_exists("merged.txt"));
  EXPECT_NE(printed().find("no file no_such_part"), std::string::npos);
}

TEST_F(Collections, ARangeBeyondTheGamesIsToldAndGivesAnEmptyPart) {
  ASSERT_TRUE(read_pgn_games(collection));
  printed();
  do_command("annotate late.txt 1000 30 10");
  EXPECT_TRUE(file_exists("late.txt"));
  EXPECT_EQ(read_file("late.txt"), "");
  EXPECT_NE(printed().find("there is no game 30"), std::string::npos);
  // a range needs both numbers, each in its bounds
  for (const char* line : {"annotate bad.txt 1000 5", "annotate bad.txt 1000 -1 5",
                           "annotate bad.txt 1000 0 0", "make games.pgn 3 x"}) {
    do_command(line);
    EXPECT_NE(printed().find("a range of games"), std::string::npos) << line;
  }
  EXPECT_FALSE(file_exists("bad.txt"));
}

TEST_F(Collections, BooksOfPartsAddUpToTheBookOfTheWhole) {
  do_command(("make " + std::string(collection)).c_str());
  const auto whole = entries("pgn.htb");
  ASSERT_GT(whole.size(), 500u);
  do_command(("make " + std::string(collection) + " 0 9 book.0").c_str());
  do_command(("make " + std::string(collection) + " 9 9 book.9").c_str());
  do_command(("make " + std::string(collection) + " 18 100 book.18").c_str());
  EXPECT_NE(entries("book.0.htb"), whole);
  do_command("mergebooks sum book.*");
  EXPECT_EQ(entries("sum.htb"), whole);
  // the sum is the program's book
  EXPECT_TRUE(use_book);
  EXPECT_EQ(book_hash.used, (uint32_t)whole.size());
  // a book counted twice counts twice
  do_command("mergebooks twice sum sum");
  for (const auto& e : entries("twice.htb")) EXPECT_EQ(e.second, 2 * whole.at(e.first));
  // a missing book: nothing is written and the book in memory stays
  printed();
  do_command("mergebooks other sum no_such_book");
  EXPECT_FALSE(file_exists("other.htb"));
  EXPECT_NE(printed().find("there is no book no_such_book.htb"), std::string::npos);
  EXPECT_EQ(book_hash.used, (uint32_t)(entries("twice.htb").size()));
}
