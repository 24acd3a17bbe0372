#include "records/commands.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/fatal.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "records/annotate.h"
#include "records/book.h"
#include "records/bookbuild.h"
#include "records/eco.h"
#include "records/pgn.h"
#include "records/polyglot.h"
#include "records/tga.h"

// The first argument of a command, "" when it is missing.
static bool argument(const char* text, char* word) {
  word[0] = 0;
  return sscanf(text, "%*s%255s", word) == 1;
}

static bool missing(const char* keyword, const char* what) {
  printf("warning: %s needs %s \n", keyword, what);
  return true;
}

static bool do_load(const char* text) {
  char name[256];
  if (!argument(text, name)) return missing("load", "a book name");
  if (load_book(name)) use_book = true;
  return true;
}

static bool do_make(const char* text) {
  char name[256];
  if (!argument(text, name)) return missing("make", "a PGN file");
  make_book_pgn(name);
  return true;
}

static bool do_stdin(const char* text) {
  char name[256] = "";
  int freq = game_freq;
  if (sscanf(text, "%*s%255s%d", name, &freq) < 1) return missing("stdin", "a book name");
  game_freq = freq > 0 ? freq : 1;
  make_book_from_stdin(name);
  Exit("Normal program termination", 0);
}

static bool do_rebel(const char* text) {
  char name[256];
  if (!argument(text, name)) return missing("rebel", "a line file name");
  make_book_rebel(name);
  return true;
}

static bool do_ecoload(const char*) {
  if (load_eco()) use_eco = true;
  return true;
}

static bool do_ecomake(const char*) {
  make_eco();
  return true;
}

static bool do_game(const char* text) {
  char name[256];
  if (!argument(text, name)) return missing("game", "a PGN file");
  read_pgn_games(name);
  return true;
}

// "savegame FILE": appends the game on the board, from its start to the
// position now, with the seven standard tags and the result when the game
// has ended.
static bool do_savegame(const char* text) {
  char name[256];
  if (!argument(text, name)) return missing("savegame", "a PGN file");
  legal_movegen();
  pgn_follow_result();
  for (int p = 0; p < ply && p < PGN_MAX_MOVES; p++) our_pgn_game.moves[p] = stack[p].move_played;
  our_pgn_game.move_count = ply < PGN_MAX_MOVES ? ply : PGN_MAX_MOVES;
  if (our_pgn_game.save(name)) printf("game saved in %s \n", name);
  return true;
}

static bool do_annotate(const char* text) {
  char name[256] = "";
  char number[32] = "";
  int seconds = 5;
  const int n = sscanf(text, "%*s%255s%31s", name, number);
  if (n < 1) return missing("annotate", "an output file");
  if (n == 2) {
    // the clock counts milliseconds in 32 bits: a million seconds at most
    char* end = nullptr;
    const long long v = strtoll(number, &end, 10);
    if (*end || v < 1 || v > 1000000) return missing("annotate", "a number of seconds from 1 to 1000000");
    seconds = (int)v;
  }
  annotate(name, seconds);
  return true;
}

static bool do_pgn2tga(const char* text) {
  char pgn[256] = "", archive[256] = "";
  if (sscanf(text, "%*s%255s%255s", pgn, archive) < 2)
    return missing("pgn2tga", "a PGN file and an archive name");
  pgn2tga(pgn, archive);
  return true;
}

static bool do_tgaprint(const char* text) {
  char name[256];
  if (!argument(text, name)) return missing("tgaprint", "an archive name");
  tgaprint(name);
  return true;
}

static bool do_import(const char* text) {
  char name[256];
  if (!argument(text, name)) return missing("import", "a .bin book");
  if (polyglot_import(name)) use_book = true;
  return true;
}

static bool do_export(const char* text) {
  char name[256];
  if (!argument(text, name)) return missing("export", "a .bin file name");
  polyglot_export(name);
  return true;
}

static bool do_savebook(const char* text) {
  char name[256], file[300];
  if (!argument(text, name)) return missing("savebook", "a book name");
  if (!book_hash.allocated || book_hash.on_disk()) {
    printf("warning: there is no book in memory to save \n");
    return true;
  }
  snprintf(file, sizeof file, "%s.htb", name);
  book_hash.save(file);
  return true;
}

// The book moves of the current position with their counts, most frequent first.
static bool do_bookmoves(const char*) {
  legal_movegen();
  std::vector<std::pair<uint32_t, uint32_t>> found;
  for (int i = stp->first_move; i < stp->last_move; i++) {
    uint32_t count = book_count_of_move(i);
    if (count > 0) found.push_back({count, movelist[i]});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const std::pair<uint32_t, uint32_t>& a, const std::pair<uint32_t, uint32_t>& b) {
                     return a.first > b.first;
                   });
  for (auto& f : found) {
    char text[16];
    sprint_move(text, f.second);
    printf("%s %u \n", text, f.first);
  }
  if (found.empty()) printf("no book moves \n");
  return true;
}

const Record_Command record_commands[] = {
  {"pgn2tga", do_pgn2tga},   {"tgaprint", do_tgaprint}, {"load", do_load},
  {"make", do_make},         {"stdin", do_stdin},       {"rebel", do_rebel},
  {"ecoload", do_ecoload},   {"ecomake", do_ecomake},   {"game", do_game},
  {"savegame", do_savegame}, {"annotate", do_annotate}, {"import", do_import},
  {"export", do_export},     {"savebook", do_savebook}, {"bookmoves", do_bookmoves},
};
const int record_command_count = sizeof record_commands / sizeof record_commands[0];
