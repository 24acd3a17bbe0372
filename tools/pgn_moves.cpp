// Reads a PGN file with the program's reader and writes, one line per game,
// the game's moves in coordinate notation (e2e4, e7e8q):
//   pgn_moves FILE.pgn OUT.txt
// The reader's own messages (moves it could not read, text passed over) go
// to standard output; the last line there tells how many games were read.
// Used to compare the reader with other programs.
#include <cstdio>

#include "control/main.h"
#include "control/uci.h"
#include "position/movegen.h"
#include "position/setup.h"
#include "records/pgn.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: pgn_moves FILE.pgn OUT.txt\n");
    return 2;
  }
  init_all();
  setup_initial_position();
  PGNS in;
  if (!in.open(argv[1])) {
    fprintf(stderr, "pgn_moves: cannot open %s\n", argv[1]);
    return 1;
  }
  FILE* out = fopen(argv[2], "w");
  if (!out) {
    fprintf(stderr, "pgn_moves: cannot write %s\n", argv[2]);
    return 1;
  }
  PGN* game = new PGN;
  long games = 0;
  while (game->read(in)) {
    games++;
    game->setup_start();
    for (int i = 0; i < game->move_count; i++) {
      char text[16];
      sprint_uci_move(text, game->moves[i]);
      fprintf(out, i ? " %s" : "%s", text);
      movegen();
      playmove(game->moves[i]);
    }
    fprintf(out, "\n");
  }
  delete game;
  bool ok = fclose(out) == 0;
  printf("games %ld \n", games);
  return ok ? 0 : 1;
}
