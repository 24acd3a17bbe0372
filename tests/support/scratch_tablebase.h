// A test with the program initialised and an empty scratch folder as its
// tablebase directory (tables switched on), removed afterwards.
#ifndef ZOLT_TESTS_SUPPORT_SCRATCH_TABLEBASE_H
#define ZOLT_TESTS_SUPPORT_SCRATCH_TABLEBASE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "control/main.h"
#include "eval/tb.h"
#include "search/minimax.h"
#include "tests/support/scratch_dir.h"

class Scratch_Tablebase_Test : public ::testing::Test {
protected:
    Scratch_Dir scratch{Scratch_Dir::STAY, "zolt_tb_"};
    std::string dir;   // the folder's name

    void SetUp() override
    {
        ASSERT_TRUE(scratch.ok());
        init_all();
        dir = scratch.path;
        snprintf(tablebase_dir, sizeof tablebase_dir, "%s", dir.c_str());
        use_tablebase = true;
        ad = 0;
    }
};

#endif
