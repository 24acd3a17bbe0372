// Builds the program's default opening data:
//   make_data eco ECO_PGN DATA_DIR     the ECO table data/eco.htb and names data/eco.txt
//                                      from a PGN file of classified openings (ECO,
//                                      Opening, Variation and SubVariation tags)
//   make_data book BOOK_BIN BOOKS_DIR  the opening book books/book.htb from a ".bin" book
//   make_data current TABLE_HTB        exit status 0 when the book or ECO table holds
//                                      positions under the program's position keys,
//                                      1 when it holds none (made with other keys),
//                                      2 when it is no table file
// The ECO file is first converted into the master-file form, which
// "ecomake" compiles.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/main.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/book.h"
#include "records/eco.h"
#include "records/polyglot.h"

static bool copy_file(const char* from, const std::string& to) {
  FILE* a = fopen(from, "rb");
  if (!a) return false;
  FILE* b = fopen(to.c_str(), "wb");
  if (!b) {
    fclose(a);
    return false;
  }
  char buf[65536];
  size_t n;
  bool ok = true;
  while ((n = fread(buf, 1, sizeof buf, a)) > 0)
    if (fwrite(buf, 1, n, b) != n) ok = false;
  fclose(a);
  if (fclose(b) != 0) ok = false;
  return ok;
}

static std::string absolute(const char* path) {
  char buf[PATH_MAX];
  if (path[0] == '/') return path;
  if (!getcwd(buf, sizeof buf)) return path;
  return std::string(buf) + "/" + path;
}

// Every book and ECO table holds the positions after the first moves of the
// game (a builder counts each position reached from the initial one). A table
// made with other position keys holds none of them under these keys.
static int table_is_current(const char* path) {
  init_all();
  setup_initial_position();
  if (!book_hash.load(path)) return 2;
  legal_movegen();
  int found_moves = 0;
  for (int i = stp->first_move; i < stp->last_move; i++) {
    if (!playmove(movelist[i])) continue;
    bool found = false;
    book_hash.address_r(stp->pos_key, found);
    undomove();
    if (found) found_moves++;
  }
  printf("%s: %d of the first moves found\n", path, found_moves);
  return found_moves > 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 3 && !strcmp(argv[1], "current")) return table_is_current(argv[2]);
  if (argc != 4 || (strcmp(argv[1], "eco") != 0 && strcmp(argv[1], "book") != 0)) {
    fprintf(stderr,
            "usage: make_data eco ECO_PGN DATA_DIR | make_data book BOOK_BIN BOOKS_DIR | "
            "make_data current TABLE_HTB\n");
    return 2;
  }
  std::string source = absolute(argv[2]), target = absolute(argv[3]);
  mkdir(target.c_str(), 0755);
  init_all();
  setup_initial_position();
  // work in a scratch directory: the builders write fixed file names
  char scratch[] = "/tmp/zolt-data-XXXXXX";
  if (!mkdtemp(scratch) || chdir(scratch) != 0) {
    fprintf(stderr, "make_data: no scratch directory\n");
    return 1;
  }
  int status = 0;
  if (!strcmp(argv[1], "eco")) {
    int entries = eco_master_from_pgn(source.c_str(), "ecomast.txt");
    if (entries <= 0 || !make_eco() || !copy_file("eco.htb", target + "/eco.htb") ||
        !copy_file("eco.txt", target + "/eco.txt")) {
      fprintf(stderr, "make_data: the ECO table could not be built\n");
      status = 1;
    } else {
      printf("ECO table: %d lines, %d positions\n", entries, (int)eco_hash.used);
    }
  } else {
    if (!polyglot_import(source.c_str()) || !book_hash.save("book.htb") ||
        !copy_file("book.htb", target + "/book.htb")) {
      fprintf(stderr, "make_data: the opening book could not be built\n");
      status = 1;
    } else {
      printf("opening book: %d positions in %d slots\n", (int)book_hash.used, (int)book_hash.size);
    }
  }
  std::string cmd = std::string("rm -rf '") + scratch + "'";
  if (chdir("/") == 0 && system(cmd.c_str()) != 0) fprintf(stderr, "make_data: %s is left\n", scratch);
  return status;
}
