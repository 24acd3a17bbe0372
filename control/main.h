#ifndef ZOLT_CONTROL_MAIN_H
#define ZOLT_CONTROL_MAIN_H

#include <cstdint>

// Program entry and initialisation (the fatal exit Exit is in platform/fatal.h).

extern bool    quit;            // the user asked to leave; the main loop ends on it
extern bool    silent;          // suppresses the text print of the board
extern bool    icc, master, slave;  // command-line flags, stored for later use
extern char    icc_name[80];
extern char    icc_pass[80];    // never printed or logged
extern int32_t icc_in, icc_out;
extern char    slave_port[10];
extern int32_t player_type[2];  // per side: 0 played by the user, 1 by the computer
extern int32_t resign_score;    // starts at -10
extern int32_t game_freq;       // starts at 1

// Main-loop flags, set by many modules and acted on by the main loop.
extern bool    new_pos;         // the board must be redrawn
extern bool    calc_new_moves;  // the legal moves must be regenerated
extern bool    wake_up;         // the computer has just moved: beep once
extern bool    new_time;        // the clocks must be redrawn in full

// The program's modes, chosen on the command line.
enum Run_Mode { MODE_GRAPHICS, MODE_CONSOLE, MODE_UCI, MODE_BENCH };
extern Run_Mode run_mode;

int  main_code(int argc, char** argv);
// Reads the options of the command line into the globals above; unknown
// arguments are skipped, an option missing its values at the end is ignored.
void read_command_line(int argc, char** argv);
// A floating-point exception or a segmentation fault closes the screen,
// prints its signal line and "key:", waits for a key and ends with status 0.
void install_signal_handlers();
void Beep();
void Beep_error();
void swap_sides();
void report();

// Runs every module's initialiser in the fixed start-up order; used by
// start-up and by tests, which need no screen.
void init_all();

#endif
