#include "records/pgn.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "control/file.h"
#include "control/language.h"
#include "control/main.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "platform/atomic_file.h"
#include "records/eco.h"
#include "records/san.h"
#include "records/snapshot.h"
#include "screen/board.h"
#include "screen/help.h"
#include "screen/screen.h"
#include "search/time.h"

const char* const pgn_field_def[PGN_FIELDS] = {"[Event", "[Site",   "[Date",     "[Round",    "[White",
                                               "[Black", "[Result", "[WhiteElo", "[BlackElo"};
const char* const pgn_field_name[PGN_FIELDS] = {"Event", "Site",   "Date",     "Round",   "White",
                                                "Black", "Result", "WhiteElo", "BlackElo"};
const char pgn_field_short[PGN_FIELDS + 1] = "ESDrWBRwb";
const int pgn_offset[PGN_FIELDS] = {0, 8, 16, 24, 27, 35, 43, 51, 56};
const int pgn_length[PGN_FIELDS] = {7, 7, 7, 2, 7, 7, 7, 4, 4};

std::deque<PGN> pgn_game;
int pgn_games_nr = 0;
int pgn_game_nr = 0;
int pgn_move_nr = 0;
PGN our_pgn_game;

static const int INITIAL_GAME_LIST = 50;
static const int TEXT_ERROR_TITLE = 54;      // "error"
static const int TEXT_FILE_NOT_FOUND = 55;   // "File not found!"
static const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// records

PGN::PGN() : move_count(0) {
  fen[0] = 0;
  own_fields();
}

void PGN::own_fields() {
  for (int i = 0; i < PGN_FIELDS; i++) {
    text[i][0] = 0;
    fields[i] = text[i];
  }
}

void PGN::clear_fields() {
  for (int i = 0; i < PGN_FIELDS; i++) fields[i][0] = 0;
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

bool pgn_is_result(const char* w) {
  return !strcmp(w, "1-0") || !strcmp(w, "0-1") || !strcmp(w, "1/2-1/2") || !strcmp(w, "1/2") ||
         !strcmp(w, "*");
}

// input

PGNS::PGNS()
    : file(nullptr), ply_limit(0), buf(1 << 16), pos(0), end(0), at_eof(false), owned(false), again(false),
      line(nullptr), history_next(0) {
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
}

void PGNS::close() {
  if (file && owned) fclose(file);
  file = nullptr;
  owned = false;
  pos = end = 0;
  at_eof = false;
  again = false;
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
      line = start;
      snprintf(history[history_next], HISTORY_WIDTH, "%s", line);
      history_next = (history_next + 1) % HISTORY;
      return line;
    }
    if (at_eof) return nullptr;
    // keep the partial line, make room and read more
    memmove(buf.data(), start, end - pos);
    end -= pos;
    pos = 0;
    if (buf.size() - end < 4096) buf.resize(buf.size() * 2);
    size_t got = fread(buf.data() + end, 1, buf.size() - end - 1, file);
    end += got;
    if (got == 0) at_eof = true;
  }
}

void PGNS::unread_line() { again = line != nullptr; }

void PGNS::print_history() {
  for (int i = 0; i < HISTORY; i++) printf("line: %s\n", history[(history_next + i) % HISTORY]);
}

// reading

// Copies a tag value: from the first quote to the closing unescaped quote
// (or, failing that, to the closing bracket or the end of the line).
static void tag_value(const char* p, char* out, int width) {
  const char* q = strchr(p, '"');
  int n = 0;
  if (!q) {
    out[0] = 0;
    return;
  }
  for (q++; *q && *q != '"'; q++) {
    if (*q == '\\' && (q[1] == '"' || q[1] == '\\')) q++;
    if (n < width) out[n++] = *q;
  }
  if (!*q) {  // no closing quote: stop at the bracket
    while (n > 0 && (out[n - 1] == ']' || out[n - 1] == ' ')) n--;
  }
  out[n] = 0;
}

static bool is_eco_word(const char* w, int len) {
  return len > 2 && isupper((unsigned char)w[0]) && isdigit((unsigned char)w[1]) &&
         isdigit((unsigned char)w[2]);
}

static bool is_delimiter(char c) {
  return c == ' ' || c == '\t' || c == '{' || c == '}' || c == '(' || c == ')' || c == ';' ||
         c == '\v' || c == '\f' || c == '\r';
}

