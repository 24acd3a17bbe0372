// The compact game archive: record layout, appending and listing.
#include "records/tga.h"
#include "tests/support/records_fixture.h"

namespace {

// The first two bytes hold the record's length, high byte first, without counting themselves:
// 0x0017 is 23 of the 25 bytes. An empty field still costs its letter and a closing zero, so nine
// fields take 18 bytes, and five zero bytes follow.
TEST_F(Records, EmptyGameRecordLayout) {
  PGN g;
  TGA t;
  t.build(g);
  const unsigned char expected[] = {0x00, 0x17, 'E', 0, 'S', 0, 'D', 0, 'r', 0, 'W', 0, 'B', 0,
                                    'R',  0,    'w', 0, 'b', 0, 0,   0, 0,   0, 0};
  ASSERT_EQ(t.count, (int)sizeof expected);
  for (int i = 0; i < t.count; i++) EXPECT_EQ(t.bytes[i], expected[i]) << i;
}

TEST_F(Records, RecordHoldsFieldsAndSquares) {
  PGN g;
  snprintf(g.fields[0], 21, "%s", "Ev");
  std::vector<uint32_t> m = moves_of("e4 e5");
  g.move_count = 2;
  g.moves[0] = m[0];
  g.moves[1] = m[1];
  TGA t;
  t.build(g);
  // L = (2 + 2) + 8 * 2 + 2 * 2 + 5
  EXPECT_EQ(t.bytes[0] << 8 | t.bytes[1], 29);
  EXPECT_EQ(t.count, 31);
  // After one zero byte come the move count 2 and two bytes per move, from and to as 16 * rank +
  // file: e2 is 0x14, e4 is 0x34.
  const unsigned char tail[] = {0, 0, 2, 0x14, 0x34, 0x64, 0x44, 0, 0};
  for (int i = 0; i < 9; i++) EXPECT_EQ(t.bytes[t.count - 9 + i], tail[i]) << i;
}

TEST_F(Records, ConvertingTwiceDoublesTheArchive) {
  write_file("g.pgn", "[Event \"one\"]\n[White \"W\"]\n\n1. e4 *\n\n[Event \"two\"]\n\n1. d4 d5 *\n");
  ASSERT_TRUE(pgn2tga("g.pgn", "arc"));
  std::string once = read_file("arc.tga"), index = read_file("arc.tpo");
  ASSERT_EQ(index.size(), 8u);
  ASSERT_TRUE(pgn2tga("g.pgn", "arc"));
  EXPECT_EQ(read_file("arc.tga"), once + once);
  std::string twice = read_file("arc.tpo");
  ASSERT_EQ(twice.size(), 16u);
  // The index holds one four-byte offset per game, low byte first. Offsets count from the start of
  // the whole archive, so entries 2 and 3 equal entries 0 and 1 plus the old size.
  auto offset = [&](int i) {
    const unsigned char* p = (const unsigned char*)twice.data() + 4 * i;
    return (long)(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
  };
  EXPECT_EQ(offset(0), 0);
  EXPECT_EQ(offset(2), (long)once.size());
  EXPECT_EQ(offset(3), (long)once.size() + offset(1));
  // listing two games prints their nine fields each
  testing::internal::CaptureStdout();
  // The capture is already running, so the exact match below also requires the conversion to print
  // nothing.
  ASSERT_TRUE(pgn2tga("g.pgn", "two"));
  EXPECT_TRUE(tgaprint("two"));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "one\n\n\n\nW\n\n\n\n\ntwo\n\n\n\n\n\n\n\n\n");
  // files that cannot be opened are reported
  testing::internal::CaptureStdout();
  EXPECT_FALSE(tgaprint("none"));
  EXPECT_FALSE(pgn2tga("none.pgn", "arc"));
  testing::internal::GetCapturedStdout();
}

}  // namespace
