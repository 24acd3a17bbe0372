// The ECO classification: building, the slot values, loading and naming.
#include <cstring>

#include "position/flags.h"
#include "records/eco.h"
#include "tests/support/records_fixture.h"

namespace {

uint32_t value_after(const char* line) {
  setup_initial_position();
  play_line(line);
  bool found;
  Book_Entry* e = eco_hash.address_r(stp->pos_key, found);
  return found ? e->count : 0;
}

TEST_F(Records, EcoValuesOfTwoEntries) {
  write_file("ecomast.txt",
             "B20 Sicilian\n1. e4 c5 *\n\nX99 Private line\n1. e4 c5 2. Nf3 *\n");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  ASSERT_TRUE(make_eco());
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(read_file("eco.txt"), "B20 Sicilian\n    Private line\n");
  EXPECT_EQ(value_after(""), 1u);
  EXPECT_EQ(value_after("e4"), 1u);
  EXPECT_EQ(value_after("e4 c5"), 2u);
  EXPECT_EQ(value_after("e4 c5 Nf3"), 3u);
  EXPECT_EQ(value_after("d4"), 0u);
  // loaded back from the files in the current directory
  eco_hash.del();
  eco_line.clear();
  ASSERT_TRUE(load_eco());
  ASSERT_EQ(eco_line.size(), 2u);
  setup_initial_position();
  play_line("e4 c5");
  ASSERT_NE(eco_classify(), nullptr);
  EXPECT_STREQ(eco_classify(), "B20 Sicilian");
  play_line("Nf3");
  EXPECT_STREQ(eco_classify(), "    Private line");
  play_line("d6");
  EXPECT_EQ(eco_classify(), nullptr);
}

// The text board names the opening of a classified position when use_eco is
// on, through the lookup the classification puts in at initialisation.
TEST_F(Records, EcoNameOnTheTextBoard) {
  write_file("ecomast.txt", "B20 Sicilian\n1. e4 c5 *\n");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  ASSERT_TRUE(make_eco());
  ASSERT_TRUE(load_eco());
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  auto board_text = [](bool eco) {
    use_eco = eco;
    testing::internal::CaptureStdout();
    print_board();
    return testing::internal::GetCapturedStdout();
  };
  play_line("e4 c5");
  EXPECT_NE(board_text(true).find("    A B C D E F G H \nECO B20 Sicilian\n"), std::string::npos);
  EXPECT_EQ(board_text(false).find("ECO"), std::string::npos);
  play_line("Nf3");
  EXPECT_EQ(board_text(true).find("ECO"), std::string::npos);
  use_eco = false;
}

TEST_F(Records, EcoFilesThatCannotBeRead) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(make_eco());
  EXPECT_FALSE(load_eco());
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ecomast.txt"), std::string::npos);
  EXPECT_NE(out.find("eco.htb"), std::string::npos);
}

// The classification made from Debian's ECO file names positions by their
// openings, whatever the move order.
TEST_F(Records, EcoFromDebiansFile) {
  const char* source = "/usr/share/pgn-extract/eco.pgn";
  FILE* f = fopen(source, "r");
  if (!f) GTEST_SKIP() << "no pgn-extract ECO file";
  fclose(f);
  testing::internal::CaptureStdout();
  int entries = eco_master_from_pgn(source, "ecomast.txt");
  testing::internal::CaptureStderr();
  bool built = make_eco();
  std::string err = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(entries, 2014);
  ASSERT_TRUE(built);
  EXPECT_NE(err.find("resized"), std::string::npos);  // grew from 853 slots
  EXPECT_EQ(eco_line.size(), 2014u);
  struct Case {
    const char* moves;
    const char* starts;
  } cases[] = {
      {"e4 c5", "B20 Sicilian defence"},
      {"e4 e5 Nf3 Nc6 Bb5", "C60 Ruy Lopez (Spanish opening)"},
      {"d4 Nf6 c4 e6 Nc3 Bb4", "E20 Nimzo-Indian defence"},
      {"d4 e6 c4 Nf6 Nc3 Bb4", "E20 Nimzo-Indian defence"},  // by transposition
      {"e4 e6", "C00 French defence"},
  };
  for (const Case& c : cases) {
    setup_initial_position();
    ASSERT_TRUE(play_line(c.moves)) << c.moves;
    const char* name = eco_classify();
    ASSERT_NE(name, nullptr) << c.moves;
    EXPECT_EQ(std::string(name).substr(0, strlen(c.starts)), c.starts) << c.moves;
  }
}

}  // namespace