bool PGN::read(PGNS& in) {
  enum { NONE, TAGS, MOVES } state = NONE;
  bool in_comment = false, skipping = false;
  int depth = 0;
  clear_fields();
  fen[0] = 0;
  pgn_move_nr = 0;
  move_count = 0;
  char* l;
  while ((l = in.next_line()) != nullptr) {
    char* p = l;
    if (in_comment) {
      char* e = strchr(p, '}');
      if (!e) {
        // a tag line ends a comment left open by a broken game
        if (l[0] == '[' && strchr(l, '"')) {
          in.unread_line();
          if (state == MOVES) break;
          in_comment = false;
        }
        continue;
      }
      in_comment = false;
      p = e + 1;
    } else {
      if (*p == '%') continue;  // escape line
      while (*p == ' ' || *p == '\t') p++;
      if (!*p) continue;
      const char* w = p;
      int wl = 0;
      while (w[wl] && w[wl] != ' ' && w[wl] != '\t') wl++;
      if (wl == 1 && w[0] == '[') {
        setup_start_position();
        state = MOVES;
        continue;
      }
      if (depth == 0 && is_eco_word(w, wl)) snprintf(eco_name, sizeof eco_name, "%s\n", l);
      // a tag line also ends a variation left open by a broken game
      if (*p == '[' && (depth == 0 || strchr(p, '"'))) {
        depth = 0;
        if (state == MOVES) {  // the next game's header: this game ends without a result
          in.unread_line();
          break;
        }
        state = TAGS;
        char name[32];
        int n = 0;
        const char* q = p + 1;
        while (*q && *q != ' ' && *q != '\t' && *q != '"' && *q != ']' && n < 31) name[n++] = *q++;
        name[n] = 0;
        if (!strchr(q, '"')) continue;
        for (int i = 0; i < PGN_FIELDS; i++) {
          if (!strcmp(name, pgn_field_name[i])) {
            tag_value(q, fields[i], PGN_FIELD_LENGTH);
            break;
          }
        }
        if (!strcmp(name, "FEN")) tag_value(q, fen, PGN_FEN_LENGTH - 1);
        continue;
      }
      if (state == TAGS && (*p == '{' || *p == ';')) {
        // a comment among the tags does not start the move text
        char* e = *p == '{' ? strchr(p, '}') : nullptr;
        if (*p == '{' && !e) {
          in_comment = true;
          continue;
        }
        if (!e || !e[1 + strspn(e + 1, " \t")]) continue;
      }
      if (state != MOVES) {
        if (state != TAGS && strncmp(w, "1.", 2) != 0) continue;
        state = MOVES;
        if (!setup_start()) {
          printf("warning: the FEN tag \"%s\" is not a position; the game's moves are skipped \n",
                 fen);
          fen[0] = 0;
          setup_start_position();
          skipping = true;
        }
      }
    }
    if (state != MOVES) continue;
    // move text
    while (*p) {
      char c = *p;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '}') {
        p++;
        continue;
      }
      if (c == '{') {
        char* e = strchr(p + 1, '}');
        if (!e) {
          in_comment = true;
          break;
        }
        p = e + 1;
        continue;
      }
      if (c == ';') break;
      if (c == '(') {
        depth++;
        p++;
        continue;
      }
      if (c == ')') {
        if (depth > 0) depth--;
        p++;
        continue;
      }
      char token[32];
      int n = 0;
      while (*p && !is_delimiter(*p)) {
        if (n < 24) token[n++] = *p;
        p++;
      }
      token[n] = 0;
      if (depth > 0) continue;
      if (pgn_is_result(token)) {
        move_count = pgn_move_nr;
        return true;
      }
      if (skipping) continue;
      char* t = strrchr(token, '.');
      t = t ? t + 1 : token;
      if (!*t || *t == '$') continue;
      if (strspn(t, "!?+#") == strlen(t)) continue;  // a lone annotation mark
      char move_text[32];
      snprintf(move_text, sizeof move_text, "%s", t);
      normalise_move_token(move_text);
      if (in.ply_limit > 0 && pgn_move_nr >= in.ply_limit) {
        skipping = true;
        continue;
      }
      if (pgn_move_nr >= PGN_MAX_MOVES) {
        printf("warning: a game longer than %d plies is cut there \n", PGN_MAX_MOVES);
        skipping = true;
        continue;
      }
      uint32_t move = parse_game_move(move_text);
      bool played = move != 0 && playmove(move);
      if (played && stp->moved_into_check) {
        undomove();
        played = false;
      }
      if (!played) {
        printf("Move %s caused a problem on ply %d. \n", t, ply);
        printf("History: \n");
        in.print_history();
        skipping = true;
        continue;
      }
      moves[pgn_move_nr++] = move;
    }
  }
  move_count = pgn_move_nr;
  return state == MOVES;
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

static void put_escaped(FILE* f, const char* v) {
  for (; *v; v++) {
    if (*v == '"' || *v == '\\') fputc('\\', f);
    fputc(*v, f);
  }
}

void PGN::save(FILE* f) {
  if (this == &our_pgn_game) board_start_fen(fen);
  for (int i = 0; i < PGN_FIELDS; i++) {
    if (!fields[i][0]) continue;
    fprintf(f, "%s \"", pgn_field_def[i]);
    put_escaped(f, fields[i]);
    fprintf(f, "\"] \n");
  }
  if (fen[0]) fprintf(f, "[SetUp \"1\"] \n[FEN \"%s\"] \n", fen);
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
  const char* result = fields[6];
  if (!pgn_is_result(result) || !strcmp(result, "1/2")) result = !strcmp(result, "1/2") ? "1/2-1/2" : "*";
  fprintf(f, "%s \n\n", result);
}

