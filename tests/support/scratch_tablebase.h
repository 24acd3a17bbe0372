// A test with the program initialised and an empty scratch folder as its
// tablebase directory (tables switched on), removed afterwards.
#ifndef ZOLT_TESTS_SUPPORT_SCRATCH_TABLEBASE_H
#define ZOLT_TESTS_SUPPORT_SCRATCH_TABLEBASE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/main.h"
#include "eval/tb.h"
#include "search/minimax.h"

class Scratch_Tablebase_Test : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        init_all();
        char pattern[] = "/tmp/zolt_tb_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        snprintf(tablebase_dir, sizeof tablebase_dir, "%s", dir.c_str());
        use_tablebase = true;
        ad = 0;
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }
};

#endif
