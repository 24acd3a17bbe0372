// Building the opening book from PGN files, standard input and move lines,
// and adding to it.
#include <cstring>
#include <map>

#include "control/command.h"
#include "records/book.h"
#include "records/bookbuild.h"
#include "tests/support/records_fixture.h"

namespace {

uint32_t count_after(const char* line) {
  setup_initial_position();
  if (!play_line(line)) return 0xFFFFFFFF;
  bool found;
  Book_Entry* e = book_hash.address_r(stp->pos_key, found);
  return found ? e->count : 0;
}

// A game of 60 plies: knights out and back, 15 times.
std::string knight_game() {
  std::string t = "[Event \"k\"]\n\n";
  for (int i = 0; i < 15; i++) t += "Nc3 Nc6 Nb1 Nb8 ";
  return t + "*\n";
}

bool quiet_make_pgn(const char* name) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  bool ok = make_book_pgn(name);
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  return ok;
}

TEST_F(Records, PgnBookCountsTheFirst41Plies) {
  // four positions repeat every four plies; ply 41 (the 11th Nc3) is the
  // last one counted
  write_file("k.pgn", knight_game());
  ASSERT_TRUE(quiet_make_pgn("k.pgn"));
  EXPECT_EQ(count_after("Nc3"), 11u);
  EXPECT_EQ(count_after("Nc3 Nc6"), 10u);
  EXPECT_EQ(count_after("Nc3 Nc6 Nb1"), 10u);
  EXPECT_EQ(count_after("Nc3 Nc6 Nb1 Nb8"), 10u);  // the initial position, reached again
  EXPECT_EQ(book_hash.used, 4u);
  // written to pgn.htb as well
  Book_Hash file;
  ASSERT_TRUE(file.load("pgn.htb"));
  EXPECT_EQ(file.used, 4u);
}

TEST_F(Records, PositionsAreCountedNotMoves) {
  write_file("two.pgn", "1. Nf3 Nf6 2. Nc3 *\n\n1. Nc3 Nf6 2. Nf3 *\n");
  ASSERT_TRUE(quiet_make_pgn("two.pgn"));
  EXPECT_EQ(count_after("Nf3 Nf6 Nc3"), 2u);
  EXPECT_EQ(count_after("Nf3"), 1u);
  EXPECT_EQ(count_after("Nc3"), 1u);
  EXPECT_EQ(count_after(""), 0u);  // the initial position is never counted
}

TEST_F(Records, PgnBookOfAMissingFileChangesNothing) {
  book_hash.make(853);
  bool found;
  uint32_t key[2] = {1, 2};
  book_hash.address_w(key, found)->count = 7;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(make_book_pgn("none.pgn"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(book_hash.address_r(key, found)->count, 7u);
}

TEST_F(Records, RebelLinesInBothNotations) {
  write_file("lines.rbm", "e2e4 e7e5\n\ne4 e5 Nf3\n");
  ASSERT_TRUE(make_book_rebel("lines"));
  EXPECT_EQ(count_after("e4"), 2u);
  EXPECT_EQ(count_after("e4 e5"), 2u);
  EXPECT_EQ(count_after("e4 e5 Nf3"), 1u);
  Book_Hash file;
  ASSERT_TRUE(file.load("lines.htb"));
  EXPECT_EQ(file.used, 3u);
  // an illegal word names its line; the book built so far is kept
  write_file("bad.rbm", "d4 d5\nd4 Ke3 c4\nc4\n");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(make_book_rebel("bad"));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("line 2"), std::string::npos);
  EXPECT_NE(out.find("Ke3"), std::string::npos);
  EXPECT_EQ(count_after("d4"), 2u);
  EXPECT_EQ(count_after("c4"), 1u);
  // a missing file: a message, and the book stays
  testing::internal::CaptureStdout();
  EXPECT_FALSE(make_book_rebel("none"));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("none.rbm"), std::string::npos);
  EXPECT_EQ(count_after("c4"), 1u);
}

// Standard input: every game_freq-th game, 20 plies of each.
TEST_F(Records, StdinBookTakesEveryNthGame) {
  std::string text;
  const char* firsts[] = {"e4", "d4", "c4", "Nf3", "b3", "g3", "f4"};
  for (const char* m : firsts)
    text += std::string("[Event \"x\"]\n[Result \"*\"]\n\n1. ") + m + " e5 *\n\n";
  FILE* in = fmemopen((void*)text.data(), text.size(), "r");
  ASSERT_NE(in, nullptr);
  game_freq = 3;
  testing::internal::CaptureStdout();
  make_book(in);
  testing::internal::GetCapturedStdout();
  fclose(in);
  game_freq = 1;
  EXPECT_EQ(count_after("e4"), 1u);   // games 1, 4 and 7
  EXPECT_EQ(count_after("Nf3"), 1u);
  EXPECT_EQ(count_after("f4"), 1u);
  EXPECT_EQ(count_after("d4"), 0u);
  EXPECT_EQ(count_after("c4"), 0u);
  EXPECT_EQ(count_after("b3"), 0u);
}

// A game with neither moves nor a result ends at the next Result tag, so
// the games that follow keep their places in the every-n-th count.
// The progress and report lines of the PGN and standard-input builders.
TEST_F(Records, BuilderProgressLines) {
  write_file("two.pgn", "1. e4 e5 *\n\n1. d4 d5 *\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(make_book_pgn("two.pgn"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "      1 \r      2 \r\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "hash: 0 hits   1.0 steps/write   no reads   load 0% \n");

  std::string text = "[Result \"*\"]\n\n1. e4 e5 *\n\n[Result \"*\"]\n\n1. d4 d5 *\n";
  FILE* in = fmemopen((void*)text.data(), text.size(), "r");
  ASSERT_NE(in, nullptr);
  testing::internal::CaptureStdout();
  make_book(in);
  std::string out = testing::internal::GetCapturedStdout();
  fclose(in);
  EXPECT_EQ(out.substr(0, out.find("hash: ")),
            "number of games processed (scanned/proccessed) \n0/0 \r1/1 \r2/2 \r\n");
  EXPECT_EQ(count_after("d4 d5"), 1u);
}

