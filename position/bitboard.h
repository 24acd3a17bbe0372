// Attack records: per piece masks of attacked empty squares, enemy men and own men.
#ifndef ZOLT_POSITION_BITBOARD_H
#define ZOLT_POSITION_BITBOARD_H

#include "position/board.h"

extern Bitboard queen_master_dir[8][128];   // rays from a square, itself included
extern Bitboard rook_master[128];
extern Bitboard bishop_master[128];
extern Bitboard queen_master[128];
extern Bitboard knight_master[128];
extern Bitboard king_master[128];

void init_bitboard();
void compute_bitboard(bool side, Piece_List* entry, Stack* record);
void compute_bitboards(Stack* record);

#endif
