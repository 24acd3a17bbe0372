/*
 * Builds the opening book by playing games or move lines on the program's own board and counting
 * the positions they reach in book_hash. The builders for whole files take a snapshot of the
 * board, start a new table, count, save it as .htb and put the board back. The add operations
 * instead extend the book already held with positions from the current board. In each case the
 * table is grown between insertions, never between getting an entry and using it.
 */
#include "records/bookbuild.h"

#include <cstring>
#include <string>

#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "records/book.h"
#include "records/movetext.h"
#include "records/pgn.h"
#include "records/san.h"
#include "records/snapshot.h"

int game_freq = 1;

// make discards the book held before, so a build starts from zero counts. Call this only once the
// input is known to be readable.
static void start_table() {
  book_hash.make(book_hash_size > 0 ? book_hash_size : BOOK_DEFAULT_SIZE);
}

// One more for the position after each of the first plies of the game on
// the board (stack records 1 .. plies).
static void count_positions(int plies) {
  if (plies > ply) plies = ply;
  // Record 0, the position before the first move, is not counted. A position that occurs twice
  // within these plies is counted twice.
  for (int p = 1; p <= plies; p++) {
    book_hash.grow_if_full();
    bool found;
    Book_Entry* e = book_hash.address_w(stack[p].pos_key, found);
    if (e) e->count++;
  }
  book_hash.grow_if_full();
}

bool make_book_pgn(const char* name, int first, int count, const char* out) {
  PGNS in;
  if (!in.open(name)) {
    printf("warning: File not found! (%s) \n", name);
    return false;
  }
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  start_table();
  PGN* game = new PGN;
  in.ply_limit = PGN_BOOK_PLIES;
  int games = 0;
  // the games before the range are only passed over
  in.scan_only = first > 0;
  for (int skipped = 0; in.scan_only && skipped < first && game->read(in); skipped++) {
  }
  in.scan_only = false;
  while ((count < 0 || games < count) && game->read(in)) {
    count_positions(PGN_BOOK_PLIES);
    games++;
    fprintf(stderr, "%7d %c", games, '\r');
  }
  if (first > 0 && games == 0) printf("warning: make: %s has no game %d \n", name, first);
  fprintf(stderr, "\n");
  in.close();
  delete game;
  player_type[WHITE] = player_type[BLACK] = 0;
  bool ok = true;
  std::string file = std::string(out) + ".htb";
  if (!book_hash.on_disk()) ok = book_hash.save(file.c_str());
  book_hash.report();
  snapshot_restore(*s);
  delete s;
  return ok;
}

static bool starts_with(const char* s, const char* prefix) {
  return strncmp(s, prefix, strlen(prefix)) == 0;
}

// Reads games line by line, using the Result tag to find where each begins, and leaves saving the
// finished table to the caller. The board ends at the start position, so a caller that needs its
// position must keep it.
void make_book(FILE* input) {
  PGNS in;
  in.attach(input);
  start_table();
  printf("number of games processed (scanned/proccessed) \n");
  setup_start_position();
  int lines = 0, scanned = 0, processed = 0;
  char* l = nullptr;
  for (;;) {
    printf("%d/%d %c", scanned, processed, '\r');
    fflush(stdout);
    // the game begins after its Result tag
    while ((l = in.next_line()) != nullptr && (lines++, !starts_with(l, "[Result"))) {
    }
    if (!l) break;
    // Only games whose number is a multiple of game_freq are processed: with 3, games 0, 3, 6 and
    // so on. Each turn moves on to the next Result tag; 0 or less turns the selection off.
    while (game_freq > 0 && scanned % game_freq != 0) {
      while ((l = in.next_line()) != nullptr && (lines++, !starts_with(l, "[Result"))) {
      }
      if (!l) break;
      scanned++;
      printf("%d/%d %c", scanned, processed, '\r');
    }
    if (!l) break;
    // Saves the table so far, so that a long run leaves something behind if it is stopped. Only
    // processed games get here: with game_freq 3, the first save after game 0 comes at 150000, not
    // 50000.
    if (scanned % 50000 == 0 && !book_hash.on_disk()) book_hash.save("bigbook.htb");
    // the move lines
    setup_start_position();
    bool skipping = false, ended = false;
    while (!ended && (l = in.next_line()) != nullptr) {
      lines++;
      if (l[0] == '[') {
        // a header without a result token before it ends the game; so does
        // the next game's Result tag even when this game had no moves
        if (ply > 0 || skipping || starts_with(l, "[Result")) {
          // The line belongs to the next game, so it is handed back for the search at the top of
          // the loop, and the line count is corrected because it will be read again.
          in.unread_line();
          lines--;
          ended = true;
        }
        continue;
      }
      char* p = l;
      while (*p && !ended) {
        p = blank_words.skip(p);
        if (!*p) break;
        char word[32];
        p = blank_words.word(p, word, 24);
        if (pgn_is_result(word)) {
          ended = true;
          break;
        }
        // A bare move number such as "12." is passed over, while "12.e4" and "12...Nf6" are cut
        // after their last dot to "e4" and "Nf6".
        if (skipping || word[strlen(word) - 1] == '.') continue;
        const char* tail = strrchr(word, '.');
        char t[32];
        snprintf(t, sizeof t, "%s", tail ? tail + 1 : word);
        normalise_move_token(t);
        // Words past the limit are still read, because the result token that ends the game is yet
        // to come.
        if (ply >= STDIN_BOOK_PLIES) continue;  // only the opening is counted
        if (!play_move_token(t)) {
          printf("\noeps in line %d \n", lines);
          printf("line: %s\n", l);
          printf("move: %s \n", word);
          printf("warning: the rest of this game is skipped \n");
          skipping = true;
        }
      }
    }
    scanned++;
    processed++;
    // A game broken off at an unreadable move still adds the positions reached before it. The same
    // goes for a last game cut short by the end of the input, which is why the test of l comes
    // after this.
    count_positions(STDIN_BOOK_PLIES);
    setup_start_position();
    if (!l) break;
  }
  printf("\n");
  book_hash.report();
  in.close();
}

