// The file selector, driven by keys and clicks in the headless screen, in a
// scratch directory of known files.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/winfun.h"
#include "platform/keys.h"
#include "screen/help.h"
#include "tests/dialogs/dialog_screen.h"
#include "toolkit/window.h"

namespace {

// The listing of the scratch directory, in the selector's order:
//   0 "."  1 ".."  2 "games"  3 "a.pgn"  4 "b.pgn"  5 "long_game_collection.pgn"
class FileSelect : public DialogScreen {
 protected:
  void SetUp() override {
    DialogScreen::SetUp();
    mkdir("games", 0755);
    write_file("a.pgn", "");
    write_file("b.pgn", "");
    write_file("long_game_collection.pgn", "");
    write_file("notes.txt", "");
    write_file("games/c.pgn", "");
    layout.reset();
    layout.style = 0;
    layout.big_font = 1;
    layout.save_under = false;
    layout.columns.set(13);
    layout.rows.set(14);
    layout.create();
  }

  // Runs the selector; the result as a string, "(none)" for a cancel.
  std::string run(const char* ext = "pgn") {
    char* chosen = fileselect(ext);
    std::string s = chosen ? chosen : "(none)";
    free(chosen);
    EXPECT_EQ(headless_pending(), 0) << "events left over";
    return s;
  }

  // Left click on list row r; a pause after it so that the double-click
  // test does not take the next event as a second press.
  void click_row(int r) {
    headless_push_click(layout.x(1) + 20, layout.y(4 + r) + 6);
    headless_push_wait(300);
  }

