#include "eval/pawns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/main.h"
#include "control/util.h"
#include "search/trans.h"

Pawn_Hash pawn_hash;

enum { P_KEY0 = 0, P_KEY1 = 4, P_VALUE = 8, P_STAMP = 12 };

void Pawn_Hash::make(int n)
{
    del();
    n = fit_entries(n, PAWN_ENTRY_SIZE);
    if (n < 3) n = 3;
    size = (uint32_t)prime_le_eq(n);
    limit = (uint32_t)(size * 0.7);
    first_modulus = size;
    second_modulus = (uint32_t)prime_le((int32_t)size);
    first_magic = mod_magic(first_modulus);
    second_magic = mod_magic(second_modulus);
    table = allocate_table((size_t)size * PAWN_ENTRY_SIZE);
    if (table == nullptr) Exit("Out of memory", 1);
    clear();
    allocated = true;
}

void Pawn_Hash::del()
{
    if (!allocated) return;
    std::free(table);
    table = nullptr;
    allocated = false;
}

void Pawn_Hash::clear()
{
    timestamp = 0;
    for (uint32_t& c : timestamp_count) c = 0;
    if (table != nullptr) std::memset(table, 0, (size_t)size * PAWN_ENTRY_SIZE);
    used = 0;
    writes = reads = write_steps = read_steps = hits = 0;
}

void Pawn_Hash::inc_timestamp() { timestamp = (timestamp + 1) % 16; }

double Pawn_Hash::fill()
{
    if (size == 0) return 0.0;
    return timestamp_count[timestamp] * 100.0 / size;
}

void Pawn_Hash::report()
{
    std::printf("hash: %d hits   ", (int)hits);
    if (writes > 0) std::printf("%.1f steps/write   ", (double)write_steps / writes);
    else std::printf("no writes   ");
    if (reads > 0) std::printf("%.1f steps/read   ", (double)read_steps / reads);
    else std::printf("no reads   ");
    std::printf("load %.0f%% \n", fill());
    for (int i = 0; i < 16; i++) std::printf("%d ", (int)timestamp_count[(timestamp + i) % 16]);
    std::printf("\n");
}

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
