/*
 * Stores position counts in a hash table, saves it to a file, loads it back, and adds several such
 * tables into one. A builder calls make, then address_w for each position, and must grow the table
 * before it fills; save then writes the slots in order. Loading either copies the file into memory
 * or keeps it open and fetches slots on demand, and address_r hides that difference from its
 * callers. Entry pointers lead into the table or into one shared buffer, so growing, deleting or
 * the next disk read makes them stale.
 */
#include "records/book.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/fatal.h"
#include "platform/file.h"
#include "position/flags.h"
#include "search/brute.h"
#include "search/hash.h"

Book_Hash book_hash;
int book_hash_size = 0;

// A table file whose header claims more slots than this is not a book.
static const uint32_t MAX_BOOK_SLOTS = 1u << 28;

// Bytes go out lowest first whatever the machine's own order, so table files can be exchanged
// between machines. For example 853 (0x355) is stored as 55 03 00 00.
static void put_word(unsigned char* p, uint32_t v) {
  p[0] = (unsigned char)v;
  p[1] = (unsigned char)(v >> 8);
  p[2] = (unsigned char)(v >> 16);
  p[3] = (unsigned char)(v >> 24);
}

static uint32_t get_word(const unsigned char* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static void decode_entry(const unsigned char* p, Book_Entry* e) {
  e->key[0] = get_word(p);
  e->key[1] = get_word(p + 4);
  e->count = get_word(p + 8);
}

static bool is_empty(const Book_Entry* e) { return e->key[0] == 0 && e->key[1] == 0; }

// current points at the zeroed buffer from the start, so entry_status can be asked before a table
// exists and answers false.
Book_Hash::Book_Hash()
    : table(nullptr), size(0), used(0), first_modulus(0), second_modulus(0), allocated(false),
      virtual_mode(false), file(nullptr), current(&buffer), writes(0), reads(0), write_steps(0),
      read_steps(0), hits(0), disk_slot(0), disk_slot_valid(false) {
  file_name[0] = 0;
  memset(&buffer, 0, sizeof buffer);
}

Book_Hash::~Book_Hash() { del(); }

bool Book_Hash::on_disk() const { return allocated && file != nullptr; }

// Drops the table held before. Both moduli must be set together with size, because the probes use
// them as array indexes without a further check: neither may exceed size.
void Book_Hash::make(int n) {
  del();
  if (n < 3) n = 3;
  uint32_t slots = (uint32_t)prime_le_eq(n);
  table = (Book_Entry*)malloc((size_t)slots * sizeof(Book_Entry));
  if (!table) Exit("Out of memory", 0);
  size = first_modulus = slots;
  second_modulus = (uint32_t)prime_le((int32_t)slots);
  allocated = true;
  current = table;
  clear();
}

void Book_Hash::clear() {
  if (table) memset(table, 0, (size_t)size * sizeof(Book_Entry));
  used = 0;
  writes = reads = write_steps = read_steps = hits = 0;
}

// Ends both kinds of table: for one on disk it closes the file, and table is null there, which
// free accepts. current goes back to the buffer so that it does not point into freed slots.
void Book_Hash::del() {
  if (!allocated) return;
  if (file) {
    fclose(file);
    file = nullptr;
  }
  free(table);
  table = nullptr;
  allocated = false;
  current = &buffer;
  size = used = first_modulus = second_modulus = 0;
}

// Finds the key's slot or claims an empty one for it. A new key is written and counted in used at
// once, while its count is left for the caller to set; found tells the two cases apart. Null comes
// back for the key (0, 0), for a full table and when no slots are in memory, as with a book on
// disk.
Book_Entry* Book_Hash::address_w(const uint32_t* key, bool& found) {
  found = false;
  if (!table || (key[0] == 0 && key[1] == 0)) return nullptr;  // (0, 0) marks an empty slot
  writes++;
  // The sum wraps at 32 bits, which does no harm as long as address_r forms it the same way. A
  // change to the probe order here must be made there too, or stored keys are no longer found.
  uint32_t s = key[0] + key[1];
  // first probe
  Book_Entry* e = &table[s % first_modulus];
  write_steps++;
  if (is_empty(e)) {
    e->key[0] = key[0];
    e->key[1] = key[1];
    used++;
    return current = e;
  }
  if (e->key[0] == key[0] && e->key[1] == key[1]) {
    found = true;
    return current = e;
  }
  // restart at the second modulus, then walk with wrap-around; the walk
  // ends because the builders keep the table from filling up
  uint32_t i = s % second_modulus;
  for (uint32_t n = 0; n < size; n++) {
    e = &table[i];
    write_steps++;
    if (is_empty(e)) {
      e->key[0] = key[0];
      e->key[1] = key[1];
      used++;
      return current = e;
    }
    if (e->key[0] == key[0] && e->key[1] == key[1]) {
      found = true;
      return current = e;
    }
    if (++i == size) i = 0;
  }
  return nullptr;  // table full: the caller must grow it first
}

void Book_Hash::read_disk_slot(uint32_t i) {
  unsigned char raw[BOOK_ENTRY_SIZE];
  // consecutive slots are read without seeking
  if (!disk_slot_valid || i != disk_slot) {
    fseek(file, BOOK_HEADER_SIZE + (long)BOOK_ENTRY_SIZE * (long)i, SEEK_SET);
  }
  if (fread(raw, 1, BOOK_ENTRY_SIZE, file) == (size_t)BOOK_ENTRY_SIZE) {
    decode_entry(raw, &buffer);
  } else {
    memset(&buffer, 0, sizeof buffer);  // a short file reads as empty slots
    clearerr(file);
  }
  disk_slot = i + 1;
  disk_slot_valid = true;
  current = &buffer;
}

// Follows the path address_w took when it stored the key. A miss usually still returns a pointer,
// to the slot where the search stopped, so callers must test found and not just the pointer. On
// disk the result is the shared buffer, valid until the next read.
Book_Entry* Book_Hash::address_r(const uint32_t* key, bool& found) {
  found = false;
  if (!allocated || size == 0) return nullptr;
  reads++;
  uint32_t s = key[0] + key[1];
  bool disk = file != nullptr;
  uint32_t i = s % first_modulus;
  Book_Entry* e;
  if (disk) {
    disk_slot_valid = false;
    read_disk_slot(i);
    e = &buffer;
  } else {
    e = &table[i];
  }
  read_steps++;
  if (!is_empty(e) && e->key[0] == key[0] && e->key[1] == key[1]) {
    found = true;
    hits++;
    return current = e;
  }
  // An empty first slot proves the key absent, since address_w would have claimed that slot for
  // it. This holds because slots are never emptied one by one; a way to remove single entries
  // would break it.
  if (is_empty(e)) return current = e;
  i = s % second_modulus;
  if (disk) disk_slot_valid = false;
  for (uint32_t n = 0; n < size; n++) {
    if (disk) {
      read_disk_slot(i);
      e = &buffer;
    } else {
      e = &table[i];
    }
    read_steps++;
    if (is_empty(e)) return current = e;
    if (e->key[0] == key[0] && e->key[1] == key[1]) {
      found = true;
      hits++;
      return current = e;
    }
    if (++i == size) {
      i = 0;
      if (disk) disk_slot_valid = false;
    }
  }
  return current = e;
}

// Makes slot i the current one, for walking the table by index. An index out of range selects a
// zeroed buffer, so entry_status reports it as empty.
void Book_Hash::hash_get(int i) {
  if (!allocated || i < 0 || (uint32_t)i >= size) {
    memset(&buffer, 0, sizeof buffer);
    current = &buffer;
    return;
  }
  if (file) {
    disk_slot_valid = false;
    read_disk_slot((uint32_t)i);
  } else {
    current = &table[i];
  }
}

bool Book_Hash::entry_status() const { return current && !is_empty(current); }

bool Book_Hash::write(FILE* f) const {
  if (!table) return false;
  unsigned char header[BOOK_HEADER_SIZE];
  put_word(header, size);
  put_word(header + 4, BOOK_ENTRY_SIZE);
  bool ok = fwrite(header, 1, sizeof header, f) == sizeof header;
  // write the slots in blocks
  const uint32_t block = 4096;
  // Static because a block takes 4096 * 12 = 49152 bytes, much for a stack. It is shared by all
  // tables, so two writes must not run at the same time.
  static unsigned char raw[block * BOOK_ENTRY_SIZE];
  for (uint32_t i = 0; ok && i < size; i += block) {
    uint32_t n = size - i < block ? size - i : block;
    for (uint32_t j = 0; j < n; j++) {
      const Book_Entry* e = &table[i + j];
      put_word(raw + j * BOOK_ENTRY_SIZE, e->key[0]);
      put_word(raw + j * BOOK_ENTRY_SIZE + 4, e->key[1]);
      put_word(raw + j * BOOK_ENTRY_SIZE + 8, e->count);
    }
    ok = fwrite(raw, BOOK_ENTRY_SIZE, n, f) == n;
  }
  return ok;
}

// The table as a whole file; the errno value of a failure in *error.
static bool write_table_file(const Book_Hash& h, const char* name, int* error) {
  Atomic_File out;
  if (out.open(name)) {
    h.write(out.stream());
    if (out.commit()) return true;
  }
  *error = out.error_number();
  return false;
}

// Refuses a table on disk, whose slots are not in memory to be written. That case and a missing
// table return false without a message; a failed write is reported.
bool Book_Hash::save(const char* name) {
  if (!table || file) return false;
  int error = 0;
  if (write_table_file(*this, name, &error)) return true;
  report_unwritten(name, error);
  return false;
}

bool Book_Hash::load(const char* name) {
  FILE* f = zolt_fopen(name, "rb");
  if (!f) {
    printf("warning: file %s could not be opened! \n", name);
    return false;
  }
  unsigned char header[BOOK_HEADER_SIZE];
  uint32_t slots = 0;
  if (fread(header, 1, sizeof header, f) == sizeof header) slots = get_word(header);
  if (slots < 3 || slots > MAX_BOOK_SLOTS) {
    fclose(f);
    printf("warning: file %s is not a table file \n", name);
    return false;
  }
  // The file is an image of the table, so its length tells whether the slot
  // count can be trusted: a damaged or foreign file must not decide how much
  // memory is taken, nor pass for a book with slots missing.
  const long long expected = BOOK_HEADER_SIZE + (long long)BOOK_ENTRY_SIZE * slots;
  long long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  if (length != expected || fseek(f, BOOK_HEADER_SIZE, SEEK_SET) != 0) {
    fclose(f);
    if (length < 0)
      printf("warning: file %s is not a table file: its length cannot be read \n", name);
    else
      printf("warning: file %s is not a table file: %lld bytes where %u slots need %lld \n", name,
             length, slots, expected);
    return false;
  }
  // The old table goes only after the file has passed its checks, so a rejected file leaves the
  // book held before untouched.
  del();
  if (virtual_mode) {
    // keep the file open and read slots on demand
    file = f;
    snprintf(file_name, sizeof file_name, "%s", name);
    size = first_modulus = slots;
    second_modulus = (uint32_t)prime_le((int32_t)slots);
    allocated = true;
    disk_slot_valid = false;
    used = 0;
    writes = reads = write_steps = read_steps = hits = 0;
    return true;
  }
  make((int)slots);
  const uint32_t block = 4096;
  static unsigned char raw[block * BOOK_ENTRY_SIZE];
  for (uint32_t i = 0; i < size; i += block) {
    uint32_t n = size - i < block ? size - i : block;
    size_t got = fread(raw, BOOK_ENTRY_SIZE, n, f);
    for (uint32_t j = 0; j < got; j++) decode_entry(raw + j * BOOK_ENTRY_SIZE, &table[i + j]);
    if (got < n) break;  // a read error leaves the remaining slots empty
  }
  fclose(f);
  // The file does not store the number of occupied slots, and grow_if_full depends on it, so it is
  // counted afresh.
  used = 0;
  for (uint32_t i = 0; i < size; i++)
    if (!is_empty(&table[i])) used++;
  writes = reads = write_steps = read_steps = hits = 0;
  return true;
}

bool Book_Hash::resize() {
  if (!table) return false;
  uint32_t old_size = size;
  // "tmp.htb" keeps a copy of the old table; the old slots stay in memory
  // while the new table is filled, so a scratch file that cannot be written
  // loses nothing, and it is said on the console only.
  int error = 0;
  const std::string scratch = run_file("tmp.htb");
  const bool scratch_written = write_table_file(*this, scratch.c_str(), &error);
  if (!scratch_written)
    printf("warning: file %s could not be written (%s); the table grows in memory \n",
           scratch.c_str(), strerror(error));
  Book_Entry* old = table;
  // Detaching the old slots keeps the del inside make from freeing them; they are still needed for
  // the move below and are freed after it.
  table = nullptr;
  allocated = false;
  size = used = 0;
  // From 853 slots this asks for 1279 (1279.5 cut off). Both moduli change with the size, so the
  // slots cannot be copied as a block: each key has to be placed again through address_w.
  make((int)((double)old_size * 1.5));
  int moved = 0;
  for (uint32_t i = 0; i < old_size; i++) {
    if (is_empty(&old[i])) continue;
    bool found;
    Book_Entry* e = address_w(old[i].key, found);
    if (e) e->count = old[i].count;
    moved++;
  }
  free(old);
  fprintf(stderr, "resized %d entries from size %d to size %d, used %d \n", moved, (int)old_size,
          (int)size, (int)used);
  return scratch_written;
}

// With 853 slots the limit is 767.7, so the table grows once 768 are used. Growing frees the old
// slots, so an entry obtained earlier must not be used after this call.
void Book_Hash::grow_if_full() {
  if (table && (double)used >= 0.9 * (double)size) resize();
}

void Book_Hash::report() const {
  printf("hash: %d hits   ", (int)hits);
  if (writes == 0)
    printf("no writes   ");
  else
    printf("%.1f steps/write   ", (double)write_steps / writes);
  if (reads == 0)
    printf("no reads   ");
  else
    printf("%.1f steps/read   ", (double)read_steps / reads);
  printf("load %.0f%% \n", size ? (double)used * 100.0 / size : 0.0);
}

// The search finds the book's moves through this module.
void init_book() { book_weight = book_count_of_move; }

bool load_book(const char* name) {
  char file[300];
  snprintf(file, sizeof file, "%s.htb", name);
  return book_hash.load(file);
}

bool merge_books(const char* out, const char* const* names, int count) {
  // All names are expanded before any table is made, so a book that matches nothing stops the
  // merge at once.
  std::vector<std::string> files;
  for (int i = 0; i < count; i++) {
    const std::vector<std::string> found = expand_file_pattern((std::string(names[i]) + ".htb").c_str());
    if (found.empty()) {
      printf("warning: mergebooks: there is no book %s.htb \n", names[i]);
      return false;
    }
    files.insert(files.end(), found.begin(), found.end());
  }
  Book_Hash* part = new Book_Hash;
  Book_Hash* sum = new Book_Hash;
  sum->make(BOOK_DEFAULT_SIZE);
  bool ok = true;
  for (const std::string& file : files) {
    if (!part->load(file.c_str())) {
      ok = false;
      break;
    }
    for (uint32_t i = 0; i < part->size; i++) {
      const Book_Entry& e = part->table[i];
      if (is_empty(&e)) continue;
      bool found;
      Book_Entry* s = sum->address_w(e.key, found);
      if (!s) continue;
      // Added in 64 bits and held at the largest 32-bit value: 4294967290 + 10 gives 4294967295,
      // where a 32-bit sum would wrap round to 4 and make a frequent position look rare.
      const uint64_t total = (uint64_t)s->count + e.count;
      s->count = total > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)total;
      // The count is stored before the table may grow, because growing would leave s pointing into
      // freed memory.
      sum->grow_if_full();
    }
    part->del();
  }
  delete part;
  if (ok) {
    const std::string file = std::string(out) + ".htb";
    ok = sum->save(file.c_str());
    // the sum is the program's book now
    if (ok) ok = book_hash.load(file.c_str());
    if (ok) {
      use_book = true;
      printf("%d books added into %s \n", (int)files.size(), file.c_str());
      book_hash.report();
    }
  }
  sum->del();
  delete sum;
  return ok;
}

bool load_default_book() {
  static const char* const books[] = {"books\\vandor", "book", "books\\book"};
  for (const char* name : books) {
    const std::string book = run_file(name);
    if (!fexist((book + ".htb").c_str())) continue;
    // The first file that exists decides: if it cannot be loaded, the later names are not tried.
    if (!load_book(book.c_str())) return false;
    use_book = true;
    return true;
  }
  return false;
}

std::string default_book_file() { return run_file("books/book.htb"); }
