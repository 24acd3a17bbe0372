// The piece images of the committed bitmap (data/pieces.bmp of the source
// folder), read whatever folder the test runs in; the test stays in its own.
#ifndef ZOLT_TESTS_SUPPORT_COMMITTED_PIECES_H
#define ZOLT_TESTS_SUPPORT_COMMITTED_PIECES_H

#include <gtest/gtest.h>
#include <unistd.h>

#include "screen/piece.h"

inline void read_committed_pieces()
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(ZOLT_SOURCE_DIR), 0);
    read_pieces();
    ASSERT_EQ(chdir(here), 0);
}

#endif
