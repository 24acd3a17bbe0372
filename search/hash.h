#ifndef ZOLT_SEARCH_HASH_H
#define ZOLT_SEARCH_HASH_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// The hash-table scheme that the transposition table, the pawn hash, the
// opening book and the ECO table share: fixed-size entries keyed by a 64-bit
// key (all zero: empty), a size chosen by the program's own prime test, a
// first probe at (word 0 + word 1) mod size and a restart at that sum mod the
// next smaller accepted size, then linear with wrap-around. Here are the
// sizes, the fast modulus, the packed field access and the base of the two
// tables that carry search stamps.

// Hash-table sizes: the largest candidate below n (prime_le) or at most n
// (prime_le_eq) that passes the program's prime test. The test is strict in
// its bound (no odd divisor d with 3 <= d < trunc(sqrt(c))), so squares of
// primes such as 9 and 25 pass; stored table files depend on exactly these
// sizes.
int32_t prime_le(int32_t n);
int32_t prime_le_eq(int32_t n);
bool    passes_prime_test(int32_t c);

// a mod d without a division, exact for all 32-bit a and d > 0, given
// magic = mod_magic(d): the probe of a hash table does this on every node.
inline uint64_t mod_magic(uint32_t d) { return d ? UINT64_C(0xFFFFFFFFFFFFFFFF) / d + 1 : 0; }
inline uint32_t fast_mod(uint32_t a, uint64_t magic, uint32_t d)
{
    const uint64_t low = magic * a;
    return (uint32_t)(((unsigned __int128)low * d) >> 64);
}

// Unaligned little-endian field access shared by the packed hash tables.
inline uint32_t hash_get32(const char* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
inline void     hash_put32(char* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The fewest entries "set size" makes a transposition table or pawn hash: with
// fewer, the 70 % stamp limit leaves too few free entries to keep probe runs
// short. A smaller size is raised to it (7 KB for the pawn hash, 14 KB for the
// transposition table).
const int MIN_TABLE_ENTRIES = 500;

// The number of entries a table may have: n, or what fits into half of the
// machine's memory (with a warning), so that a mistyped size cannot exhaust it.
int fit_entries(int n, int entry_size);
// Memory for a table of the given size (null when there is none); released
// with free.
char* allocate_table(size_t bytes);

// What every stamped open-addressing table shares (the transposition table
// and the pawn hash): the entries, the 16 search stamps, the two probe moduli
// and the statistics of the report line.
class Stamped_Table {
public:
    char*    table = nullptr;          // the entries, size x entry size bytes
    uint32_t size = 0;                 // number of entries
    uint32_t limit = 0;                // most entries that may carry the current stamp
    uint32_t timestamp = 0;            // stamp of the current search, 0..15
    uint32_t timestamp_count[16] = {}; // entries carrying each stamp
    uint32_t used = 0;                 // entries written since the last clear
    uint32_t first_modulus = 0;        // modulus of the first probe (= size)
    uint32_t second_modulus = 0;       // modulus of the probe restart
    bool     allocated = false;        // table is held
    uint32_t writes = 0;               // writes since the last clear
    uint32_t reads = 0;                // probes
    uint32_t write_steps = 0;          // entries examined by writes
    uint32_t read_steps = 0;           // entries examined by reads
    uint32_t hits = 0;                 // probes that found their key
    uint64_t first_magic = 0;          // fast_mod constants of the two moduli
    uint64_t second_magic = 0;

    void   del();
    void   inc_timestamp();
    double fill();
    void   report();

protected:
    void   make_entries(int n, int entry_size);   // sized by the prime rule, then cleared
    void   clear_entries(int entry_size);
};

// The probe sequence shared by every stamped table (the transposition table
// and the pawn hash): first at (k0 + k1) mod first_modulus, then, when that
// entry holds another position of the current search, a restart at the sum mod
// second_modulus followed by a linear run with wrap-around. Returns the entry
// of the key, an empty entry or one left by an older search; null when the run
// has gone once round the table without finding any (every entry holds
// another position of the current search). The stamp byte sits at
// STAMP_OFFSET.
template <int ENTRY_SIZE, int STAMP_OFFSET, class Table>
inline char* stamped_address(Table& t, const uint32_t key[2], bool& found)
{
    const uint32_t h = key[0] + key[1];
    t.reads++;
    t.read_steps++;
    char* e = t.table + (size_t)fast_mod(h, t.first_magic, t.first_modulus) * ENTRY_SIZE;
    uint32_t k0 = hash_get32(e), k1 = hash_get32(e + 4);
    if (k0 == key[0] && k1 == key[1] && (k0 | k1) != 0) {
        t.hits++;
        found = true;
        return e;
    }
    found = false;
    if ((k0 | k1) == 0 || (unsigned char)e[STAMP_OFFSET] != t.timestamp) return e;
    uint32_t j = fast_mod(h, t.second_magic, t.second_modulus);
    for (uint32_t steps = 0; steps < t.size; steps++) {
        t.read_steps++;
        e = t.table + (size_t)j * ENTRY_SIZE;
        k0 = hash_get32(e);
        k1 = hash_get32(e + 4);
        if ((k0 | k1) == 0) return e;
        if (k0 == key[0] && k1 == key[1]) {
            t.hits++;
            found = true;
            return e;
        }
        if ((unsigned char)e[STAMP_OFFSET] != t.timestamp) return e;
        if (++j == t.size) j = 0;
    }
    return nullptr;
}

#endif
