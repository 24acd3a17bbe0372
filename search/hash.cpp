/*
 * Sizes, allocates and clears the memory of the stamped hash tables and reports on their use.
 * make_entries caps the requested count by the machine's memory, derives the size and a smaller
 * second modulus through the prime test, and prepares the constants stamped_address probes with.
 * Size, moduli and constants must change together, because probes index the table with them.
 */
#include "search/hash.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/fatal.h"

bool passes_prime_test(int32_t c) {
    int32_t bound = static_cast<int32_t>(std::sqrt(static_cast<double>(c)));
    // Even divisors are skipped because search_down passes only odd candidates. For 35 the bound
    // is 5, so only 3 is tried and 35 is accepted.
    for (int32_t d = 3; d < bound; d += 2)
        if (c % d == 0) return false;
    return true;
}

static int32_t search_down(int32_t c) {
    while (c > 1 && !passes_prime_test(c)) c -= 2;
    return c;
}

int32_t prime_le(int32_t n) {
    int32_t c = n - 1;
    if (c % 2 == 0) c--;
    return search_down(c);
}

int32_t prime_le_eq(int32_t n) {
    int32_t c = (n % 2 != 0) ? n : n - 1;
    return search_down(c);
}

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
    // This is only advice to the kernel, so its result is ignored.
    madvise(p, (bytes + huge - 1) / huge * huge, MADV_HUGEPAGE);
#endif
    return (char*)p;
}

int fit_entries(int n, int entry_size)
{
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return n;
    // The product is taken in 64 bits; 8 GB of memory and 16-byte entries allow 268435456 entries.
    const int64_t most = (int64_t)pages * page / 2 / entry_size;
    if ((int64_t)n <= most) return n;
    std::printf("warning: %s \n", "hash table size reduced to half of the memory");
    return (int)(most < INT32_MAX ? most : INT32_MAX);
}

void Stamped_Table::make_entries(int n, int entry_size)
{
    del();
    n = fit_entries(n, entry_size);
    // Three entries give the moduli 3 and 1; two would give 1 and -1.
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
    // Zeroed keys are what a probe takes for empty entries.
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
    // The current stamp comes first, then the oldest up to the newest: at timestamp 3 the order is
    // 3, 4 to 15, 0, 1, 2.
    for (int i = 0; i < 16; i++) std::printf("%d ", (int)timestamp_count[(timestamp + i) % 16]);
    std::printf("\n");
}