  Window layout;   // where the selector's window lies
};

TEST_F(FileSelect, ArrowKeysChooseAListedFile) {
  push_keys(TG_KEY_DOWN, 4);
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\b.pgn");
}

TEST_F(FileSelect, EntersASubdirectoryAndComesBackWithDotDot) {
  push_keys(TG_KEY_DOWN, 2);           // games
  headless_push_key(TG_KEY_ENTER);
  headless_push_key(TG_KEY_DOWN);      // ..
  headless_push_key(TG_KEY_ENTER);
  push_keys(TG_KEY_DOWN, 3);           // a.pgn, back in the first directory
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\a.pgn");

  push_keys(TG_KEY_DOWN, 2);
  headless_push_key(TG_KEY_ENTER);
  push_shot("fileselect_subdirectory");
  push_keys(TG_KEY_DOWN, 2);           // c.pgn
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\games\\c.pgn");
}

TEST_F(FileSelect, DotListsTheSameDirectoryAgain) {
  headless_push_key(TG_KEY_ENTER);     // "." is highlighted first
  push_keys(TG_KEY_DOWN, 3);
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\a.pgn");
}

TEST_F(FileSelect, TypedNameIsReturnedAsTyped) {
  headless_push_key(TG_KEY_ESCAPE);    // empties the entry, which held "."
  push_text("new");
  headless_push_key(TG_KEY_F1 + 1);    // F2: not typed
  headless_push_key(TG_KEY_BACKSPACE);
  push_text("w.pgn");
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\new.pgn");
}

TEST_F(FileSelect, TypedDirectoryNameIsEntered) {
  headless_push_key(TG_KEY_ESCAPE);
  push_text("games");
  headless_push_key(TG_KEY_ENTER);
  headless_push_key(TG_KEY_ESCAPE);
  push_text("d.pgn");
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\games\\d.pgn");
}

TEST_F(FileSelect, EscapeCancelsOnlyAnEmptyEntry) {
  fill_pattern();
  std::vector<uint8_t> before = snapshot();
  push_shot("fileselect");
  headless_push_key(TG_KEY_ESCAPE);    // clears "."
  headless_push_key(TG_KEY_ESCAPE);    // cancels
  EXPECT_EQ(run(), "(none)");
  EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(FileSelect, EnterWithAnEmptyEntryGivesThePathAlone) {
  headless_push_key(TG_KEY_ESCAPE);
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\");
}

TEST_F(FileSelect, DirectoryWithoutMatchesStillTakesATypedName) {
  mkdir("empty", 0755);
  headless_push_key(TG_KEY_ESCAPE);
  push_text("empty");
  headless_push_key(TG_KEY_ENTER);
  push_shot("fileselect_empty");
  push_keys(TG_KEY_DOWN, 3);           // only "." and ".." are listed
  headless_push_key(TG_KEY_PAGE_DOWN);
  headless_push_key(TG_KEY_ESCAPE);
  push_text("x.pgn");
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\empty\\x.pgn");
}

TEST_F(FileSelect, LongNameShowsTwelveCharactersAndIsReturnedWhole) {
  push_keys(TG_KEY_DOWN, 5);
  push_shot("fileselect_long_name");
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\long_game_collection.pgn");
}

// A typed name is not cut to what the entry shows: the entry scrolls, and
// a name as long as Linux allows comes back whole.
TEST_F(FileSelect, TypedNamesAreNotCutShort) {
  headless_push_key(TG_KEY_ESCAPE);
  push_text("fen_saved.pgn");
  push_shot("fileselect_typed_long_name");
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\fen_saved.pgn");

  std::string longest = std::string(251, 'n') + ".pgn";
  headless_push_key(TG_KEY_ESCAPE);
  push_text(longest.c_str());
  push_text("xyz");                        // past what a name may hold: not taken
  push_keys(TG_KEY_LEFT, 30);              // back into the name, which scrolls along
  headless_push_key(TG_KEY_BACKSPACE);
  push_text("m");
  headless_push_key(TG_KEY_ENTER);
  std::string expected = longest;
  expected[longest.size() - 31] = 'm';
  EXPECT_EQ(run(), ".\\" + expected);
}

TEST_F(FileSelect, NamesWithControlCharactersAreNotListed) {
  write_file("bad\nname.pgn", "");   // would sort between b.pgn and the long name
  push_keys(TG_KEY_DOWN, 5);
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\long_game_collection.pgn");
}

TEST_F(FileSelect, ClickHighlightsAndDoubleClickAccepts) {
  click_row(3);                        // a.pgn highlighted
  headless_push_key(TG_KEY_DOWN);      // b.pgn
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\b.pgn");

  headless_push_click(layout.x(1) + 20, layout.y(4 + 3) + 6);
  headless_push_click(layout.x(1) + 20, layout.y(4 + 3) + 6);
  EXPECT_EQ(run(), ".\\a.pgn");
}

TEST_F(FileSelect, KeysRightAfterAClickAreKept) {
  headless_push_click(layout.x(1) + 20, layout.y(4 + 3) + 6);   // a.pgn
  headless_push_key(TG_KEY_DOWN);      // at once: b.pgn
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\b.pgn");
}

TEST_F(FileSelect, ClickOnAnotherNameIsNoDoubleClick) {
  headless_push_click(layout.x(1) + 20, layout.y(4 + 3) + 6);   // a.pgn
  headless_push_click(layout.x(1) + 20, layout.y(4 + 4) + 6);   // b.pgn at once
  headless_push_key(TG_KEY_UP);
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\a.pgn");
}

TEST_F(FileSelect, ClickBelowTheLastNameDoesNothing) {
  click_row(8);                        // six names: rows 6..9 are empty
  headless_push_key(TG_KEY_ENTER);     // "." still highlighted: listed again
  headless_push_key(TG_KEY_ESCAPE);
  headless_push_key(TG_KEY_ESCAPE);
  EXPECT_EQ(run(), "(none)");
}

TEST_F(FileSelect, OtherExtensionsListOnlyTheirFiles) {
  push_keys(TG_KEY_DOWN, 9);           // ".", "..", "games", "notes.txt": stops on the last
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run("txt"), ".\\notes.txt");
}

TEST_F(FileSelect, HelpKeyShowsTheHelpWindow) {
  fill_pattern();
  std::vector<uint8_t> before = snapshot();
  std::string selector = push_shot("fileselect_before_help");
  headless_push_key(TG_KEY_F1);
  std::string help = push_shot("fileselect_help");
  headless_push_key(' ');              // closes the help window
  headless_push_key(TG_KEY_ESCAPE);
  headless_push_key(TG_KEY_ESCAPE);
  EXPECT_EQ(run(), "(none)");
  EXPECT_EQ(changed_pixels(before), 0);
  EXPECT_GT(shot_difference(selector, help), 0);   // the help window stood over the selector
}

// A directory of 25 files: pages of ten, scrolling by one at the page
// edges, and the slider.
class FileSelectPages : public FileSelect {
 protected:
  void SetUp() override {
    FileSelect::SetUp();
    for (int i = 0; i < 22; i++) {
      char name[32];
      snprintf(name, sizeof name, "g%02d.pgn", i);
      write_file(name, "");
    }
    // listing: . .. games a.pgn b.pgn g00.pgn .. g21.pgn long_game_collection.pgn (28)
  }
};

TEST_F(FileSelectPages, DownAtTheLastRowScrollsByOne) {
  push_keys(TG_KEY_DOWN, 10);          // row 9 holds entry 9, then top 1
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\g05.pgn");      // entry 10
}

TEST_F(FileSelectPages, PageKeysScrollAndStopAtTheEnds) {
  headless_push_key(TG_KEY_PAGE_DOWN); // top 10
  headless_push_key(TG_KEY_PAGE_DOWN); // top 18 (what is left)
  push_shot("fileselect_last_page");
  headless_push_key(TG_KEY_PAGE_DOWN); // at the bottom: last row
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\long_game_collection.pgn");

  headless_push_key(TG_KEY_PAGE_DOWN);
  headless_push_key(TG_KEY_DOWN);
  headless_push_key(TG_KEY_PAGE_UP);   // back to top 0, row 1 kept
  headless_push_key(TG_KEY_PAGE_UP);   // at the top: row 0
  headless_push_key(TG_KEY_UP);        // not above the first name
  push_keys(TG_KEY_DOWN, 3);
  headless_push_key(TG_KEY_ENTER);
  EXPECT_EQ(run(), ".\\a.pgn");
}

TEST_F(FileSelectPages, SliderArrowScrollsTheList) {
  // the down arrow of the slider at the bottom of the list rows: step 5
  int x = layout.inner.x1 + 8, y = layout.y(4) + 10 * 16 - 6;
  headless_push_click(x, y);
  headless_push_key(TG_KEY_ENTER);     // row 0 now holds entry 5
  EXPECT_EQ(run(), ".\\g00.pgn");
}

TEST_F(FileSelectPages, ArrowsLookTheSameAfterUse) {
  int x = layout.inner.x1 + 8, down_y = layout.y(4) + 10 * 16 - 6, up_y = layout.y(4) + 6;
  std::string first = dir.file("first.png"), again = dir.file("again.png");
  queue_shot(first);
  headless_push_click(x, down_y);      // down by five and up by five: the first page again
  headless_push_click(x, up_y);
  headless_push_move(400, 400);        // the pointer leaves the arrows
  queue_shot(again);
  headless_push_key(TG_KEY_ESCAPE);
  headless_push_key(TG_KEY_ESCAPE);
  EXPECT_EQ(run(), "(none)");
  EXPECT_EQ(shot_difference(first, again), 0);
}

TEST_F(FileSelect, AnnotationButtonsGetTheSelector) {
  init_winfun();
  ASSERT_NE(annotate_select_file, nullptr);
  char name[ANNOTATE_NAME_SIZE];
  push_keys(TG_KEY_DOWN, 3);
  headless_push_key(TG_KEY_ENTER);
  EXPECT_TRUE(annotate_select_file("pgn", name, sizeof name));
  EXPECT_STREQ(name, ".\\a.pgn");
  char small[6];
  push_keys(TG_KEY_DOWN, 3);
  headless_push_key(TG_KEY_ENTER);
  EXPECT_FALSE(annotate_select_file("pgn", small, sizeof small));   // does not fit
  headless_push_key(TG_KEY_ESCAPE);
  headless_push_key(TG_KEY_ESCAPE);
  EXPECT_FALSE(annotate_select_file("pgn", name, sizeof name));
}

}  // namespace

