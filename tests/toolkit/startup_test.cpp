#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display.h"
#include "toolkit/tgraphix.h"

// Runs TG_begin in a child process whose error stream goes to a file and
// whose standard input is empty, and gives back what it printed. The child is
// a new run of the test program (the death tests' thread-safe style), so the
// files have fixed names in the working directory, removed afterwards.
static std::string begin_output(const char* file) {
    FILE* f = fopen(file, "r");
    std::string text;
    if (!f) return text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, f)) text += buffer;
    fclose(f);
    return text;
}

static void begin_quietly(const char* file) {
    if (!freopen(file, "w", stderr) || !freopen("/dev/null", "r", stdin) ||
        !freopen("/dev/null", "w", stdout))
        abort();
    TG_begin();
    exit(3);   // not reached when TG_begin fails
}

TEST(StartupDeathTest, NoWindowNamesTheHeadlessOption) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    remove("no_window.txt");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            begin_quietly("no_window.txt");
        },
        ::testing::ExitedWithCode(1), "");
    std::string text = begin_output("no_window.txt");
    EXPECT_NE(text.find("-headless"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.rfind('\n')) << "one line: " << text;
    // nobody is at a key when there is no display: the program ends at once
    EXPECT_EQ(text.find("key:"), std::string::npos) << text;
    remove("no_window.txt");
}

TEST(StartupDeathTest, BadEventsFileNamesTheLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    remove("bad_events.txt");
    EXPECT_EXIT(
        {
            display_use_headless(TEST_DATA_DIR "/graphics/bad.events", nullptr);
            begin_quietly("bad_events.txt");
        },
        ::testing::ExitedWithCode(1), "");
    std::string text = begin_output("bad_events.txt");
    EXPECT_NE(text.find("bad.events line 3: click"), std::string::npos) << text;
    EXPECT_EQ(text.find("-headless"), std::string::npos) << text;
    remove("bad_events.txt");
}

TEST(StartupDeathTest, ExitClosesTheScreenPrintsAndEndsWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    remove("tg_exit.txt");
    remove("tg_exit.png");
    EXPECT_EXIT(
        {
            if (!freopen("tg_exit.txt", "w", stdout) || !freopen("/dev/null", "r", stdin)) abort();
            display_use_headless(nullptr, "tg_exit.png");
            TG_begin();
            TG_exit("Bye");
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(begin_output("tg_exit.txt"), "Bye \n");
    FILE* shot = fopen("tg_exit.png", "rb");
    EXPECT_NE(shot, nullptr) << "the screen was closed and saved";
    if (shot) fclose(shot);
    remove("tg_exit.txt");
    remove("tg_exit.png");
}
