// The stamped hash tables: sizes, probing, stamps, fill and the report line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "eval/pawns.h"
#include "search/hash.h"
#include "search/trans.h"

namespace {

// Keys whose probe sum (k0 + k1) is h.
void key_with_sum(uint32_t key[2], uint32_t h, uint32_t salt)
{
    key[0] = salt;
    key[1] = h - salt;
}

bool trans_read(const uint32_t key[2], char*& entry, int& value)
{
    int v2 = 0, se = 0;
    short d = 0;
    uint32_t m = 0;
    unsigned char b = 0;
    return read_trans(entry, key, value, v2, d, m, b, se);
}

void trans_write(const uint32_t key[2], char* entry, int value)
{
    write_trans(entry, key, value, value, 32, 0x0C1C0200u, EXACT, 1999998);
}

// The prime helpers that give the tables their sizes.
TEST(Primes, StrictBoundAcceptsSomeSquaresAndProducts) {
    struct Case { int32_t n; bool or_equal; int32_t expected; };
    const Case cases[] = {
        {9, true, 9},   {11, false, 9}, {10, true, 9},  {37, true, 37},
        {37, false, 35}, {853, true, 853}, {853, false, 841}, {26, false, 25},
        {1000, true, 997}, {997, false, 991}, {10, false, 9}, {9, false, 7},
    };
    for (const Case& c : cases) {
        int32_t got = c.or_equal ? prime_le_eq(c.n) : prime_le(c.n);
        EXPECT_EQ(got, c.expected) << (c.or_equal ? "prime_le_eq(" : "prime_le(") << c.n << ")";
    }
    EXPECT_TRUE(passes_prime_test(15));
    EXPECT_FALSE(passes_prime_test(851));  // 23 * 37
}

TEST(TransHash, SizesFollowThePrimeRule)
{
    struct Case { int requested; uint32_t size, limit, second; } cases[] = {
        {11, 11, 7, 9},
        {1048576 / 28, 37447, 26212, 37441},   // "set size trans_hash 1M"
        {768000 / 28, 27427, 19198, 27409},    // 750K
    };
    for (const Case& c : cases) {
        Trans_Hash t;
        t.make(c.requested);
        EXPECT_EQ(t.size, c.size) << c.requested;
        EXPECT_EQ(t.limit, c.limit) << c.requested;
        EXPECT_EQ(t.first_modulus, c.size);
        EXPECT_EQ(t.second_modulus, c.second);
        EXPECT_TRUE(t.allocated);
        t.del();
        EXPECT_FALSE(t.allocated);
    }
    Pawn_Hash p;
    p.make(307200 / 13);   // "set size pawn_hash 300K"
    EXPECT_EQ(p.size, 23629u);
    EXPECT_EQ(p.limit, 16540u);
    p.del();
}

TEST(TransHash, ClearedTableMissesAtFirstSlot)
{
    trans_hash.make(11);
    for (uint32_t h = 0; h < 40; h += 3) {
        uint32_t key[2];
        key_with_sum(key, h, 1000 + h);
        bool found = true;
        char* e = trans_hash.address_r(key, found);
        EXPECT_FALSE(found);
        EXPECT_EQ(e, trans_hash.table + (h % 11) * TRANS_ENTRY_SIZE);
    }
    EXPECT_EQ(trans_hash.hits, 0u);
    trans_hash.del();
}

TEST(TransHash, FieldsRoundTripThroughThePackedEntry)
{
    trans_hash.make(11);
    uint32_t key[2] = {0x12345678u, 0x9abcdef0u};
    char* e;
    int v = 0;
    ASSERT_FALSE(trans_read(key, e, v));
    write_trans(e, key, -123456, 777, -48, 0xFFFFFFFFu, (unsigned char)(UPPER_BOUND | ON_PATH), 1999998);
    int value = 0, value2 = 0, se = 0;
    short depth = 0;
    uint32_t move = 0;
    unsigned char b = 0;
    char* e2;
    ASSERT_TRUE(read_trans(e2, key, value, value2, depth, move, b, se));
    EXPECT_EQ(e2, e);
    EXPECT_EQ(value, -123456);
    EXPECT_EQ(value2, 777);
    EXPECT_EQ(depth, -48);
    EXPECT_EQ(move, 0xFFFFFFFFu);
    EXPECT_EQ(b, UPPER_BOUND | ON_PATH);
    EXPECT_EQ(se, 1999998);
    // the byte layout of the entry
    uint32_t w;
    std::memcpy(&w, e + 19, 4);
    EXPECT_EQ(w, 0xFFFFFFFFu);
    EXPECT_EQ((unsigned char)e[18], UPPER_BOUND | ON_PATH);
    std::memcpy(&w, e + 8, 4);
    EXPECT_EQ((int)w, -123456);
    trans_hash.del();
}

TEST(TransHash, StampsCountsAndReuse)
{
    trans_hash.make(11);
    uint32_t key[2] = {5, 6};
    char* e;
    int v;
    trans_read(key, e, v);
    trans_write(key, e, 10);
    EXPECT_EQ(trans_hash.timestamp_count[0], 1u);
    EXPECT_EQ(trans_hash.used, 1u);
    // the same key written again in the same search changes no count
    ASSERT_TRUE(trans_read(key, e, v));
    trans_write(key, e, 11);
    EXPECT_EQ(trans_hash.timestamp_count[0], 1u);
    EXPECT_EQ(trans_hash.used, 1u);
    EXPECT_EQ(trans_hash.writes, 2u);

    // found by a later search: a hit, re-stamped
    trans_hash.inc_timestamp();
    ASSERT_TRUE(trans_read(key, e, v));
    EXPECT_EQ(v, 11);
    EXPECT_EQ(trans_hash.timestamp_count[0], 0u);
    EXPECT_EQ(trans_hash.timestamp_count[1], 1u);
    EXPECT_EQ((unsigned char)e[23], 1);

    // the 17th search after a clear uses the first search's stamp again
    trans_hash.clear();
    for (int i = 0; i < 16; i++) trans_hash.inc_timestamp();
    EXPECT_EQ(trans_hash.timestamp, 0u);
    trans_hash.del();
}

TEST(TransHash, CollisionsRestartAtTheSecondModulus)
{
    trans_hash.make(11);   // second modulus 9
    uint32_t a[2], b[2], c[2];
    key_with_sum(a, 20, 1);   // slot 20 % 11 = 9
    key_with_sum(b, 20, 2);   // same slot, restart at 20 % 9 = 2
    key_with_sum(c, 20, 3);   // then 3
    char* e;
    int v;
    trans_read(a, e, v);
    trans_write(a, e, 1);
    EXPECT_EQ(e, trans_hash.table + 9 * TRANS_ENTRY_SIZE);
    trans_read(b, e, v);
    EXPECT_EQ(e, trans_hash.table + 2 * TRANS_ENTRY_SIZE);
    trans_write(b, e, 2);
    trans_read(c, e, v);
    EXPECT_EQ(e, trans_hash.table + 3 * TRANS_ENTRY_SIZE);
    trans_write(c, e, 3);
    ASSERT_TRUE(trans_read(c, e, v));
    EXPECT_EQ(v, 3);
    EXPECT_EQ(e, trans_hash.table + 3 * TRANS_ENTRY_SIZE);

    // in a new search the first slot, held by an older search, is handed out
    trans_hash.inc_timestamp();
    uint32_t d[2];
    key_with_sum(d, 20, 4);
    bool found;
    EXPECT_EQ(trans_hash.address_r(d, found), trans_hash.table + 9 * TRANS_ENTRY_SIZE);
    EXPECT_FALSE(found);
    trans_hash.del();
}

TEST(TransHash, FillAndReport)
{
    trans_hash.make(5);
    uint32_t a[2] = {1, 1}, b[2] = {2, 2}, c[2] = {3, 3};   // slots 2, 4, 1
    char* e;
    int v;
    trans_read(a, e, v);
    trans_write(a, e, 0);
    trans_read(b, e, v);
    trans_write(b, e, 0);
    EXPECT_DOUBLE_EQ(trans_hash.fill(), 40.0);
    trans_hash.inc_timestamp();
    trans_read(c, e, v);
    trans_write(c, e, 0);
    testing::internal::CaptureStdout();
    trans_hash.report();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "hash: 0 hits   1.0 steps/write   1.0 steps/read   load 20% \n"
                   "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2 \n");
    trans_hash.clear();
    testing::internal::CaptureStdout();
    trans_hash.report();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "hash: 0 hits   no writes   no reads   load 0% \n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n");
    trans_hash.del();
}

