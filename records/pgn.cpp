#include "records/pgn.h"

#include <sys/stat.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "eval/tb.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/flags.h"
#include "position/move.h"
#include "position/movegen.h"
#include "records/eco.h"
#include "records/movetext.h"
#include "records/pgn_tags.h"
#include "records/san.h"
#include "records/snapshot.h"
#include "search/time.h"

const char* const pgn_field_def[PGN_FIELDS] = {"[Event", "[Site",   "[Date",     "[Round",    "[White",
                                               "[Black", "[Result", "[WhiteElo", "[BlackElo"};
const char* const pgn_field_name[PGN_FIELDS] = {"Event", "Site",   "Date",     "Round",   "White",
                                                "Black", "Result", "WhiteElo", "BlackElo"};
const char pgn_field_short[PGN_FIELDS + 1] = "ESDrWBRwb";
const int pgn_offset[PGN_FIELDS] = {0, 8, 16, 24, 27, 35, 43, 51, 56};
const int pgn_length[PGN_FIELDS] = {7, 7, 7, 2, 7, 7, 7, 4, 4};

PGN_List pgn_game;
int pgn_games_nr = 0;
int pgn_game_nr = 0;
int pgn_move_nr = 0;
PGN our_pgn_game;

static void no_fields_shown() {}
static void no_window_shown(int, int) {}
PGN_Hooks pgn_hooks = {no_fields_shown, no_window_shown};

static const int TEXT_ERROR_TITLE = 54;      // "error"
static const int TEXT_FILE_NOT_FOUND = 55;   // "File not found!"
static const int TEXT_NO_GAME = 66;          // "The file holds no game that can be read."
static const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A Result set on the board's game because the game ended, and the ply it
// ended at: taken back with the moves.
static char ended_result[8] = "";
static int ended_ply = -1;
static uint32_t ended_key[2];   // the position the game ended in

// records

PGN::PGN() : move_count(0) {
  fen[0] = 0;
  result[0] = 0;
  own_fields();
}

void PGN::own_fields() {
  for (int i = 0; i < PGN_FIELDS; i++) {
    text[i][0] = 0;
    fields[i] = text[i];
  }
}

bool PGN::setup_start() const {
  if (!fen[0]) {
    setup_start_position();
    return true;
  }
  if (!standard_fen2board(fen)) return false;
  // The side that has just moved cannot be in check: from such a position
  // the engine would take the king.
  if (stp->moved_into_check) {
    setup_start_position();
    return false;
  }
  return true;
}

// input

PGNS::PGNS()
    : file(nullptr), ply_limit(0), scan_only(false), buf(1 << 16), pos(0), end(0), base(0), at_eof(false),
      owned(false), again(false), nul_said(false), line(nullptr), history_next(0) {
  for (int i = 0; i < HISTORY; i++) history[i][0] = 0;
}

PGNS::~PGNS() { close(); }

bool PGNS::open(const char* name) {
  close();
  file = zolt_fopen(name, "rb");
  if (!file) return false;
  // a directory opens for reading here but holds no text: reading it would
  // give an empty file and replace what was read before
  struct stat st;
  if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
    fclose(file);
    file = nullptr;
    return false;
  }
  owned = true;
  return true;
}

void PGNS::attach(FILE* f) {
  close();
  file = f;
  owned = false;
  long at = ftell(f);
  base = at > 0 ? at : 0;
}

void PGNS::close() {
  if (file && owned) fclose(file);
  file = nullptr;
  owned = false;
  pos = end = 0;
  base = 0;
  at_eof = false;
  again = false;
  nul_said = false;
  line = nullptr;
  history_next = 0;
  for (int i = 0; i < HISTORY; i++) history[i][0] = 0;
}

