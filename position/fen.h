// FEN reading and writing.
//
// The program's own form names, in the en-passant field, the pawn that has
// just advanced two squares ("e4" after 1. e4) and writes castling "QKqk"; its
// board field has one '1' per empty square. The standard form names the square
// passed over ("e3") and orders castling "KQkq"; it is used for everything that
// talks to other programs. fen2board reads both en-passant forms.
#ifndef ZOLT_POSITION_FEN_H
#define ZOLT_POSITION_FEN_H

#include <cstddef>

extern char fen_piece_name[2][256];   // FEN letters [colour][code]

void init_fen();

// Replaces the whole position. On a bad board field prints the offending
// character, leaves the position as it was and returns false.
bool fen2board(const char* board, const char* side, const char* castling, const char* ep,
               const char* halfmove, const char* fullmove);
// Buffers of at least 72, 2, 5, 3, 12 and 12 characters.
void board2fen(char* board, char* side, char* castling, char* ep, char* halfmove, char* fullmove);
// Reads name + ".fen"; false with a warning when the file is missing or bad.
bool read_fen(const char* name);

// A whole standard FEN line; missing trailing fields default to "w - - 0 1".
bool standard_fen2board(const char* line);
// Writes the current position as one standard FEN line (at least 100 characters).
void board2standard_fen(char* buffer);

// The six fields of a FEN record as typed by a user or sent by another
// program: returns nullptr when they describe a position the engine can
// take, otherwise the reason in plain words. Missing trailing fields may be
// null. Checks the characters, the ranks and files, one king each, no pawn on
// the first or last rank, and that the side not to move is not in check.
const char* fen_problem(const char* board, const char* side, const char* castling,
                        const char* ep, const char* halfmove, const char* fullmove);
// A whole FEN line: the board and the side to move, then castling, en
// passant, half-move clock and move number, which default to "- - 0 1" when
// left out. Checked as above, then set up. False with the reason in why (if
// not null) and the position unchanged on failure. With standard set, the
// move number counts full moves as everywhere outside the program (the
// program's own form counts plies plus one).
bool setup_fen_line(const char* line, char* why, size_t why_size, bool standard = false);
// Whether a FEN line is in the standard form, as far as its fields tell: an
// en-passant square on the third or sixth rank (the program's own form names
// the pawn on the fourth or fifth), castling written "KQkq" rather than
// "QKqk", no empty rank left out of the board field; a line that shows
// neither form is taken as standard.
bool is_standard_fen(const char* line);

#endif