TEST(TransHash, CheckPrintsLeftoverPathMarks)
{
    trans_hash.make(11);
    uint32_t a[2] = {7, 7};
    char* e;
    int v;
    trans_read(a, e, v);
    write_trans(e, a, 0, 0, 16, 0, (unsigned char)(EXACT | ON_PATH), 0);
    testing::internal::CaptureStdout();
    trans_hash.check();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ".\n");
    trans_hash.del();
}

TEST(TransHash, UnallocatedTableNeverHits)
{
    Trans_Hash saved;
    uint32_t key[2] = {1, 2};
    char* e = reinterpret_cast<char*>(&saved);
    int v = 5;
    EXPECT_FALSE(trans_read(key, e, v));
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(v, 5);
    trans_write(key, e, 3);   // harmless
}

TEST(PawnHash, SameSchemeWithThirteenByteEntries)
{
    pawn_hash.make(11);
    uint32_t a[2] = {10, 10}, b[2];
    key_with_sum(b, 20, 7);   // same first slot as a
    char* e;
    int v = -1;
    EXPECT_FALSE(read_pawn_hash(e, a, v));
    EXPECT_EQ(e, pawn_hash.table + (20 % 11) * PAWN_ENTRY_SIZE);
    write_pawn_hash(e, a, -250);
    EXPECT_FALSE(read_pawn_hash(e, b, v));
    EXPECT_EQ(e, pawn_hash.table + (20 % 9) * PAWN_ENTRY_SIZE);
    write_pawn_hash(e, b, 40);
    ASSERT_TRUE(read_pawn_hash(e, a, v));
    EXPECT_EQ(v, -250);
    EXPECT_EQ(pawn_hash.hits, 1u);
    EXPECT_EQ(pawn_hash.used, 2u);
    EXPECT_EQ(pawn_hash.timestamp_count[0], 2u);
    // a new search: b's probe stops at a's slot, now held by an older search
    pawn_hash.inc_timestamp();
    EXPECT_FALSE(read_pawn_hash(e, b, v));
    EXPECT_EQ(e, pawn_hash.table + (20 % 11) * PAWN_ENTRY_SIZE);
    // once a is read again it is re-stamped and b is found behind it
    ASSERT_TRUE(read_pawn_hash(e, a, v));
    EXPECT_EQ(pawn_hash.timestamp_count[0], 1u);
    EXPECT_EQ(pawn_hash.timestamp_count[1], 1u);
    EXPECT_EQ((unsigned char)e[12], 1);
    ASSERT_TRUE(read_pawn_hash(e, b, v));
    EXPECT_EQ(v, 40);
    EXPECT_DOUBLE_EQ(pawn_hash.fill(), 200.0 / 11);
    pawn_hash.clear();
    EXPECT_FALSE(read_pawn_hash(e, a, v));
    pawn_hash.del();
}