char* PGNS::next_line() {
  if (again) {
    again = false;
    return line;
  }
  if (!file) return nullptr;
  for (;;) {
    char* start = buf.data() + pos;
    char* nl = (char*)memchr(start, '\n', end - pos);
    if (nl || (at_eof && pos < end)) {
      char* stop = nl ? nl : buf.data() + end;
      pos = nl ? (size_t)(nl - buf.data()) + 1 : end;
      if (stop > start && stop[-1] == '\r') stop--;
      *stop = 0;
      // a NUL byte would end the line early: it is read as a blank
      for (char* z = (char*)memchr(start, 0, stop - start); z; z = (char*)memchr(z, 0, stop - z)) {
        *z = ' ';
        if (!nul_said) {
          printf("warning: a NUL byte in the games is read as a blank \n");
          nul_said = true;
        }
      }
      // a byte-order mark (at the start of a file, or of a file joined to
      // another) is no text
      if ((unsigned char)start[0] == 0xEF && (unsigned char)start[1] == 0xBB && (unsigned char)start[2] == 0xBF)
        start += 3;
      line = start;
      if (!scan_only) {
        snprintf(history[history_next], HISTORY_WIDTH, "%s", line);
        history_next = (history_next + 1) % HISTORY;
      }
      return line;
    }
    if (at_eof) return nullptr;
    // keep the partial line, make room and read more
    memmove(buf.data(), start, end - pos);
    end -= pos;
    base += (int64_t)pos;
    pos = 0;
    if (buf.size() - end < 4096) buf.resize(buf.size() * 2);
    size_t got = fread(buf.data() + end, 1, buf.size() - end - 1, file);
    end += got;
    if (got == 0) at_eof = true;
  }
}

void PGNS::unread_line() { again = line != nullptr; }

void PGNS::unread_from(char* p) {
  if (!line) return;
  line = p;
  again = true;
}

int64_t PGNS::tell() const {
  if (again && line) return base + (int64_t)(line - buf.data());
  return base + (int64_t)pos;
}

bool PGNS::seek(int64_t offset) {
  if (!file || fseeko(file, (off_t)offset, SEEK_SET) != 0) return false;
  base = offset;
  pos = end = 0;
  at_eof = false;
  again = false;
  line = nullptr;
  return true;
}

void PGNS::print_history() {
  for (int i = 0; i < HISTORY; i++) printf("line: %s\n", history[(history_next + i) % HISTORY]);
}

// reading

void PGN::clear_fields() {
  for (int i = 0; i < PGN_FIELDS; i++) fields[i][0] = 0;
  tags.clear();
}

// One game being read: where the reader stands in the game's text, from one
// line to the next. A line is read word by word; a tag ('[' and a name) may
// stand anywhere in it, and so may comments, variations and markup.
namespace {
class Game_Reader {
 public:
  Game_Reader(PGN& g, PGNS& i) : game(g), in(i) {}
  // Reads up to the end of the game; true for a game read.
  bool read();

 private:
  enum State { NONE, TAGS, MOVES };   // before the game, in its tags, in its moves
  enum Step { GO_ON, NEXT_LINE, GAME_READ };
  PGN& game;
  PGNS& in;
  State state = NONE;
  bool in_comment = false;   // a comment in braces goes on in the next line
  bool skipping = false;     // the rest of the game's moves are passed over
  bool had_tags = false;
  int depth = 0;             // variations open around the words
  int words = 0;             // move words of the game
  std::string tag_name, tag_value;

