// A fresh working directory for one test, removed afterwards: the record
// modules write fixed file names ("tmp.htb", "pgn.htb", "eco.htb") into the
// current directory, and tests run in parallel.
#ifndef ZOLT_TESTS_SUPPORT_SCRATCH_DIR_H
#define ZOLT_TESTS_SUPPORT_SCRATCH_DIR_H

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

class Scratch_Dir {
 public:
  Scratch_Dir() {
    char tmpl[] = "/tmp/zolt-records-XXXXXX";
    char* d = mkdtemp(tmpl);
    path = d ? d : "/tmp";
    char cwd[PATH_MAX];
    old = getcwd(cwd, sizeof cwd) ? cwd : ".";
    if (chdir(path.c_str()) != 0) path.clear();
  }
  ~Scratch_Dir() {
    if (chdir(old.c_str()) != 0) return;
    if (!path.empty() && path != "/tmp") {
      std::string cmd = "rm -rf '" + path + "'";
      if (system(cmd.c_str()) != 0) return;
    }
  }
  std::string path;

 private:
  std::string old;
};

#endif
