// Whole files written and read back in one call, for test inputs and for
// looking at what the program wrote.
#ifndef ZOLT_TESTS_SUPPORT_FILES_H
#define ZOLT_TESTS_SUPPORT_FILES_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Writes the bytes as the whole file; a file that cannot be written fails the test.
inline void write_file(const std::string& name, const std::string& contents) {
  FILE* f = fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr) << "cannot write " << name;
  const size_t written = fwrite(contents.data(), 1, contents.size(), f);
  EXPECT_EQ(fclose(f), 0) << name;
  EXPECT_EQ(written, contents.size()) << name;
}

// The bytes of a file; empty when it cannot be read.
inline std::string read_file(const std::string& name) {
  std::string s;
  FILE* f = fopen(name.c_str(), "rb");
  if (!f) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

inline bool file_exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

#endif