bool make_book_from_stdin(const char* name) {
  char file[300];
  snprintf(file, sizeof file, "%s.htb", name);
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  make_book(stdin);
  bool ok = true;
  if (!book_hash.on_disk()) ok = book_hash.save(file);
  snapshot_restore(*s);
  delete s;
  return ok;
}

bool make_book_rebel(const char* name) {
  char file[300];
  snprintf(file, sizeof file, "%s.rbm", name);
  PGNS in;
  if (!in.open(file)) {
    printf("warning: file %s could not be opened; the book is unchanged \n", file);
    return false;
  }
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  start_table();
  int line_number = 0;
  char* l;
  while ((l = in.next_line()) != nullptr) {
    line_number++;
    // Each line is a variation of its own from the start position. The lines "e4 e5 Nf3" and "e4
    // e5 Nc3" give a count of 2 to the positions after e4 and e5, and 1 to each last position.
    setup_start_position();
    char* p = l;
    while (*p) {
      p = blank_words.skip(p);
      if (!*p) break;
      char word[32];
      p = blank_words.word(p, word, 24);
      normalise_move_token(word);
      if (!play_move_token(word)) {
        printf("warning: %s line %d: \"%s\" is not a legal move; the rest of the line is skipped \n",
               file, line_number, word);
        break;
      }
      bool found;
      Book_Entry* e = book_hash.address_w(stp->pos_key, found);
      if (e) e->count++;
      if ((double)book_hash.used > 0.9 * (double)book_hash.size) book_hash.resize();
    }
  }
  in.close();
  snprintf(file, sizeof file, "%s.htb", name);
  bool ok = book_hash.save(file);
  snapshot_restore(*s);
  delete s;
  return ok;
}

// The add operations work on a table in memory: one is made when no book is
// held, and a book opened on disk is read-only.
static bool writable_book() {
  if (book_hash.on_disk()) {
    printf("warning: the book is opened read-only on disk; load it to add to it \n");
    return false;
  }
  // Only when nothing is held: starting a table here otherwise would throw away the book being
  // added to.
  if (!book_hash.allocated) start_table();
  return true;
}

bool add_position() {
  if (!writable_book()) return false;
  book_hash.grow_if_full();
  bool found;
  Book_Entry* e = book_hash.address_w(stp->pos_key, found);
  if (e) e->count++;
  return true;
}

// Counts the current position and those on the way to it, back to the one after the first move.
// The additions stay in memory until the book is saved.
bool add_variation() {
  if (!writable_book()) return false;
  for (int p = ply; p >= 1; p--) {
    book_hash.grow_if_full();
    bool found;
    Book_Entry* e = book_hash.address_w(stack[p].pos_key, found);
    if (e) e->count++;
  }
  return true;
}

uint32_t book_count_of_move(int index) {
  // undomove may follow only a playmove that succeeded, so a refused move returns here. Below, the
  // count is copied out before the move is taken back.
  if (!book_hash.allocated || !playmove(movelist[index])) return 0;
  bool found;
  Book_Entry* e = book_hash.address_r(stp->pos_key, found);
  uint32_t count = found && e ? e->count : 0;
  undomove();
  return count;
}
