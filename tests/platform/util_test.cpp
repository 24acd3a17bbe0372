/*
 * Checks the platform helpers: the ran1 random generator, the string functions that edit a buffer
 * in place, and the functions that turn DOS-style paths into host files and list folders. ran1
 * keeps its state between calls, so the sequence tests first restart it with a negative seed and
 * then draw with zero. The path tests work on real files in a scratch folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/file.h"
#include "platform/rand.h"
#include "platform/util.h"
#include "tests/support/scratch_dir.h"

// A negative seed restarts the generator and is set to 1 by the call; a seed of zero just draws
// the next number. Both runs drop the value of the restarting call, so they compare the same 1000
// draws.
TEST(Ran1, RestartWithMinusOneRepeatsTheSequence) {
    std::vector<float> first, second;
    int32_t seed = -1;
    ran1(&seed);
    EXPECT_EQ(seed, 1);
    int32_t zero = 0;
    for (int i = 0; i < 1000; i++) first.push_back(ran1(&zero));
    seed = -1;
    ran1(&seed);
    for (int i = 0; i < 1000; i++) second.push_back(ran1(&zero));
    EXPECT_EQ(first, second);
    for (float f : first) {
        EXPECT_GT(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
}

// The first values after a restart with -1, computed independently with the
// generator's recurrences in exact integer arithmetic; the key tables and the
// book files depend on these numbers.
TEST(Ran1, KnownValuesAfterRestart) {
    int32_t seed = -1;
    float restart = ran1(&seed);
    int32_t zero = 0;
    float a = ran1(&zero), b = ran1(&zero);
    // independent re-derivation
    const int32_t M1 = 259200, IA1 = 7141, IC1 = 54773, M2 = 134456, IA2 = 8121, IC2 = 28411,
                  M3 = 243000, IA3 = 4561, IC3 = 51349;
    // The seed -1 is subtracted from IC1, giving 54774. The next step makes x1 63107, which is
    // below M2 and so becomes x2 unchanged.
    int32_t x1 = (IC1 + 1) % M1;
    x1 = (IA1 * x1 + IC1) % M1;
    int32_t x2 = x1 % M2;
    x1 = (IA1 * x1 + IC1) % M1;
    int32_t x3 = x1 % M3;
    float r[98];
    for (int j = 1; j <= 97; j++) {
        x1 = (IA1 * x1 + IC1) % M1;
        x2 = (IA2 * x2 + IC2) % M2;
        // x1 gives the coarse part and x2 / M2, below 1, fills the gap between two steps of x1.
        r[j] = (float)((x1 + x2 * (1.0 / M2)) * (1.0 / M1));
    }
    float expect[3];
    for (int k = 0; k < 3; k++) {
        x1 = (IA1 * x1 + IC1) % M1;
        x2 = (IA2 * x2 + IC2) % M2;
        x3 = (IA3 * x3 + IC3) % M3;
        // x3 runs from 0 to 242999, so j runs from 1 to 97 and r[0] is never used. For example
        // 121500 gives 1 + 48 = 49.
        int j = 1 + (97 * x3) / M3;
        expect[k] = r[j];
        // The slot is refilled only after its value has been taken; the other order would return
        // the new number.
        r[j] = (float)((x1 + x2 * (1.0 / M2)) * (1.0 / M1));
    }
    // The restarting call already draws a number, so it matches the first expected value. The
    // floats are compared exactly.
    EXPECT_EQ(restart, expect[0]);
    EXPECT_EQ(a, expect[1]);
    EXPECT_EQ(b, expect[2]);
}

TEST(Ran1, ExtremeNegativeSeedStaysInRange) {
    // This value has no positive counterpart in 32 bits, so simply negating it would overflow.
    int32_t seed = INT32_MIN;
    float f = ran1(&seed);
    EXPECT_GT(f, 0.0f);
    EXPECT_LT(f, 1.0f);
}

TEST(Strings, StrleftPadsAndCuts) {
    // Padding happens in place, so the buffer must have room for the full width and the
    // terminator.
    char a[16] = "abc";
    strleft(a, 5);
    EXPECT_STREQ(a, "abc  ");
    char b[16] = "abc";
    strleft(b, 2);
    EXPECT_STREQ(b, "ab");
}

TEST(Strings, StripEol) {
    struct Case { const char* in; const char* out; int ret; };
    // The result is the remaining length plus one if a line end was removed, be it one character
    // or two. A lone \r is not a line end: it stays and is counted.
    const Case cases[] = {
        {"line\r\n", "line", 5}, {"line\n", "line", 5}, {"line", "line", 4}, {"", "", 0},
        {"a\r", "a\r", 2},
    };
    for (const Case& c : cases) {
        char buf[32];
        std::strcpy(buf, c.in);
        EXPECT_EQ(strip_eol(buf), c.ret) << c.in;
        EXPECT_STREQ(buf, c.out);
    }
}

TEST(Strings, ToLowerAndStrskip) {
    char t[] = "Set TRANS On";
    to_lower(t);
    EXPECT_STREQ(t, "set trans on");
    char u[] = "[White \"Kasparov\"]";
    // The result points into the same buffer, just past the first match, so the closing quote is
    // still there.
    EXPECT_STREQ(strskip(u, "\""), "Kasparov\"]");
}

TEST(StringsDeathTest, StrskipWithoutPatternIsFatal) {
    char t[] = "abc";
    // The call ends the process with exit code 0, so it has to run in a death test's child.
    EXPECT_EXIT(strskip(t, "xyz"), ::testing::ExitedWithCode(0), "");
}

TEST(Paths, SimplifyPath) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"c:\\games\\pgn\\..\\", "c:\\games\\"},
        {".\\books\\..\\", ".\\"},
        {".\\..\\", ".\\..\\"},     // the parent of the start directory stays as it is
        {"c:\\..\\", "c:\\..\\"},   // fewer than three backslashes: unchanged
        {"..\\", "..\\"},
        {".\\pgn\\", ".\\pgn\\"},
    };
    for (const Case& c : cases) {
        char buf[64];
        std::strcpy(buf, c.in);
        simplify_path(buf);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

TEST(Paths, DosStyleNamesOpenHostFiles) {
    EXPECT_EQ(host_path("data\\pieces.bmp"), "data/pieces.bmp");
    EXPECT_EQ(host_path(".\\data\\pc8x16.fnt"), "./data/pc8x16.fnt");
    // a drive is the working directory
    EXPECT_EQ(host_path("c:\\tb"), "./tb");
    EXPECT_EQ(host_path("c:\\"), "./");
    EXPECT_EQ(host_path("c:"), ".");
    EXPECT_EQ(host_path("c:tb"), "./tb");
    EXPECT_EQ(host_path("books/book.htb"), "books/book.htb");
    Scratch_Dir scratch(Scratch_Dir::STAY, "zolt_file_test");
    ASSERT_TRUE(scratch.ok());
    const std::string d = scratch.path;
    mkdir((d + "/sub").c_str(), 0755);
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // it is read.
    std::ofstream(d + "/sub/x.pgn") << "hello";
    std::string dos = d + "\\sub\\x.pgn";
    EXPECT_TRUE(fexist(dos.c_str()));
    EXPECT_FALSE(fexist((d + "\\sub\\missing.pgn").c_str()));
    FILE* f = zolt_fopen(dos.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[8] = {0};
    EXPECT_EQ(std::fread(buf, 1, 5, f), 5u);
    std::fclose(f);
    EXPECT_STREQ(buf, "hello");
}

TEST(Paths, DirectoryListsSubdirectoriesThenMatchingFiles) {
    Scratch_Dir scratch(Scratch_Dir::STAY, "zolt_dir_test");
    ASSERT_TRUE(scratch.ok());
    const std::string d = scratch.path;
    mkdir((d + "/zeta").c_str(), 0755);
    mkdir((d + "/alpha").c_str(), 0755);
    mkdir((d + "/b.pgn").c_str(), 0755);  // a directory named like a file stays a directory
    // Created out of order to show the sorting; notes.txt has another extension and pgn has no
    // dot, so neither is listed.
    for (const char* n : {"c.pgn", "a.pgn", "notes.txt", "pgn"}) std::ofstream(d + "/" + n) << "x";
    std::string dos = d + "\\";
    int dirs = 0, files = 0;
    char** list = directory(dos.c_str(), "pgn", &dirs, &files);
    std::vector<std::string> got;
    for (int i = 0; list[i]; i++) got.push_back(list[i]);
    EXPECT_EQ(dirs, 5);
    EXPECT_EQ(files, 2);
    std::vector<std::string> want = {".", "..", "alpha", "b.pgn", "zeta", "a.pgn", "c.pgn"};
    EXPECT_EQ(got, want);
    // Only the array may be looked at after this: its first slot is then null, as in an empty
    // list.
    free_directory(list);
    EXPECT_EQ(list[0], nullptr);
}
