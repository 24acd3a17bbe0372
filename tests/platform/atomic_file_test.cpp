// The file replacement module on its own, and the archive that grows by
// appending: what a failed write leaves, and what a good one keeps.
#include "platform/atomic_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "records/tga.h"
#include "tests/support/records_fixture.h"

namespace {

using AtomicFile = Records;

int entries_in(const char* folder) {
  int n = 0;
  if (DIR* d = opendir(folder)) {
    while (struct dirent* e = readdir(d))
      if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) n++;
    closedir(d);
  }
  return n;
}

mode_t mode_of(const char* name) {
  struct stat st;
  return stat(name, &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(AtomicFile, ReplacesWholeAndKeepsPermissionsAndLinks) {
  write_file("a.txt", "old\n");
  ASSERT_EQ(chmod("a.txt", 0640), 0);
  ASSERT_EQ(symlink("a.txt", "link.txt"), 0);
  {
    Atomic_File out;
    ASSERT_TRUE(out.open("link.txt"));
    fputs("new text\n", out.stream());
    // nothing is replaced before the commit
    EXPECT_EQ(read_file("a.txt"), "old\n");
    ASSERT_TRUE(out.commit());
  }
  EXPECT_EQ(read_file("a.txt"), "new text\n");
  EXPECT_EQ(mode_of("a.txt"), 0640u);
  struct stat st;
  ASSERT_EQ(lstat("link.txt", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));   // the link still points at the file
  EXPECT_EQ(entries_in("."), 2);      // no new file left beside them
  // a program file name with backslashes names the same folders
  ASSERT_EQ(mkdir("sub", 0755), 0);
  ASSERT_TRUE(atomic_write_text("sub\\b.txt", "b\n"));
  EXPECT_EQ(read_file("sub/b.txt"), "b\n");
}

TEST_F(AtomicFile, FailuresKeepTheOldFileAndSayWhy) {
  write_file("a.txt", "old\n");
  ASSERT_EQ(mkdir("folder", 0755), 0);
  struct Case {
    const char* name;
    long long room;   // bytes before the disk is full, -1 for room enough
    int error;
  } cases[] = {
      {"a.txt", 0, ENOSPC},           // full from the first byte
      {"a.txt", 70000, ENOSPC},       // full after the first block has been written
      {"folder", -1, EISDIR},         // the name of a folder
      {"no/such/b.txt", -1, ENOENT},  // a missing folder
  };
  std::string text(200000, 'x');
  for (const Case& c : cases) {
    atomic_file_fail_after(c.room);
    int error = 0;
    EXPECT_FALSE(atomic_write_text(c.name, text, &error)) << c.name;
    atomic_file_fail_after(-1);
    EXPECT_EQ(error, c.error) << c.name << ": " << strerror(error);
    EXPECT_EQ(read_file("a.txt"), "old\n");
    EXPECT_EQ(entries_in("."), 2) << c.name;      // a.txt and the folder, no new file
    EXPECT_EQ(entries_in("folder"), 0) << c.name;
  }
  // abandoned: the new file goes, the old one stays
  {
    Atomic_File out;
    ASSERT_TRUE(out.open("a.txt"));
    fputs("half", out.stream());
    EXPECT_EQ(entries_in("."), 3);
    out.abandon();
  }
  EXPECT_EQ(read_file("a.txt"), "old\n");
  EXPECT_EQ(entries_in("."), 2);
  // and one that goes out of scope unfinished is abandoned too
  { Atomic_File out; ASSERT_TRUE(out.open("a.txt")); fputs("half", out.stream()); }
  EXPECT_EQ(read_file("a.txt"), "old\n");
  EXPECT_EQ(entries_in("."), 2);
}

TEST_F(AtomicFile, AppendingIsCutBackAfterAShortWrite) {
  write_file("log.txt", "first\n");
  {
    Append_File out;
    ASSERT_TRUE(out.open("log.txt"));
    EXPECT_EQ(ftell(out.stream()), 6);   // positions count from the file's start
    fputs("second\n", out.stream());
    ASSERT_TRUE(out.commit());
  }
  EXPECT_EQ(read_file("log.txt"), "first\nsecond\n");
  atomic_file_fail_after(70000);
  {
    Append_File out;
    ASSERT_TRUE(out.open("log.txt"));
    std::string big(100000, 'y');
    fwrite(big.data(), 1, big.size(), out.stream());
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(out.error_number(), ENOSPC);
  }
  atomic_file_fail_after(-1);
  EXPECT_EQ(read_file("log.txt"), "first\nsecond\n");
}

// The archive and its index grow by appending: a disk that runs full half
// way through is reported, and both files end where they ended before, so
// the index still points at whole records.
TEST_F(AtomicFile, ArchiveThatCannotGrowIsReportedAndCutBack) {
  std::string games;
  for (int i = 0; i < 40; i++) games += "[Event \"e" + std::to_string(i) + "\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n\n";
  write_file("g.pgn", games);
  ASSERT_TRUE(pgn2tga("g.pgn", "arch"));
  const std::string archive = read_file("arch.tga"), index = read_file("arch.tpo");
  ASSERT_EQ(index.size(), 40u * 4);
  for (long long room : {0LL, 10LL, (long long)archive.size() / 2, (long long)archive.size()}) {
    atomic_file_fail_after(room);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pgn2tga("g.pgn", "arch")) << room;
    std::string out = testing::internal::GetCapturedStdout();
    atomic_file_fail_after(-1);
    EXPECT_NE(out.find("could not be written (No space left on device)"), std::string::npos) << out;
    EXPECT_EQ(read_file("arch.tga"), archive) << room;
    EXPECT_EQ(read_file("arch.tpo"), index) << room;
  }
  // with room the second set of records follows the first
  ASSERT_TRUE(pgn2tga("g.pgn", "arch"));
  EXPECT_EQ(read_file("arch.tga"), archive + archive);
  std::string grown = read_file("arch.tpo");
  ASSERT_EQ(grown.size(), 80u * 4);
  const unsigned char* p = (const unsigned char*)grown.data() + 40 * 4;
  EXPECT_EQ((size_t)(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24), archive.size());
}

}  // namespace
