#ifndef ZOLT_RECORDS_PGN_TAGS_H
#define ZOLT_RECORDS_PGN_TAGS_H

#include <cstdio>
#include <string>

#include "records/pgn.h"

// The tag lines of a game in PGN: [Name "value"], read wherever they stand
// in a line (several may share one, and one may share a line with moves),
// and written one a line.

// Whether p starts a tag: '[', perhaps blanks, a name, then a blank, a quote
// or the closing bracket.
bool starts_tag(const char* p);
// Reads the tag at p ('['): its name and its whole value (between the quotes,
// with \" and \\ unescaped; without a closing quote up to the bracket or the
// end of the line). Returns where the text after the tag goes on.
char* read_tag(char* p, std::string& name, std::string& value);
// Keeps a tag read with the game: one of the nine known ones in its field
// (cut to 20 characters), the FEN as the game's start, and every tag whole
// in the game's list of tags.
void store_tag(PGN& game, const std::string& name, const std::string& value);

// Writes the game's tags, one a line: the fields that are set (with
// standard_tags the seven standard ones always, "?" or "*" where nothing is
// known), each with the whole value read while its field is unedited; then
// every other tag read with the game, then SetUp and FEN for a game that
// starts from another position.
void write_tags(FILE* f, const PGN& game, bool standard_tags);

#endif
