// Browsing a file of games on the main screen: the fields window, the board
// and the error window.
#include <unistd.h>

#include "tests/support/headless_screen.h"
#include "control/command.h"
#include "control/main.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/pgn.h"
#include "screen/board.h"
#include "screen/colors.h"
#include "screen/navigation.h"
#include "screen/piece.h"
#include "screen/screen.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/committed_pieces.h"

namespace {

class ScreenNavigation : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    init_all();
    ASSERT_NO_FATAL_FAILURE(read_committed_pieces());
    use_large = false;
    setup_initial_position();
    legal_movegen();
    init_screen();
  }
  void TearDown() override {
    screen_in_use = false;
    HeadlessScreen::TearDown();
  }
  // Pixels inside a window other than its background.
  static int marked(const Window& w) {
    int n = 0;
    for (int y = w.inner.y1; y <= w.inner.y2; y++)
      for (int x = w.inner.x1; x <= w.inner.x2; x++) n += pixel(x, y) != color_win;
    return n;
  }
  Scratch_Dir dir;
};

TEST_F(ScreenNavigation, FieldsWindowAndBoardFollowTheGames) {
  FILE* f = fopen("two.pgn", "w");
  fputs("[Event \"First\"]\n[White \"Anna\"]\n\n1. e4 e5 *\n\n[Event \"Second\"]\n\n1. d4 *\n", f);
  fclose(f);
  ASSERT_TRUE(read_pgn_games("two.pgn"));
  int empty = marked(fieldswindow);
  pgn_next_game(1);
  EXPECT_EQ(pgn_game_nr, 0);
  int first = marked(fieldswindow);
  EXPECT_GT(first, empty);  // the field names and values are written
  pgn_next_game(1);
  EXPECT_EQ(pgn_game_nr, 1);
  EXPECT_LT(marked(fieldswindow), first);  // "Second" and no White
  std::vector<uint8_t> before = snapshot();
  pgn_next_move(1);
  EXPECT_EQ(ply, 1);
  EXPECT_GT(changed_pixels(before), 0);  // the board shows the move
}

// The menu's Open and Choose items show a file game as the game steps do,
// but leave the players as they are; a step to another game makes both human.
TEST_F(ScreenNavigation, ShowingAGameKeepsThePlayersAStepMakesThemHuman) {
  FILE* f = fopen("two.pgn", "w");
  fputs("[Event \"First\"]\n\n1. e4 e5 *\n\n[Event \"Second\"]\n[White \"Bo\"]\n\n1. d4 *\n", f);
  fclose(f);
  ASSERT_TRUE(read_pgn_games("two.pgn"));
  player_type[WHITE] = 1;
  player_type[BLACK] = 0;
  int empty = marked(fieldswindow);
  pgn_show_game(1);
  EXPECT_EQ(pgn_game_nr, 1);
  EXPECT_STREQ(our_pgn_game.fields[0], "Second");
  EXPECT_STREQ(our_pgn_game.fields[4], "Bo");
  EXPECT_GT(marked(fieldswindow), empty);
  EXPECT_TRUE(new_pos && calc_new_moves);
  EXPECT_EQ(player_type[WHITE], 1);
  pgn_next_move(1);
  EXPECT_EQ(ply, 1);
  pgn_prev_game(1);
  EXPECT_EQ(pgn_game_nr, 0);
  EXPECT_EQ(ply, 0);
  EXPECT_STREQ(our_pgn_game.fields[0], "First");
  EXPECT_EQ(player_type[WHITE], 0);
  EXPECT_EQ(player_type[BLACK], 0);
}

// The game record tells the screen when the result of the game on the board
// is set and when a take-back empties it again.
TEST_F(ScreenNavigation, FieldsWindowShowsTheResultComingAndGoing) {
  int empty = marked(fieldswindow);
  ASSERT_TRUE(game_playmove(movelist[stp->first_move]));
  legal_movegen();
  pgn_game_ended("1-0");
  EXPECT_STREQ(our_pgn_game.fields[6], "1-0");
  EXPECT_GT(marked(fieldswindow), empty);
  ASSERT_TRUE(game_undomove());
  legal_movegen();
  pgn_follow_result();
  EXPECT_STREQ(our_pgn_game.fields[6], "");
  EXPECT_EQ(marked(fieldswindow), empty);
}

TEST_F(ScreenNavigation, MissingFileShowsTheErrorWindow) {
  std::vector<uint8_t> before = snapshot();
  headless_push_key(' ');  // closes the window
  testing::internal::CaptureStdout();
  EXPECT_FALSE(read_pgn_games("none.pgn"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(headless_pending(), 0);
  EXPECT_EQ(changed_pixels(before), 0);
}

}  // namespace
