#ifndef ZOLT_EVAL_PAWNS_H
#define ZOLT_EVAL_PAWNS_H

#include <cstdint>

// Entry layout, 13 bytes packed by hand: 0 key word 0, 4 key word 1,
// 8 value (the pawn-structure term, White's point of view), 12 stamp.
const int PAWN_ENTRY_SIZE = 13;

// The pawn hash: the same stamped open-addressing table as the transposition
// table (search/trans.h), caching the evaluation's pawn-structure term by the
// position's pawn key.
class Pawn_Hash {
public:
    char*    table = nullptr;          // the entries, size x 13 bytes
    uint32_t size = 0;                 // number of entries
    uint32_t limit = 0;                // most entries that may carry the current stamp
    uint32_t timestamp = 0;            // stamp of the current search, 0..15
    uint32_t timestamp_count[16] = {}; // entries carrying each stamp
    uint32_t used = 0;                 // entries written since the last clear
    uint32_t first_modulus = 0;        // modulus of the first probe (= size)
    uint32_t second_modulus = 0;       // modulus of the probe restart
    bool     allocated = false;        // table is held
    uint32_t writes = 0;               // write_pawn_hash calls since the last clear
    uint32_t reads = 0;                // probes
    uint32_t write_steps = 0;          // entries examined by writes
    uint32_t read_steps = 0;           // entries examined by reads
    uint32_t hits = 0;                 // probes that found their key
    uint64_t first_magic = 0;          // fast_mod constants of the two moduli
    uint64_t second_magic = 0;

    void   make(int n);
    void   del();
    void   clear();
    void   inc_timestamp();
    double fill();
    void   report();
    char*  address_r(const uint32_t key[2], bool& found);
    bool   has_room() const { return timestamp_count[timestamp] < limit; }
};

extern Pawn_Hash pawn_hash; // the one pawn hash table of the program

bool read_pawn_hash(char*& entry, const uint32_t* key, int& value);
void write_pawn_hash(char*& entry, const uint32_t* key, int value);

#endif
