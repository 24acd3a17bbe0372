// Screen texts in English and Dutch, fetched by group number in the current
// language (position/flags.h; the piece letters of the move notation in both
// languages are in position/move.h).
#ifndef ZOLT_SCREEN_LANGUAGE_H
#define ZOLT_SCREEN_LANGUAGE_H

#include "position/flags.h"

// Room in each text table, in string pointers, and in the group index.
const int TEXT_TABLE_SIZE = 330;
const int TEXT_GROUPS = 200;

// The string that ends every group; two in a row end the table.
extern const char* const TEXT_SEPARATOR;

extern const char* text_english[TEXT_TABLE_SIZE];       // English groups, in group order
extern const char* text_dutch[TEXT_TABLE_SIZE];         // Dutch groups, the same shape
extern const char** text[LANGUAGES];                    // the two tables, by language
extern const char** text_index[LANGUAGES][TEXT_GROUPS]; // first string of each group

// Builds text_index for both languages. Every group is a run of strings closed
// by a null pointer and the separator, so a group serves as a title (its first
// string) and as a null-terminated list of lines alike.
void init_language();

#endif
