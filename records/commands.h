#ifndef ZOLT_RECORDS_COMMANDS_H
#define ZOLT_RECORDS_COMMANDS_H

// The command-language keywords of the game records: "load", "make",
// "stdin", "rebel", "ecoload", "ecomake", "game", "savegame" (appends the
// game on the board to a PGN file), "annotate", "pgn2tga",
// "tgaprint", "import" and "export" (Polyglot ".bin" books), "savebook",
// "bookmoves" (the book moves of the position with their counts), and the
// setting "virtual".
void init_record_commands();

#endif
