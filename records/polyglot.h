#ifndef ZOLT_RECORDS_POLYGLOT_H
#define ZOLT_RECORDS_POLYGLOT_H

#include <cstdint>

// Opening books in the ".bin" form that many chess programs share: entries
// of 16 bytes (a 64-bit position key, a move, a weight, a learn value, all
// most significant byte first) sorted by key. The key is a Zobrist hash over
// the men, the castling rights, a capturable en-passant file and the side to
// move, with the published table of 781 random numbers.

// The key of the current position.
uint64_t polyglot_key();
// The 16-bit move of a move word of the current position.
uint16_t polyglot_move(uint32_t move);

// Reads a ".bin" book into book_hash: walks the tree of legal moves from the
// initial position through the positions the file holds, and gives each
// position reached by a book move the largest weight of the entries leading
// to it (so that a book written by polyglot_export reads back unchanged). The position on the board is kept. False (with a message)
// when the file cannot be read.
bool polyglot_import(const char* name);
// Writes book_hash as a ".bin" book: the same walk, with an entry for every
// move whose position is in the book, its weight the position's count
// (scaled to 16 bits when larger).
bool polyglot_export(const char* name);

#endif
