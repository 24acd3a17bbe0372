#include "search/time.h"

#include <cstdint>

#include "platform/clock.h"
#include "position/board.h"
#include "position/flags.h"

int32_t time_program_start = 0;
int32_t time_init = 60;
int32_t time_inc = 0;
int32_t time_move = 2;
int32_t time_allowed = 2;
int32_t time_start = 0;
int32_t time_thinking = 0;
int32_t time_left[2] = {0, 0};
int32_t first_iteration_limit = -1;

// The clock is read as whole seconds and milliseconds within the second; the
// start-up second is the origin, so Time() in the first second is 0..999.
void init_time() { time_program_start = static_cast<int32_t>(clock_ms() / 1000); }

int Time() {
    int64_t now = clock_ms();
    return static_cast<int>((now / 1000 - time_program_start) * 1000 + now % 1000);
}

int CPU_Time() { return Time(); }

bool out_of_time() { return Time() - time_start >= time_allowed * 1000; }

// A fortieth of the remaining time in whole seconds plus the increment; an
// allowance of 0 becomes the increment plus one second. A clock close to its
// end keeps half of what is left as a safety margin: the increment comes
// only after the move, and the move has to come back (the search finishes
// the iteration it is in) before the clock runs out, so the allowance is
// never more than half of the time left (0 s, the first iteration only,
// below two seconds).
void set_allowed_time() {
    if (use_clock) {
        time_allowed = time_left[side] / 40000 + time_inc;
        if (time_allowed == 0) time_allowed = time_inc + 1;
        if (time_left[side] >= 0 && (int64_t)time_allowed * 2000 > time_left[side])
            time_allowed = time_left[side] / 2000;
    } else {
        time_allowed = time_move;
    }
    first_iteration_limit = use_clock && time_left[side] > 0 ? time_left[side] / 2 : -1;
}

void clock_after_move(int s, int thinking_ms)
{
    int64_t left = (int64_t)time_left[s] + (int64_t)time_inc * 1000 - thinking_ms;
    if (left > INT32_MAX) left = INT32_MAX;
    if (left < INT32_MIN) left = INT32_MIN;
    time_left[s] = (int32_t)left;
}
