#ifndef ZOLT_RECORDS_TGA_H
#define ZOLT_RECORDS_TGA_H

#include <cstdio>

#include "records/pgn.h"

// The compact game archive: a ".tga" file of records, each the nine header
// fields and the moves as square pairs, and a ".tpo" index holding the file
// offset of every record. Record layout: two length bytes (most significant
// first) counting the bytes that follow, for each field its letter from
// "ESDrWBRwb", its text and a zero byte, one zero byte, two move-count
// bytes, the from- and to-square byte of every move, and two zero bytes.

const int TGA_BUFFER = 2048;

class TGA {
 public:
  unsigned char bytes[TGA_BUFFER];   // the record, length prefix included
  int count;                         // bytes used

  TGA();
  // Builds the record of a game; moves that do not fit are left out.
  void build(const PGN& game);
  bool write(FILE* f) const;
};

class TGAS {
 public:
  FILE* file;
  unsigned char record[65536 + 2];
  int count;

  TGAS();
  ~TGAS();
  bool open(const char* name);   // name + ".tga"
  void print();
  void close();
};

// Appends every game of the PGN file to name + ".tga" and its offsets to
// name + ".tpo"; false (with a message) when a file cannot be opened.
bool pgn2tga(const char* pgn_file, const char* name);
// Prints the header fields of every record of name + ".tga".
bool tgaprint(const char* name);

#endif
