#include "records/annotate.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "eval/phase.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/rand.h"
#include "platform/util.h"
#include "position/board.h"
#include "position/flags.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "records/movetext.h"
#include "records/pgn.h"
#include "records/san.h"
#include "records/snapshot.h"
#include "search/brute.h"
#include "search/time.h"
#include "search/trans.h"
#include "eval/pawns.h"

static const uint32_t NO_PREFERRED_MOVE = 0xFFFFFFFFu;
static const int LINE_WIDTH = 79;

// Move text of a PGN file, wrapped before a token would pass the line width.
struct Move_Text {
  FILE* f;
  int column;
  void token(const char* t) {
    int len = (int)strlen(t);
    if (column > 0 && column + len > LINE_WIDTH) {
      fputc('\n', f);
      column = 0;
    }
    if (column > 0) {
      fputc(' ', f);
      column++;
    }
    fputs(t, f);
    column += len;
  }
};

static bool ends_with_pgn(const char* name) {
  size_t n = strlen(name);
  if (n < 4) return false;
  char tail[5];
  snprintf(tail, sizeof tail, "%s", name + n - 4);
  to_lower(tail);
  return !strcmp(tail, ".pgn");
}

// The engine's view of the current position: its chosen move, the score
// from White's side, the completed depth plus one, and its line.
struct Assessment {
  uint32_t move;
  int score;
  int depth;
  uint32_t line[100];
  int length;
};

static bool assess(Assessment& a) {
  legal_movegen();
  if (stp->last_move == stp->first_move) return false;
  int index = stp->first_move;
  game_phase = 2;
  // the search reorders the root moves in place: index and the root
  // tables refer to that order
  brute_force_search(index, NO_PREFERRED_MOVE);
  int q = index - stp->first_move;
  a.move = movelist[index];
  a.score = side == BLACK ? -val[q] : val[q];
  a.depth = dep[q] + 1;
  a.length = 0;
  for (int i = 0; i < 100 && principal_variation[i] != 0 && principal_variation[i] != NULL_MOVE;
       i++)
    a.line[a.length++] = principal_variation[i];
  if (a.length == 0) a.line[a.length++] = a.move;
  return true;
}

static void text_line(FILE* f, int i, uint32_t move, const Assessment& a) {
  char line[600], word[40];
  int number = (i + ply_offset) / 2 + 1;
  bool black = (i + ply_offset) % 2 == 1;
  snprintf(line, 200, "%d. %s", number, black ? "... " : "");
  sprint_move(word, move);
  strcat(line, word);
  strleft(line, 16);
  sprint_val(word, a.score);
  strcat(line, word);
  strcat(line, " ");
  snprintf(word, sizeof word, "(%d)", a.depth);
  strcat(line, word);
  for (int k = 0; k < a.length && strlen(line) < sizeof line - 20; k++) {
    strcat(line, " ");
    sprint_move(word, a.line[k]);
    strcat(line, word);
  }
  fprintf(f, "%s\n", line);
}

static void score_text(char* out, const Assessment& a) {
  if (a.score > 900000 || a.score < -900000) {
    sprint_val(out, a.score);
  } else {
    snprintf(out, 24, "%+.2f", a.score / 1000.0);
  }
  char depth[16];
  snprintf(depth, sizeof depth, "/%d", a.depth);
  strcat(out, depth);
}

// The move number token before the move of index i ("12." or "12...").
static void number_token(Move_Text& out, int i, bool force) {
  char t[24];
  int number = (i + ply_offset) / 2 + 1;
  if ((i + ply_offset) % 2 == 0) {
    snprintf(t, sizeof t, "%d.", number);
    out.token(t);
  } else if (force) {
    snprintf(t, sizeof t, "%d...", number);
    out.token(t);
  }
}

// The engine's line as a variation, from the position before the game move,
// with the engine's score right after the variation's first move: a comment
// after a move is read as that move's value, and the score is the value of
// the engine's choice, not of the move played.
static void variation(Move_Text& out, int i, const Assessment& a, const char* comment) {
  char t[40];
  int played = 0;
  // the line begins with the chosen move; a line that does not is not its line
  const int length = a.length > 0 && a.line[0] == a.move ? a.length : 1;
  for (int k = 0; k < length; k++) {
    const uint32_t move = k == 0 ? a.move : a.line[k];
    legal_movegen();
    bool legal = false;
    for (int j = stp->first_move; j < stp->last_move; j++)
      if (movelist[j] == move) legal = true;
    if (!legal) break;
    if (k == 0) {
      // the opening bracket goes with the first move number
      char open[24];
      int number = (i + ply_offset) / 2 + 1;
      snprintf(open, sizeof open, (i + ply_offset) % 2 == 0 ? "(%d." : "(%d...", number);
      out.token(open);
    } else {
      // after the comment a Black move needs its number again
      number_token(out, i + k, k == 1);
    }
    sprint_san(t, move);
    out.token(t);
    if (k == 0) out.token(comment);
    if (!playmove(move)) break;
    played++;
  }
  for (int k = 0; k < played; k++) undomove();
  if (played > 0) {
    fputc(')', out.f);
    out.column++;
  }
}

