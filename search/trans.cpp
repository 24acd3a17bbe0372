#include "search/trans.h"

#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

#include "control/main.h"
#include "control/util.h"

Trans_Hash trans_hash;

// Byte offsets of the fields of an entry.
enum {
    T_KEY0 = 0, T_KEY1 = 4, T_VALUE = 8, T_VALUE2 = 12, T_DEPTH = 16, T_BOUND = 18,
    T_MOVE = 19, T_STAMP = 23, T_STATIC = 24
};

// Large tables are aligned to 2 MB and offered to the kernel for huge pages:
// every probe lands on a random entry, and with small pages most probes would
// also miss the address translation cache.
char* allocate_table(size_t bytes)
{
    const size_t huge = 2u << 20;
    if (bytes < huge) return (char*)std::malloc(bytes);
    void* p = nullptr;
    if (posix_memalign(&p, huge, (bytes + huge - 1) / huge * huge) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(p, (bytes + huge - 1) / huge * huge, MADV_HUGEPAGE);
#endif
    return (char*)p;
}

int fit_entries(int n, int entry_size)
{
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return n;
    const int64_t most = (int64_t)pages * page / 2 / entry_size;
    if ((int64_t)n <= most) return n;
    std::printf("warning: %s \n", "hash table size reduced to half of the memory");
    return (int)(most < INT32_MAX ? most : INT32_MAX);
}

void Stamped_Table::make_entries(int n, int entry_size)
{
    del();
    n = fit_entries(n, entry_size);
    if (n < 3) n = 3;
    size = (uint32_t)prime_le_eq(n);
    limit = (uint32_t)(size * 0.7);
    first_modulus = size;
    second_modulus = (uint32_t)prime_le((int32_t)size);
    first_magic = mod_magic(first_modulus);
    second_magic = mod_magic(second_modulus);
    table = allocate_table((size_t)size * entry_size);
    if (table == nullptr) Exit("Out of memory", 1);
    clear_entries(entry_size);
    allocated = true;
}

void Stamped_Table::del()
{
    if (!allocated) return;
    std::free(table);
    table = nullptr;
    allocated = false;
}

void Stamped_Table::clear_entries(int entry_size)
{
    timestamp = 0;
    for (uint32_t& c : timestamp_count) c = 0;
    if (table != nullptr) std::memset(table, 0, (size_t)size * entry_size);
    used = 0;
    writes = reads = write_steps = read_steps = hits = 0;
}

void Stamped_Table::inc_timestamp() { timestamp = (timestamp + 1) % 16; }

double Stamped_Table::fill()
{
    if (size == 0) return 0.0;
    return timestamp_count[timestamp] * 100.0 / size;
}

void Stamped_Table::report()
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

char* Trans_Hash::address_r(const uint32_t key[2], bool& found)
{
    return stamped_address<TRANS_ENTRY_SIZE, T_STAMP>(*this, key, found);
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
    value = (int)hash_get32(e + T_VALUE);
    value2 = (int)hash_get32(e + T_VALUE2);
    int16_t d;
    std::memcpy(&d, e + T_DEPTH, 2);
    depth = d;
    bound = (unsigned char)e[T_BOUND];
    move = hash_get32(e + T_MOVE);
    static_eval = (int)hash_get32(e + T_STATIC);
    unsigned char stamp = (unsigned char)e[T_STAMP];
    if (stamp != t.timestamp) {
        t.timestamp_count[stamp & 15]--;
        e[T_STAMP] = (char)t.timestamp;
        t.timestamp_count[t.timestamp]++;
    }
    return true;
}

void write_trans(char*& entry, const uint32_t* key, int value, int value2, short depth,
                 uint32_t move, unsigned char bound, int static_eval)
{
    Trans_Hash& t = trans_hash;
    char* e = entry;
    if (e == nullptr) return;
    t.writes++;
    t.write_steps++;
    const bool reused = (hash_get32(e + T_KEY0) | hash_get32(e + T_KEY1)) != 0;
    if (!reused) t.used++;
    hash_put32(e + T_KEY0, key[0]);
    hash_put32(e + T_KEY1, key[1]);
    hash_put32(e + T_VALUE, (uint32_t)value);
    hash_put32(e + T_VALUE2, (uint32_t)value2);
    int16_t d = depth;
    std::memcpy(e + T_DEPTH, &d, 2);
    e[T_BOUND] = (char)bound;
    hash_put32(e + T_MOVE, move);
    hash_put32(e + T_STATIC, (uint32_t)static_eval);
    unsigned char stamp = (unsigned char)e[T_STAMP];
    if (reused && stamp == t.timestamp) return;
    if (reused) t.timestamp_count[stamp & 15]--;
    e[T_STAMP] = (char)t.timestamp;
    t.timestamp_count[t.timestamp]++;
}
