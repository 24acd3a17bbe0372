#ifndef ZOLT_RECORDS_BOOK_H
#define ZOLT_RECORDS_BOOK_H

#include <cstdint>
#include <string>
#include <cstdio>

// The opening book is a table of positions, not of moves: each occupied slot
// holds a 64-bit position key and the number of times that position was
// reached in the games the book was built from. A move is in the book when
// the position it leads to has a count above zero.
//
// The table is open-addressed. A probe starts at (word 0 + word 1) mod size,
// then restarts at that sum mod second_modulus and walks forward with
// wrap-around until it finds the key or an empty slot. The file form (.htb)
// is an image of the table, so a book can also be probed in place on disk.

struct Book_Entry {
  uint32_t key[2];  // position key, word 0 and word 1; (0, 0) means empty
  uint32_t count;   // occurrences of the position (the ECO table: its class)
};

const int BOOK_ENTRY_SIZE = 12;      // bytes of one slot in a table file
const int BOOK_HEADER_SIZE = 8;      // slot count and slot size

class Book_Hash {
 public:
  Book_Entry* table;        // the slots when the table is held in memory
  uint32_t size;            // number of slots
  uint32_t used;            // number of occupied slots
  uint32_t first_modulus;   // equals size: the first slot of a probe
  uint32_t second_modulus;  // prime_le(size): the restart slot of a probe
  bool allocated;           // a table is held (in memory or an open file)
  bool virtual_mode;        // the next load keeps the table on disk
  char file_name[82];       // file of a table held on disk
  FILE* file;               // that file while it is open
  Book_Entry* current;      // slot last examined (the disk buffer on disk)
  uint32_t writes, reads;             // write and read probes
  uint32_t write_steps, read_steps;   // slots examined by them
  uint32_t hits;                      // read probes that found their key

  Book_Hash();
  ~Book_Hash();
  Book_Hash(const Book_Hash&) = delete;
  Book_Hash& operator=(const Book_Hash&) = delete;

  void make(int n);
  void clear();
  void del();
  Book_Entry* address_w(const uint32_t* key, bool& found);
  Book_Entry* address_r(const uint32_t* key, bool& found);
  void hash_get(int i);
  bool entry_status() const;
  // Writes the table in the file form: the new file replaces the old one
  // only once it is complete (a failure keeps the old file and is reported).
  bool save(const char* name);
  // The file form of the table into an open stream; false on a write error.
  bool write(FILE* f) const;
  bool load(const char* name);
  // Grows a table in memory by half; false when the scratch copy "tmp.htb"
  // could not be written (the table grows all the same) or there is no table.
  bool resize();
  void report() const;
  bool on_disk() const;     // the table is read from its file
  // Grows the table when nine tenths of it are used, as the builders do.
  void grow_if_full();

 private:
  Book_Entry buffer;        // slot read from disk
  uint32_t disk_slot;       // slot index the file is positioned after
  bool disk_slot_valid;
  void read_disk_slot(uint32_t i);
};

extern Book_Hash book_hash;       // the program's opening book
extern int book_hash_size;        // slots a builder asks for; 0 before "set size book_hash"

// Slots a builder starts with when no "set size book_hash" was given.
const int BOOK_DEFAULT_SIZE = 853;

void init_book();
// Loads name + ".htb" into book_hash; false (with a message) when the file
// cannot be read or is not a table file (its length must be the header plus
// 12 bytes for every slot the header claims), in which case the book held
// before stays.
bool load_book(const char* name);
// Adds the books named (without ".htb"; a name may be a pattern with "*"
// and "?") into one table, the counts of a position in several books added
// up, which becomes the program's book and is saved as out + ".htb": the
// books of parts of a collection make the book of the whole. False with a
// message when a book is missing or cannot be read (nothing is written), or
// the result cannot be saved.
bool merge_books(const char* out, const char* const* names, int count);

// The book the program starts with, from its run folder (platform/file.h):
// books\vandor.htb, else book.htb, else books\book.htb, the one the set-up
// makes. Loads the first that exists and sets use_book, as "load" does;
// false when none exists or it cannot be read.
bool load_default_book();
// The ".htb" file the engine protocol names as its default book: the set-up's
// books/book.htb of the run folder.
std::string default_book_file();
// Count of the position reached by the move in slot index of the current
// move list, 0 when it is not in the book (makes and unmakes the move).
uint32_t book_count_of_move(int index);

#endif
