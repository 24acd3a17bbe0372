// FEN reading and writing.
//
// The program's own form names, in the en-passant field, the pawn that has
// just advanced two squares ("e4" after 1. e4) and writes castling "QKqk"; its
// board field has one '1' per empty square. The standard form names the square
// passed over ("e3") and orders castling "KQkq"; it is used for everything that
// talks to other programs. fen2board reads both en-passant forms.
#ifndef ZOLT_POSITION_FEN_H
#define ZOLT_POSITION_FEN_H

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

#endif