// A tag value with its quotes and backslashes escaped, so that the tag
// line stays one value.
static void put_tag(FILE* f, const char* name, const char* value) {
  fprintf(f, "[%s \"", name);
  for (; *value; value++) {
    if (*value == '"' || *value == '\\') fputc('\\', f);
    fputc(*value, f);
  }
  fprintf(f, "\"]\n");
}

static void annotate_pgn_game(FILE* f, PGN& game) {
  for (int i = 0; i < PGN_FIELDS; i++)
    if (game.fields[i][0]) put_tag(f, pgn_field_name[i], game.fields[i]);
  fprintf(f, "[Annotator \"Zolt\"]\n");
  if (game.fen[0]) fprintf(f, "[SetUp \"1\"]\n[FEN \"%s\"]\n", game.fen);
  fprintf(f, "\n");
  Move_Text out{f, 0};
  if (game.setup_start()) {
    bool after_comment = false;
    for (int i = 0; i < game.move_count; i++) {
      Assessment a;
      if (!assess(a)) break;
      bool legal = false;
      for (int j = stp->first_move; j < stp->last_move; j++)
        if (movelist[j] == game.moves[i]) legal = true;
      if (!legal) break;
      char t[48];
      number_token(out, i, i == 0 || after_comment);
      sprint_san(t, game.moves[i]);
      out.token(t);
      char comment[48], score[32];
      score_text(score, a);
      snprintf(comment, sizeof comment, "{%s}", score);
      // the score goes with the move it belongs to: the played move when
      // the engine chose it too, otherwise the engine's variation
      if (a.move == game.moves[i])
        out.token(comment);
      else
        variation(out, i, a, comment);
      after_comment = true;
      if (!game_playmove(game.moves[i])) break;
    }
  }
  // the short draw form "1/2" is written as the standard result token
  const char* result = !strcmp(game.fields[6], "1/2")     ? "1/2-1/2"
                       : pgn_is_result(game.fields[6]) ? game.fields[6]
                                                       : "*";
  out.token(result);
  fprintf(f, "\n\n");
}

static void annotate_text_game(FILE* f, PGN& game) {
  if (game.setup_start()) {
    for (int i = 0; i < game.move_count; i++) {
      Assessment a;
      if (!assess(a)) break;
      bool legal = false;
      for (int j = stp->first_move; j < stp->last_move; j++)
        if (movelist[j] == game.moves[i]) legal = true;
      if (!legal) break;
      text_line(f, i, game.moves[i], a);
      if (!game_playmove(game.moves[i])) break;
    }
  }
  fprintf(f, "\n");
}

// The whole output so far replaces the file; false (with the errno value in
// *error) when it cannot be written, the file then keeping what it held.
static bool replace_output(const char* file, const char* text, size_t length, int* error) {
  Atomic_File out;
  if (out.open(file)) {
    if (length) fwrite(text, 1, length, out.stream());
    if (out.commit()) return true;
  }
  *error = out.error_number();
  return false;
}

