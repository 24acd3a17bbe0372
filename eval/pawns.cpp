/*
 * Caches pawn-structure values per thread. A read hands back the slot it looked up, even on a
 * miss, and the write that follows fills it, so both must use the same key. Both keep
 * timestamp_count matching the stored stamps.
 */
#include "eval/pawns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/hash.h"

thread_local Pawn_Hash pawn_hash;

enum { P_KEY0 = 0, P_KEY1 = 4, P_VALUE = 8, P_STAMP = 12 };

char* Pawn_Hash::address_r(const uint32_t key[2], bool& found)
{
    return stamped_address<PAWN_ENTRY_SIZE, P_STAMP>(*this, key, found);
}

bool read_pawn_hash(char*& entry, const uint32_t* key, int& value)
{
    Pawn_Hash& t = pawn_hash;
    if (!t.allocated) {
        entry = nullptr;
        return false;
    }
    bool found;
    char* e = t.address_r(key, found);
    entry = e;
    if (!found) return false;
    value = (int)hash_get32(e + P_VALUE);
    unsigned char stamp = (unsigned char)e[P_STAMP];
    if (stamp != t.timestamp) {
        // A hit renews the entry's stamp: going from 3 to 5 lowers count 3 and raises count 5.
        t.timestamp_count[stamp & 15]--;
        e[P_STAMP] = (char)t.timestamp;
        t.timestamp_count[t.timestamp]++;
    }
    return true;
}

void write_pawn_hash(char*& entry, const uint32_t* key, int value)
{
    Pawn_Hash& t = pawn_hash;
    char* e = entry;
    if (e == nullptr) return;
    t.writes++;
    t.write_steps++;
    // Two zero key words mean an empty slot, so this test must precede storing the key.
    const bool reused = (hash_get32(e + P_KEY0) | hash_get32(e + P_KEY1)) != 0;
    if (!reused) t.used++;
    hash_put32(e + P_KEY0, key[0]);
    hash_put32(e + P_KEY1, key[1]);
    hash_put32(e + P_VALUE, (uint32_t)value);
    unsigned char stamp = (unsigned char)e[P_STAMP];
    if (reused && stamp == t.timestamp) return;
    if (reused) t.timestamp_count[stamp & 15]--;
    e[P_STAMP] = (char)t.timestamp;
    t.timestamp_count[t.timestamp]++;
}