  // A text without tags that held no move is no game.
  bool begun() const { return had_tags || words > 0; }
  Step line_start(char* line, char*& p);
  Step tag(char*& p);
  Step word(char*& p);
  void play(const char* word, const char* move_text);
};

bool Game_Reader::read() {
  char* l;
  while ((l = in.next_line()) != nullptr) {
    char* p = l;
    Step step = line_start(l, p);
    // the line, word by word
    while (step == GO_ON && *p) {
      char c = *p;
      if (c == '{') {
        char* e = strchr(p + 1, '}');
        if (!e) {
          in_comment = true;
          break;
        }
        p = e + 1;
      } else if (c == ';') {
        break;
      } else if (c == '<') {  // markup around the games: an element is passed over
        char* e = strchr(p + 1, '>');
        p = e ? e + 1 : p + 1;
      } else if (c == '[') {
        step = tag(p);
      } else if (c == '(') {
        if (state == MOVES) depth++;
        p++;
      } else if (c == ')') {
        if (depth > 0) depth--;
        p++;
      } else if (move_words.ends_word(c)) {
        p++;
      } else {
        step = word(p);
      }
    }
    if (step == GAME_READ) return true;
  }
  // the end of the input: a game begun is kept
  return state == MOVES && begun();
}

// What the start of a line says before its words are read: the rest of a
// comment, an escape line, a lone "[" that begins the moves, an ECO name line.
Game_Reader::Step Game_Reader::line_start(char* l, char*& p) {
  if (in_comment) {
    char* e = strchr(p, '}');
    if (e) {
      in_comment = false;
      p = e + 1;
      return GO_ON;
    }
    // a tag line ends a comment left open by a broken game
    if (l[0] != '[' || !strchr(l, '"')) return NEXT_LINE;
    in_comment = false;
    if (state == MOVES && begun()) {
      in.unread_line();
      return GAME_READ;
    }
    state = NONE;
    return GO_ON;
  }
  if (*p == '%') return NEXT_LINE;  // escape line
  p = blank_words.skip(p);
  if (!*p) return NEXT_LINE;
  int first = blank_words.length(p);
  if (first == 1 && p[0] == '[') {
    if (!in.scan_only) setup_start_position();
    state = MOVES;
    return NEXT_LINE;
  }
  if (depth == 0 && is_eco_word(p, first)) snprintf(eco_name, sizeof eco_name, "%s\n", l);
  return GO_ON;
}

// A tag line: the tags of the game, or the header of the next game.
Game_Reader::Step Game_Reader::tag(char*& p) {
  if (!starts_tag(p)) {
    p++;
    return GO_ON;
  }
  if (state == MOVES) {
    // the next game's header: this game ends without a result
    if (begun()) {
      in.unread_from(p);
      return GAME_READ;
    }
    state = NONE;
  }
  p = read_tag(p, tag_name, tag_value);
  state = TAGS;
  had_tags = true;
  depth = 0;
  store_tag(game, tag_name, tag_value);
  return GO_ON;
}

// A word of the move text.
Game_Reader::Step Game_Reader::word(char*& p) {
  char word[64];
  p = move_words.word(p, word, 60);
  // indexing a game under way needs only its end
  if (in.scan_only && state == MOVES && begun() && !strchr("01*", word[0]) && (unsigned char)word[0] != 0xC2)
    return GO_ON;
  char move_text[32] = "";
  Word_Kind kind = classify_word(word, move_text);
  if (state != MOVES) {
    // the move text begins: after tags with any word; without tags with a
    // first move number or a move
    bool begins = state == TAGS || kind == WORD_RESULT ||
                  ((kind == WORD_NUMBER || kind == WORD_MOVE) && (!isdigit((unsigned char)word[0]) || atoi(word) == 1));
    if (!begins) return NEXT_LINE;  // the rest of the line is no game
    state = MOVES;
    if (!in.scan_only && !game.setup_start()) {
      printf("warning: the FEN tag \"%s\" is not a position; the game's moves are skipped \n", game.fen);
      game.fen[0] = 0;
      setup_start_position();
      skipping = true;
    }
  }
  if (depth > 0) return GO_ON;
  if (kind == WORD_RESULT) {
    strcpy(game.result, result_of(word));
    in.unread_from(p);
    return GAME_READ;
  }
  if (kind == WORD_NUMBER || kind == WORD_GLYPH) return GO_ON;
  if (kind == WORD_OTHER) {
    if (!skipping && !in.scan_only) printf("warning: \"%s\" on ply %d is no move and is passed over \n", word, ply);
    return GO_ON;
  }
  words++;
  if (skipping || in.scan_only) return GO_ON;
  if (in.ply_limit > 0 && pgn_move_nr >= in.ply_limit) {
    skipping = true;
    return GO_ON;
  }
  if (pgn_move_nr >= PGN_MAX_MOVES) {
    printf("warning: a game longer than %d plies is cut there \n", PGN_MAX_MOVES);
    skipping = true;
    return GO_ON;
  }
  play(word, move_text);
  return GO_ON;
}

// A move of the game, played on the engine's board and kept; one that is not
// legal here is reported with the lines before it, and the rest of the game
// is passed over.
void Game_Reader::play(const char* word, const char* move_text) {
  uint32_t move = play_move_token(move_text);
  if (!move) {
    printf("Move %s caused a problem on ply %d. \n", word, ply);
    printf("History: \n");
    in.print_history();
    skipping = true;
    return;
  }
  game.moves[pgn_move_nr++] = move;
}
}  // namespace

bool PGN::read(PGNS& in) {
  clear_fields();
  fen[0] = 0;
  result[0] = 0;
  pgn_move_nr = 0;
  move_count = 0;
  Game_Reader reader(*this, in);
  bool kept = reader.read();
  move_count = pgn_move_nr;
  return kept;
}

// writing

