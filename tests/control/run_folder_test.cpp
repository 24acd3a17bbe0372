// The program with its run folder elsewhere than the current folder, as an
// installed program runs: its own files (settings, game in progress, piece
// images, fonts, default book, ECO table, tablebase folder) come from the run
// folder, the names the user gives from the current folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "control/command.h"
#include "control/graphics.h"
#include "control/main.h"
#include "eval/tb.h"
#include "platform/display.h"
#include "platform/file.h"
#include "platform/headless.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/book.h"
#include "records/eco.h"
#include "records/pgn.h"
#include "screen/language.h"
#include "screen/piece.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/tgraphix.h"

namespace {

class Elsewhere : public ::testing::Test {
 protected:
  Scratch_Dir here{Scratch_Dir::ENTER, "zolt_here_"};
  Scratch_Dir run{Scratch_Dir::STAY, "zolt_run_"};

  void SetUp() override {
    ASSERT_TRUE(here.ok() && run.ok());
    ASSERT_EQ(symlink(ZOLT_SOURCE_DIR "/data", run.file("data").c_str()), 0);
    set_run_folder(run.path.c_str());
    display_use_headless(nullptr, nullptr);
    headless_clear();
    TG_begin();
    init_all();
  }
  void TearDown() override {
    TG_end();
    headless_clear();
    set_run_folder("");
  }
  // Nothing was written into the current folder.
  void expect_here_untouched() {
    EXPECT_FALSE(file_exists("zolt.set"));
    EXPECT_FALSE(file_exists("zolt.pos"));
  }
};

// A book of one position: the one after 1. e4, seen count times.
void write_book(const std::string& name, uint32_t count) {
  setup_initial_position();
  legal_movegen();
  for (int i = stp->first_move; i < stp->last_move; i++) {
    if (move_from(movelist[i]) != 0x14 || move_to(movelist[i]) != 0x34) continue;
    ASSERT_TRUE(playmove(movelist[i]));
    book_hash.make(853);
    bool found;
    Book_Entry* e = book_hash.address_w(stp->pos_key, found);
    ASSERT_NE(e, nullptr);
    e->count = count;
    undomove();
    ASSERT_TRUE(book_hash.save(name.c_str()));
    book_hash.del();
    return;
  }
  FAIL() << "no e2e4";
}

}  // namespace

TEST_F(Elsewhere, SettingsAndTheGameInProgressLiveInTheRunFolder) {
  read_pieces();   // from the run folder's data: the program would end without them
  write_file(run.file("zolt.set"), "set language dutch \n");
  load_settings();
  EXPECT_EQ(language, 1);
  do_command("set language english");
  ASSERT_TRUE(save_settings());
  EXPECT_NE(read_file(run.file("zolt.set")).find("set language english"), std::string::npos);
  ASSERT_TRUE(save_position());
  EXPECT_TRUE(file_exists(run.file("zolt.pos")));
  EXPECT_TRUE(load_position());
  expect_here_untouched();
}

TEST_F(Elsewhere, DefaultBookAndTablebaseFolderComeFromTheRunFolder) {
  ASSERT_EQ(mkdir(run.file("books").c_str(), 0777), 0);
  write_book(run.file("books/book.htb"), 7);
  // a book of the same name in the current folder is not the program's book
  ASSERT_EQ(mkdir("books", 0777), 0);
  write_book("books/book.htb", 3);
  use_book = false;
  ASSERT_TRUE(load_default_book());
  EXPECT_TRUE(use_book);
  setup_initial_position();
  legal_movegen();
  uint32_t most = 0;
  for (int i = stp->first_move; i < stp->last_move; i++) {
    const uint32_t n = book_count_of_move(i);
    if (n > most) most = n;
  }
  EXPECT_EQ(most, 7u);
  EXPECT_EQ(default_book_file(), run.file("books/book.htb"));
  // the settings' c:\tb is the folder tb of the run folder
  do_command("set tablebase_dir c:\\tb");
  EXPECT_EQ(host_path(tablebase_dir), run.file("tb"));
}

TEST_F(Elsewhere, NamesTheUserGivesAreTakenFromTheCurrentFolder) {
  write_file("mine.pgn", "[Event \"here\"]\n\n1. e4 e5 *\n");
  write_file(run.file("theirs.pgn"), "[Event \"run folder\"]\n\n1. d4 d5 *\n");
  do_command("game mine.pgn");
  EXPECT_EQ(pgn_games_nr, 1);
  pgn_close_games();
  do_command("game theirs.pgn");
  EXPECT_EQ(pgn_games_nr, 0);
  write_book("here.htb", 5);
  use_book = false;
  do_command("load here");
  EXPECT_TRUE(use_book);
  expect_here_untouched();
}
