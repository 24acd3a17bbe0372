#include "records/commands.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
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

// A range of games "first count" after the other words of a command, as in
// "annotate FILE seconds first count" and "make FILE.pgn first count": both
// or neither; first from 0, count from 1. False (with a message) when it is
// not one.
static bool game_range(const char* keyword, const char* first_text, const char* count_text,
                       int& first, int& count) {
  first = 0;
  count = -1;
  if (!first_text[0] && !count_text[0]) return true;
  char* end1 = nullptr;
  char* end2 = nullptr;
  const long long f = strtoll(first_text, &end1, 10);
  const long long c = strtoll(count_text, &end2, 10);
  if (!first_text[0] || !count_text[0] || *end1 || *end2 || f < 0 || c < 1 || f > 100000000 ||
      c > 100000000) {
    missing(keyword, "a range of games: the first (from 0) and how many (from 1)");
    return false;
  }
  first = (int)f;
  count = (int)c;
  return true;
}

// "make FILE.pgn [first count [NAME]]": the book of the file's games, or of
// a range of them, written as pgn.htb or NAME.htb.
static bool do_make(const char* text) {
  char name[256] = "", first_text[32] = "", count_text[32] = "", out[256] = "pgn";
  const int n = sscanf(text, "%*s%255s%31s%31s%255s", name, first_text, count_text, out);
  if (n < 1) return missing("make", "a PGN file");
  int first, count;
  if (!game_range("make", first_text, count_text, first, count)) return true;
  make_book_pgn(name, first, count, out);
  return true;
}

// The words after the keyword.
static std::vector<std::string> words_after_keyword(const char* text) {
  std::vector<std::string> words;
  const char* p = text;
  while (*p && isspace((unsigned char)*p)) p++;
  while (*p && !isspace((unsigned char)*p)) p++;
  for (;;) {
    while (*p && isspace((unsigned char)*p)) p++;
    if (!*p) break;
    const char* start = p;
    while (*p && !isspace((unsigned char)*p)) p++;
    words.push_back(std::string(start, p));
  }
  return words;
}

// "mergebooks OUT NAME ...": the books added together into OUT.htb.
static bool do_mergebooks(const char* text) {
  std::vector<std::string> words = words_after_keyword(text);
  if (words.size() < 2) return missing("mergebooks", "a name for the book made and the books to add");
  std::vector<const char*> names;
  for (size_t i = 1; i < words.size(); i++) names.push_back(words[i].c_str());
  merge_books(words[0].c_str(), names.data(), (int)names.size());
  return true;
}

// "mergeannotations OUT FILE ...": annotation outputs of parts of a
// collection put together in the order of their games.
static bool do_mergeannotations(const char* text) {
  std::vector<std::string> words = words_after_keyword(text);
  if (words.size() < 2) return missing("mergeannotations", "an output file and the parts to put together");
  std::vector<const char*> names;
  for (size_t i = 1; i < words.size(); i++) names.push_back(words[i].c_str());
  merge_annotations(words[0].c_str(), names.data(), (int)names.size());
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
  char first_text[32] = "", count_text[32] = "";
  int seconds = 5;
  const int n = sscanf(text, "%*s%255s%31s%31s%31s", name, number, first_text, count_text);
  if (n < 1) return missing("annotate", "an output file");
  int first, count;
  if (!game_range("annotate", first_text, count_text, first, count)) return true;
  if (n >= 2) {
    // the clock counts milliseconds in 32 bits: a million seconds at most
    char* end = nullptr;
    const long long v = strtoll(number, &end, 10);
    if (*end || v < 1 || v > 1000000) return missing("annotate", "a number of seconds from 1 to 1000000");
    seconds = (int)v;
  }
  annotate(name, seconds, first, count);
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
  {"mergebooks", do_mergebooks}, {"mergeannotations", do_mergeannotations},
};
const int record_command_count = sizeof record_commands / sizeof record_commands[0];