// The FEN of the position at ply 0 of the board, "" for the initial position.
static void board_start_fen(char* out) {
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  char line[PGN_FEN_LENGTH + 20] = "";
  fen2board(s->fen[0], s->fen[1], s->fen[2], s->fen[3], s->fen[4], s->fen[5]);
  board2standard_fen(line);
  snapshot_restore(*s);
  delete s;
  if (!strcmp(line, START_FEN))
    out[0] = 0;
  else {
    size_t n = strnlen(line, PGN_FEN_LENGTH - 1);
    memcpy(out, line, n);
    out[n] = 0;
  }
}

bool PGN::save(FILE* f, bool standard_tags) {
  if (this == &our_pgn_game) board_start_fen(fen);
  write_tags(f, *this, standard_tags);
  fprintf(f, "\n");

  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  int column = 0;
  if (setup_start()) {
    int offset = ply_offset;
    for (int i = 0; i < move_count; i++) {
      movegen();
      bool generated = false;
      for (int j = stp->first_move; j < stp->last_move; j++)
        if (movelist[j] == moves[i]) generated = true;
      if (!generated || !playmove(moves[i])) break;
      bool legal = !stp->moved_into_check;
      undomove();
      if (!legal) break;
      char token[24];
      int number = (i + offset) / 2 + 1;
      token[0] = 0;
      if ((i + offset) % 2 == 0)
        snprintf(token, sizeof token, "%d.", number);
      else if (i == 0)
        snprintf(token, sizeof token, "%d...", number);
      if (token[0]) {
        int len = (int)strlen(token);
        if (column + len > 78) {
          fprintf(f, "\n");
          column = 0;
        }
        fprintf(f, "%s ", token);
        column += len + 1;
      }
      sprint_san(token, moves[i]);
      int len = (int)strlen(token);
      if (column + len > 79) {
        fprintf(f, "\n");
        column = 0;
      }
      fprintf(f, "%s ", token);
      column += len + 1;
      if (!playmove(moves[i])) break;
    }
  }
  snapshot_restore(*s);
  delete s;
  const char* end = fields[6][0] ? fields[6] : result;
  if (!pgn_is_result(end) || !strcmp(end, "1/2")) end = !strcmp(end, "1/2") ? "1/2-1/2" : "*";
  fprintf(f, "%s \n\n", end);
  return !ferror(f);
}

bool PGN::save(const char* name) {
  FILE* f = zolt_fopen(name, "a");
  if (!f) {
    int error = errno;
    printf("warning: file %s could not be opened for writing (%s) \n", name, strerror(error));
    errno = error;
    return false;
  }
  // what the file held before: a game written in part is taken away again
  struct stat st;
  bool regular = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  off_t before = regular ? st.st_size : 0;
  errno = 0;
  bool ok = save(f, true);
  int error = errno;
  if (fflush(f) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok && regular && ftruncate(fileno(f), before) != 0) regular = false;
  if (fclose(f) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    printf("warning: file %s could not be written (%s)%s \n", name, error ? strerror(error) : "write error",
           regular ? "; it is left as it was" : "");
    fflush(stdout);
    errno = error;   // for the caller's report
  }
  return ok;
}

// the game list

PGN_List::PGN_List() {
  for (Slot& s : slot) {
    s.game = nullptr;
    s.nr = -1;
    s.moves = false;
  }
}

PGN_List::~PGN_List() {
  for (Slot& s : slot) delete s.game;
}

bool PGN_List::open(const char* file_name) {
  PGNS in;
  if (!in.open(file_name)) return false;
  in.scan_only = true;
  std::vector<int64_t> found;
  PGN* g = new PGN;
  for (;;) {
    int64_t at = in.tell();
    if (!g->read(in)) break;
    found.push_back(at);
  }
  delete g;
  in.close();
  close();
  name = file_name;
  start.swap(found);
  start.shrink_to_fit();
  return true;
}

void PGN_List::close() {
  name.clear();
  std::vector<int64_t>().swap(start);
  edited.clear();
  for (Slot& s : slot) {
    s.nr = -1;
    s.moves = false;
  }
}

void PGN_List::keep_edits(Slot& s) {
  if (s.nr < 0 || !s.game) return;
  bool changed = false;
  for (int f = 0; f < PGN_FIELDS; f++)
    if (strcmp(s.game->fields[f], s.original[f]) != 0) changed = true;
  if (!changed) return;
  std::vector<std::string>& e = edited[s.nr];
  e.resize(PGN_FIELDS);
  for (int f = 0; f < PGN_FIELDS; f++) e[f] = s.game->fields[f];
}

