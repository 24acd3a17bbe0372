#include "search/trans.h"

#include <cstdio>
#include <cstdlib>

Trans_Hash trans_hash;

// Byte offsets of the fields of an entry.
enum {
    T_KEY0 = 0, T_KEY1 = 4, T_VALUE = 8, T_VALUE2 = 12, T_DEPTH = 16, T_BOUND = 18,
    T_MOVE = 19, T_STAMP = 23, T_STATIC = 24
};

// Several search threads read and write the table at once, without locks. An
// entry is read and written as seven aligned 32-bit words with relaxed atomic
// accesses, so that no access is a data race, and key word 0 is stored mixed
// with a check over the data words (the stamp byte left out, since probes
// restamp entries in place): an entry that one thread read while another was
// writing it, or that two threads wrote at once, holds words of two writes,
// and its check no longer gives back the key, so it is no position's entry.
// With one thread every entry passes the check and the table behaves as a
// plain one.
enum { T_WORDS = TRANS_ENTRY_SIZE / 4 };
static_assert(TRANS_ENTRY_SIZE % 4 == 0, "entries are whole words");

struct Entry_Words {
    uint32_t w[T_WORDS];
};

static inline uint32_t load_word(const char* e, int i)
{
    return __atomic_load_n(reinterpret_cast<const uint32_t*>(e) + i, __ATOMIC_RELAXED);
}
static inline void store_word(char* e, int i, uint32_t v)
{
    __atomic_store_n(reinterpret_cast<uint32_t*>(e) + i, v, __ATOMIC_RELAXED);
}
static inline Entry_Words load_entry(const char* e)
{
    Entry_Words x;
    for (int i = 0; i < T_WORDS; i++) x.w[i] = load_word(e, i);
    return x;
}

// Word 5 holds the last three bytes of the move and the stamp.
static const uint32_t STAMP_SHIFT = (T_STAMP - 20) * 8;
static const uint32_t STAMP_MASK = 0xFFu << STAMP_SHIFT;

// A multiplicative hash of the data words: unlike a plain XOR, words of two
// different writes do not cancel out in pairs.
static inline uint32_t entry_check(const Entry_Words& x)
{
    uint32_t c = 0;
    for (int i = 2; i < T_WORDS; i++) c = (c + (i == 5 ? x.w[i] & ~STAMP_MASK : x.w[i])) * 0x9E3779B1u;
    return c;
}

// The counters. With one thread they are stepped in the table itself. While
// helpers search (shared), every thread steps its own tally instead and adds
// it to the table's counters now and then (flush_trans_tally): counters that
// all threads stepped on every probe would keep one cache line travelling
// between the processors and the threads would wait for it more than they
// search. The stamp counts, which decide whether the search may create
// entries, then lag behind by at most a few hundred entries per thread.
namespace {
struct Table_Tally {
    int32_t  stamp[16];
    uint32_t reads, read_steps, hits, writes, write_steps, used;
    int      pending;   // stamp changes since the last flush
};
thread_local Table_Tally tally;
const int TALLY_FLUSH = 256;
}  // namespace

void flush_trans_tally()
{
    Trans_Hash& t = trans_hash;
    for (int i = 0; i < 16; i++)
        if (tally.stamp[i] != 0) __atomic_fetch_add(&t.timestamp_count[i], (uint32_t)tally.stamp[i], __ATOMIC_RELAXED);
    auto add = [](uint32_t& c, uint32_t d) {
        if (d != 0) __atomic_fetch_add(&c, d, __ATOMIC_RELAXED);
    };
    add(t.reads, tally.reads);
    add(t.read_steps, tally.read_steps);
    add(t.hits, tally.hits);
    add(t.writes, tally.writes);
    add(t.write_steps, tally.write_steps);
    add(t.used, tally.used);
    tally = Table_Tally{};
}

#define COUNT_UP(t, field) ((t).shared ? (void)tally.field++ : (void)(t).field++)

