#ifndef ZOLT_CONTROL_UCI_H
#define ZOLT_CONTROL_UCI_H

#include <cstdint>
#include <cstdio>

// The engine protocol mode: Zolt speaks UCI on standard input and output so
// that it plays inside other chess programs and in engine matches. The
// program's own console output (warnings, diagnostics) goes to standard error
// while this mode runs, so nothing but protocol lines reaches the GUI.

// Runs the protocol until "quit" or the end of input; returns the exit status.
// first_line, when given, is a line of standard input that start-up has read
// already (the "uci" by which a chess GUI showed itself); it is taken first.
int uci_main(const char* first_line = nullptr);

// The tables the mode starts with: the folder tb of the run folder
// (where the set-up makes them) when it holds the marker file, else none.
void uci_default_tablebases();

// One protocol line, for tests and scripted sessions; replies go to the
// protocol output. False after "quit".
bool uci_command(const char* line);

// The protocol output stream (standard output unless redirected by
// uci_main); tests may point it at a file.
void uci_set_output(FILE* out);

// Moves in coordinate form: "e2e4", "e7e8q", castling as the king's move.
void sprint_uci_move(char* buffer, uint32_t move);
// Looks the text up among the legal moves of the current position (they must
// have been generated); true with the movelist slot in index.
bool find_uci_move(const char* text, int& index);

// Plays a list of coordinate moves from the current position; on an illegal
// or unknown move stops there and returns false with its text in bad.
bool play_uci_moves(const char* moves, char* bad, int bad_size);

// Milliseconds for one move from the GUI's clock: a fortieth of the time left
// (or time left / moves to go) plus the increment, less the overhead every
// move costs beside the search (the Move Overhead option), and never more
// than a third of what is left after a safety margin that is a larger part
// of a short clock; at least 1. left, increment and overhead in milliseconds.
int uci_move_budget(int left, int increment, int moves_to_go, int overhead);

#endif
