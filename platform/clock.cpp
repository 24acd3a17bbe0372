/*
 * Reads the time through a replaceable function pointer: clock_ms() calls the installed source, or
 * the steady clock when there is none, and the manual source returns a stored count that its
 * caller sets and advances.
 */
#include "platform/clock.h"

#include <chrono>

static clock_source_fn current_source = nullptr;
static int64_t manual_ms = 0;

int64_t clock_monotonic_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t clock_ms() { return current_source ? current_source() : clock_monotonic_ms(); }

void clock_set_source(clock_source_fn source) { current_source = source; }

static int64_t manual_source() { return manual_ms; }

void clock_manual_use(int64_t start_ms) {
    manual_ms = start_ms;
    current_source = manual_source;
}

void clock_manual_set(int64_t ms) { manual_ms = ms; }

void clock_manual_advance(int64_t ms) { manual_ms += ms; }
