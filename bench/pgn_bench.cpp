// Reading games from a PGN file, writing them back, and building an opening
// book from them, in games per second; then pgn-extract reading and
// rewriting the same file and polyglot building its book from it, timed in
// the same run (best of the repeats).
//   pgn_bench [FILE.pgn] [repeat]
// The default file is the largest of the shared game collections.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/main.h"
#include "position/setup.h"
#include "records/book.h"
#include "records/bookbuild.h"
#include "records/pgn.h"

static double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int main(int argc, char** argv) {
  std::string file = argc > 1 ? argv[1] : std::string(ZOLT_SOURCE_DIR) +
                                              "/../shared/data/games/lichess-2016-05-sample.pgn";
  int repeat = argc > 2 ? atoi(argv[2]) : 3;
  init_all();
  setup_initial_position();
  PGN* game = new PGN;
  double best_read = 1e9, best_book = 1e9;
  long games = 0, plies = 0;
  for (int r = 0; r < repeat; r++) {
    PGNS in;
    if (!in.open(file.c_str())) {
      fprintf(stderr, "pgn_bench: %s could not be opened\n", file.c_str());
      return 1;
    }
    double t0 = now();
    games = plies = 0;
    while (game->read(in)) {
      games++;
      plies += game->move_count;
    }
    double t = now() - t0;
    if (t < best_read) best_read = t;
  }
  printf("read   %ld games, %ld plies: %.3f s, %.0f games/s, %.0f plies/s\n", games, plies,
         best_read, games / best_read, plies / best_read);
  fflush(stdout);
  // writing every game back in standard notation
  {
    PGNS in;
    in.open(file.c_str());
    FILE* out = fopen("/dev/null", "w");
    double t0 = now();
    while (game->read(in)) game->save(out);
    double t = now() - t0;
    fclose(out);
    printf("write  %ld games (read and written): %.3f s, %.0f games/s\n", games, t, games / t);
    fflush(stdout);
  }
  // the book builder writes pgn.htb into the current directory
  for (int r = 0; r < repeat; r++) {
    book_hash_size = 853;
    FILE* quiet = freopen("/dev/null", "w", stderr);
    (void)quiet;
    double t0 = now();
    make_book_pgn(file.c_str());
    double t = now() - t0;
    if (t < best_book) best_book = t;
  }
  printf("book   %ld games, %d positions: %.3f s, %.0f games/s\n", games, (int)book_hash.used,
         best_book, games / best_book);
  remove("pgn.htb");
  remove("tmp.htb");
  delete game;
  // the same file through Debian's tools, in the same run
  struct Tool {
    const char* label;
    std::string command;
  } tools[] = {
      {"pgn-extract read+rewrite", "/usr/games/pgn-extract -s -o /dev/null '" + file + "'"},
      {"polyglot make-book -max-ply 41",
       "/usr/games/polyglot make-book -pgn '" + file + "' -bin /tmp/zolt-bench-book.bin -max-ply 41"},
  };
  for (const Tool& t : tools) {
    std::string cmd = t.command + " >/dev/null 2>&1";
    double best = 1e9;
    bool ok = true;
    for (int r = 0; r < repeat && ok; r++) {
      double t0 = now();
      ok = system(cmd.c_str()) == 0;
      double t1 = now() - t0;
      if (t1 < best) best = t1;
    }
    if (ok)
      printf("%-30s %.3f s, %.0f games/s\n", t.label, best, games / best);
    else
      printf("%-30s not available\n", t.label);
  }
  remove("/tmp/zolt-bench-book.bin");
  return 0;
}
