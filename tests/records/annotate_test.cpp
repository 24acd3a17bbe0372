// Game annotation: the text layout, the signs of the scores and the PGN form.
#include <cstring>

#include "platform/atomic_file.h"
#include "records/annotate.h"
#include "search/brute.h"
#include "tests/support/records_fixture.h"

namespace {

class Annotation : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    depth_allowed = 2;  // a shallow search keeps the test quick
  }
  // Opens a file of games as the game list: each a start (empty for the
  // initial position) and its moves.
  void games(std::vector<std::pair<const char*, const char*>> list) {
    std::string text;
    for (auto& g : list) {
      PGN rec;
      snprintf(rec.fen, sizeof rec.fen, "%s", g.first);
      rec.setup_start();
      play_line(g.second);
      rec.move_count = ply;
      for (int p = 0; p < ply; p++) rec.moves[p] = stack[p].move_played;
      FILE* f = fopen("games.pgn", "a");
      ASSERT_NE(f, nullptr);
      rec.save(f);
      fclose(f);
    }
    ASSERT_TRUE(read_pgn_games("games.pgn"));
    ASSERT_EQ(pgn_games_nr, (int)list.size());
    setup_initial_position();
    legal_movegen();
  }
};

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find('\n', start);
    if (end == std::string::npos) end = s.size();
    lines.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST_F(Annotation, TextLinesOfTwoGames) {
  games({{"", "e4 e5 Nf3 Nc6"}, {"", ""}});
  ASSERT_TRUE(annotate("out.txt", 5));
  std::vector<std::string> l = lines_of(read_file("out.txt"));
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0].substr(0, 16), "1. e4           ");
  EXPECT_EQ(l[1].substr(0, 16), "1. ... e5       ");
  EXPECT_EQ(l[2].substr(0, 16), "2. Nf3          ");
  EXPECT_EQ(l[3].substr(0, 16), "2. ... Nc6      ");
  EXPECT_EQ(l[4], "");  // the end of the first game
  EXPECT_EQ(l[5], "");  // the second game has no moves
  for (int i = 0; i < 4; i++) {
    // score, one blank, "(depth)", then the engine's line
    const std::string& s = l[i];
    size_t open = s.find(" (", 16);
    ASSERT_NE(open, std::string::npos) << s;
    size_t close = s.find(')', open);
    ASSERT_NE(close, std::string::npos) << s;
    EXPECT_GE(atoi(s.c_str() + open + 2), 1) << s;
    EXPECT_GT(s.size(), close + 2) << s;
  }
}

TEST_F(Annotation, ScoresAreFromWhitesSide) {
  // Black, a queen up, to move: the score is written negative
  games({{"4k3/8/8/8/8/8/q7/4K3 b - - 0 1", "Qd5"}, {"4k3/Q7/8/8/8/8/8/4K3 w - - 0 1", "Qd4"}});
  ASSERT_TRUE(annotate("out.txt", 5));
  std::vector<std::string> l = lines_of(read_file("out.txt"));
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0].substr(0, 16), "1. ... Qd5      ");
  EXPECT_EQ(l[0][16], '-') << l[0];
  EXPECT_EQ(l[2].substr(0, 16), "1. Qd4          ");
  EXPECT_NE(l[2][16], '-') << l[2];
}

TEST_F(Annotation, PgnOutputReadsBack) {
  games({{"", "e4 e5 Qh5 Nc6 Bc4 Nf6 Qxf7"}});
  snprintf(pgn_game[0].fields[0], 21, "%s", "Scholar");
  snprintf(pgn_game[0].fields[6], 21, "%s", "1-0");
  ASSERT_TRUE(annotate("out.pgn", 5));
  EXPECT_EQ(ply, 0);  // the board is as it was
  std::string out = read_file("out.pgn");
  EXPECT_NE(out.find("[Event \"Scholar\"]\n"), std::string::npos);
  EXPECT_NE(out.find("[Annotator \"Zolt\"]\n"), std::string::npos);
  EXPECT_NE(out.find("1. e4 "), std::string::npos);
  EXPECT_NE(out.find("("), std::string::npos);  // the engine differs at least once (3... Nf6)
  EXPECT_NE(out.find("Qxf7# {"), std::string::npos);
  write_file("back.pgn", out);
  PGNS in;
  ASSERT_TRUE(in.open("back.pgn"));
  PGN g;
  ASSERT_TRUE(g.read(in));
  EXPECT_EQ(moves_of(g), moves_of(pgn_game[0]));
  EXPECT_STREQ(g.fields[6], "1-0");
}