namespace {

// Random keys and clicks: whatever the selector returns is a path of the
// selector's form, and the screen is restored every time.
TEST_F(FileSelectPages, RandomInputGivesAPathOrNothing) {
  unsigned seed = 777;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return (int)((seed >> 16) % (unsigned)n);
  };
  static const int keys[] = {TG_KEY_UP,     TG_KEY_DOWN,      TG_KEY_PAGE_UP, TG_KEY_PAGE_DOWN,
                             TG_KEY_ENTER,  TG_KEY_BACKSPACE, TG_KEY_LEFT,    TG_KEY_RIGHT,
                             TG_KEY_DELETE, TG_KEY_ESCAPE,    TG_KEY_HOME,    'a',
                             '.',           '\\',             'z',            TG_KEY_F1 + 3};
  // Work six directories down, so that the walk stays inside the scratch
  // directory: each level holds a few files and the next level.
  std::string level;
  for (int depth = 0; depth < 6; depth++) {
    level += "w" + std::to_string(depth) + "/";
    mkdir(level.c_str(), 0755);
    write_file(level + "x.pgn", "");
    write_file(level + "y.pgn", "");
  }
  ASSERT_EQ(chdir(level.c_str()), 0);
  fill_pattern();
  std::vector<uint8_t> before = snapshot();
  int chosen = 0;
  for (int round = 0; round < 60; round++) {
    for (int i = 0; i < 40; i++) {
      if (next(3)) {
        headless_push_key(keys[next(16)]);
      } else {
        headless_push_click(layout.outer.x1 + next(layout.width), layout.outer.y1 + next(layout.height));
        headless_push_wait(next(2) * 300);
      }
    }
    push_keys(TG_KEY_ESCAPE, 2);
    char* result = fileselect("pgn");
    headless_clear();
    ASSERT_FALSE(TG_quit_requested) << "round " << round;
    if (result) {
      chosen++;
      EXPECT_EQ(strncmp(result, ".\\", 2), 0) << result;
      EXPECT_LE((int)strlen(result), FILESELECT_PATH_LENGTH);
      int ups = 0;
      for (const char* p = strstr(result, "..\\"); p; p = strstr(p + 3, "..\\")) ups++;
      EXPECT_LT(ups, 6) << "left the scratch directory: " << result;
      free(result);
    }
    EXPECT_EQ(changed_pixels(before), 0) << "round " << round;
  }
  EXPECT_GT(chosen, 0);
}

}  // namespace
