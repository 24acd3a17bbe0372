#include "search/brute.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>


int           mv[MAX_ROOT];
int           dep[MAX_ROOT];
int           val[MAX_ROOT];
unsigned char bound[MAX_ROOT];

int      depth_allowed = 20;
int      idepth = 0;
int      full_depth = 0;
bool     stop_thinking = false;
bool     allow_stop_thinking = false;
int      clock_nodes = 0;
unsigned char computer_side = 0;
bool     pondering = false;
uint32_t pondered_move0 = NO_MOVE;
int      null_depth = 2;
uint32_t principal_variation[100];
double   bf_answer_time = 0;
int      bf_answer_depth = 0;
double   time_search = 0;
bool     we_will_resign = false;

int64_t count_movegen, count_qmovegen, count_in_check_movegen;
int64_t count_fnodes, count_lnodes, count_qnodes, count_eval;
int64_t count_fail_low, count_fail_high;

bool (*search_input_hook)() = nullptr;
void (*search_escape_hook)(bool side) = nullptr;
void (*search_report_hook)(int depth, char marker, int root_index) = nullptr;

void sprint_val(char* buf, int v)
{
    if (v > 900000) std::sprintf(buf, "mate%d", (999999 - v) / 2 + 1);
    else if (v < -900000) std::sprintf(buf, "-mate%d", (v + 999999) / 2 + 1);
    else if (v >= 0) std::sprintf(buf, " %.3f", v / 1000.0);
    else std::sprintf(buf, "%.3f", v / 1000.0);
}

