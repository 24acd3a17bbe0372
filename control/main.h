#ifndef ZOLT_CONTROL_MAIN_H
#define ZOLT_CONTROL_MAIN_H

#include <cstdint>

// Program entry and initialisation (the fatal exit Exit is in platform/fatal.h,
// the mode, the main-loop flags and the other shared state in position/flags.h).

extern bool    icc, master, slave;  // command-line flags, stored for later use
extern char    icc_name[80];
extern char    icc_pass[80];    // never printed or logged
extern int32_t icc_in, icc_out;
extern char    slave_port[10];

int  main_code(int argc, char** argv);
// Reads the options of the command line into the globals above; unknown
// arguments are skipped, an option missing its values at the end is ignored.
// Tells each unknown argument and each option missing its values in one
// warning on standard error; "-h"/"--help" and "--version" are remembered
// for main_code, which prints the text and ends.
void read_command_line(int argc, char** argv);
// Whether standard input (fd) is a pipe or a socket whose first line, within
// wait_ms milliseconds, is "uci": how a chess GUI that starts the program
// without -uci shows itself. Reads no further than that line.
bool first_line_is_uci(int fd, int wait_ms);
// A floating-point exception or a segmentation fault closes the screen,
// prints its signal line and "key:", waits for a key and ends with status 0.
void install_signal_handlers();
void report();

// Runs every module's initialiser in the fixed start-up order; used by
// start-up and by tests, which need no screen.
void init_all();

#endif
