#include <cstring>

#include "control/command.h"
#include "control/graphics.h"
#include "screen/language.h"
#include "dialogs/options.h"
#include "eval/tb.h"
#include "position/board.h"
#include "tests/support/program_fixture.h"
#include "search/skill.h"
#include "search/threads.h"
#include "search/time.h"

using Settings = ProgramTest;

namespace {

struct Flag_Case {
    const char* name;
    bool*       flag;
    MenuBlock** block;   // the menu block and item whose mark shows the flag
    int         item;
};

// The flags the settings file keeps, by their "set" names.
const Flag_Case saved_flags[] = {
    {"bell", &use_bell, &mb_options, 0},
    {"book", &use_book, &mb_book, 0},
    {"accent_computer", &use_accent_computer, &mb_accent, 0},
    {"accent_from", &use_accent_from, &mb_accent, 1},
    {"accent_to", &use_accent_to, &mb_accent, 2},
    {"smart", &use_smart, &mb_options, 5},
    {"drag", &use_drag, &mb_options, 6},
    {"resign", &use_resign, &mb_options, 7},
    {"animation", &use_animation, &mb_options, 2},
    {"figurines", &use_figurines, &mb_options, 3},
    {"click_menu", &use_click_menu, &mb_options, 12},
    {"online_help", &use_online_help, &mb_help, 0},
};

}  // namespace

TEST_F(Settings, DefaultsSetTheDocumentedOptions) {
    use_bell = use_smart = use_drag = false;
    use_accent_to = use_selective = true;
    default_settings();
    EXPECT_FALSE(use_selective);
    EXPECT_TRUE(use_bell);
    EXPECT_TRUE(use_accent_computer);
    EXPECT_TRUE(use_accent_from);
    EXPECT_FALSE(use_accent_to);
    EXPECT_TRUE(use_smart);
    EXPECT_TRUE(use_drag);
    EXPECT_TRUE(use_resign);
    EXPECT_TRUE(use_animation);
    EXPECT_TRUE(use_figurines);
    EXPECT_FALSE(use_click_menu);
    // no tablebase files here: the option cannot stay on
    EXPECT_FALSE(use_tablebase);
}

TEST_F(Settings, SavedFileHasTheFixedLayout) {
    define_menu();
    default_settings();
    use_book = true;
    use_online_help = false;
    time_init = 300;
    time_inc = 5;
    ASSERT_TRUE(save_settings());
    std::string saved = read_file("zolt.set");
    std::istringstream in(saved);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "# This file contains the settings of Zolt and is automatically created by ");
    EXPECT_EQ(lines[1], "# zolt.exe if it does not exist yet. The settings should be changed from ");
    EXPECT_EQ(lines[2], "# whithin Zolt. Therefore, edit this file at your own risk! ");
    EXPECT_EQ(lines[3], "# ");
    EXPECT_EQ(lines[4], "set language english ");
    EXPECT_EQ(lines[5], "# ");
    // the commands in their order
    std::vector<std::string> commands;
    for (const std::string& l : lines)
        if (l.rfind("set ", 0) == 0 && l.rfind("set language", 0) != 0) commands.push_back(l);
    const std::vector<std::string> expected = {
        "set tablebase_dir c:\\tb ", "set size trans_hash 750K ", "set size pawn_hash 250K ", "set bell on ", "set book on ",
        "set tablebase off ", "set accent_computer on ", "set accent_from on ",
        "set accent_to off ", "set smart on ", "set drag on ", "set resign on ",
        "set animation on ", "set figurines on ", "set click_menu off ",
        "set online_help off ", "set selective off ", "set t_init 300 ", "set t_inc 5 ",
        "set color 0 226 226 206 ", "set color 1 23 17 66 ", "set color 2 212 255 255 ",
        "set color 3 162 154 136 ", "set color 4 0 0 235 ", "set color 5 197 119 116 ",
        "set color 6 0 255 0 "};
    EXPECT_EQ(commands, expected);
    for (const std::string& l : lines) EXPECT_EQ(l.back(), ' ') << l;
}