static inline void stamp_count_add(Trans_Hash& t, unsigned stamp, int d)
{
    if (!t.shared) {
        t.timestamp_count[stamp & 15] += (uint32_t)d;
        return;
    }
    tally.stamp[stamp & 15] += d;
    if (++tally.pending >= TALLY_FLUSH) flush_trans_tally();
}

uint32_t Trans_Hash::current_count() const
{
    return __atomic_load_n(&timestamp_count[timestamp], __ATOMIC_RELAXED);
}

static inline unsigned entry_stamp(const char* e) { return load_word(e, 5) >> STAMP_SHIFT; }

// Whether the entry at e holds the key, given its raw first two words.
static inline bool holds_key(const char* e, uint32_t k0, uint32_t k1, const uint32_t key[2])
{
    if (k1 != key[1] || (k0 | k1) == 0) return false;
    return (k0 ^ entry_check(load_entry(e))) == key[0];
}

// The probe sequence of every stamped table (search/hash.h), with the keys
// checked against the data words.
char* Trans_Hash::address_r(const uint32_t key[2], bool& found)
{
    const uint32_t h = key[0] + key[1];
    COUNT_UP(*this, reads);
    COUNT_UP(*this, read_steps);
    char* e = table + (size_t)fast_mod(h, first_magic, first_modulus) * TRANS_ENTRY_SIZE;
    uint32_t k0 = load_word(e, 0), k1 = load_word(e, 1);
    if (holds_key(e, k0, k1, key)) {
        COUNT_UP(*this, hits);
        found = true;
        return e;
    }
    found = false;
    if ((k0 | k1) == 0 || entry_stamp(e) != timestamp) return e;
    uint32_t j = fast_mod(h, second_magic, second_modulus);
    for (uint32_t steps = 0; steps < size; steps++) {
        COUNT_UP(*this, read_steps);
        e = table + (size_t)j * TRANS_ENTRY_SIZE;
        k0 = load_word(e, 0);
        k1 = load_word(e, 1);
        if ((k0 | k1) == 0) return e;
        if (holds_key(e, k0, k1, key)) {
            COUNT_UP(*this, hits);
            found = true;
            return e;
        }
        if (entry_stamp(e) != timestamp) return e;
        if (++j == size) j = 0;
    }
    return nullptr;
}

void Trans_Hash::check()
{
    for (uint32_t i = 0; i < size && table != nullptr; i++)
        if (table[(size_t)i * TRANS_ENTRY_SIZE + T_BOUND] & ON_PATH) std::printf(".");
    std::printf("\n");
}

bool read_trans(char*& entry, const uint32_t* key, int& value, int& value2, short& depth,
                uint32_t& move, unsigned char& bound, int& static_eval)
{
    Trans_Hash& t = trans_hash;
    if (!t.allocated) {
        entry = nullptr;
        return false;
    }
    bool found;
    char* e = t.address_r(key, found);
    entry = e;
    if (!found) return false;
    // the words are read once more: the entry may have changed since the probe
    const Entry_Words x = load_entry(e);
    if ((x.w[0] ^ entry_check(x)) != key[0] || x.w[1] != key[1]) return false;
    const char* b = reinterpret_cast<const char*>(x.w);
    value = (int)hash_get32(b + T_VALUE);
    value2 = (int)hash_get32(b + T_VALUE2);
    int16_t d;
    std::memcpy(&d, b + T_DEPTH, 2);
    depth = d;
    bound = (unsigned char)b[T_BOUND];
    move = hash_get32(b + T_MOVE);
    static_eval = (int)hash_get32(b + T_STATIC);
    const unsigned stamp = x.w[5] >> STAMP_SHIFT;
    if (stamp != t.timestamp) {
        stamp_count_add(t, stamp, -1);
        store_word(e, 5, (x.w[5] & ~STAMP_MASK) | (t.timestamp << STAMP_SHIFT));
        stamp_count_add(t, t.timestamp, 1);
    }
    return true;
}

