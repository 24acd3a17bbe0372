// Whether a line of moves (ended by NO_MOVE, at most `most` moves) can be
// played from the current position, each move legal where it stands. The
// current move list must hold the position's legal moves (as at the root of
// a search); it is left untouched, so the check can run during a search.
#ifndef ZOLT_TESTS_SUPPORT_LEGAL_LINE_H
#define ZOLT_TESTS_SUPPORT_LEGAL_LINE_H

#include <cstdint>

#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"

inline bool legal_line(const uint32_t* line, int most)
{
    int played = 0;
    bool legal = true;
    for (int i = 0; i < most && line[i] != NO_MOVE && legal; i++) {
        if (i > 0) legal_movegen();
        legal = false;
        for (int k = stp->first_move; k < stp->last_move; k++)
            if (movelist[k] == line[i]) legal = true;
        if (legal && playmove(line[i])) played++;
        else legal = false;
    }
    for (; played > 0; played--) undomove();
    return legal;
}

#endif