// The output is kept in memory and the file is replaced by the whole text
// after each game. So a reader sees every game as soon as it is done and
// never half a game, and a program stopped during the searches, or a full
// disk, leaves the file as it was after the last whole game (or as it was
// before, during the first). Rewriting the file costs little next to the
// searches of a game. Appending each game instead would leave half a game
// at the end of the file after a failure, and the old contents would have to
// go at the start.
bool annotate(const char* file, int seconds, int first, int count) {
  // a file that cannot be written is told before the first search
  {
    Atomic_File probe;
    if (!probe.open(file)) {
      report_unwritten(file, probe.error_number());
      return false;
    }
  }
  char* text = nullptr;
  size_t length = 0;
  FILE* f = open_memstream(&text, &length);
  if (!f) {
    report_unwritten(file, errno);
    return false;
  }
  bool pgn = ends_with_pgn(file);
  time_allowed = seconds;
  bool book = use_book;
  use_book = false;
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  bool ok = true;
  int error = 0;
  int games = pgn_game_nr < (int)pgn_game.size() ? pgn_game_nr : (int)pgn_game.size();
  const int from = first < 0 ? 0 : first;
  if (count >= 0 && games > from + count) games = from + count;
  if (from > 0 && from >= games)
    printf("warning: annotate: there is no game %d (the games are numbered from 0 to %d) \n", from,
           games - 1);
  for (int g = from; ok && g < games; g++) {
    // every game from empty tables and with the random order of equal root
    // moves drawn afresh from its number (as "set seed" does): what was
    // searched for the games before must not change the annotation of this
    // one, so that a range annotated alone gives the same text, and a run
    // to a fixed depth gives the same text every time
    if (trans_hash.allocated) trans_hash.clear();
    if (pawn_hash.allocated) pawn_hash.clear();
    int32_t seed = ~g;
    ran1(&seed);
    if (pgn)
      annotate_pgn_game(f, pgn_game[g]);
    else
      annotate_text_game(f, pgn_game[g]);
    ok = fflush(f) == 0 && replace_output(file, text, length, &error);
  }
  if (ok && games <= from) ok = replace_output(file, "", 0, &error);
  snapshot_restore(*s);
  delete s;
  use_book = book;
  fclose(f);
  free(text);
  if (!ok) report_unwritten(file, error ? error : ENOMEM);
  return ok;
}

// ---------------------------------------------------------------- merging

// The number at the end of a name ("part.100" 100, "out-7.pgn" 7: a
// ".pgn" or ".txt" ending is looked past); -1 when it has none.
static long long trailing_number(const std::string& name) {
  size_t end = name.size();
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < end &&
      !isdigit((unsigned char)name[dot + 1]))
    end = dot;
  size_t start = end;
  while (start > 0 && isdigit((unsigned char)name[start - 1])) start--;
  if (start == end || end - start > 15) return -1;
  return std::stoll(name.substr(start, end - start));
}

// The games an output holds: PGN games by their Annotator tag, text games by
// the empty line that ends each of them.
static int games_in(const std::string& text) {
  int games = 0;
  size_t at = 0;
  const bool pgn = text.compare(0, 1, "[") == 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (pgn ? line.rfind("[Annotator ", 0) == 0 : line.empty()) games++;
    at = end + 1;
  }
  return games;
}

static bool read_whole(const char* name, std::string& text) {
  FILE* f = zolt_fopen(name, "rb");
  if (!f) return false;
  char chunk[65536];
  size_t n;
  text.clear();
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  const bool ok = !ferror(f);
  fclose(f);
  return ok;
}

bool merge_annotations(const char* out, const char* const* names, int count) {
  std::vector<std::string> parts;
  for (int i = 0; i < count; i++) {
    std::vector<std::string> found = expand_file_pattern(names[i]);
    if (found.empty()) {
      printf("warning: mergeannotations: no file %s \n", names[i]);
      return false;
    }
    parts.insert(parts.end(), found.begin(), found.end());
  }
  bool numbered = !parts.empty();
  for (const std::string& p : parts) numbered = numbered && trailing_number(p) >= 0;
  if (numbered)
    std::stable_sort(parts.begin(), parts.end(), [](const std::string& a, const std::string& b) {
      return trailing_number(a) < trailing_number(b);
    });
  std::string text, part;
  long long next = numbered ? trailing_number(parts[0]) : 0;
  int total = 0;
  for (const std::string& p : parts) {
    if (!read_whole(p.c_str(), part)) {
      printf("warning: mergeannotations: %s cannot be read \n", p.c_str());
      return false;
    }
    const int games = games_in(part);
    if (numbered && trailing_number(p) != next) {
      printf("warning: mergeannotations: %s begins with game %lld, the parts before end with game %lld; "
             "a part is missing or unfinished, nothing is written \n",
             p.c_str(), trailing_number(p), next - 1);
      return false;
    }
    next += games;
    total += games;
    text += part;
  }
  Atomic_File file;
  if (!file.open(out) || fwrite(text.data(), 1, text.size(), file.stream()) != text.size() ||
      !file.commit()) {
    report_unwritten(out, file.error_number());
    return false;
  }
  printf("%d games of %d parts in %s \n", total, (int)parts.size(), out);
  return true;
}