void write_trans(char*& entry, const uint32_t* key, int value, int value2, short depth,
                 uint32_t move, unsigned char bound, int static_eval)
{
    Trans_Hash& t = trans_hash;
    char* e = entry;
    if (e == nullptr) return;
    COUNT_UP(t, writes);
    COUNT_UP(t, write_steps);
    const Entry_Words old = load_entry(e);
    const bool reused = (old.w[0] | old.w[1]) != 0;
    if (!reused) COUNT_UP(t, used);
    const unsigned old_stamp = old.w[5] >> STAMP_SHIFT;
    const bool restamp = !(reused && old_stamp == t.timestamp);

    Entry_Words x;
    char* b = reinterpret_cast<char*>(x.w);
    hash_put32(b + T_KEY1, key[1]);
    hash_put32(b + T_VALUE, (uint32_t)value);
    hash_put32(b + T_VALUE2, (uint32_t)value2);
    int16_t d = depth;
    std::memcpy(b + T_DEPTH, &d, 2);
    b[T_BOUND] = (char)bound;
    hash_put32(b + T_MOVE, move);
    b[T_STAMP] = (char)(restamp ? t.timestamp : old_stamp);
    hash_put32(b + T_STATIC, (uint32_t)static_eval);
    x.w[0] = key[0] ^ entry_check(x);
    for (int i = 0; i < T_WORDS; i++) store_word(e, i, x.w[i]);
    if (!restamp) return;
    if (reused) stamp_count_add(t, old_stamp, -1);
    stamp_count_add(t, t.timestamp, 1);
}
bool read_trans_bucket(char*& entry, const uint32_t* key, int& value, short& depth, uint32_t& move,
                       unsigned char& bound, int& static_eval)
{
    Trans_Hash& t = trans_hash;
    entry = nullptr;
    if (!t.allocated) return false;
    COUNT_UP(t, reads);
    uint32_t j = fast_mod(key[0] + key[1], t.first_magic, t.first_modulus);
    char* victim = nullptr;
    int victim_worth = 0;
    for (int i = 0; i < TRANS_BUCKET; i++) {
        COUNT_UP(t, read_steps);
        char* e = t.table + (size_t)j * TRANS_ENTRY_SIZE;
        if (++j == t.size) j = 0;
        const Entry_Words x = load_entry(e);
        if ((x.w[0] | x.w[1]) == 0) {
            if (victim == nullptr || victim_worth >= 0) {
                victim = e;
                victim_worth = -1;
            }
            continue;
        }
        const unsigned stamp = x.w[5] >> STAMP_SHIFT;
        const char* b = reinterpret_cast<const char*>(x.w);
        int16_t d;
        std::memcpy(&d, b + T_DEPTH, 2);
        if (x.w[1] == key[1] && (x.w[0] ^ entry_check(x)) == key[0]) {
            COUNT_UP(t, hits);
            entry = e;
            value = (int)hash_get32(b + T_VALUE);
            depth = d;
            bound = (unsigned char)b[T_BOUND];
            move = hash_get32(b + T_MOVE);
            static_eval = (int)hash_get32(b + T_STATIC);
            if (stamp != t.timestamp) {
                stamp_count_add(t, stamp, -1);
                store_word(e, 5, (x.w[5] & ~STAMP_MASK) | (t.timestamp << STAMP_SHIFT));
                stamp_count_add(t, t.timestamp, 1);
            }
            return true;
        }
        // entries of earlier searches go first, then the shallower ones
        const int worth = (stamp == t.timestamp ? 1 << 16 : 0) + d + 1024;
        if (victim == nullptr || worth < victim_worth) {
            victim = e;
            victim_worth = worth;
        }
    }
    entry = victim;
    return false;
}
#undef COUNT_UP
