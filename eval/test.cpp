#include "eval/test.h"

#include <cstdio>

#include "platform/fatal.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/flags.h"
#include "position/move.h"
#include "position/movegen.h"
#include "search/brute.h"
#include "search/driver.h"
#include "search/minimax.h"
#include "search/time.h"
#include "search/trans.h"

static bool setup(const char* const fen[6])
{
    return fen2board(fen[0], fen[1], fen[2], fen[3], fen[4], fen[5]);
}

bool correctness_move_count(const char* const fen[6], int expected)
{
    if (setup(fen)) {
        legal_movegen();
        if (stp->last_move - stp->first_move == expected) return true;
    }
    print_board();
    print_moves();
    printf("Oeps! Number of moves != %d. \n", expected);
    return false;
}

bool correctness_search_value(const char* const fen[6], int low, int high, const char* complaint)
{
    int value = 0;
    bool ok = setup(fen);
    if (ok) {
        // the search needs a table; a small one does when none was made
        if (!trans_hash.allocated) trans_hash.make(10007);
        time_allowed = 10;
        time_start = Time();
        ad = 0;
        idepth = 0;
        stop_thinking = false;
        allow_stop_thinking = true;
        // the checks are of the search: the tablebases, when there are any,
        // would give their own exact values (the promotion position is a
        // draw in them, whatever the search sees)
        const bool tables = use_tablebase;
        use_tablebase = false;
        unsigned char flag = 0;
        value = ab(64, -2000000, flag);
        use_tablebase = tables;
        ok = value >= low && value <= high;
    }
    if (ok) return true;
    print_board();
    printf("val = %d \n", value);
    printf("%s \n", complaint);
    return false;
}

void test_correctness()
{
    static const char* const moves51[6] = {"3rkb1r/1pP2ppp/2n2n/pP2p/2B1P1b/2N1BN/P4PPP/R3K2R",
                                           "w", "QKk", "a5", "0", "1"};
    static const char* const stalemate[6] = {"6rk/6pp////1q//K", "w", "-", "-", "0", "1"};
    static const char* const promotion[6] = {"/2k1P1q//////4K", "w", "-", "-", "0", "1"};

    // a failed check ends the program with a failure status, so that scripts see it
    if (!correctness_move_count(moves51, 51)) Exit("", 1);
    if (!correctness_search_value(stalemate, 0, 0, "Oeps! Didn't see the draw.")) Exit("", 1);
    if (!correctness_search_value(promotion, 201, 2000000, "Oeps! Didn't see the minor promotion."))
        Exit("", 1);
    printf("Everything is okay, as far as I can tell... :-) \n");
}
