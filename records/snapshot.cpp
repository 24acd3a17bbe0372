/*
 * Saves and restores the game by rewinding it to ply 0 and replaying its moves, and both
 * directions end with the legal moves generated.
 */
#include "records/snapshot.h"

#include "eval/phase.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/movegen.h"

void snapshot_take(Position_Snapshot& s) {
  s.phase = game_phase;
  s.move_count = 0;
  int played = ply;
  for (int i = 0; i < played && i < GAME_PLY_LIMIT; i++) s.moves[s.move_count++] = stack[i].move_played;
  // the ply-0 FEN is written at ply 0; the moves are replayed at once
  while (ply > 0) undomove();
  board2fen(s.fen[0], s.fen[1], s.fen[2], s.fen[3], s.fen[4], s.fen[5]);
  for (int i = 0; i < s.move_count; i++) playmove(s.moves[i]);
  legal_movegen();
}

void snapshot_restore(const Position_Snapshot& s) {
  fen2board(s.fen[0], s.fen[1], s.fen[2], s.fen[3], s.fen[4], s.fen[5]);
  // Stops at the first refused move, since later ones belong to a position that was not reached.
  for (int i = 0; i < s.move_count; i++)
    if (!playmove(s.moves[i])) break;
  legal_movegen();
  // Set last, so the saved phase outlasts the set-up and replay.
  game_phase = s.phase;
}

void setup_start_position() {
  fen2board("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w", "QKqk", "-", "0", "1");
}
