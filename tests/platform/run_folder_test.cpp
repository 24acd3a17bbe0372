/*
 * Checks how program file names turn into host paths, how the installed data and the per-user
 * folder are found, and how a run folder is filled with links to that data. A last test covers
 * telling message lines from other output by their first characters. The run folder setting and
 * the environment belong to the whole process, so the tests that change them put them back; the
 * others build small installed trees in a scratch folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/file.h"
#include "platform/output.h"
#include "platform/run_folder.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace {

// The run folder for one test, set back to the current folder afterwards.
struct Run_Folder {
  explicit Run_Folder(const std::string& folder) { set_run_folder(folder.c_str()); }
  // Runs even when a failed ASSERT leaves the test early. It does not bring back an earlier run
  // folder, so two of these objects must not be nested.
  ~Run_Folder() { set_run_folder(""); }
};

bool is_link(const std::string& path) {
  struct stat st;
  // lstat looks at the link itself, where stat would follow it and report the target. A link that
  // leads nowhere therefore still counts as one.
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string link_target(const std::string& path) {
  char buffer[4096];
  const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
  // readlink adds no closing zero, so the length has to come from n. A missing path or one that is
  // no link gives -1 and so an empty string.
  return n > 0 ? std::string(buffer, (size_t)n) : std::string();
}

// An installed data folder: prefix/share/zolt with data/, books/ and tb/.
std::string make_installed(const Scratch_Dir& dir) {
  const std::string data = dir.file("prefix/share/zolt");
  for (const char* sub : {"prefix", "prefix/bin", "prefix/share", "prefix/share/zolt",
                          "prefix/share/zolt/data", "prefix/share/zolt/books", "prefix/share/zolt/tb"})
    EXPECT_EQ(mkdir(dir.file(sub).c_str(), 0777), 0) << sub;
  write_file(dir.file("prefix/bin/zolt"), "program");
  write_file(data + "/data/pieces.bmp", "pieces");
  write_file(data + "/data/eco.htb", "eco");
  write_file(data + "/books/book.htb", "book");
  write_file(data + "/tb/KK.tbw", "marker");
  return data;
}

}  // namespace

TEST(RunFolder, ProgramNamesGoToTheRunFolderAndStayAsTheyAreInTheCurrentOne) {
  struct Case {
    const char* name;
    const char* in_current;   // run_file with the current folder as run folder
    const char* in_run;       // with the run folder /r/z
  };
  const Case cases[] = {
      {"zolt.set", "zolt.set", "/r/z/zolt.set"},
      {"data\\pieces.bmp", "data\\pieces.bmp", "/r/z/data/pieces.bmp"},
      {".\\data\\pc8x16.fnt", ".\\data\\pc8x16.fnt", "/r/z/data/pc8x16.fnt"},
      {"books/book.htb", "books/book.htb", "/r/z/books/book.htb"},
      {"/elsewhere/x.htb", "/elsewhere/x.htb", "/elsewhere/x.htb"},
      {"c:\\tb", "c:\\tb", "c:\\tb"},
  };
  for (const Case& c : cases) EXPECT_EQ(run_file(c.name), c.in_current) << c.name;
  EXPECT_EQ(host_path("c:\\tb"), "./tb");
  EXPECT_EQ(host_path("c:tb"), "./tb");
  Run_Folder run("/r/z");
  for (const Case& c : cases) EXPECT_EQ(run_file(c.name), c.in_run) << c.name;
  // the program's drive is its run folder; other names keep their folder
  EXPECT_EQ(host_path("c:\\tb"), "/r/z/tb");
  EXPECT_EQ(host_path("c:tb"), "/r/z/tb");
  EXPECT_EQ(host_path("games\\my.pgn"), "games/my.pgn");
}

TEST(RunFolder, InstalledDataIsFoundFromTheProgramsFolder) {
  Scratch_Dir dir(Scratch_Dir::STAY);
  const std::string data = make_installed(dir);
  // The answer is compared with the resolved path, so bin/../share/zolt has to come back without
  // its dots and links. realpath allocates the string, hence the free below.
  char* real = realpath(data.c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(installed_data_folder(dir.file("prefix/bin/zolt"), "../share/zolt"), real);
  free(real);
  // a program without its data beside it (one in its build folder)
  EXPECT_EQ(installed_data_folder(dir.file("prefix/zolt"), "../share/zolt"), "");
  // A bare program name has no folder to start from, so nothing is found.
  EXPECT_EQ(installed_data_folder("zolt", "../share/zolt"), "");
  EXPECT_TRUE(holds_run_files(data));
  EXPECT_FALSE(holds_run_files(dir.file("prefix")));
}

TEST(RunFolder, PerUserFolderFollowsXdgDataHomeThenHome) {
  const char* keep_xdg = getenv("XDG_DATA_HOME");
  const char* keep_home = getenv("HOME");
  // Copied before the first setenv, which may invalidate what getenv returned. The two pointers
  // serve afterwards only to tell whether a variable was set.
  const std::string xdg = keep_xdg ? keep_xdg : "", home = keep_home ? keep_home : "";
  setenv("HOME", "/home/someone", 1);
  setenv("XDG_DATA_HOME", "/data/someone", 1);
  EXPECT_EQ(per_user_folder(), "/data/someone/zolt");
  // a relative XDG_DATA_HOME is not to be used
  setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(per_user_folder(), "/home/someone/.local/share/zolt");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(per_user_folder(), "/home/someone/.local/share/zolt");
  // No else is needed here, since XDG_DATA_HOME is already unset at this point; HOME still holds
  // the test's value.
  if (keep_xdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  if (keep_home) setenv("HOME", home.c_str(), 1);
  else unsetenv("HOME");
}

TEST(RunFolder, FirstRunMakesTheFolderWithLinksAndLaterRunsKeepTheUsersFiles) {
  Scratch_Dir dir(Scratch_Dir::STAY);
  const std::string data = make_installed(dir);
  const std::string run = dir.file("home/.local/share/zolt");
  std::string error;
  // Nothing under home exists yet, so this call has to make all four levels of the path.
  ASSERT_TRUE(fill_run_folder(run, data, error)) << error;
  EXPECT_TRUE(holds_run_files(run));
  // folders of their own, files as links to the installed ones
  EXPECT_FALSE(is_link(run + "/books"));
  EXPECT_TRUE(is_link(run + "/books/book.htb"));
  EXPECT_EQ(link_target(run + "/books/book.htb"), data + "/books/book.htb");
  EXPECT_EQ(read_file(run + "/tb/KK.tbw"), "marker");

  // the user's own files stay; a link that leads nowhere is made again, a
  // file installed later is added
  write_file(run + "/zolt.set", "set language dutch\n");
  write_file(run + "/books/mine.htb", "my book");
  // The link goes first: writing through it could change the installed eco.htb instead of giving
  // the user a file of his own.
  ASSERT_EQ(unlink((run + "/data/eco.htb").c_str()), 0);
  write_file(run + "/data/eco.htb", "my eco");
  ASSERT_EQ(unlink((run + "/tb/KK.tbw").c_str()), 0);
  ASSERT_EQ(symlink((dir.path + "/gone").c_str(), (run + "/tb/KK.tbw").c_str()), 0);
  write_file(data + "/tb/KQK.tbw", "kqk");
  // The second call meets three cases: eco.htb is now a plain file and is left alone, KK.tbw is a
  // dead link and is replaced, and KQK.tbw is new and gets added.
  ASSERT_TRUE(fill_run_folder(run, data, error)) << error;
  EXPECT_EQ(read_file(run + "/zolt.set"), "set language dutch\n");
  EXPECT_EQ(read_file(run + "/books/mine.htb"), "my book");
  EXPECT_EQ(read_file(run + "/data/eco.htb"), "my eco");
  EXPECT_EQ(read_file(run + "/tb/KK.tbw"), "marker");
  EXPECT_EQ(read_file(run + "/tb/KQK.tbw"), "kqk");
}

TEST(RunFolder, AFolderThatCannotBeMadeIsTold) {
  Scratch_Dir dir(Scratch_Dir::STAY);
  const std::string data = make_installed(dir);
  // A folder cannot be made below a plain file, whatever rights the user running the test has, so
  // the failure does not hang on permissions.
  write_file(dir.file("plain"), "a file, not a folder");
  std::string error;
  EXPECT_FALSE(fill_run_folder(dir.file("plain/zolt"), data, error));
  EXPECT_FALSE(error.empty());
}

TEST(Output, WarningLinesAreTheMessages) {
  struct Case {
    const char* start;
    bool message, decided;
  };
  // decided tells whether more characters could still change the answer. "warn" may yet grow into
  // "warning:", so it stays open, while "warnings are" is settled at the s, where the colon would
  // have to be, and "e2e4 20" at its second character.
  const Case cases[] = {
      {"warning: unknown command", true, true}, {"warning:", true, true},
      {"warn", false, false},                   {"error in find_move()", true, true},
      {"e2e4 20", false, true},                 {"eval = 3", false, true},
      {"nodes 20", false, true},                {"", false, false},
      {"zolt plays e5", false, true},           {"warnings are", false, true},
  };
  for (const Case& c : cases) {
    // Set afresh for each case, so that a true left from the case before cannot pass for an
    // answer.
    bool decided = false;
    EXPECT_EQ(is_message_start(c.start, (int)std::string(c.start).size(), &decided), c.message) << c.start;
    EXPECT_EQ(decided, c.decided) << c.start;
  }
}