void PGN_List::load(Slot& s, int i, bool moves) {
  keep_edits(s);
  if (!s.game) s.game = new PGN;
  PGN& g = *s.game;
  g.own_fields();
  g.clear_fields();
  g.fen[0] = 0;
  g.move_count = 0;
  s.nr = i;
  s.moves = moves;
  PGNS in;
  bool read = false;
  if (in.open(name.c_str()) && in.seek(start[i])) {
    in.scan_only = !moves;
    if (moves) {
      Position_Snapshot* snap = new Position_Snapshot;
      snapshot_take(*snap);
      int keep = pgn_move_nr;
      read = g.read(in);
      pgn_move_nr = keep;
      snapshot_restore(*snap);
      delete snap;
    } else {
      read = g.read(in);
    }
  }
  if (!read) printf("warning: game %d of %s can no longer be read \n", i + 1, name.c_str());
  for (int f = 0; f < PGN_FIELDS; f++) snprintf(s.original[f], PGN_FIELD_LENGTH + 1, "%s", g.fields[f]);
  auto e = edited.find(i);
  if (e != edited.end())
    for (int f = 0; f < PGN_FIELDS; f++) snprintf(g.fields[f], PGN_FIELD_LENGTH + 1, "%s", e->second[f].c_str());
}

PGN& PGN_List::operator[](int i) {
  if (i < 0 || i >= size()) {
    // no such game: an empty record
    static PGN none;
    none.own_fields();
    none.clear_fields();
    none.move_count = 0;
    none.fen[0] = 0;
    return none;
  }
  if (slot[0].nr == i) {
    if (!slot[0].moves) load(slot[0], i, true);
    return *slot[0].game;
  }
  if (slot[1].nr != i || !slot[1].moves) load(slot[1], i, true);
  return *slot[1].game;
}

const PGN& PGN_List::header(int i) {
  if (i >= 0 && i < size()) {
    if (slot[0].nr == i) return *slot[0].game;
    if (slot[1].nr == i) return *slot[1].game;
    load(slot[1], i, false);
    return *slot[1].game;
  }
  return (*this)[i];
}

PGN& PGN_List::make_current(int i) {
  if (i < 0 || i >= size()) return (*this)[i];
  if (slot[0].nr != i) {
    if (slot[1].nr == i) {
      std::swap(slot[0], slot[1]);
    } else {
      load(slot[0], i, true);
    }
  }
  if (!slot[0].moves) load(slot[0], i, true);
  return *slot[0].game;
}

void init_pgn() {
  pgn_games_nr = pgn_game_nr = pgn_move_nr = 0;
  pgn_reset_our_fields();
}

// "File not found!" on the console and, with the screen open, in the
// error window.
static void file_not_found(const char* name) {
  printf("warning: File not found! (%s) \n", name);
  pgn_hooks.error_window(TEXT_ERROR_TITLE, TEXT_FILE_NOT_FOUND);
}

bool read_pgn_games(const char* name) {
  if (!pgn_game.open(name)) {
    file_not_found(name);
    return false;
  }
  // our_pgn_game may share the fields of a game of the file read before
  pgn_reset_our_fields();
  pgn_games_nr = pgn_game_nr = pgn_game.size();
  if (pgn_games_nr == 0) {
    printf("warning: %s holds no game that can be read \n", name);
    pgn_hooks.error_window(TEXT_ERROR_TITLE, TEXT_NO_GAME);
  }
  player_type[WHITE] = player_type[BLACK] = 0;
  return true;
}

void pgn_set_our_fields(int i) {
  if (i < 0 || i >= pgn_game.size()) return;
  PGN& g = pgn_game.make_current(i);
  for (int f = 0; f < PGN_FIELDS; f++) our_pgn_game.fields[f] = g.fields[f];
  our_pgn_game.tags = g.tags;
  memcpy(our_pgn_game.result, g.result, sizeof g.result);
}

void pgn_reset_our_fields() {
  our_pgn_game.own_fields();
  our_pgn_game.tags.clear();
  our_pgn_game.result[0] = 0;
  ended_ply = -1;
  ended_result[0] = 0;
}

void pgn_close_games() {
  pgn_games_nr = pgn_game_nr = 0;
  pgn_reset_our_fields();
  pgn_game.close();
}

// the end of the game on the board

bool board_game_result(const char*& result) {
  if (stp->last_move == stp->first_move) {
    bool mate = square_attacked(stp->k_sq[side], side ^ 1);
    result = !mate ? "1/2-1/2" : side == WHITE ? "0-1" : "1-0";
    return true;
  }
  if (stp->trans_num >= 100 || earlier_occurrences(ply, 2) >= 2) {
    result = "1/2-1/2";
    return true;
  }
  return false;
}

