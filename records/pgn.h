#ifndef ZOLT_RECORDS_PGN_H
#define ZOLT_RECORDS_PGN_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "position/playmove.h"

// Games in PGN: the record of one game, the reader of a file of games, the
// writer, the list of games read from a file and the record of the game on
// the board. The tag lines are read and written by records/pgn_tags, the
// words of the move text sorted by records/movetext; stepping through the
// games and moves on the screen is screen/navigation.
//
// The reader takes the files people actually have: tags it does not know,
// comments in braces and after semicolons, nested variations, numeric
// annotation glyphs and their Unicode signs, escape lines beginning with '%',
// games that start from a "FEN" tag, CRLF line ends, lines of any length, a
// byte-order mark, move numbers with any number of dots or none, Unicode
// dashes in results and castling, "e.p." after a capture, tags sharing a
// line with each other and with the moves, games without tags and games
// inside other markup (HTML elements are passed over). A game without a
// result token ends at the next tag or at the end of the file and is kept.
// Whatever is passed over that might have mattered is said on the console.
// The writer writes standard algebraic notation, so that saved games read
// back here and in other programs.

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
  char result[8];                    // the result token that ended the moves, "" none
  // Every tag of the game as read, in the file's order, with its whole
  // value (the fields hold the first 20 characters of the nine known ones).
  std::vector<std::pair<std::string, std::string>> tags;

  PGN();
  PGN(const PGN&) = delete;
  PGN& operator=(const PGN&) = delete;

  // Reads the next game; true when a game was read, false at the end of the
  // input. The engine's position is left at the end of the game.
  bool read(PGNS& in);
  // Writes the game as PGN: the tags that are set (with standard_tags, the
  // seven standard ones always, "?" where nothing is known), every other
  // tag read with the game, then the moves. The position on the board is
  // kept. False when the stream reports a write error.
  bool save(FILE* f, bool standard_tags = false);
  // Appends the game, with the seven standard tags, to the named file; false
  // (with a message) when the file cannot be written in full, in which case
  // whatever was appended is taken away again where the file allows it.
  bool save(const char* name);
  // Empties the fields and forgets the other tags; the moves stay.
  void clear_fields();
  // Own field texts again (after sharing another record's).
  void own_fields();
  // Sets up the game's starting position (its FEN, or the initial position).
  bool setup_start() const;

 private:
  char text[PGN_FIELDS][PGN_FIELD_LENGTH + 1];
};

// A PGN text being read, line by line, with lines of any length. A NUL byte
// is read as a blank (and said once), a byte-order mark at the start of a
// line is passed over.
class PGNS {
 public:
  FILE* file;
  int ply_limit;   // moves read of each game, the rest skipped (0: all)
  // Games are only delimited: tags are read, the moves are neither parsed
  // nor played (the engine's position is not touched). Used to index a file.
  bool scan_only;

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
  // Makes next_line return the rest of the current line from p on.
  void unread_from(char* p);
  // The file offset at which next_line will read.
  int64_t tell() const;
  // Goes to a file offset found by tell(); false when the file cannot seek.
  bool seek(int64_t offset);
  // Prints the last lines read, oldest first, for a report.
  void print_history();

 private:
  std::vector<char> buf;
  size_t pos, end;
  int64_t base;     // file offset of buf[0]
  bool at_eof, owned, again, nul_said;
  char* line;
  static const int HISTORY = 20;
  static const int HISTORY_WIDTH = 160;
  char history[HISTORY][HISTORY_WIDTH];
  int history_next;
};

// The games of the open PGN file. Only where each game starts in the file is
// kept; a game is read from the file when it is used, so memory does not
// grow with the file. Two records are at hand: the current game of the file
// (the one whose fields the game on the board shares) and the one used last.
// Fields edited in a record are kept for that game while the file is open.
class PGN_List {
 public:
  PGN_List();
  ~PGN_List();
  PGN_List(const PGN_List&) = delete;
  PGN_List& operator=(const PGN_List&) = delete;

  // Indexes the file; false when it cannot be opened (the list is kept).
  bool open(const char* name);
  void close();
  int size() const { return (int)start.size(); }
  // Game i with its moves (the engine's position is kept). The reference
  // stays good until another game than i and the current one is used.
  PGN& operator[](int i);
  // Game i with its fields only, no moves: enough for the game list.
  const PGN& header(int i);
  // Makes game i the current one, kept at hand while other games are read.
  PGN& make_current(int i);

 private:
  struct Slot {
    PGN* game;
    int nr;          // game number, -1 none
    bool moves;      // read with its moves
    char original[PGN_FIELDS][PGN_FIELD_LENGTH + 1];   // the fields as read
  };
  std::string name;
  std::vector<int64_t> start;   // file offset of each game
  Slot slot[2];                 // 0: the current game, 1: the last used
  std::map<int, std::vector<std::string>> edited;   // fields changed in memory
  void load(Slot& s, int i, bool moves);
  void keep_edits(Slot& s);
};

extern PGN_List pgn_game;          // the games of the open PGN file
extern int pgn_games_nr;           // number of games in pgn_game (0: no file open)
extern int pgn_game_nr;            // current game; pgn_games_nr when no file game is current
extern int pgn_move_nr;            // moves stored so far into the game being read
extern PGN our_pgn_game;           // the game on the board

// What the game records show the user on the screen. The records draw
// nothing themselves: where the user should see a change or a message they
// call these, which do nothing until the screen installs its own when it
// opens (the console and the engine protocol keep them so).
struct PGN_Hooks {
  void (*fields_changed)();                              // our_pgn_game's fields were set or emptied
  void (*error_window)(int title_group, int lines_group);  // a message of two texts-table groups
};
extern PGN_Hooks pgn_hooks;

void init_pgn();
// Opens the file as pgn_game: every game is found, and read when used. The
// position on the board is kept. A file that cannot be opened gives the
// error window "File not found!" and changes nothing; a file that holds no
// game says so in one line.
bool read_pgn_games(const char* name);
void pgn_set_our_fields(int i);
void pgn_reset_our_fields();
void pgn_close_games();

// The game in progress: "zolt.pos" holds the two clocks and the game.
bool save_position();
bool load_position();

// The end of the game on the board: when the position is mate, stalemate
// or drawn by the fifty-move rule or threefold repetition, its result
// ("1-0", "0-1", "1/2-1/2") and true; the legal moves must be generated.
bool board_game_result(const char*& result);
// Sets the Result field of the game on the board when the game has ended
// (by the rules, a resignation or a fallen flag) and the field is empty or
// "*". Taking back moves past that point empties it again.
void pgn_game_ended(const char* result);
// Follows the game on the board: a Result set by pgn_game_ended is taken
// away again when the board is back before the ply it was set at, and a
// game that has ended by the rules gets its result. Called after moves.
void pgn_follow_result();
// A move has been played on the board in the game: the Date field gets the
// day of play when it is empty, and the side's name field gets "Zolt" when
// the computer made the move and the field is empty.
void pgn_note_move(int mover, bool by_computer);

#endif
