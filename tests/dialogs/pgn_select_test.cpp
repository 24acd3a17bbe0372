// The game selector over PGN files of known games.
#include <string>
#include <vector>

#include "dialogs/winfun.h"
#include "platform/keys.h"
#include "records/pgn.h"
#include "tests/dialogs/dialog_screen.h"
#include "toolkit/window.h"

namespace {

class GameSelect : public DialogScreen {
 protected:
  // A file of n games "Game 0" .. whose White is "White player i".
  void open_games(int n) {
    std::string text;
    for (int i = 0; i < n; i++) {
      char game[400];
      snprintf(game, sizeof game,
               "[Event \"Game %d\"]\n[Site \"Amsterdam\"]\n[Date \"2024.05.%02d\"]\n[Round \"%d\"]\n"
               "[White \"White player %d\"]\n[Black \"Black %d\"]\n[Result \"1-0\"]\n"
               "[WhiteElo \"2%03d\"]\n[BlackElo \"1999\"]\n\n1. e4 e5 1-0\n\n",
               i, i % 28 + 1, i + 1, i, i, i);
      text += game;
    }
    write_file("games.pgn", text);
    ASSERT_TRUE(read_pgn_games("games.pgn"));
    ASSERT_EQ(pgn_games_nr, n);
    layout.reset();
    layout.style = 0;
    layout.big_font = 1;
    layout.save_under = false;
    layout.columns.set(61);
    layout.rows.set(20);
    layout.create();
  }

  int run() {
    int chosen = pgn_select();
    EXPECT_EQ(headless_pending(), 0) << "events left over";
    return chosen;
  }

  void click_row(int r) {
    headless_push_click(layout.x(1) + 100, layout.y(r) + 6);
    headless_push_wait(300);
  }

  Window layout;
};

TEST_F(GameSelect, LineHoldsEachFieldAtItsColumnCutToItsWidth) {
  open_games(3);
  char line[61];
  sprint_game_line(line, 1);
  EXPECT_EQ(std::string(line),
            "Game 1  Amsterd 2024.05 2  White p Black 1 1-0     2001 1999");
  EXPECT_EQ(std::string(line).size(), 60u);
}

TEST_F(GameSelect, ThreeGamesDownStopsOnTheThird) {
  open_games(3);
  fill_pattern();
  std::vector<uint8_t> before = snapshot();
  push_keys(TG_KEY_DOWN, 2);
  push_shot("pgn_select");
  push_keys(TG_KEY_DOWN, 3);
  push_keys('x', 1);                   // ignored
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(GameSelect, FiftyGamesPageDownThenWhatIsLeft) {
  open_games(50);
  headless_push_key(TG_KEY_PAGE_DOWN);   // games 21-40
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 20);

  push_keys(TG_KEY_PAGE_DOWN, 2);        // games 31-50
  push_shot("pgn_select_last_page");
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 30);

  push_keys(TG_KEY_PAGE_DOWN, 3);        // at the bottom: the last row
  headless_push_key(TG_KEY_DOWN);        // stays
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 49);

  push_keys(TG_KEY_PAGE_DOWN, 2);
  push_keys(TG_KEY_UP, 3);               // row 0 of top 30: scrolls to top 27
  headless_push_key(TG_KEY_PAGE_UP);     // top 7
  headless_push_key(TG_KEY_PAGE_UP);     // top 0
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 0);
}

// Thousands of games: each page is read as it is shown, and the last game
// is there to choose.
TEST_F(GameSelect, EveryGameOfALargeFileIsShown) {
  open_games(2000);
  push_keys(TG_KEY_PAGE_DOWN, 101);
  push_shot("pgn_select_game_2000");
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 1999);
  char line[61];
  sprint_game_line(line, 1999);
  EXPECT_EQ(std::string(line).substr(0, 16), "Game 19 Amsterd ");
  EXPECT_EQ(std::string(line).substr(27, 7), "White p");
}

TEST_F(GameSelect, OpensOnTheCurrentGame) {
  open_games(50);
  pgn_game_nr = 7;                       // on the first page
  headless_push_key(TG_KEY_DOWN);
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 8);

  pgn_game_nr = 25;                      // on top of its page
  headless_push_key(TG_KEY_UP);          // scrolls up by one
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 24);

  pgn_game_nr = 45;                      // on the last page, top 30
  push_shot("pgn_select_current");
  headless_push_key(TG_KEY_PAGE_DOWN);   // at the bottom already: the last row
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 49);

  pgn_game_nr = 50;                      // no file game current
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 0);
}

TEST_F(GameSelect, ClickHighlightsAndDoubleClickAccepts) {
  open_games(5);
  click_row(3);
  headless_push_key(TG_KEY_UP);
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 2);

  headless_push_click(layout.x(1) + 100, layout.y(4) + 6);
  headless_push_click(layout.x(1) + 100, layout.y(4) + 6);
  EXPECT_EQ(run(), 4);
}

TEST_F(GameSelect, HelpKeyShowsTheHelpAndKeepsTheChoice) {
  open_games(4);
  headless_push_key(TG_KEY_DOWN);
  std::string selector = push_shot("pgn_select_before_help");
  headless_push_key(TG_KEY_F1);
  std::string help = push_shot("pgn_select_help");
  headless_push_key(' ');
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), 1);
  EXPECT_GT(shot_difference(selector, help), 0);   // the help window stood over the list
}

TEST_F(GameSelect, EndOfInputReturnsTheHighlightedGame) {
  open_games(4);
  headless_push_key(TG_KEY_DOWN);
  EXPECT_EQ(run(), 1);
}

TEST_F(GameSelect, NoFileOpenGivesGameZeroWithoutAWindow) {
  pgn_close_games();
  std::vector<uint8_t> before = snapshot();
  EXPECT_EQ(pgn_select(), 0);
  EXPECT_EQ(changed_pixels(before), 0);
}

}  // namespace
