#ifndef ZOLT_RECORDS_COMMANDS_H
#define ZOLT_RECORDS_COMMANDS_H

// The command-language keywords of the game records: "load", "make",
// "stdin", "rebel", "ecoload", "ecomake", "game", "savegame" (appends the
// game on the board to a PGN file), "annotate", "pgn2tga",
// "tgaprint", "import" and "export" (Polyglot ".bin" books), "savebook",
// "bookmoves" (the book moves of the position with their counts),
// "mergebooks" and "mergeannotations" (the outputs of runs over parts of a
// collection put together). The
// command language (control/command.h) tries these rows after its own
// keywords. (The setting "virtual", the book's on-disk mode, is a row of the
// option table.)
struct Record_Command {
  const char* keyword;
  bool (*action)(const char* line);   // gets the whole line; its result is do_command's
};
extern const Record_Command record_commands[];
extern const int record_command_count;

#endif