TEST_F(Annotation, PgnOutputEscapesTagValues) {
  games({{"", "e4"}});
  snprintf(pgn_game[0].fields[4], 21, "%s", "A \"Bo\" C\\D");
  ASSERT_TRUE(annotate("tags.pgn", 5));
  std::string out = read_file("tags.pgn");
  EXPECT_NE(out.find("[White \"A \\\"Bo\\\" C\\\\D\"]\n"), std::string::npos) << out;
  PGNS in;
  ASSERT_TRUE(in.open("tags.pgn"));
  PGN g;
  ASSERT_TRUE(g.read(in));
  EXPECT_STREQ(g.fields[4], pgn_game[0].fields[4]);
  // the short draw form of the Result field ends the move text as 1/2-1/2
  snprintf(pgn_game[0].fields[6], 21, "%s", "1/2");
  ASSERT_TRUE(annotate("draw.pgn", 5));
  out = read_file("draw.pgn");
  EXPECT_EQ(out.substr(out.size() - 10), " 1/2-1/2\n\n") << out;
  EXPECT_EQ(moves_of(g), moves_of(pgn_game[0]));
}

// The score is the value of the engine's choice: after the move played only
// when the engine chose that move, otherwise after the first move of the
// engine's variation, where readers take it as that move's value.
TEST_F(Annotation, EnginesScoreGoesWithItsOwnMove) {
  // White leaves the queen on d5 hanging (Kf2) and the rook with it; Black
  // takes the rook (Qxd1): the engine takes the queen at once (Rxd5) and
  // agrees with Black
  games({{"4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "Kf2 Qxd1"}});
  ASSERT_TRUE(annotate("out.pgn", 5));
  std::string out = read_file("out.pgn");
  // the played Kf2 has no comment of its own; the variation carries the score
  size_t kf2 = out.find("1. Kf2 (1. Rxd5 {+");
  ASSERT_NE(kf2, std::string::npos) << out;
  EXPECT_EQ(out.find("Kf2 {"), std::string::npos) << out;
  // the comment after the variation's first move puts the number before a
  // Black reply
  size_t close = out.find(')', kf2);
  ASSERT_NE(close, std::string::npos) << out;
  std::string line = out.substr(kf2, close - kf2);
  if (line.find("} K") != std::string::npos || line.find("} Q") != std::string::npos)
    ADD_FAILURE() << "a Black move after the comment without its number: " << line;
  // the engine's choice Qxd1 is the move played: its score follows it
  EXPECT_NE(out.find("1... Qxd1 {-", close), std::string::npos) << out;
  // and the output is still a game the reader takes back move for move
  write_file("back.pgn", out);
  PGNS in;
  ASSERT_TRUE(in.open("back.pgn"));
  PGN g;
  ASSERT_TRUE(g.read(in));
  EXPECT_EQ(moves_of(g), moves_of(pgn_game[0]));
}

// The output file holds each game as soon as it is annotated, and only whole
// games: the old file stays until the first game is done, then each version
// is the one before with one more game.
std::vector<std::string> versions;
std::string before_first_game;
void watch_output(int step) {
  if (step == ATOMIC_STEP_RENAMED) versions.push_back(read_file("out.txt"));
  if (step == ATOMIC_STEP_SYNCED && versions.empty()) before_first_game = read_file("out.txt");
}

TEST_F(Annotation, OutputAppearsGameByGame) {
  games({{"", "e4 e5"}, {"", "d4 d5 c4"}, {"", "c4"}});
  write_file("out.txt", "the old output\n");
  atomic_file_on_step(watch_output);
  ASSERT_TRUE(annotate("out.txt", 5));
  atomic_file_on_step(nullptr);
  EXPECT_EQ(before_first_game, "the old output\n");
  ASSERT_EQ(versions.size(), 3u);
  const size_t lines_after[3] = {3, 7, 9};   // each game's moves and its empty line
  for (size_t g = 0; g < 3; g++) {
    EXPECT_EQ(lines_of(versions[g]).size(), lines_after[g]) << versions[g];
    if (g > 0) {
      EXPECT_EQ(versions[g].rfind(versions[g - 1], 0), 0u) << "game " << g;
    }
  }
  EXPECT_EQ(read_file("out.txt"), versions[2]);
}

TEST_F(Annotation, OutputThatCannotBeWritten) {
  games({{"", "e4"}});
  testing::internal::CaptureStdout();
  EXPECT_FALSE(annotate("no/such/dir/out.txt", 1));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("no/such/dir/out.txt"), std::string::npos);
}

}  // namespace
