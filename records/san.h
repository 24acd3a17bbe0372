#ifndef ZOLT_RECORDS_SAN_H
#define ZOLT_RECORDS_SAN_H

#include <cstdint>

// Standard algebraic notation, as other chess programs read it: English
// piece letters, the origin file, rank or both when another piece of the
// same kind can reach the square, "x" for every capture (a pawn's file in
// front, en passant included), "O-O" / "O-O-O", "=Q" for a promotion, and
// "+" or "#" after a check or mate.
//
// The position must be current and its moves generated (the pseudo-legal
// moves suffice); the move must be a legal one among them. The buffer needs
// 12 characters.
void sprint_san(char* buffer, uint32_t move);

// Rewrites a move token in the forms other programs and older files use into
// the forms the move parser reads: "0-0" and "0-0-0" (zeros) become castling
// letters, a promotion written without '=' ("e8Q", "exd8q") gets one, and a
// lower-case promotion letter is raised. The buffer is changed in place and
// must hold 24 characters.
void normalise_move_token(char* token);

// Parses a move token in the current position the way the PGN reader does:
// a token matching exactly one pseudo-legal move takes it, otherwise the
// legal moves decide. The current ply's move list is regenerated. Returns
// the move word, or 0 when no move matches.
uint32_t parse_game_move(const char* token);

// Parses the token as parse_game_move does and plays the move when it is
// legal: the move played, or 0 (the position unchanged) when the token is
// no legal move here.
uint32_t play_move_token(const char* token);

#endif
