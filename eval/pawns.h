#ifndef ZOLT_EVAL_PAWNS_H
#define ZOLT_EVAL_PAWNS_H

#include <cstdint>

#include "search/hash.h"

// Entry layout, 13 bytes packed by hand: 0 key word 0, 4 key word 1,
// 8 value (the pawn-structure term, White's point of view), 12 stamp.
const int PAWN_ENTRY_SIZE = 13;

// The pawn hash: a stamped open-addressing table like the transposition
// table (search/hash.h), caching the evaluation's pawn-structure term by the
// position's pawn key.
class Pawn_Hash : public Stamped_Table {
public:
    void   make(int n) { make_entries(n, PAWN_ENTRY_SIZE); }
    void   clear() { clear_entries(PAWN_ENTRY_SIZE); }
    char*  address_r(const uint32_t key[2], bool& found);
    bool   has_room() const { return timestamp_count[timestamp] < limit; }
};

extern thread_local Pawn_Hash pawn_hash; // the pawn hash table of this thread's search

bool read_pawn_hash(char*& entry, const uint32_t* key, int& value);
void write_pawn_hash(char*& entry, const uint32_t* key, int value);

#endif
