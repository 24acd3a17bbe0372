// A whole program in a test: a private working directory (the settings and
// game files are written to the current directory), the headless screen, and
// every module initialised as at start-up.
#ifndef ZOLT_TESTS_SUPPORT_PROGRAM_FIXTURE_H
#define ZOLT_TESTS_SUPPORT_PROGRAM_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "control/main.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "screen/piece.h"
#include "toolkit/tgraphix.h"

class ProgramTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        char pattern[] = "/tmp/zolt_program_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(dir.c_str()), 0);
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
        ASSERT_EQ(chdir("/"), 0);
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Queues the lines of a headless script.
    static void script(const char* lines) {
        std::istringstream in(lines);
        std::string line;
        char error[200];
        while (std::getline(in, line)) ASSERT_TRUE(headless_parse_line(line.c_str(), error, sizeof error)) << error;
    }

    static void write_file(const char* name, const std::string& contents) {
        std::ofstream out(name, std::ios::binary);
        out << contents;
    }

    static std::string read_file(const char* name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static bool exists(const char* name) { return access(name, F_OK) == 0; }
};

#endif
