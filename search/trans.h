#ifndef ZOLT_SEARCH_TRANS_H
#define ZOLT_SEARCH_TRANS_H

#include <cstdint>
#include <cstring>

#include "search/hash.h"
#include "search/score.h"

// Entry layout, 28 bytes packed by hand (little-endian, unaligned):
//   0 key word 0, 4 key word 1, 8 value, 12 value2, 16 depth (2 bytes),
//   18 bound, 19 move, 23 stamp, 24 static_eval.
// An entry whose key words are both 0 is empty. Key word 0 is stored mixed
// with a check over the other fields (search/trans.cpp), so that an entry torn
// by two threads writing or reading it at once is no position's entry.
const int TRANS_ENTRY_SIZE = 28;

// The transposition table: open addressing with 16 search stamps. A probe
// never hands out an entry of the current search that holds another position.
// The search creates entries only while fewer than `limit` (70 %) carry the
// current stamp, so probe runs stay short; entries of earlier searches that are
// read again take the current stamp beyond that, and a table can fill with
// them, so a run also ends after one full turn (the probe then has no entry).
class Trans_Hash : public Stamped_Table {
public:
    void   make(int n) { make_entries(n, TRANS_ENTRY_SIZE); }
    void   clear() { clear_entries(TRANS_ENTRY_SIZE); }
    char*  address_r(const uint32_t key[2], bool& found);
    void   check();
    // Entries carrying the current stamp, read so that helper threads may
    // step the count meanwhile.
    uint32_t current_count() const;
    // Set while several threads search in the table: each thread then steps
    // its own tally of the counters, added to these by flush_trans_tally.
    bool   shared = false;
};

// Adds the calling thread's tally of the table's counters (stamp counts and
// statistics, stepped while the table is shared) to the table's and clears
// it. Every thread that searched in the shared table calls it before the
// table stops being shared.
void flush_trans_tally();

extern Trans_Hash trans_hash; // the one transposition table of the program, shared by the search threads

// Asks the processor to fetch the first entry a probe of the key will read,
// so that the memory access overlaps the work done before the probe.
__attribute__((always_inline)) inline void prefetch_trans(uint32_t k0, uint32_t k1)
{
    if (trans_hash.first_modulus != 0)
        __builtin_prefetch(trans_hash.table +
                           (size_t)fast_mod(k0 + k1, trans_hash.first_magic, trans_hash.first_modulus) *
                               TRANS_ENTRY_SIZE);
}

// The selective search's table: a position lives in one of the TRANS_BUCKET
// entries from its first probe on (with wrap-around). A new position takes an
// empty entry of the bucket, else the one least worth keeping: entries of
// earlier searches before those of this one, shallower before deeper. So the
// table never refuses a position, and it keeps the deeper or the newer work.
// read_trans_bucket hands out the key's entry (true) or the one a new entry
// would replace; write_trans then stores into either.
const int TRANS_BUCKET = 4;
bool read_trans_bucket(char*& entry, const uint32_t* key, int& value, short& depth, uint32_t& move,
                       unsigned char& bound, int& static_eval);

bool read_trans(char*& entry, const uint32_t* key, int& value, int& value2, short& depth,
                uint32_t& move, unsigned char& bound, int& static_eval);
void write_trans(char*& entry, const uint32_t* key, int value, int value2, short depth,
                 uint32_t move, unsigned char bound, int static_eval);

#endif
