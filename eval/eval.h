// Static evaluation: piece values, piece-square tables, the full evaluation
// and the cheap quiescence evaluation. Scores are thousandths of a pawn, from
// the side to move's point of view.
#ifndef ZOLT_EVAL_EVAL_H
#define ZOLT_EVAL_EVAL_H

#include <cstdint>

extern int32_t piece_val[256];         // material value by piece code
extern int32_t piece_power_val[256];   // power count by piece code
extern int32_t pawn_square_table[256];       // White 0..127, Black 128 + square
extern int32_t pawn_square_table_end[256];   // the same for the endgame
extern int32_t piece_square_table[2][5][128][3];   // [side][piece_index][square][stage]
extern char eval_title[80];            // term labels, filled by eval(true)
extern char eval_info[80];             // term values, filled by eval(true)
extern thread_local int64_t count_eval;             // full evaluations (search statistics: cleared by the search entry)

void init_eval();
void compute_piece_square_values();
int material_of_player(int side);
int eval(bool show);
int q_eval();

#endif
