// The position set-up dialog, driven by clicks in the headless screen, and
// its checks on the working board.
#include <unistd.h>

#include <cstring>
#include <string>

#include "control/command.h"
#include "dialogs/options.h"
#include "dialogs/setup_dialog.h"
#include "eval/phase.h"
#include "platform/keys.h"
#include "position/board.h"
#include "position/fen.h"
#include "screen/board.h"
#include "screen/piece.h"
#include "screen/screen.h"
#include "search/time.h"
#include "tests/dialogs/dialog_screen.h"
#include "tests/support/committed_pieces.h"

namespace {

// Where the dialog's parts lie on the screen: the board's squares are 28
// pixels from (94, 24); the palette's buttons are 28 pixels square at 7
// (White) and 49 (Black), rows 48 + 49 i; the four buttons are at x 450,
// tops 20, 50, 80, 110; the castling boxes are centred at x 476 + 40 i,
// y 335 and the side boxes at x 492 + 80 i, y 248.
void click_cell(int x, int y, bool right = false) {
  int px = 94 + 28 * x + 14, py = 24 + 28 * (7 - y) + 14;
  headless_push_move(px, py);
  headless_push_press(right ? 2 : 1);
  headless_push_release(right ? 2 : 1);
}
// Square names as seen with the board the usual way round.
void click_square(const char* sq, bool right = false) { click_cell(sq[0] - 'a', sq[1] - '1', right); }
void click_palette(int colour, int kind) {
  headless_push_click((colour == WHITE ? 7 : 49) + 14, 48 + 49 * kind + 14);
}
enum { BUTTON_INITIAL, BUTTON_CLEAR, BUTTON_REVERT, BUTTON_DONE };
void click_button(int b) { headless_push_click(470, 20 + 30 * b + 10); }
void click_castle_box(int i) { headless_push_click(476 + 40 * i, 335); }
void click_side_box(int i) { headless_push_click(492 + 80 * i, 248); }
void close_message() { headless_push_key(' '); }

class SetupDialog : public DialogScreen {
 protected:
  void SetUp() override {
    DialogScreen::SetUp();
    ASSERT_NO_FATAL_FAILURE(read_committed_pieces());
    init_board_view();
    use_revert = false;
    use_large = false;
    init_screen();
  }

  // Runs the dialog; every queued event must have been used.
  void run() {
    setup_manually();
    EXPECT_EQ(headless_pending(), 0) << "the dialog ended before the events did";
  }

