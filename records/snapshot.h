#ifndef ZOLT_RECORDS_SNAPSHOT_H
#define ZOLT_RECORDS_SNAPSHOT_H

#include <cstdint>

#include "position/playmove.h"

// The game on the board, kept aside while a record operation (writing a game
// in standard notation, reading a file of games, building a book) replays
// other games on the engine's position, and put back afterwards: the
// position at ply 0 as FEN fields, the moves played from it, and the game
// phase.
struct Position_Snapshot {
  char fen[6][80];
  uint32_t moves[GAME_PLY_LIMIT];
  int move_count;
  int phase;
};

void snapshot_take(Position_Snapshot& s);
// Sets up the position again and replays the moves; the legal moves of the
// final position are generated.
void snapshot_restore(const Position_Snapshot& s);

// The standard initial position, without touching the clocks.
void setup_start_position();

#endif
