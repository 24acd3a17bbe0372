#ifndef ZOLT_PLATFORM_CLOCK_H
#define ZOLT_PLATFORM_CLOCK_H

#include <cstdint>

// The program's time source. By default a monotonic millisecond clock; the
// headless backend and tests install a source of their own so that runs
// driven by scripts are deterministic and timing rules can be tested.

typedef int64_t (*clock_source_fn)();

int64_t clock_ms();                              // milliseconds of the current source
int64_t clock_monotonic_ms();                    // the real monotonic clock
void    clock_set_source(clock_source_fn source); // nullptr restores the real clock

// A controllable clock for tests: clock_manual_use() installs it, then
// clock_manual_set/advance move it.
void    clock_manual_use(int64_t start_ms);
void    clock_manual_set(int64_t ms);
void    clock_manual_advance(int64_t ms);

#endif
