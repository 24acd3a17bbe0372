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
// The key of the position a move of the current position leads to, from the
// current position's key, without making the move.
uint64_t polyglot_key_after(uint64_t key, uint32_t move);
// The 16-bit move of a move word of the current position.
uint16_t polyglot_move(uint32_t move);

// Reads a ".bin" book into book_hash: walks the tree of legal moves from the
// initial position, and gives each position reached by a book move the
// largest weight of the entries leading to it (so that a book written by
// polyglot_export reads back unchanged). A move that is not in the book is
// followed too when the position it reaches has entries (a book made from
// games may hold the moves of one side only); such a position is kept with a
// count of 0, which makes no book move. The position on the board is kept.
// False (with a message) when the file cannot be read.
bool polyglot_import(const char* name);
// Writes book_hash as a ".bin" book: the same walk through the positions of
// the book, with an entry for every move whose position has a count, its
// weight the position's count (scaled to 16 bits when larger).
bool polyglot_export(const char* name);

#endif
