// Game phase: selects the evaluation terms and tables.
#ifndef ZOLT_EVAL_PHASE_H
#define ZOLT_EVAL_PHASE_H

extern thread_local int game_phase;                     // 0 unknown, 1 book, 2 opening, 3 middlegame, 4 endgame
extern const char* game_phase_string[5];   // names of the phases
extern thread_local int endgame_type;                   // 0 unknown, 1 KQK, 2 KRK (never set)
extern const char* endgame_type_string[3];

void determine_phase();
void print_phase();

#endif
