/*
 * Converts PGN games into binary records appended to an archive, with an index of their offsets,
 * and lists the header fields of such an archive. pgn2tga reads one game at a time, builds its
 * record in memory and writes it, keeping the engine's own game in a snapshot meanwhile. Printing
 * reads each record whole by its length prefix, then steps through the fields.
 */
#include "records/tga.h"

#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "position/move.h"
#include "records/snapshot.h"

TGA::TGA() : count(0) {}

void TGA::build(const PGN& game) {
  unsigned char* b = bytes;
  // The first two bytes wait for the length, known only at the end.
  int n = 2;
  for (int i = 0; i < PGN_FIELDS; i++) {
    b[n++] = (unsigned char)pgn_field_short[i];
    size_t len = strlen(game.fields[i]);
    memcpy(b + n, game.fields[i], len);
    n += (int)len;
    b[n++] = 0;
  }
  b[n++] = 0;
  // the moves that fit into the buffer with the two end bytes
  int moves = game.move_count;
  // Reserves two count bytes and two end bytes, at two bytes a move: with n at 200, (2048 - 200 -
  // 4) / 2 leaves room for 922 moves.
  int room = (TGA_BUFFER - n - 2 - 2) / 2;
  if (moves > room) moves = room;
  b[n++] = (unsigned char)(moves >> 8);
  b[n++] = (unsigned char)moves;
  for (int i = 0; i < moves; i++) {
    b[n++] = (unsigned char)move_from(game.moves[i]);
    b[n++] = (unsigned char)move_to(game.moves[i]);
  }
  b[n++] = 0;
  b[n++] = 0;
  int length = n - 2;
  b[0] = (unsigned char)(length >> 8);
  b[1] = (unsigned char)length;
  count = n;
}

bool TGA::write(FILE* f) const { return fwrite(bytes, 1, count, f) == (size_t)count; }

TGAS::TGAS() : file(nullptr), count(0) {}

TGAS::~TGAS() { close(); }

bool TGAS::open(const char* name) {
  close();
  char path[300];
  snprintf(path, sizeof path, "%s.tga", name);
  file = zolt_fopen(path, "rb");
  return file != nullptr;
}

void TGAS::print() {
  if (!file) return;
  unsigned char head[2];
  while (fread(head, 1, 2, file) == 2) {
    // Two bytes give at most 65535, which fits the record buffer.
    count = head[0] << 8 | head[1];
    if (fread(record, 1, count, file) != (size_t)count) break;
    // the nine fields: letter, text, zero byte
    int i = 0;
    for (int f = 0; f < 9 && i < count; f++) {
      i++;  // the letter
      int start = i;
      while (i < count && record[i]) i++;
      printf("%.*s\n", i - start, (const char*)record + start);
      i++;
    }
  }
}

// Clearing the pointer makes a second call harmless, as when the destructor follows an explicit
// close.
void TGAS::close() {
  if (file) fclose(file);
  file = nullptr;
}

// Least significant byte first, unlike the record's lengths: 0x1234 is stored as 34 12 00 00.
static void put_offset(FILE* f, long offset) {
  unsigned char b[4] = {(unsigned char)offset, (unsigned char)(offset >> 8),
                        (unsigned char)(offset >> 16), (unsigned char)(offset >> 24)};
  fwrite(b, 1, 4, f);
}

// The archive and its index grow together or not at all: a write that fails
// half-way (a full disk) cuts both back to where they ended before, so that
// the index keeps pointing at whole records.
bool pgn2tga(const char* pgn_file, const char* name) {
  PGNS in;
  if (!in.open(pgn_file)) {
    printf("warning: File not found! (%s) \n", pgn_file);
    return false;
  }
  char archive_name[300], index_name[300];
  snprintf(archive_name, sizeof archive_name, "%s.tga", name);
  snprintf(index_name, sizeof index_name, "%s.tpo", name);
  Append_File archive, index;
  if (!archive.open(archive_name)) {
    report_unwritten(archive_name, archive.error_number());
    return false;
  }
  if (!index.open(index_name)) {
    report_unwritten(index_name, index.error_number());
    return false;
  }
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  PGN* game = new PGN;
  TGA* record = new TGA;
  bool written = true;
  while (written && game->read(in)) {
    // The offset is taken before the record is written, so it points at the length prefix.
    put_offset(index.stream(), ftell(archive.stream()));
    record->build(*game);
    // put_offset reports no result, so a failed index write shows up through ferror.
    written = record->write(archive.stream()) && !ferror(index.stream());
  }
  delete record;
  delete game;
  snapshot_restore(*s);
  delete s;
  // Neither file is committed until both have finished; if one fails, the other is abandoned.
  if (!archive.finish()) {
    index.abandon();
    report_unwritten(archive_name, archive.error_number());
    return false;
  }
  if (!index.finish()) {
    archive.abandon();
    report_unwritten(index_name, index.error_number());
    return false;
  }
  archive.commit();
  index.commit();
  return true;
}

bool tgaprint(const char* name) {
  TGAS archive;
  if (!archive.open(name)) {
    printf("warning: file %s.tga could not be opened \n", name);
    return false;
  }
  archive.print();
  archive.close();
  return true;
}
