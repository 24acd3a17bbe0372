#ifndef ZOLT_CONTROL_COMMAND_H
#define ZOLT_CONTROL_COMMAND_H

#include <cstddef>
#include <cstdint>

#include "position/flags.h"   // the switches the command language sets

// The command language: one line of text, a keyword and its arguments.
// The menus, the settings file, the start-up defaults, the console mode and
// the engine protocol all drive the program through do_command.
//
// The on/off options ("set bell on", "set null off" ...) are the rows of the
// option table (dialogs/options.h). Other modules add their own keywords and
// `set` names with add_command and add_set_option from their init_ function
// (for example the book, PGN, ECO, annotation and archive commands). A
// registered row is tried after the built-in rows of the same table;
// keywords and names compare exactly and case-sensitively.
// The action receives the whole command text and reads its own arguments
// with sscanf, e.g. sscanf(line, "%*s%s", name) for the first argument, or
// sscanf(line, "%*s%*s%s", word) for the value of a `set` name.

extern char    slave_host[20];   // host stored by the "slave" command
extern int32_t trans_hash_size;  // entries asked for by "set size trans_hash"
extern int32_t pawn_hash_size;   // entries asked for by "set size pawn_hash"

// One line of the command language. True when the command was carried out
// (every `set` command counts, known name or not); false for an unknown
// keyword and for "quit".
bool do_command(const char* line);

// Whether "set NAME ..." names an option that the interpreter knows (built
// in or added with add_set_option).
bool is_set_option(const char* name);

// "yes", "true", "on", "1" -> true; "no", "false", "off", "0" -> false
// (any case); anything else warns "not a boolean" and gives false.
bool to_boolean(const char* word);

// A byte count: a decimal number, times 1024 when the word ends in 'K',
// times 1048576 when it ends in 'M' (the last letter is upper-cased in place).
int  to_memory_size(char* word);

// Extension tables (see the note at the top).
typedef bool (*command_action)(const char* line);   // result is do_command's
typedef void (*set_action)(const char* line);

void add_command(const char* keyword, command_action action);
void add_set_option(const char* name, set_action action);
// A row registered for "language" runs after the language has been stored
// (the menu's set_language redraws the screen texts).

// The six fields of a FEN record as typed by a user or sent by another
// program: returns nullptr when they describe a position the engine can
// take, otherwise the reason in plain words. Missing trailing fields may be
// null. Checks the characters, the ranks and files, one king each, no pawn on
// the first or last rank, and that the side not to move is not in check.
const char* fen_problem(const char* board, const char* side, const char* castling,
                        const char* ep, const char* halfmove, const char* fullmove);
// A whole FEN line: the board and the side to move, then castling, en
// passant, half-move clock and move number, which default to "- - 0 1" when
// left out. Checked as above, then set up. False with the reason in why (if
// not null) and the position unchanged on failure. With standard set, the
// move number counts full moves as everywhere outside the program (the
// program's own form counts plies plus one).
bool setup_fen_line(const char* line, char* why, size_t why_size, bool standard = false);
// Whether a FEN line is in the standard form, as far as its fields tell: an
// en-passant square on the third or sixth rank (the program's own form names
// the pawn on the fourth or fifth), castling written "KQkq" rather than
// "QKqk", no empty rank left out of the board field; a line that shows
// neither form is taken as standard.
bool is_standard_fen(const char* line);

#endif
