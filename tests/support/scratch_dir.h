// A fresh folder under /tmp for one test, removed with everything in it when
// the object goes. Entered (the default), it is the working directory
// meanwhile and the one before comes back afterwards: the program reads and
// writes fixed file names ("zolt.set", "pgn.htb", "eco.htb") in the current
// directory, and tests run in parallel. A folder that cannot be made or
// entered fails the test, and path is then empty.
#ifndef ZOLT_TESTS_SUPPORT_SCRATCH_DIR_H
#define ZOLT_TESTS_SUPPORT_SCRATCH_DIR_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class Scratch_Dir {
 public:
  enum Where { ENTER, STAY };

  // The folder is /tmp/ followed by the prefix and six random characters.
  explicit Scratch_Dir(Where where = ENTER, const std::string& prefix = "zolt-") {
    std::string pattern = "/tmp/" + prefix + "XXXXXX";
    if (!mkdtemp(&pattern[0])) {
      ADD_FAILURE() << "cannot make the scratch folder " << pattern;
      return;
    }
    path = pattern;
    if (where == STAY) return;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd) || chdir(path.c_str()) != 0) {
      ADD_FAILURE() << "cannot enter the scratch folder " << path;
      remove_folder();
      return;
    }
    old = cwd;
  }
  ~Scratch_Dir() {
    if (!old.empty() && chdir(old.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old;
    remove_folder();
  }
  Scratch_Dir(const Scratch_Dir&) = delete;
  Scratch_Dir& operator=(const Scratch_Dir&) = delete;

  bool ok() const { return !path.empty(); }
  // The full name of a file in the folder.
  std::string file(const std::string& name) const { return path + "/" + name; }

  std::string path;

 private:
  void remove_folder() {
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (error) ADD_FAILURE() << "cannot remove " << path << ": " << error.message();
    path.clear();
  }
  std::string old;   // the working directory before, when entered
};

#endif
