#ifndef ZOLT_CONTROL_COMMAND_H
#define ZOLT_CONTROL_COMMAND_H

#include <cstdint>

#include "position/flags.h"   // the switches the command language sets

// The command language: one line of text, a keyword and its arguments.
// The menus, the settings file, the start-up defaults, the console mode and
// the engine protocol all drive the program through do_command.
//
// The on/off options ("set bell on", "set null off" ...) are the rows of the
// option table (dialogs/options.h), the keywords of the game records (book,
// PGN, ECO, annotation and archive) the rows of records/commands.h; both are
// tried after the interpreter's own. Other modules of the program control
// (the console's "perft", say) add keywords and `set` names with add_command
// and add_set_option from their init_ function. A registered row is tried
// after all of these; keywords and names compare exactly and
// case-sensitively.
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
// "set language" stores the language and rebuilds the menus in it
// (set_language, dialogs/options.h); a row registered for "language" runs
// in place of set_language.

#endif
