#ifndef ZOLT_RECORDS_PGN_H
#define ZOLT_RECORDS_PGN_H

#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "position/playmove.h"

// Games in PGN: the record of one game, the reader of a file of games, the
// writer, the list of games read from a file and the record of the game on
// the board, and the navigation through the games and moves of a file.
//
// The reader takes the files people actually have: tags it does not know,
// comments in braces and after semicolons, nested variations, numeric
// annotation glyphs, escape lines beginning with '%', games that start from
// a "FEN" tag, CRLF line ends and lines of any length. A game without a
// result token ends at the next tag line or at the end of the file and is
// kept. The writer writes standard algebraic notation, so that saved games
// read back here and in other programs.

const int PGN_FIELDS = 9;          // the header fields the program keeps
const int PGN_FIELD_LENGTH = 20;   // characters kept of a field's value
const int PGN_MAX_MOVES = GAME_PLY_LIMIT;  // plies kept of one game
const int PGN_FEN_LENGTH = 100;

extern const char* const pgn_field_def[PGN_FIELDS];   // tag tokens "[Event" ... "[BlackElo"
extern const char* const pgn_field_name[PGN_FIELDS];  // "Event" ... "BlackElo"
extern const char pgn_field_short[PGN_FIELDS + 1];    // "ESDrWBRwb"
extern const int pgn_offset[PGN_FIELDS];              // column in the game list
extern const int pgn_length[PGN_FIELDS];              // width in the game list

class PGNS;

class PGN {
 public:
  char* fields[PGN_FIELDS];          // header values, "" when absent
  uint32_t moves[PGN_MAX_MOVES];     // moves from the starting position, by ply
  int move_count;                    // number of moves
  char fen[PGN_FEN_LENGTH];          // standard FEN of the start, "" for the initial position

  PGN();
  PGN(const PGN&) = delete;
  PGN& operator=(const PGN&) = delete;

  // Reads the next game; true when a game was read, false at the end of the
  // input. The engine's position is left at the end of the game.
  bool read(PGNS& in);
  // Writes the game as PGN. The position on the board is kept.
  void save(FILE* f);
  // Appends the game to the named file; false (with a message) when the file
  // cannot be written.
  bool save(const char* name);
  void clear_fields();
  // The dialog that edits the nine fields (the screen must be open).
  void show_fields();
  // Writes the fields into the fields window when the screen is in use.
  void plot_fields();
  // Own field texts again (after sharing another record's).
  void own_fields();
  // Sets up the game's starting position (its FEN, or the initial position).
  bool setup_start() const;

 private:
  char text[PGN_FIELDS][PGN_FIELD_LENGTH + 1];
};

// A PGN text being read, line by line, with lines of any length.
class PGNS {
 public:
  FILE* file;
  int ply_limit;   // moves read of each game, the rest skipped (0: all)

  PGNS();
  ~PGNS();
  PGNS(const PGNS&) = delete;
  PGNS& operator=(const PGNS&) = delete;

  bool open(const char* name);   // false when the file cannot be opened
  void attach(FILE* f);          // reads an open file; close() leaves it open
  void close();

  // The next line without its line end; nullptr at the end of the input.
  char* next_line();
  // Makes next_line return the current line once more.
  void unread_line();
  // Prints the last lines read, oldest first, for a report.
  void print_history();

 private:
  std::vector<char> buf;
  size_t pos, end;
  bool at_eof, owned, again;
  char* line;
  static const int HISTORY = 20;
  static const int HISTORY_WIDTH = 160;
  char history[HISTORY][HISTORY_WIDTH];
  int history_next;
};

extern std::deque<PGN> pgn_game;   // the games of the open PGN file (grows as needed)
extern int pgn_games_nr;           // number of games in pgn_game (0: no file open)
extern int pgn_game_nr;            // current game; pgn_games_nr when no file game is current
extern int pgn_move_nr;            // moves stored so far into the game being read
extern PGN our_pgn_game;           // the game on the board

void init_pgn();
// Reads the whole file into pgn_game. The position on the board is kept.
// A file that cannot be opened gives the error window "File not found!" and
// changes nothing.
bool read_pgn_games(const char* name);
void pgn_set_our_fields(int i);
void pgn_reset_our_fields();
void pgn_close_games();

// Navigation; n steps, 0 meaning as far as possible.
void pgn_next_game(int n);
void pgn_prev_game(int n);
void pgn_next_move(int n);
void pgn_prev_move(int n);

// The game in progress: "zolt.pos" holds the two clocks and the game.
bool save_position();
bool load_position();

// A result token ends a game's move text.
bool pgn_is_result(const char* word);

#endif