  std::string fen() {
    char buffer[120];
    board2standard_fen(buffer);
    return buffer;
  }
};

const char* const INITIAL_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST_F(SetupDialog, InitialPositionIsAcceptedWithAllRights) {
  push_shot("setup_dialog");
  click_button(BUTTON_DONE);
  run();
  EXPECT_EQ(fen(), INITIAL_FEN);
  EXPECT_EQ(stp->castle, 15);
  EXPECT_EQ(game_phase, 1);
  EXPECT_TRUE(new_pos);
  EXPECT_TRUE(calc_new_moves);
  EXPECT_FALSE(wake_up);
  EXPECT_EQ(time_left[WHITE], time_init * 1000);
  EXPECT_EQ(time_left[BLACK], time_init * 1000);
  EXPECT_EQ(stp->last_move - stp->first_move, 20);   // the legal moves are there
}

TEST_F(SetupDialog, KeepsTheSideToMoveAndTheMoveCounters) {
  ASSERT_TRUE(standard_fen2board("r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 7 31"));
  click_button(BUTTON_DONE);
  run();
  EXPECT_EQ(fen(), "r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 7 31");
}

TEST_F(SetupDialog, TwoWhiteKingsAreRefusedUntilOneIsRemoved) {
  click_square("d4");                  // the white king is selected at first
  click_button(BUTTON_DONE);
  push_shot("setup_dialog_error");
  close_message();
  click_square("d4");                  // the same piece: emptied again
  click_button(BUTTON_DONE);
  run();
  EXPECT_EQ(fen(), INITIAL_FEN);
}

TEST_F(SetupDialog, ClickingTheSelectedPieceEmptiesItsCell) {
  click_square("e1");
  click_button(BUTTON_DONE);           // no white king now
  close_message();
  click_square("e1");
  click_button(BUTTON_DONE);
  run();
  EXPECT_EQ(fen(), INITIAL_FEN);
}

TEST_F(SetupDialog, CastlingBoxesFollowTheKingsAndRooks) {
  click_square("h1", true);            // right click: takes the rook up
  click_button(BUTTON_DONE);
  run();
  EXPECT_FALSE(castle_box[CASTLE_WHITE_SHORT].enabled);
  EXPECT_FALSE(castle_box[CASTLE_WHITE_SHORT].checked);
  EXPECT_EQ(fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w Qkq - 0 1");

  click_palette(WHITE, 2);
  click_square("h1");                  // the rook back: available and checked again
  click_castle_box(CASTLE_WHITE_LONG); // the user takes O-O-O away
  click_square("d4");
  click_square("d4");                  // other changes leave it unchecked
  push_shot("setup_dialog_castling");
  click_button(BUTTON_DONE);
  run();
  EXPECT_TRUE(castle_box[CASTLE_WHITE_SHORT].enabled);
  EXPECT_TRUE(castle_box[CASTLE_WHITE_LONG].enabled);
  EXPECT_FALSE(castle_box[CASTLE_WHITE_LONG].checked);
  EXPECT_EQ(fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kkq - 0 1");
}

TEST_F(SetupDialog, KingAwayFromHomeDisablesBothBoxes) {
  click_square("e8", true);            // black king taken up and selected
  click_square("d8", true);            // then the queen
  click_palette(BLACK, 0);
  click_square("d8");
  click_castle_box(CASTLE_BLACK_SHORT);   // not available: stays off
  click_button(BUTTON_DONE);
  run();
  EXPECT_FALSE(castle_box[CASTLE_BLACK_LONG].enabled);
  EXPECT_FALSE(castle_box[CASTLE_BLACK_SHORT].checked);
  EXPECT_EQ(fen(), "rnbk1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1");
}

TEST_F(SetupDialog, LostRightsStayLostWithTheMenAtHome) {
  ASSERT_TRUE(standard_fen2board("r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1"));
  click_button(BUTTON_DONE);
  run();
  EXPECT_EQ(fen(), "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1");
}

TEST_F(SetupDialog, ClearAndPlaceAPositionWithTheSideToMove) {
  click_button(BUTTON_CLEAR);
  click_square("g1");                  // white king
  click_palette(BLACK, 0);
  click_square("g8");
  click_palette(WHITE, 5);
  click_square("a2");
  click_palette(BLACK, 1);
  click_square("d5");
  click_side_box(BLACK);               // black to move
  click_button(BUTTON_DONE);
  run();
  EXPECT_EQ(fen(), "6k1/8/8/3q4/8/8/P7/6K1 b - - 0 1");
  EXPECT_TRUE(side_box[BLACK].checked);
  EXPECT_FALSE(side_box[WHITE].checked);
}

TEST_F(SetupDialog, CheckedSideBoxClickedGivesTheMoveToTheOther) {
  click_side_box(WHITE);               // unchecks White, checks Black
  click_side_box(BLACK);               // and back
  click_side_box(WHITE);
  click_button(BUTTON_DONE);
  run();
  EXPECT_EQ(fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
}

TEST_F(SetupDialog, KingInCheckWithTheOtherSideToMoveIsRefused) {
  click_button(BUTTON_CLEAR);
  click_square("e1");
  click_palette(BLACK, 0);
  click_square("e8");
  click_palette(WHITE, 2);
  click_square("e4");                  // white rook gives check, white to move
  click_button(BUTTON_DONE);
  push_shot("setup_dialog_king_capture");
  close_message();
  click_side_box(BLACK);
  click_button(BUTTON_DONE);
  run();
  EXPECT_EQ(fen(), "4k3/8/8/8/4R3/8/8/4K3 b - - 0 1");
  EXPECT_TRUE(stp->in_check);
}

TEST_F(SetupDialog, PawnOnTheBottomRankIsRefused) {
  click_palette(WHITE, 5);
  click_square("b1");
  click_button(BUTTON_DONE);
  close_message();
  click_button(BUTTON_INITIAL);
  click_button(BUTTON_DONE);
  run();
  EXPECT_EQ(fen(), INITIAL_FEN);
}

TEST_F(SetupDialog, RevertShowsTheSamePositionFromTheOtherSide) {
  define_menu();
  ASSERT_NE(mb_options, nullptr);
  EXPECT_FALSE(mb_options->checked[1]);
  click_square("e2", true);            // the e2 pawn taken up
  click_button(BUTTON_REVERT);
  push_shot("setup_dialog_reverted");
  click_cell(3, 6);                    // e2 as seen now (column 3, row 6)
  click_button(BUTTON_DONE);
  run();
  EXPECT_TRUE(use_revert);
  EXPECT_TRUE(mb_options->checked[1]);          // the menu's Revert board mark
  EXPECT_EQ(setup_cell[0][0].code, ROOK);       // bottom left shows h8
  EXPECT_EQ(setup_cell[0][0].colour, BLACK);
  EXPECT_EQ(setup_cell[3][7].code, KING);       // top, fourth from the left: e1
  EXPECT_EQ(fen(), INITIAL_FEN);
}

TEST_F(SetupDialog, InitialIsShownRevertedOnARevertedBoard) {
  use_revert = true;
  click_button(BUTTON_CLEAR);
  click_button(BUTTON_INITIAL);
  click_button(BUTTON_DONE);
  run();
  EXPECT_EQ(setup_cell[0][0].code, ROOK);
  EXPECT_EQ(setup_cell[0][0].colour, BLACK);
  EXPECT_EQ(fen(), INITIAL_FEN);
}

TEST_F(SetupDialog, LeavesTheBoardViewAndScreenAsTheyWere) {
  use_large = true;
  actually_set_large();
  init_screen();
  Board* before = the_board;
  click_button(BUTTON_DONE);
  run();
  EXPECT_TRUE(use_large);
  EXPECT_EQ(the_board, before);
  EXPECT_EQ(setupwindow.saved, nullptr);
}

// The counting checks on working boards built directly.
struct Count_Case {
  const char* name;
  int pawns, queens, rooks, bishops, knights;
  int expected;   // texts-table group, 0 for a pass
};

TEST(SetupCounts, ExtraPiecesCountAgainstThePawns) {
  const Count_Case cases[] = {
      {"8 pawns, 2 queens", 8, 2, 2, 2, 2, 0},
      {"8 pawns, 3 knights", 8, 1, 2, 2, 3, 57},
      {"7 pawns, 3 queens", 7, 3, 2, 2, 2, 0},
      {"6 pawns, 4 queens", 6, 4, 2, 2, 2, 0},
      {"6 pawns, 4 queens, 3 rooks", 6, 4, 3, 2, 2, 57},
      {"no pawns, 10 queens", 0, 10, 0, 0, 0, 0},
      {"no pawns, 11 queens", 0, 11, 0, 0, 0, 57},
  };
  for (const Count_Case& c : cases) {
    for (auto& column : setup_cell)
      for (auto& cell : column) cell = Setup_Cell{0, 2};
    int n = 0;
    auto put = [&](uint8_t code, int count) {
      for (int i = 0; i < count; i++, n++) setup_cell[n % 8][1 + n / 8] = Setup_Cell{code, WHITE};
    };
    put(PAWN, c.pawns);
    put(QUEEN, c.queens);
    put(ROOK, c.rooks);
    put(BISHOP, c.bishops);
    put(KNIGHT, c.knights);
    setup_cell[4][0] = Setup_Cell{KING, WHITE};
    setup_cell[4][7] = Setup_Cell{KING, BLACK};
    EXPECT_EQ(setup_check_counts(), c.expected) << c.name;
  }
}

TEST(SetupCounts, KingsAreCheckedBeforeAnythingElse) {
  for (auto& column : setup_cell)
    for (auto& cell : column) cell = Setup_Cell{0, 2};
  setup_cell[0][0] = Setup_Cell{PAWN, WHITE};
  EXPECT_EQ(setup_check_counts(), 56);
  setup_cell[4][0] = Setup_Cell{KING, WHITE};
  setup_cell[4][7] = Setup_Cell{KING, BLACK};
  EXPECT_EQ(setup_check_counts(), 58);
  setup_cell[0][0] = Setup_Cell{PAWN, BLACK};   // a black pawn on White's first rank too
  EXPECT_EQ(setup_check_counts(), 58);
  setup_cell[3][3] = Setup_Cell{KING, BLACK};   // a second black king
  EXPECT_EQ(setup_check_counts(), 56);
}

}  // namespace

namespace {

// Random boards built with the palette, random clicks of both buttons over
// the whole dialog and random keys: the dialog neither fails nor accepts a
// position the engine cannot hold.
TEST_F(SetupDialog, RandomInputLeavesAConsistentPosition) {
  unsigned seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return (int)((seed >> 16) % (unsigned)n);
  };
  int accepted = 0;
  for (int round = 0; round < 100; round++) {
    click_button(BUTTON_CLEAR);
    for (int colour = 0; colour < 2; colour++) {
      click_palette(colour, 0);
      click_cell(next(8), next(8));
    }
    for (int i = 0; i < 12; i++) {
      click_palette(next(2), 1 + next(5));
      click_cell(next(8), next(8), next(4) == 0);
    }
    for (int i = 0; i < 20; i++) {
      if (next(4) == 0) {
        headless_push_key(next(700));
        continue;
      }
      int x = next(640), y = 15 + next(350);
      if (x >= 440 && y >= 105 && y <= 135) y += 40;   // not on " done "
      headless_push_move(x, y);
      int button = 1 + next(2);
      headless_push_press(button);
      headless_push_release(button);
    }
    // done: accepted as it stands, or else after an error window the
    // initial position
    close_message();
    click_button(BUTTON_DONE);
    close_message();
    click_button(BUTTON_INITIAL);
    click_button(BUTTON_DONE);
    setup_manually();
    ASSERT_FALSE(TG_quit_requested) << "round " << round << " did not end with a position";
    headless_clear();
    accepted += fen().compare(0, 43, INITIAL_FEN, 43) != 0;
    EXPECT_TRUE(position_is_ok()) << "round " << round << ": " << fen();
    EXPECT_FALSE(stp->moved_into_check) << "round " << round << ": " << fen();
  }
  EXPECT_GT(accepted, 5);   // random boards got through the checks too
}

}  // namespace
