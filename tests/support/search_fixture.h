// The search fixture: the program initialised, small tables, the search's
// options as the console has them (no book, no tablebases, no clock), one
// second a move and 20 plies; the observer and the node search put back and
// the tables freed after each test. Fixtures of the search modes derive from
// it and change what they need.
#ifndef ZOLT_TESTS_SUPPORT_SEARCH_FIXTURE_H
#define ZOLT_TESTS_SUPPORT_SEARCH_FIXTURE_H

#include <gtest/gtest.h>

#include "control/main.h"
#include "eval/pawns.h"
#include "position/flags.h"
#include "search/driver.h"
#include "search/brute.h"
#include "search/minimax.h"
#include "search/observer.h"
#include "search/time.h"
#include "search/trans.h"

class Search_Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_all();
        trans_hash.make(1 << 16);
        pawn_hash.make(1 << 12);
        use_trans = use_pawn_hash = use_null = use_recap = use_extensions = true;
        use_book = use_tablebase = false;
        use_clock = false;
        time_allowed = 1000;
        depth_allowed = 20;
    }
    void TearDown() override
    {
        search_observer = Search_Observer();
        driver_search = minimax;
        trans_hash.del();
        pawn_hash.del();
    }
};

#endif
