// Shared set-up of the record tests: the engine's tables, the initial
// position, a scratch working directory, and lines of moves played or read
// as move words.
#ifndef ZOLT_TESTS_SUPPORT_RECORDS_FIXTURE_H
#define ZOLT_TESTS_SUPPORT_RECORDS_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "control/main.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/pgn.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

class Records : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    init_all();
    setup_initial_position();
    legal_movegen();
  }
  Scratch_Dir dir{Scratch_Dir::ENTER, "zolt-records-"};
};

// Plays the moves of a text such as "e4 e5 Nf3" from the current position;
// false at the first one that is not legal.
inline bool play_line(const char* line) {
  char word[32];
  int n = 0;
  for (const char* p = line;; p++) {
    if (*p && *p != ' ') {
      if (n < 31) word[n++] = *p;
      continue;
    }
    if (n > 0) {
      word[n] = 0;
      n = 0;
      legal_movegen();
      int index;
      if (ascii2move_count(word, index) < 1) return false;
      ascii2move(word, index);
      if (!game_playmove(movelist[index])) return false;
    }
    if (!*p) break;
  }
  legal_movegen();
  return true;
}

// The folder of the committed game collections (real games, a few dozen of
// them; tests/data/README.md names their source) and that of the whole
// collections in the shared data folder beside the repository, which may be
// missing; with a file name, the file in it.
inline std::string committed_games(const std::string& name = "") {
  return std::string(TEST_DATA_DIR) + "/records/games" + (name.empty() ? "" : "/" + name);
}
inline std::string shared_games(const std::string& name = "") {
  return std::string(SHARED_DATA_DIR) + "/games" + (name.empty() ? "" : "/" + name);
}

// The move words of a text, played from the initial position (the position
// is set up again afterwards).
inline std::vector<uint32_t> moves_of(const char* line) {
  setup_initial_position();
  play_line(line);
  std::vector<uint32_t> moves;
  for (int p = 0; p < ply; p++) moves.push_back(stack[p].move_played);
  setup_initial_position();
  legal_movegen();
  return moves;
}

inline std::vector<uint32_t> moves_of(const PGN& g) {
  return std::vector<uint32_t>(g.moves, g.moves + g.move_count);
}

#endif
