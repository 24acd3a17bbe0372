#include "search/minimax.h"

#include <cstdio>
#include <cstdlib>

#include "control/main.h"

int           ad = 0;
int           cm = 0;
bool          in_pv = false;
uint32_t    (*pv)[MAX_AD] = nullptr;
uint32_t    (*pvis)[MAX_AD][MAX_AD] = nullptr;
uint32_t    (*killer)[2] = nullptr;
unsigned char dummy_bound = 0;

// Killer slots exist for every distance the quiescence search can reach.
static const int MAX_KILLER_AD = MAX_AD + 64;

void init_minimax()
{
    pvis = (uint32_t(*)[MAX_AD][MAX_AD])std::malloc(sizeof(uint32_t) * MAX_ROOT * MAX_AD * MAX_AD);
    pv = (uint32_t(*)[MAX_AD])std::malloc(sizeof(uint32_t) * MAX_ROOT * MAX_AD);
    killer = (uint32_t(*)[2])std::malloc(sizeof(uint32_t) * 2 * MAX_KILLER_AD);
    if (pvis == nullptr || pv == nullptr || killer == nullptr) Exit("Out of memory", 1);
    for (int c = 0; c < MAX_ROOT; c++) {
        for (int d = 0; d < MAX_AD; d++) {
            pv[c][d] = NO_MOVE;
            for (int i = 0; i < MAX_AD; i++) pvis[c][d][i] = NO_MOVE;
        }
    }
    for (int d = 0; d < MAX_KILLER_AD; d++) killer[d][0] = killer[d][1] = NO_MOVE;
}

