// A whole program in a test: a private working directory (the settings and
// game files are written to the current directory) that sees the data files
// of the repository, the headless screen, and every module initialised as at
// start-up.
#ifndef ZOLT_TESTS_SUPPORT_PROGRAM_FIXTURE_H
#define ZOLT_TESTS_SUPPORT_PROGRAM_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "control/main.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "screen/piece.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shots.h"
#include "toolkit/tgraphix.h"

class ProgramTest : public ::testing::Test {
protected:
    Scratch_Dir dir{Scratch_Dir::ENTER, "zolt_program_"};

    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        // the program finds its data files under data/
        ASSERT_EQ(symlink(ZOLT_SOURCE_DIR "/data", "data"), 0);
        display_use_headless(nullptr, nullptr);
        headless_clear();
        TG_begin();
        init_all();
    }

    void TearDown() override {
        TG_end();
        headless_clear();
    }

    // Queues the lines of a headless script.
    static void script(const char* lines) {
        std::istringstream in(lines);
        std::string line;
        char error[200];
        while (std::getline(in, line)) ASSERT_TRUE(headless_parse_line(line.c_str(), error, sizeof error)) << error;
    }
};

#endif