bool PGN::save(const char* name) {
  FILE* f = zolt_fopen(name, "a");
  if (!f) {
    printf("warning: file %s could not be opened for writing \n", name);
    return false;
  }
  save(f);
  bool ok = !ferror(f);
  if (fclose(f) != 0) ok = false;
  if (!ok) printf("warning: file %s could not be written \n", name);
  return ok;
}

// the game list

void init_pgn() {
  pgn_games_nr = pgn_game_nr = pgn_move_nr = 0;
  while ((int)pgn_game.size() < INITIAL_GAME_LIST) pgn_game.emplace_back();
  pgn_reset_our_fields();
}

// "File not found!" on the console and, with the screen open, in the
// error window.
static void file_not_found(const char* name) {
  printf("warning: File not found! (%s) \n", name);
  if (screen_in_use)
    text_window(text_index[language][TEXT_ERROR_TITLE][0], text_index[language][TEXT_FILE_NOT_FOUND]);
}

bool read_pgn_games(const char* name) {
  PGNS in;
  if (!in.open(name)) {
    file_not_found(name);
    return false;
  }
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  // our_pgn_game may share the fields of a game about to be overwritten
  pgn_reset_our_fields();
  int n = 0;
  for (;;) {
    if (n == (int)pgn_game.size()) pgn_game.emplace_back();
    if (!pgn_game[n].read(in)) break;
    n++;
  }
  in.close();
  pgn_games_nr = pgn_game_nr = n;
  snapshot_restore(*s);
  delete s;
  player_type[WHITE] = player_type[BLACK] = 0;
  return true;
}

void pgn_set_our_fields(int i) {
  if (i < 0 || i >= (int)pgn_game.size()) return;
  for (int f = 0; f < PGN_FIELDS; f++) our_pgn_game.fields[f] = pgn_game[i].fields[f];
}

void pgn_reset_our_fields() { our_pgn_game.own_fields(); }

void pgn_close_games() {
  pgn_games_nr = pgn_game_nr = 0;
  pgn_reset_our_fields();
}

// navigation

static bool file_game_current() { return pgn_games_nr > 0 && pgn_game_nr < pgn_games_nr; }

static void show_game(int target) {
  pgn_game_nr = target;
  pgn_game[target].setup_start();
  legal_movegen();
  new_pos = calc_new_moves = true;
  our_pgn_game.move_count = 0;
  pgn_set_our_fields(target);
  our_pgn_game.plot_fields();
  player_type[WHITE] = player_type[BLACK] = 0;
}

void pgn_next_game(int n) {
  if (pgn_games_nr == 0 || (file_game_current() && pgn_game_nr == pgn_games_nr - 1)) {
    Beep_error();
    return;
  }
  int target = file_game_current() ? pgn_game_nr + n : n - 1;
  if (n == 0 || target > pgn_games_nr - 1) target = pgn_games_nr - 1;
  if (target < 0) target = 0;
  show_game(target);
}

void pgn_prev_game(int n) {
  if (pgn_games_nr == 0 || (file_game_current() && pgn_game_nr == 0)) {
    Beep_error();
    return;
  }
  int from = file_game_current() ? pgn_game_nr : pgn_games_nr;
  int target = n == 0 ? 0 : from - n;
  if (target < 0) target = 0;
  show_game(target);
}

void pgn_next_move(int n) {
  if (n == 0) n = 1000;
  bool file_game = file_game_current();
  PGN& source = file_game ? pgn_game[pgn_game_nr] : our_pgn_game;
  if (ply >= source.move_count) {
    Beep_error();
    return;
  }
  for (int i = 0; i < n && ply < source.move_count; i++) {
    uint32_t move = source.moves[ply];
    legal_movegen();
    if (file_game) our_pgn_game.moves[ply] = move;
    if (!game_playmove(move)) break;
    if (file_game) our_pgn_game.move_count = ply;
  }
  legal_movegen();
  new_pos = true;
  if (screen_in_use && the_board && ply > 0) {
    the_board->draw((unsigned long)-1);
    the_board->accent(stack[ply - 1].move_played);
  }
  if (!file_game) player_type[WHITE] = player_type[BLACK] = 0;
}

void pgn_prev_move(int n) {
  if (n == 0) n = 1000;
  if (ply == 0) {
    Beep_error();
    return;
  }
  for (int i = 0; i < n && ply > 0; i++) {
    if (!game_undomove()) break;
    swap_sides();
  }
  legal_movegen();
  new_pos = calc_new_moves = true;
}

// the game in progress

// Written beside the old file and renamed over it: a program stopped while
// saving, or a full disk, keeps the game saved before.
bool save_position() {
  Atomic_File out;
  if (out.open("zolt.pos")) {
    fprintf(out.stream(), "; %d %d \n", (int)time_left[WHITE], (int)time_left[BLACK]);
    our_pgn_game.save(out.stream());
    if (out.commit()) return true;
  }
  report_unwritten("zolt.pos", out.error_number());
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
  FILE* f = zolt_fopen("zolt.pos", "r");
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