void pgn_game_ended(const char* result) {
  char* field = our_pgn_game.fields[6];
  if (field[0] && strcmp(field, "*") != 0) return;
  snprintf(field, PGN_FIELD_LENGTH + 1, "%s", result);
  snprintf(ended_result, sizeof ended_result, "%s", result);
  ended_ply = ply;
  ended_key[0] = stp->pos_key[0];
  ended_key[1] = stp->pos_key[1];
  pgn_hooks.fields_changed();
}

void pgn_follow_result() {
  char* field = our_pgn_game.fields[6];
  if (ended_ply >= 0 && (ply < ended_ply || stack[ended_ply].pos_key[0] != ended_key[0] ||
                         stack[ended_ply].pos_key[1] != ended_key[1])) {
    // the board is back before the end, or went another way: the game goes on
    if (!strcmp(field, ended_result)) field[0] = 0;
    ended_ply = -1;
    ended_result[0] = 0;
    pgn_hooks.fields_changed();
  }
  const char* result;
  if (board_game_result(result)) pgn_game_ended(result);
}

void pgn_note_move(int mover, bool by_computer) {
  char* date = our_pgn_game.fields[2];
  if (!date[0]) {
    time_t now = time(nullptr);
    struct tm day;
    if (localtime_r(&now, &day)) strftime(date, PGN_FIELD_LENGTH + 1, "%Y.%m.%d", &day);
  }
  char* name = our_pgn_game.fields[mover == WHITE ? 4 : 5];
  if (by_computer && !name[0]) snprintf(name, PGN_FIELD_LENGTH + 1, "%s", "Zolt");
}

// the game in progress

// Written beside the old file and renamed over it: a program stopped while
// saving, or a full disk, keeps the game saved before.
bool save_position() {
  Atomic_File out;
  const std::string file = run_file("zolt.pos");
  if (out.open(file.c_str())) {
    fprintf(out.stream(), "; %d %d \n", (int)time_left[WHITE], (int)time_left[BLACK]);
    our_pgn_game.save(out.stream());
    if (out.commit()) return true;
  }
  report_unwritten(file.c_str(), out.error_number());
  return false;
}

// Whether zolt.pos holds a game not begun, as the program saves it when no
// move was played and no tag set: after the clock line nothing but blank
// lines and one result token.
static bool no_game_begun(FILE* f) {
  if (fseek(f, 0, SEEK_SET) != 0) return false;
  char line[256];
  if (!fgets(line, sizeof line, f) || line[0] != ';') return false;
  int tokens = 0;
  while (fgets(line, sizeof line, f)) {
    for (char* word = strtok(line, " \t\r\n"); word; word = strtok(nullptr, " \t\r\n")) {
      if (!pgn_is_result(word) || ++tokens > 1) return false;
    }
  }
  return tokens == 1;
}

bool load_position() {
  FILE* f = zolt_fopen(run_file("zolt.pos").c_str(), "r");
  if (!f) return false;
  PGNS in;
  in.attach(f);
  char* first = in.next_line();
  long long white_ms = 0, black_ms = 0;
  bool times = first && sscanf(first, "%*c %lld %lld", &white_ms, &black_ms) == 2;
  if (!times) in.unread_line();
  // a clock past a million seconds (either way: a fallen flag keeps
  // counting below zero) is no clock this program wrote
  const long long MAX_MS = 1000000000;
  if (times && (white_ms < -MAX_MS || black_ms < -MAX_MS || white_ms > MAX_MS ||
                black_ms > MAX_MS)) {
    printf("warning: zolt.pos holds clock times out of range; the clocks start afresh \n");
    times = false;
  }
  pgn_reset_our_fields();
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  bool ok = our_pgn_game.read(in);
  if (!ok && no_game_begun(f)) {
    snapshot_restore(*s);
    our_pgn_game.move_count = 0;
    ok = true;
  }
  in.close();
  fclose(f);
  if (!ok) {
    printf("warning: zolt.pos holds no game that can be read; a new game starts \n");
    snapshot_restore(*s);
    delete s;
    return false;
  }
  delete s;
  if (times) {
    time_left[WHITE] = (int32_t)white_ms;
    time_left[BLACK] = (int32_t)black_ms;
  }
  legal_movegen();
  return true;
}
