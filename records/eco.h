#ifndef ZOLT_RECORDS_ECO_H
#define ZOLT_RECORDS_ECO_H

#include <string>
#include <vector>

#include "records/book.h"

// The opening classification: a table of positions compiled from a master
// file of named opening lines. A slot's value is 1 for a position on the way
// to the end of some line and k + 2 for the end position of line k of the
// names file. The table has the slots, probing and file form of the opening
// book, and is always held in memory.
class Eco_Hash : public Book_Hash {
 public:
  // Reads a table file; the stored slot count goes through prime_le_eq again.
  bool load(const char* name);
};

extern Eco_Hash eco_hash;                 // the classification
extern std::vector<std::string> eco_line; // the names file, one text per line
extern char eco_name[102];                // the name line last met by the PGN reader

// The text board names the opening through this module.
void init_eco();
// Builds "eco.htb" and "eco.txt" from "ecomast.txt" in the current directory;
// false when the master file cannot be read.
bool make_eco();
// Loads "data\eco.htb" and "data\eco.txt", or else "eco.htb" and "eco.txt";
// false (with a message) when neither table can be read.
bool load_eco();
// The class text of the current position, or nullptr when it has none.
const char* eco_classify();

// Converts a PGN file of classified openings (games with ECO, Opening,
// Variation and SubVariation tags and their moves) into the master-file
// form: a name line "B20 Sicilian defence, ..." (at most 99 characters), the
// move text, a blank line. Returns the number of entries, -1 when a file
// cannot be opened.
int eco_master_from_pgn(const char* source, const char* target);

#endif
