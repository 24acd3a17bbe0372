#ifndef ZOLT_SEARCH_TIME_H
#define ZOLT_SEARCH_TIME_H

#include <cstdint>

// The program's clock and the game's time budget. Times of day are
// milliseconds since start-up; settings are whole seconds.

extern int32_t time_program_start;  // seconds of the system clock at start-up
extern int32_t time_init;           // seconds per game for each side (60)
extern int32_t time_inc;            // seconds added to a side's clock after its move (0)
extern int32_t time_move;           // seconds per move without a clock (2)
extern int32_t time_allowed;        // seconds for the current move (2)
extern int32_t time_start;          // Time() when the side to move began, or the search began
extern int32_t time_thinking;       // milliseconds of the last search or move
extern int32_t time_left[2];        // milliseconds left per side; may become negative
// Milliseconds after time_start at which even the first iteration of a search
// stops (-1: never). The first iteration is otherwise beyond every stop; this
// brake only acts when it has used up a large part of the clock (its capture
// search can run to a million nodes in rare positions), so that the move
// still comes back in time.
extern int32_t first_iteration_limit;

void init_time();
int  Time();                        // milliseconds since start-up
int  CPU_Time();                    // the same clock; there is no separate processor clock
bool out_of_time();                 // the current move's allowance is used up
void set_allowed_time();            // the allowance for the side to move (and the brake)
// Ends a move on the clock of side s: the increment (time_inc seconds) is
// added and the thinking time taken off; the sum stops at the limits of the
// 32-bit count instead of overflowing it.
void clock_after_move(int s, int thinking_ms);

#endif
