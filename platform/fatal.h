#ifndef ZOLT_PLATFORM_FATAL_H
#define ZOLT_PLATFORM_FATAL_H

// The program's fatal exit and the console's key wait. They sit below every
// layer so that any module can end the program on a fatal condition; the
// screen above is closed through the hook its graphics layer installs when
// it opens one.

// Closes the screen, writing its last screenshot (null while no screen has
// been opened).
extern void (*exit_close_screen)();

// Fatal exit: closes the screen; a non-empty message is printed with "key:"
// on standard error and one key (or the end of input) is awaited; ends with
// status.
[[noreturn]] void Exit(const char* message, int status);

// A start that cannot go on (no display to open a window on): the message
// in one line on standard error, and the end with status at once, without
// waiting for a key.
[[noreturn]] void Exit_now(const char* message, int status);

// The status a run ends with: 1 for a headless run whose screenshots could
// not all be written (closing the screen writes the last one), else status.
int  exit_status(int status);

// Waits for one character on standard input; returns at once at the end of
// input or when standard input is not a terminal and has nothing to read.
void wait_for_key();

#endif