TEST_F(Records, StdinBookGameWithoutMovesEndsAtTheNextResultTag) {
  std::string text =
      "[Event \"empty\"]\n[Result \"*\"]\n\n"
      "[Event \"second\"]\n[Result \"*\"]\n\n1. e4 e5 *\n\n"
      "[Event \"third\"]\n[Result \"*\"]\n\n1. d4 d5 *\n\n";
  FILE* in = fmemopen((void*)text.data(), text.size(), "r");
  ASSERT_NE(in, nullptr);
  game_freq = 2;
  testing::internal::CaptureStdout();
  make_book(in);
  testing::internal::GetCapturedStdout();
  fclose(in);
  game_freq = 1;
  EXPECT_EQ(count_after("e4"), 0u);  // the second game is skipped
  EXPECT_EQ(count_after("d4"), 1u);  // the third is taken
}

TEST_F(Records, StdinBookGrowsAndCountsTwentyPlies) {
  std::string text;
  for (int g = 0; g < 40; g++) {
    text += "[Result \"1-0\"]\n\n";
    // distinct openings: a first move, then knights shuffling
    text += g % 2 ? "1. e4 " : "1. d4 ";
    for (int i = 0; i < 8; i++) text += "Nc6 Nc3 Nb8 Nb1 ";
    text += g % 3 ? "1-0\n\n" : "\n\n";  // some games end only at the next header
  }
  FILE* in = fmemopen((void*)text.data(), text.size(), "r");
  book_hash_size = 10;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  make_book(in);
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  fclose(in);
  EXPECT_GT(book_hash.size, 9u);  // grew from 9 slots
  // after the first move the positions come back every four plies; ply 20
  // is counted, ply 21 (a fifth return of plies 5, 9, 13, 17) is not
  EXPECT_EQ(count_after("e4"), 20u);
  EXPECT_EQ(count_after("d4 Nc6"), 5u * 20);
  EXPECT_EQ(count_after("e4 Nc6 Nc3 Nb8"), 5u * 20);
  EXPECT_EQ(count_after("e4 Nc6 Nc3 Nb8 Nb1"), 4u * 20);
}

TEST_F(Records, CommandsBuildLoadAndListABook) {
  write_file("g.pgn", "1. e4 e5 *\n\n1. e4 c5 *\n\n1. d4 d5 *\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(do_command("make g.pgn"));
  testing::internal::GetCapturedStderr();
  book_hash.del();
  use_book = false;
  EXPECT_TRUE(do_command("load pgn"));
  EXPECT_TRUE(use_book);
  EXPECT_TRUE(do_command("bookmoves"));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("e4 2 \nd4 1 \n"), std::string::npos) << out;
  // a book that cannot be read keeps the one held
  testing::internal::CaptureStdout();
  EXPECT_TRUE(do_command("load none"));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("none.htb"), std::string::npos);
  EXPECT_TRUE(book_hash.allocated);
  EXPECT_EQ(book_hash.used, 5u);
}

TEST_F(Records, AddPositionAndVariation) {
  book_hash.make(853);
  add_variation();  // at ply 0: nothing
  EXPECT_EQ(book_hash.used, 0u);
  play_line("e4 e5 Nf3 Nc6 Bb5");
  add_variation();
  EXPECT_EQ(book_hash.used, 5u);
  add_position();
  bool found;
  EXPECT_EQ(book_hash.address_r(stp->pos_key, found)->count, 2u);
  EXPECT_EQ(count_after("e4 e5"), 1u);
}

TEST_F(Records, BookGrowsFrom853To1279) {
  // the first 25 games of a month of real games fill 90% of 853 slots
  const std::string file = committed_games("lichess-2016-05-first25.pgn");
  book_hash_size = 853;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(make_book_pgn(file.c_str()));
  std::string err = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_NE(err.find("resized 768 entries from size 853 to size 1279, used 768"), std::string::npos);
}

// A book built from a game collection has, for each first move, a count equal
// to the number of games that begin with it.
void expect_first_move_counts(const std::string& file) {
  std::map<uint32_t, uint32_t> first;
  {
    PGNS in;
    ASSERT_TRUE(in.open(file.c_str()));
    PGN* g = new PGN;
    while (g->read(in))
      if (g->move_count > 0) first[g->moves[0]]++;
    delete g;
  }
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(quiet_make_pgn(file.c_str()));
  setup_initial_position();
  for (auto [move, games] : first) {
    ASSERT_TRUE(playmove(move));
    bool found;
    Book_Entry* e = book_hash.address_r(stp->pos_key, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(e->count, games);
    undomove();
  }
}

TEST_F(Records, FirstMoveCountsOfTheCommittedGames) {
  expect_first_move_counts(committed_games("lichess-selection.pgn"));
}

// The same with a whole month of games from the shared data folder.
TEST_F(Records, FirstMoveCountsOfTheSharedGames) {
  std::string file = shared_games("lichess-2017-05-sample.pgn");
  FILE* f = fopen(file.c_str(), "r");
  if (!f) GTEST_SKIP() << "no shared games";
  fclose(f);
  expect_first_move_counts(file);
}

}  // namespace