TEST_F(Settings, EverySavedOptionSurvivesSavingAndLoading) {
    define_menu();
    default_settings();
    // every flag the opposite of its default, Dutch, another time control
    for (const Flag_Case& c : saved_flags) *c.flag = !*c.flag;
    // the search mode, a switch without a menu item
    use_selective = true;
    set_language(1);
    time_init = 600;
    time_inc = 12;
    do_command("set threads 3");
    ASSERT_TRUE(save_settings());
    bool saved[sizeof saved_flags / sizeof saved_flags[0]];
    for (size_t i = 0; i < sizeof saved_flags / sizeof saved_flags[0]; i++)
        saved[i] = *saved_flags[i].flag;
    EXPECT_EQ(read_file("zolt.set").rfind("# Dit bestand bevat", 0), 0u);

    default_settings();
    set_language(0);
    time_init = 60;
    time_inc = 0;
    EXPECT_EQ(search_threads, 1);
    load_settings();
    for (size_t i = 0; i < sizeof saved_flags / sizeof saved_flags[0]; i++) {
        EXPECT_EQ(*saved_flags[i].flag, saved[i]) << saved_flags[i].name;
        // the check mark shows the flag
        EXPECT_EQ((*saved_flags[i].block)->checked[saved_flags[i].item], saved[i]) << saved_flags[i].name;
    }
    EXPECT_TRUE(use_selective);
    EXPECT_EQ(time_init, 600);
    EXPECT_EQ(time_inc, 12);
    EXPECT_EQ(search_threads, 3);
    EXPECT_EQ(language, 1);
    EXPECT_STREQ(menu.titles[0], "Bestand");
    EXPECT_EQ(mb_options->checked[0], use_bell);
    EXPECT_EQ(mb_accent->checked[2], use_accent_to);
    EXPECT_EQ(mb_help->checked[0], use_online_help);
    EXPECT_EQ(mb_book->checked[0], use_book);
}

// A strength limit set in the file (or by "set skill") is written back, so
// that the program's own rewrite of the file keeps it; at full strength the
// file has no such line.
TEST_F(Settings, TheStrengthLimitSurvivesSavingAndLoading) {
    define_menu();
    default_settings();
    set_skill(7);
    ASSERT_TRUE(save_settings());
    EXPECT_NE(read_file("zolt.set").find("\nset skill 7 \n"), std::string::npos);
    set_skill(FULL_SKILL);
    load_settings();
    EXPECT_EQ(skill_strength, 7);
    set_skill(FULL_SKILL);
    ASSERT_TRUE(save_settings());
    EXPECT_EQ(read_file("zolt.set").find("set skill"), std::string::npos);
}

TEST_F(Settings, ALongTablebaseDirectorySurvives) {
    define_menu();
    default_settings();
    std::string directory(79, 'd');
    std::string command = "set tablebase_dir " + directory;
    do_command(command.c_str());
    ASSERT_TRUE(save_settings());
    do_command("set tablebase_dir elsewhere");
    load_settings();
    EXPECT_EQ(std::string(tablebase_dir), directory);
}

TEST_F(Settings, OnlyCommentsLeaveTheDefaults) {
    define_menu();
    default_settings();
    language = 0;   // the language is the program's start value, not a default setting
    write_file("zolt.set", "# nothing here\n#\n\n# set bell off\n");
    load_settings();
    EXPECT_TRUE(use_bell);
    EXPECT_TRUE(use_smart);
    EXPECT_EQ(language, 0);
}

TEST_F(Settings, BadLinesAreSkippedAndTheRestIsCarriedOut) {
    define_menu();
    default_settings();
    std::string long_line = "set smart off " + std::string(300, 'x');
    write_file("zolt.set",
               "set bell off\r\n"           // CRLF line ends
               "frobnicate the board\n"     // not a command: warned about, skipped
               "set drag maybe\n"           // not a boolean: the interpreter warns, off
               + long_line + "\n"           // too long: skipped whole
               "set resign off");           // a last line without its line end
    testing::internal::CaptureStdout();
    load_settings();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(use_bell);
    EXPECT_FALSE(use_drag);
    EXPECT_TRUE(use_smart);
    EXPECT_FALSE(use_resign);
    EXPECT_NE(out.find("line 2 is not a setting"), std::string::npos) << out;
    EXPECT_NE(out.find("not a boolean"), std::string::npos) << out;
    EXPECT_NE(out.find("line 4 is too long"), std::string::npos) << out;
}

