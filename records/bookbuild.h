#ifndef ZOLT_RECORDS_BOOKBUILD_H
#define ZOLT_RECORDS_BOOKBUILD_H

#include <cstdio>

// Building the opening book by replaying games and adding one to the count
// of every position reached in their opening (the initial position itself
// is never counted), and adding the position or the line on the board.
// Every builder starts a new table of book_hash_size slots (853 when no size
// was set), grows it by half whenever nine tenths of it are used, and leaves
// the finished table in memory as the program's book. The position on the
// board is kept.

extern int game_freq;              // the stdin builder takes every game_freq-th game (starts at 1)

const int PGN_BOOK_PLIES = 41;     // plies counted per game of a PGN file
const int STDIN_BOOK_PLIES = 20;   // plies counted per game of standard input

// Builds from the PGN file and writes "pgn.htb"; false when the file cannot be read.
// first and count take a range of its games (0 the first; count -1: to the
// last) and out names the book written (without ".htb"), so that parts of a
// large collection can be built at once and added together (merge_books).
bool make_book_pgn(const char* name, int first = 0, int count = -1, const char* out = "pgn");
// Builds from standard input, taking every game_freq-th game, and writes name + ".htb".
bool make_book_from_stdin(const char* name);
// The reading loop of the stdin builder over any open text.
void make_book(FILE* input);
// Builds from the move lines of name + ".rbm" and writes name + ".htb".
bool make_book_rebel(const char* name);

// One more for the current position / for every position of the game so far.
bool add_position();
bool add_variation();

#endif