// Runs the check in a child process that is stopped after 20 seconds, so
// that a probe that never ends fails the test instead of hanging it. Returns
// the child's exit status, or -1 when it was stopped.
template <class Check>
int in_child(Check check)
{
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(20);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every entry of a table can come to carry the current stamp: the search adds
// entries only up to 70 %, but entries of earlier searches that are read
// again take the current stamp too. A probe for another position then goes
// once round the table and ends without an entry; nothing is written.
TEST(HashProbe, ARunEndsAfterOneTurnOfAFullTable)
{
    trans_hash.make(11);
    pawn_hash.make(11);
    char* e;
    int v;
    for (uint32_t i = 1; i <= 11; i++) {
        const uint32_t k[2] = {i, 7 * i};
        trans_read(k, e, v);
        trans_write(k, e, (int)i);
        read_pawn_hash(e, k, v);
        write_pawn_hash(e, k, (int)i);
    }
    trans_hash.inc_timestamp();
    pawn_hash.inc_timestamp();
    for (uint32_t i = 1; i <= 11; i++) {
        const uint32_t k[2] = {i, 7 * i};
        ASSERT_TRUE(trans_read(k, e, v));
        ASSERT_TRUE(read_pawn_hash(e, k, v));
    }
    ASSERT_EQ(trans_hash.timestamp_count[1], 11u);
    ASSERT_EQ(pawn_hash.timestamp_count[1], 11u);

    const int status = in_child([] {
        const uint32_t other[2] = {12, 84};
        char* entry = trans_hash.table;
        int value = 5;
        bool ok = !trans_read(other, entry, value) && entry == nullptr && value == 5;
        trans_write(other, entry, 1);   // no entry: nothing happens
        entry = pawn_hash.table;
        ok = ok && !read_pawn_hash(entry, other, value) && entry == nullptr;
        write_pawn_hash(entry, other, 1);
        bool found = true;
        ok = ok && trans_hash.address_r(other, found) == nullptr && !found;
        // the table is as it was
        ok = ok && trans_hash.timestamp_count[1] == 11 && trans_hash.writes == 11;
        ok = ok && pawn_hash.timestamp_count[1] == 11 && pawn_hash.writes == 11;
        for (uint32_t i = 1; i <= 11 && ok; i++) {
            const uint32_t k[2] = {i, 7 * i};
            ok = trans_read(k, entry, value) && value == (int)i;
        }
        return ok;
    });
    EXPECT_NE(status, -1) << "a probe of the full table did not end";
    EXPECT_EQ(status, 0);
    trans_hash.del();
    pawn_hash.del();
}

TEST(PawnHash, RoomEndsAtSeventyPercent)
{
    pawn_hash.make(11);   // limit 7
    for (uint32_t i = 1; i <= 7; i++) {
        EXPECT_TRUE(pawn_hash.has_room());
        uint32_t k[2] = {i, 0};
        char* e;
        int v;
        read_pawn_hash(e, k, v);
        write_pawn_hash(e, k, (int)i);
    }
    EXPECT_FALSE(pawn_hash.has_room());
    pawn_hash.del();
}

}  // namespace

