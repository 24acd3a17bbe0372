// The opening book table: sizes, the probe sequence in memory and on disk,
// the file form, growth and the statistics line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "records/book.h"
#include "records/eco.h"
#include "tests/support/scratch_dir.h"

namespace {

// The two words of a position's key, in the form the address functions take.
struct Key {
  uint32_t w[2];
};

// Builds a key whose words add up to sum, the number that picks the slot. Different salts give
// different keys that collide: sum 100 gives {1, 99} with salt 1 and {2, 98} with salt 2. A salt
// above sum would do too, as unsigned arithmetic wraps.
Key key_with_sum(uint32_t sum, uint32_t salt) { return Key{{salt, sum - salt}}; }

// Holds only for an entry that points into h.table.
int slot_of(const Book_Hash& h, const Book_Entry* e) { return (int)(e - h.table); }

// A request is rounded down, as 1000 to 997. The exact figures matter for saved books: both moduli
// decide where a key lies, so a table with other moduli would look for it in other slots.
TEST(BookHash, SizesFollowThePrimeRule) {
  struct Case {
    int requested;
    uint32_t size, second;
  } cases[] = {{853, 853, 841}, {10, 9, 7}, {1000, 997, 991}};
  for (const Case& c : cases) {
    Book_Hash h;
    h.make(c.requested);
    EXPECT_EQ(h.size, c.size) << c.requested;
    EXPECT_EQ(h.first_modulus, c.size) << c.requested;
    EXPECT_EQ(h.second_modulus, c.second) << c.requested;
    EXPECT_EQ(h.used, 0u);
  }
}

TEST(BookHash, ProbeSequenceRestartsAtTheSecondModulus) {
  Book_Hash h;
  h.make(853);
  bool found;
  // an empty first slot ends a read probe after one step
  Key a = key_with_sum(100, 1);
  // A read probe stores nothing: it hands back the empty slot where the search ended, with found
  // false.
  Book_Entry* e = h.address_r(a.w, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(slot_of(h, e), 100);
  EXPECT_EQ(h.read_steps, 1u);

  // The write probe claims that slot for the key; found is false because the key is new, not
  // because the call failed.
  EXPECT_EQ(slot_of(h, h.address_w(a.w, found)), 100);
  EXPECT_FALSE(found);
  // the same sum: the restart slot 100 % 841 is examined again, then 101
  Key b = key_with_sum(100, 2);
  uint32_t steps = h.write_steps;
  EXPECT_EQ(slot_of(h, h.address_w(b.w, found)), 101);
  // The three steps are slot 100, the restart at slot 100 again, and the free slot 101.
  EXPECT_EQ(h.write_steps - steps, 3u);
  // a sum above the second modulus restarts lower down
  Key c = key_with_sum(845, 3), d = key_with_sum(845, 4);
  EXPECT_EQ(slot_of(h, h.address_w(c.w, found)), 845);
  // 845 % 853 is 845, which the key before has taken; the restart is at 845 % 841 = 4, which is
  // free.
  EXPECT_EQ(slot_of(h, h.address_w(d.w, found)), 4);
  // all four are found again, and counted as hits
  for (Key* k : {&a, &b, &c, &d}) {
    e = h.address_r(k->w, found);
    EXPECT_TRUE(found);
    // The first word is the salt, so this tells apart keys that share a sum.
    EXPECT_EQ(e->key[0], k->w[0]);
  }
  // The first read missed and the four writes do not count, which leaves the four reads just made.
  EXPECT_EQ(h.hits, 4u);
  EXPECT_EQ(h.used, 4u);
}

TEST(BookHash, ZeroKeyIsNeverStored) {
  Book_Hash h;
  h.make(853);
  uint32_t zero[2] = {0, 0};
  // Starts as true so that the check below proves the call clears it.
  bool found = true;
  // A caller that writes through the result has to keep the zero key out, since no entry comes
  // back for it.
  EXPECT_EQ(h.address_w(zero, found), nullptr);
  EXPECT_FALSE(found);
  h.address_r(zero, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(h.used, 0u);
}

// Slots 840 .. 852 taken, then a key whose probe restarts at 840 and must
// wrap round to slot 0.
std::vector<Key> fill_the_end(Book_Hash& h) {
  std::vector<Key> keys;
  bool found;
  // Sums below 853 are their own remainder, so each of these keys goes to slot s at its first
  // probe. This needs a table of size 853 with those slots free.
  for (uint32_t s = 840; s <= 852; s++) {
    keys.push_back(key_with_sum(s, 7));
    Book_Entry* e = h.address_w(keys.back().w, found);
    e->count = s;
  }
  // This probe looks at 840, restarts at 840 % 841 = 840, walks on through 852 and then comes to
  // slot 0.
  keys.push_back(key_with_sum(840, 9));
  Book_Entry* e = h.address_w(keys.back().w, found);
  EXPECT_EQ(slot_of(h, e), 0);
  e->count = 5;
  return keys;
}

TEST(BookHash, WrapsAroundInMemoryAndOnDisk) {
  Scratch_Dir dir;
  Book_Hash h;
  h.make(853);
  std::vector<Key> keys = fill_the_end(h);
  ASSERT_TRUE(h.save("wrap.htb"));

  Book_Hash disk;
  // Has to be set before load, which then leaves the slots in the file.
  disk.virtual_mode = true;
  ASSERT_TRUE(disk.load("wrap.htb"));
  EXPECT_TRUE(disk.on_disk());
  EXPECT_EQ(disk.size, 853u);
  EXPECT_EQ(disk.second_modulus, 841u);
  for (const Key& k : keys) {
    bool in_memory, on_disk;
    uint32_t steps_memory = h.read_steps, steps_disk = disk.read_steps;
    uint32_t count = h.address_r(k.w, in_memory)->count;
    Book_Entry* e = disk.address_r(k.w, on_disk);
    EXPECT_TRUE(in_memory);
    EXPECT_TRUE(on_disk);
    EXPECT_EQ(e->count, count);
    // Equal step counts show that both forms walk the same probe sequence, not merely that both
    // find the key.
    EXPECT_EQ(disk.read_steps - steps_disk, h.read_steps - steps_memory);
  }
  // a key that is absent ends at the same empty slot in both forms
  Key absent = key_with_sum(846, 11);
  bool found;
  // Slot 846 is taken, and the restart at 846 % 841 = 5 meets an empty slot.
  h.address_r(absent.w, found);
  EXPECT_FALSE(found);
  disk.address_r(absent.w, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(disk.hits, h.hits);
}

TEST(BookHash, SaveAndLoadKeepEverySlot) {
  Scratch_Dir dir;
  Book_Hash h;
  h.make(1000);
  bool found;
  for (uint32_t i = 1; i <= 300; i++) {
    // The odd multiplier makes the first words of the 300 keys all different, even though the
    // product wraps, so used must come to exactly 300.
    uint32_t k[2] = {i * 2654435761u, i * 40503u + 17};
    h.address_w(k, found)->count = i;
  }
  ASSERT_TRUE(h.save("round.htb"));
  FILE* f = fopen("round.htb", "rb");
  ASSERT_NE(f, nullptr);
  fseek(f, 0, SEEK_END);
  // Eight bytes of header, then 12 for each slot: two key words and a count. That is 11972 bytes
  // for 997 slots.
  EXPECT_EQ(ftell(f), 8 + 12 * 997);
  fclose(f);

  Book_Hash back;
  ASSERT_TRUE(back.load("round.htb"));
  EXPECT_EQ(back.size, 997u);
  // The file has no room for the second modulus or the used count, so load has to work out both
  // again.
  EXPECT_EQ(back.second_modulus, 991u);
  EXPECT_EQ(back.used, 300u);
  EXPECT_EQ(back.writes + back.reads + back.hits + back.read_steps + back.write_steps, 0u);
  for (uint32_t i = 0; i < h.size; i++) {
    EXPECT_EQ(back.table[i].key[0], h.table[i].key[0]);
    EXPECT_EQ(back.table[i].key[1], h.table[i].key[1]);
    EXPECT_EQ(back.table[i].count, h.table[i].count);
  }
}

TEST(BookHash, ShortAndMissingFiles) {
  Scratch_Dir dir;
  Book_Hash h;
  h.make(853);
  bool found;
  Key k = key_with_sum(3, 1);
  h.address_w(k.w, found)->count = 2;
  ASSERT_TRUE(h.save("short.htb"));
  // cut the file after its first ten slots
  std::vector<char> bytes(8 + 12 * 10);
  // Reads the header and ten slots, then writes just these back; the header still claims 853
  // slots.
  FILE* f = fopen("short.htb", "rb");
  ASSERT_EQ(fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  fclose(f);
  f = fopen("short.htb", "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  // a cut file is no book: it is refused, whether read into memory or on disk
  for (bool on_disk : {false, true}) {
    Book_Hash back;
    back.virtual_mode = on_disk;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(back.load("short.htb"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("short.htb"), std::string::npos);
    EXPECT_FALSE(back.allocated);
  }

  // a file that cannot be read keeps the table held before
  Book_Hash back;
  ASSERT_TRUE(h.save("whole.htb"));
  ASSERT_TRUE(back.load("whole.htb"));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(back.load("missing.htb"));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("missing.htb"), std::string::npos);
  EXPECT_TRUE(back.allocated);
  EXPECT_EQ(back.address_r(k.w, found)->count, 2u);
}

// A file whose length does not match the slot count in its header is
// refused before anything is allocated, and the table held before stays, for
// the opening book and the ECO table alike.
TEST(BookHash, FilesWhoseLengthBeliesTheirHeader) {
  Scratch_Dir dir;
  Book_Hash good;
  good.make(853);
  bool found;
  Key k = key_with_sum(7, 3);
  good.address_w(k.w, found)->count = 5;
  ASSERT_TRUE(good.save("good.htb"));

  // The header is two 32-bit words, low byte first: the slot count, then the slot size of 12. For
  // 853 slots the first four bytes are 55 03 00 00 in hex.
  auto header = [](uint32_t slots) {
    std::string bytes(8, '\0');
    for (int i = 0; i < 4; i++) {
      bytes[(size_t)i] = (char)(slots >> (8 * i));
      bytes[(size_t)(4 + i)] = (char)(12 >> (8 * i));
    }
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // A header of 853 slots calls for 8 + 12 * 853 = 10244 bytes; two of the cases miss that by one
  // slot less and by one byte more.
  const Case cases[] = {
      // would take three gigabytes of slots
      {"2^28 slots claimed by an 11-byte file", header(1u << 28) + "abc"},
      {"a header and nothing else", header(853)},
      {"one slot short", header(853) + std::string(12 * 852, '\0')},
      {"one byte too many", header(853) + std::string(12 * 853 + 1, '\0')},
      {"fewer bytes than a header", std::string("\x35\x03", 2)},
      {"more slots than a book may have", header((1u << 28) + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FILE* f = fopen("bad.htb", "wb");
    ASSERT_NE(f, nullptr);
    fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    fclose(f);
    for (bool on_disk : {false, true}) {
      Book_Hash book;
      book.virtual_mode = on_disk;
      ASSERT_TRUE(book.load("good.htb"));
      testing::internal::CaptureStdout();
      EXPECT_FALSE(book.load("bad.htb"));
      EXPECT_NE(testing::internal::GetCapturedStdout().find("bad.htb"), std::string::npos);
      EXPECT_EQ(book.size, 853u);
      EXPECT_EQ(book.on_disk(), on_disk);
      // In the on-disk form this read still needs good.htb, so the refused load must not have
      // given up the earlier file.
      EXPECT_EQ(book.address_r(k.w, found)->count, 5u);
    }
    Eco_Hash eco;
    // The ECO table loads the same file form, so the book saved above serves as its good file.
    ASSERT_TRUE(eco.load("good.htb"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(eco.load("bad.htb"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(eco.address_r(k.w, found)->count, 5u);
  }
}

TEST(BookHash, ResizeKeepsEveryKeyAndCount) {
  Scratch_Dir dir;
  Book_Hash h;
  h.make(853);
  bool found;
  std::vector<Key> keys;
  // 768 keys fill 90% of the 853 slots, so many probes collide. Counts run from 1, which is why
  // keys[i] is expected to hold i + 1 below.
  for (uint32_t i = 1; keys.size() < 768; i++) {
    Key k{{i * 2246822519u, i * 3266489917u + 1}};
    keys.push_back(k);
    h.address_w(k.w, found)->count = i;
  }
  testing::internal::CaptureStderr();
  h.resize();
  std::string line = testing::internal::GetCapturedStderr();
  // The new size is one and a half times the old, rounded down: 853 * 3 / 2 = 1279.
  EXPECT_EQ(line, "resized 768 entries from size 853 to size 1279, used 768 \n");
  EXPECT_EQ(h.size, 1279u);
  for (size_t i = 0; i < keys.size(); i++) {
    Book_Entry* e = h.address_r(keys[i].w, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(e->count, i + 1);
  }
  Book_Hash old;
  // resize leaves the table as it was before growing in tmp.htb in the current directory.
  ASSERT_TRUE(old.load("tmp.htb"));
  EXPECT_EQ(old.size, 853u);
  EXPECT_EQ(old.used, 768u);
}

TEST(BookHash, ReportOfAFreshTable) {
  Book_Hash h;
  h.make(853);
  testing::internal::CaptureStdout();
  h.report();
  // With nothing counted there is no average to divide out, so words stand in place of the two
  // step figures.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "hash: 0 hits   no writes   no reads   load 0% \n");
  bool found;
  Key k = key_with_sum(5, 1);
  // One write and one read, each settled at its first slot, give averages of 1.0; one slot of 853
  // is about 0.1% and prints as 0%.
  h.address_w(k.w, found);
  h.address_r(k.w, found);
  testing::internal::CaptureStdout();
  h.report();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "hash: 1 hits   1.0 steps/write   1.0 steps/read   load 0% \n");
}

}  // namespace
