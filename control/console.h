#ifndef ZOLT_CONTROL_CONSOLE_H
#define ZOLT_CONTROL_CONSOLE_H

// The console mode: no window; lines of the command language are read from
// standard input and carried out, with the console output on standard
// output, until "quit" or the end of input. A line that is no command but a
// legal move of the position (e2e4, e7e8q, Nf3, O-O ...) plays that move.
// Besides the command language the console knows the developer commands
// "perft N", "divide N" and "bench [N]" (registered as commands, so they also
// work wherever command lines are carried out).

// Registers perft, divide and bench with the command language.
void init_console();

// Runs the console on standard input; returns the exit status.
int console_main();

// One console line (as read, with its line end); false once "quit" was given.
bool console_line(const char* line);

// Counts the leaf nodes of the legal move tree to depth plies; with
// per_move, prints each root move's count ("e2e4 20") first. Then prints
// "nodes N" and the time and speed (none for depth 0, which counts the
// position itself). Returns the total.
long long perft_report(int depth, bool per_move);

// The deterministic benchmark: a fixed list of positions searched to a fixed
// depth from empty tables; prints every position's nodes and move, the total
// nodes, a signature of the results and the nodes per second. Returns the
// signature.
unsigned bench_run(int depth);

// The engine's settings for console, protocol and benchmark runs (the same
// built-in settings the graphical program starts with, without the screen).
void engine_settings();

#endif
