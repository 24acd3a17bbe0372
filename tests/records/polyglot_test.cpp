// Polyglot ".bin" books: the key scheme, the move encoding, and round trips.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "position/fen.h"
#include "records/book.h"
#include "records/bookbuild.h"
#include "records/polyglot.h"
#include "tests/support/records_fixture.h"

namespace {

uint32_t move_of(const char* text) {
  legal_movegen();
  int index;
  EXPECT_TRUE(ascii2move(text, index)) << text;
  return movelist[index];
}

// The test keys published with the format.
TEST_F(Records, PolyglotKeysOfThePublishedPositions) {
  struct Case {
    const char* moves;
    uint64_t key;
  } cases[] = {
      {"", 0x463b96181691fc9cull},
      {"e2e4", 0x823c9b50fd114196ull},
      {"e2e4 d7d5", 0x0756b94461c50fb0ull},
      {"e2e4 d7d5 e4e5", 0x662fafb965db29d4ull},
      {"e2e4 d7d5 e4e5 f7f5", 0x22a48b5a8e47ff78ull},
      {"e2e4 d7d5 e4e5 f7f5 e1e2", 0x652a607ca3f242c1ull},
      {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", 0x00fdd303c946bdd9ull},
      {"a2a4 b7b5 h2h4 b5b4 c2c4", 0x3c8123ea7b067637ull},
      {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3", 0x5c3f9b829b279560ull},
  };
  for (const Case& c : cases) {
    setup_initial_position();
    ASSERT_TRUE(play_line(c.moves)) << c.moves;
    EXPECT_EQ(polyglot_key(), c.key) << c.moves;
  }
}

TEST_F(Records, PolyglotMoveEncoding) {
  EXPECT_EQ(polyglot_move(move_of("e2e4")), 4 | 3 << 3 | 4 << 6 | 1 << 9);
  setup_initial_position();
  play_line("e4 e5 Nf3 Nc6 Bc4 Bc5");
  EXPECT_EQ(polyglot_move(move_of("O-O")), 7 | 0 << 3 | 4 << 6 | 0 << 9);  // e1h1
  ASSERT_TRUE(standard_fen2board("7k/P7/8/8/8/8/8/K7 w - - 0 1"));
  EXPECT_EQ(polyglot_move(move_of("a8=N")), 0 | 7 << 3 | 0 << 6 | 6 << 9 | 1 << 12);
  EXPECT_EQ(polyglot_move(move_of("a8=Q")), 0 | 7 << 3 | 0 << 6 | 6 << 9 | 4 << 12);
}

// The key of the position after a move, told without making the move, is
// the key of that position: over random games from positions with castling
// rights, en-passant captures and promotions.
TEST_F(Records, PolyglotKeyAfterAMoveIsTheKeyOfThePositionItReaches) {
  const char* starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/8/8/8/3pP3/8/8/R3K2R b KQkq e3 0 1",
      "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 0 1",
      "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1",
  };
  uint32_t random = 12345;
  int checked = 0;
  for (const char* fen : starts) {
    ASSERT_TRUE(standard_fen2board(fen)) << fen;
    for (int p = 0; p < 60; p++) {
      legal_movegen();
      const int first = stp->first_move, n = stp->last_move - first;
      if (n == 0) break;
      const uint64_t key = polyglot_key();
      for (int i = 0; i < n; i++) {
        const uint32_t m = movelist[first + i];
        const uint64_t told = polyglot_key_after(key, m);
        ASSERT_TRUE(playmove(m));
        EXPECT_EQ(told, polyglot_key()) << fen << " ply " << p << " move " << std::hex << m;
        undomove();
        checked++;
      }
      random = random * 1103515245u + 12345u;
      ASSERT_TRUE(game_playmove(movelist[first + (random >> 16) % n]));
    }
  }
  EXPECT_GT(checked, 5000);
}

// A book of White's moves only, as polyglot make-book writes one from games
// that White won: the import follows Black's moves, which are not in the
// book, to the positions that have entries, and reads every entry. Black's
// moves do not become book moves.
TEST_F(Records, PolyglotImportFollowsMovesOutsideTheBook) {
  struct Entry {
    const char* before;  // moves from the initial position
    const char* move;
    uint16_t weight;
  };
  const Entry book[] = {
      {"", "e4", 10},
      {"", "d4", 4},
      {"e4 e5", "Nf3", 6},
      {"e4 c5", "Nf3", 3},
      {"e4 e5 Nf3 Nc6", "Bb5", 5},
      {"d4 d5", "c4", 2},
      {"d4 Nf6", "c4", 1},
  };
  // entries sorted by key, those of one key by weight, largest first
  std::vector<std::pair<std::pair<uint64_t, int>, std::string>> raw;
  for (const Entry& e : book) {
    setup_initial_position();
    ASSERT_TRUE(play_line(e.before)) << e.before;
    unsigned char r[16] = {};
    const uint64_t key = polyglot_key();
    const uint16_t move = polyglot_move(move_of(e.move));
    for (int k = 0; k < 8; k++) r[k] = (unsigned char)(key >> (56 - 8 * k));
    r[8] = (unsigned char)(move >> 8);
    r[9] = (unsigned char)move;
    r[10] = (unsigned char)(e.weight >> 8);
    r[11] = (unsigned char)e.weight;
    raw.push_back({{key, -e.weight}, std::string((const char*)r, 16)});
  }
  std::sort(raw.begin(), raw.end());
  std::string file;
  for (auto& r : raw) file += r.second;
  write_file("white.bin", file);

  testing::internal::CaptureStdout();
  ASSERT_TRUE(polyglot_import("white.bin"));
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("7 book moves of 7 entries imported"), std::string::npos) << said;
  for (const Entry& e : book) {
    setup_initial_position();
    ASSERT_TRUE(play_line(e.before));
    legal_movegen();
    int index = 0;
    ASSERT_TRUE(ascii2move(e.move, index));
    EXPECT_EQ(book_count_of_move(index), e.weight) << e.before << " " << e.move;
  }
  // Black's moves lead to known positions, but they are no book moves
  setup_initial_position();
  ASSERT_TRUE(play_line("e4"));
  legal_movegen();
  int index = 0;
  ASSERT_TRUE(ascii2move("e5", index));
  EXPECT_EQ(book_count_of_move(index), 0u);

  // and the export writes the same book back
  testing::internal::CaptureStdout();
  ASSERT_TRUE(polyglot_export("again.bin"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(read_file("again.bin"), file);
}

std::map<std::pair<uint64_t, uint16_t>, uint16_t> entries_of(const char* name) {
  std::map<std::pair<uint64_t, uint16_t>, uint16_t> m;
  std::string s = read_file(name);
  for (size_t i = 0; i + 16 <= s.size(); i += 16) {
    const unsigned char* p = (const unsigned char*)s.data() + i;
    uint64_t key = 0;
    for (int k = 0; k < 8; k++) key = key << 8 | p[k];
    m[{key, (uint16_t)(p[8] << 8 | p[9])}] = (uint16_t)(p[10] << 8 | p[11]);
  }
  return m;
}

TEST_F(Records, PolyglotExportAndImportRoundTrip) {
  write_file("g.pgn",
             "1. e4 e5 2. Nf3 Nc6 3. Bb5 *\n\n1. e4 c5 2. Nf3 d6 *\n\n1. Nf3 c5 2. e4 d6 *\n\n"
             "1. d4 d5 2. c4 e6 *\n\n1. e4 e5 2. Nf3 Nf6 3. O-O *\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(make_book_pgn("g.pgn"));
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(polyglot_export("g.bin"));
  auto exported = entries_of("g.bin");
  // one entry per move from a book position into a book position
  EXPECT_EQ(exported.size(), 16u);
  setup_initial_position();
  uint64_t start = polyglot_key();
  uint16_t e4 = polyglot_move(move_of("e4"));
  EXPECT_EQ((exported[{start, e4}]), 3);
  // read back: every position keeps its count
  Book_Hash copy;
  copy.make(853);
  for (uint32_t i = 0; i < book_hash.size; i++) {
    if (!book_hash.table[i].key[0] && !book_hash.table[i].key[1]) continue;
    bool found;
    copy.address_w(book_hash.table[i].key, found)->count = book_hash.table[i].count;
  }
  ASSERT_TRUE(polyglot_import("g.bin"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(book_hash.used, copy.used);
  for (uint32_t i = 0; i < copy.size; i++) {
    if (!copy.table[i].key[0] && !copy.table[i].key[1]) continue;
    bool found;
    Book_Entry* e = book_hash.address_r(copy.table[i].key, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(e->count, copy.table[i].count);
  }
}

// Files that hold no book for the initial position leave the book in use as
// it was; a file that ends in a part of an entry is read up to it, with a
// message.
TEST_F(Records, PolyglotImportOfAForeignFileKeepsTheBook) {
  write_file("g.pgn", "1. e4 e5 2. Nf3 Nc6 *\n\n1. d4 d5 *\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(make_book_pgn("g.pgn"));
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(polyglot_export("g.bin"));
  const uint32_t used = book_hash.used;
  ASSERT_GT(used, 0u);
  std::string garbage;
  for (int i = 0; i < 64; i++) garbage += (char)(i * 37 + 11);
  write_file("foreign.bin", garbage);
  EXPECT_FALSE(polyglot_import("foreign.bin"));
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("holds no move of the initial position; the book is kept"), std::string::npos)
      << said;
  EXPECT_EQ(book_hash.used, used);
  setup_initial_position();
  legal_movegen();
  EXPECT_GT(book_count_of_move([] {
              int index = 0;
              EXPECT_TRUE(ascii2move("e4", index));
              return index;
            }()),
            0u);
  // the exported book with a cut last entry
  std::string cut = read_file("g.bin");
  cut.resize(cut.size() - 5);
  write_file("cut.bin", cut);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(polyglot_import("cut.bin"));
  const std::string cut_said = testing::internal::GetCapturedStdout();
  EXPECT_NE(cut_said.find("ends in a part of an entry"), std::string::npos) << cut_said;
  EXPECT_GT(book_hash.used, 0u);
}

// Keys and moves agree with Polyglot's own book maker: its book read in and
// written out again holds the same positions and moves.
TEST_F(Records, PolyglotRoundTripWithPolyglot) {
  const std::string games = committed_games("lichess-2016-05-first25.pgn");
  if (system("test -x /usr/games/polyglot") != 0) GTEST_SKIP() << "polyglot is not installed";
  std::string cmd = "/usr/games/polyglot make-book -pgn '" + games +
                    "' -bin theirs.bin -max-ply 16 >/dev/null 2>&1";
  ASSERT_EQ(system(cmd.c_str()), 0);
  auto theirs = entries_of("theirs.bin");
  ASSERT_FALSE(theirs.empty());
  testing::internal::CaptureStdout();
  ASSERT_TRUE(polyglot_import("theirs.bin"));
  ASSERT_TRUE(polyglot_export("ours.bin"));
  testing::internal::GetCapturedStdout();
  auto ours = entries_of("ours.bin");
  // every entry reachable from the initial position comes back, and nothing else
  std::set<std::pair<uint64_t, uint16_t>> a, b;
  for (auto& e : ours) b.insert(e.first);
  int reached = 0;
  for (auto& e : theirs) {
    if (b.count(e.first)) reached++;
    a.insert(e.first);
  }
  for (auto& e : ours) EXPECT_TRUE(a.count(e.first)) << std::hex << e.first.first;
  EXPECT_GT(reached, (int)theirs.size() * 9 / 10);
}

}  // namespace

namespace {

// The default book: Debian's gnuchess book read in plays the main openings.
TEST_F(Records, DefaultBookFromTheGnuchessBook) {
  const char* bin = "/usr/share/games/gnuchess/book.bin";
  FILE* f = fopen(bin, "rb");
  if (!f) GTEST_SKIP() << "no gnuchess-book";
  fclose(f);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(polyglot_import(bin));
  testing::internal::GetCapturedStdout();
  EXPECT_GT(book_hash.used, 100000u);
  for (const char* line : {"e4", "d4", "c4", "Nf3", "e4 c5", "e4 e5 Nf3 Nc6 Bb5", "d4 Nf6 c4 e6"}) {
    setup_initial_position();
    ASSERT_TRUE(play_line(line));
    bool found;
    Book_Entry* e = book_hash.address_r(stp->pos_key, found);
    ASSERT_TRUE(found) << line;
    EXPECT_GT(e->count, 0u) << line;
  }
}

}  // namespace