namespace {

TEST(HashProbe, FastModIsTheRemainder)
{
    const uint32_t divisors[] = {1, 3, 9, 11, 35, 37447, 27427, 23629, 2396741, 4294967291u, 4294967295u};
    uint32_t a = 12345;
    for (uint32_t d : divisors) {
        const uint64_t m = mod_magic(d);
        for (int i = 0; i < 20000; i++) {
            a = a * 1664525u + 1013904223u;
            ASSERT_EQ(fast_mod(a, m, d), a % d) << a << " " << d;
        }
        for (uint32_t x : {0u, 1u, d - 1, d, 0xFFFFFFFFu, 0xFFFFFFFEu})
            ASSERT_EQ(fast_mod(x, m, d), x % d) << x << " " << d;
    }
}

}  // namespace

namespace {

TEST(HashProbe, SizesBeyondTheMemoryAreCut)
{
    EXPECT_EQ(fit_entries(37449, 28), 37449);
    testing::internal::CaptureStdout();
    const int n = fit_entries(2000000000, 28);   // 56 GB
    const std::string out = testing::internal::GetCapturedStdout();
    const long long bytes = (long long)n * 28;
    EXPECT_LE(bytes, 56000000000LL);
    if (bytes < 56000000000LL) {
        EXPECT_EQ(out, "warning: hash table size reduced to half of the memory \n");
    }
}

TEST(HashProbe, MakeReplacesAHeldTable)
{
    Trans_Hash t;
    t.make(11);
    t.make(37);
    EXPECT_EQ(t.size, 37u);
    EXPECT_TRUE(t.allocated);
    t.del();
}

}  // namespace