// A damaged file with a NUL byte after a line's first character must not
// reach the interpreter as a one-character line, which would make the
// computer play a move while the settings load.
TEST_F(Settings, LineWithANulByteIsSkipped) {
    define_menu();
    default_settings();
    int plies = ply;
    const char contents[] = "#\0\nset bell off\ne\0x\n";
    write_file("zolt.set", std::string(contents, sizeof contents - 1));
    testing::internal::CaptureStdout();
    load_settings();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ply, plies);
    EXPECT_FALSE(use_bell);
    // line 1 is a comment whatever follows its "#"
    EXPECT_EQ(out.find("line 1 "), std::string::npos) << out;
    EXPECT_NE(out.find("line 3 is not a setting"), std::string::npos) << out;
}

// A shared or tampered settings file: every line that is not a setting is
// reported once with its number and does nothing - no file is emptied or
// written, no book is built, the start-up is not ended, no move is played -
// and the settings around them still apply.
TEST_F(Settings, OnlySettingsLinesAreCarriedOut) {
    define_menu();
    default_settings();
    write_file("victim.txt", "keep me\n");
    write_file("g.pgn", "1. e4 e5 2. Nf3 *\n");
    const char* hostile[] = {
        "annotate victim.txt 1",   // line 2: would empty victim.txt
        "quit",                    // 3: would end the start-up
        "q",                       // 4
        "stdin x 1",               // 5: would read standard input, then end the program
        "make g.pgn",              // 6: would build and write pgn.htb
        "savebook victim",         // 7
        "export victim.bin",       // 8
        "pgn2tga g.pgn victim",    // 9
        "ecomake",                 // 10
        "p",                       // 11: would play a move
        "fen 8/8/8/8/8/8/k7/7K w - - 0 1",   // 12
        "set frobnicate on",       // 13: no such option
        "set",                     // 14
        "  annotate victim.txt 1", // 15: blanks in front change nothing
    };
    std::string settings = "set bell off\n";
    for (const char* line : hostile) settings += std::string(line) + "\n";
    settings += "# a comment\n\nset drag off\n";   // lines 16-18
    write_file("zolt.set", settings);
    const uint32_t key = stp->pos_key[0];
    const int plies = ply;
    testing::internal::CaptureStdout();
    load_settings();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(quit);
    EXPECT_EQ(ply, plies);
    EXPECT_EQ(stp->pos_key[0], key);
    EXPECT_FALSE(use_bell);
    EXPECT_FALSE(use_drag);
    EXPECT_EQ(read_file("victim.txt"), "keep me\n");
    for (const char* made : {"pgn.htb", "victim.htb", "victim.bin", "victim.tga", "eco.htb", "x.htb"})
        EXPECT_FALSE(file_exists(made)) << made;
    for (int number = 2; number <= 15; number++) {
        std::string tag = "zolt.set line " + std::to_string(number) + " is not a setting";
        size_t at = out.find(tag);
        EXPECT_NE(at, std::string::npos) << tag << "\n" << out;
        if (at != std::string::npos) {
            EXPECT_EQ(out.find(tag, at + 1), std::string::npos) << tag;
        }
    }
    for (int number : {1, 16, 17, 18})
        EXPECT_EQ(out.find("line " + std::to_string(number) + " "), std::string::npos) << out;
}

TEST_F(Settings, MissingFileAsksForTheLanguageAndWritesIt) {
    define_menu();
    ASSERT_FALSE(file_exists("zolt.set"));
    // the chooser is centred; its " Nederlands " button is on the fourth text row
    script("wait 10\nshot chooser.png\nclick 384 254\nwait 10\n");
    load_settings();
    EXPECT_EQ(language, 1);
    EXPECT_STREQ(menu.titles[0], "Bestand");
    ASSERT_TRUE(file_exists("zolt.set"));
    std::string saved = read_file("zolt.set");
    EXPECT_EQ(saved.rfind("# Dit bestand bevat de instellingen van Zolt", 0), 0u);
    EXPECT_NE(saved.find("set language dutch \n"), std::string::npos);
}
