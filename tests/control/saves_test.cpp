// Saves of the graphical program that fail are shown on the screen, not only
// on the console, and the game in progress is read back as it was written.
#include <sys/stat.h>

#include <cstring>

#include "control/command.h"
#include "control/graphics.h"
#include "screen/language.h"
#include "platform/atomic_file.h"
#include "platform/png_io.h"
#include "position/board.h"
#include "tests/support/program_fixture.h"
#include "records/pgn.h"
#include "dialogs/options.h"
#include "screen/screen.h"
#include "search/time.h"
#include "toolkit/tgraphix.h"

using SavedFiles = ProgramTest;

namespace {

const char* quiet_settings = "set language english\nset bell off\n";

// White text pixels (palette slot 1) in the middle of a screenshot, where the
// error window opens; -1 when the shot cannot be read.
int white_in_middle(const char* shot) { return white_pixels(shot, 120, 180, 519, 299); }

}  // namespace

// Quit saves the game; when zolt.pos cannot be written (here a folder has
// its name) the error window says so before the program ends, and the
// console line is still printed.
TEST_F(SavedFiles, FailedSaveOnQuitIsShownInTheErrorWindow) {
    write_file("zolt.set", quiet_settings);
    ASSERT_EQ(mkdir("zolt.pos", 0755), 0);
    script("wait 10\nkey a\nwait 10\nshot board.png\nkey ctrl+q\nwait 10\nshot error.png\nkey a\nwait 10\n");
    testing::internal::CaptureStdout();
    main_graphics();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(quit);
    EXPECT_NE(out.find("file zolt.pos could not be written"), std::string::npos) << out;
    EXPECT_GT(white_in_middle("error.png"), white_in_middle("board.png"));
    struct stat st;
    ASSERT_EQ(stat("zolt.pos", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    if (const char* keep = getenv("ZOLT_KEEP_SHOTS")) {
        std::string command = std::string("cp error.png '") + keep + "/save_error.png'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

// Options/Save options on a full disk: the window names the reason and the
// settings file keeps what it held.
TEST_F(SavedFiles, FullDiskWhileSavingTheOptionsIsShown) {
    write_file("zolt.set", quiet_settings);
    init_screen();
    define_menu();
    // the screen before: a shot taken while waiting for one key
    script("wait 10\nshot board.png\nkey a\n");
    TG_wait_event();
    atomic_file_fail_after(10);
    script("wait 10\nshot full.png\nkey a\nwait 10\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(save_settings());
    std::string out = testing::internal::GetCapturedStdout();
    atomic_file_fail_after(-1);
    EXPECT_NE(out.find("zolt.set could not be written (No space left on device)"), std::string::npos)
        << out;
    EXPECT_EQ(read_file("zolt.set"), quiet_settings);
    EXPECT_GT(white_in_middle("full.png"), white_in_middle("board.png"));
    if (const char* keep = getenv("ZOLT_KEEP_SHOTS")) {
        std::string command = std::string("cp full.png '") + keep + "/save_full.png'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

// After a run without moves the program wrote a zolt.pos of an empty game;
// the next start reads it back without a warning.
TEST_F(SavedFiles, GameWithoutMovesReadsBackWithoutAWarning) {
    write_file("zolt.set", quiet_settings);
    script("wait 10\nkey a\nwait 10\nkey ctrl+q\nwait 10\n");
    main_graphics();
    ASSERT_TRUE(file_exists("zolt.pos"));
    time_left[WHITE] = time_left[BLACK] = 1;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(load_position());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("warning"), std::string::npos) << out << read_file("zolt.pos");
    EXPECT_EQ(ply, 0);
    EXPECT_EQ(our_pgn_game.move_count, 0);
    EXPECT_EQ(time_left[WHITE], 60000);
}
