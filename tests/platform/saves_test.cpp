// Saves that never lose the file they replace. Every writer of the program
// that replaces a file is run in a child process and stopped with SIGKILL
// after its new file is complete but before the rename, at every step of
// its writing, and at random moments; and it meets a full disk. In every
// case each file it writes is either the old one, intact, or one of the
// complete versions the writer produces when it is not stopped.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "control/command.h"
#include "platform/file.h"
#include "control/graphics.h"
#include "platform/atomic_file.h"
#include "records/annotate.h"
#include "records/book.h"
#include "records/bookbuild.h"
#include "records/eco.h"
#include "records/polyglot.h"
#include "records/san.h"
#include "records/tga.h"
#include "search/brute.h"
#include "search/time.h"
#include "tests/support/records_fixture.h"

namespace {

// ---------------------------------------------------------------- inputs

// Games of legal moves chosen by a fixed generator, as PGN text.
std::string random_games(int games, int plies, unsigned seed) {
  std::mt19937 pick(seed);
  std::string text;
  for (int g = 0; g < games; g++) {
    setup_initial_position();
    text += "[Event \"g" + std::to_string(g) + "\"]\n[Result \"*\"]\n\n";
    for (int p = 0; p < plies; p++) {
      legal_movegen();
      int n = stp->last_move - stp->first_move;
      if (n == 0) break;
      uint32_t move = movelist[stp->first_move + (int)(pick() % (unsigned)n)];
      char san[16];
      sprint_san(san, move);
      if (p % 2 == 0) text += std::to_string(p / 2 + 1) + ". ";
      text += std::string(san) + " ";
      game_playmove(move);
    }
    text += "*\n\n";
  }
  setup_initial_position();
  legal_movegen();
  return text;
}

// A table of positions along a few random games.
void fill_book(int slots, int games) {
  book_hash.make(slots);
  std::mt19937 pick(7);
  for (int g = 0; g < games; g++) {
    setup_initial_position();
    for (int p = 0; p < 16; p++) {
      legal_movegen();
      int n = stp->last_move - stp->first_move;
      if (n == 0) break;
      game_playmove(movelist[stp->first_move + (int)(pick() % (unsigned)n)]);
      bool found;
      Book_Entry* e = book_hash.address_w(stp->pos_key, found);
      if (e) e->count++;
      book_hash.grow_if_full();
    }
  }
  setup_initial_position();
  legal_movegen();
}

void no_input() {}
void games_input() { write_file("g.pgn", random_games(60, 24, 11)); }
void eco_input() {
  write_file("ecomast.txt",
             "A00 Polish opening\n1. b4 *\n\nB20 Sicilian defence\n1. e4 c5 *\n\n"
             "B21 Sicilian, Smith-Morra gambit\n1. e4 c5 2. d4 *\n\nC20 King's pawn game\n1. e4 e5 *\n");
}
void eco_source_input() {
  write_file("src.pgn",
             "[ECO \"B20\"]\n[Opening \"Sicilian\"]\n\n1. e4 c5 *\n\n"
             "[ECO \"C20\"]\n[Opening \"King's pawn\"]\n[Variation \"open\"]\n\n1. e4 e5 *\n");
}

// ---------------------------------------------------------------- the saves

bool save_the_settings() { return save_settings(); }

bool save_the_game() {
  play_line("e4 e5 Nf3 Nc6 Bb5 a6");
  our_pgn_game.move_count = ply;
  for (int p = 0; p < ply; p++) our_pgn_game.moves[p] = stack[p].move_played;
  snprintf(our_pgn_game.fields[4], 21, "%s", "Someone");
  time_left[WHITE] = 41000;
  time_left[BLACK] = 39000;
  return save_position();
}

bool save_a_book() {
  fill_book(60000, 200);   // 720 KB: the file is written in several blocks
  return book_hash.save("mine.htb");   // what "savebook mine" does
}

bool build_a_book() { return make_book_pgn("g.pgn"); }

bool grow_a_book() {
  fill_book(853, 40);
  return book_hash.resize();
}

bool build_the_eco_files() { return make_eco(); }
bool convert_eco_source() { return eco_master_from_pgn("src.pgn", "ecomast.txt") > 0; }

bool export_a_book() {
  fill_book(853, 30);
  return polyglot_export("book.bin");
}

void annotation_input() { write_file("ann.pgn", "[Event \"a\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n\n[Event \"b\"]\n\n1. d4 d5 2. c4 *\n"); }

bool annotate_two_games() {
  depth_allowed = 2;
  if (!read_pgn_games("ann.pgn") || pgn_games_nr != 2) return false;
  setup_initial_position();
  return annotate("out.pgn", 5);
}

struct Save_Kind {
  const char* label;
  std::vector<std::string> files;   // the files this save replaces
  void (*prepare)();                // its inputs, written before the save
  bool (*run)();                    // the save; true when it says it worked
};

const Save_Kind kinds[] = {
    {"settings", {"zolt.set"}, no_input, save_the_settings},
    {"game", {"zolt.pos"}, no_input, save_the_game},
    {"savebook", {"mine.htb"}, no_input, save_a_book},
    {"make", {"pgn.htb", "tmp.htb"}, games_input, build_a_book},
    {"resize", {"tmp.htb"}, no_input, grow_a_book},
    {"ecomake", {"eco.htb", "eco.txt"}, eco_input, build_the_eco_files},
    {"ecomaster", {"ecomast.txt"}, eco_source_input, convert_eco_source},
    {"export", {"book.bin"}, no_input, export_a_book},
    {"annotate", {"out.pgn"}, annotation_input, annotate_two_games},
};

// ---------------------------------------------------------------- the child

// What the child does at the steps of its saves.
int stop_at_step = 0;           // SIGKILL at this step (counted from 1), 0: never
bool stop_before_rename = false;   // SIGKILL when a new file is complete
int steps_seen = 0;
const Save_Kind* recording = nullptr;   // keep every version of the files

void copy_file(const std::string& from, const std::string& to) { write_file(to.c_str(), read_file(from.c_str())); }

void on_step(int step) {
  steps_seen++;
  if (recording && step == ATOMIC_STEP_RENAMED) {
    for (const std::string& f : recording->files)
      if (fexist(f.c_str())) copy_file(f, "versions/" + f + "." + std::to_string(steps_seen));
  }
  if (stop_at_step == steps_seen || (stop_before_rename && step == ATOMIC_STEP_SYNCED))
    kill(getpid(), SIGKILL);
}

// Runs the save in a child in the current folder, its output into out.log;
// with a delay, the parent kills it after that many microseconds. Returns
// the wait status.
int run_child(const Save_Kind& kind, long long fail_after, int stop_step, bool before_rename,
              bool record, long delay_us = -1) {
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    FILE* log = freopen("out.log", "w", stdout);
    if (!log) _exit(3);
    dup2(fileno(stdout), 2);
    stop_at_step = stop_step;
    stop_before_rename = before_rename;
    recording = record ? &kind : nullptr;
    atomic_file_on_step(on_step);
    atomic_file_fail_after(fail_after);
    bool ok = kind.run();
    if (record) write_file("versions/steps", std::to_string(steps_seen));
    fflush(stdout);
    _exit(ok ? 0 : 1);
  }
  if (delay_us >= 0) {
    struct timespec t = {delay_us / 1000000, (delay_us % 1000000) * 1000};
    nanosleep(&t, nullptr);
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

std::vector<std::string> folder_names(const char* path) {
  std::vector<std::string> names;
  if (DIR* d = opendir(path)) {
    while (struct dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

bool ends_with(const std::string& s, const char* tail) {
  size_t n = strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

class Saves : public Records, public testing::WithParamInterface<int> {
 protected:
  const Save_Kind& kind() const { return kinds[GetParam()]; }

  void SetUp() override {
    Records::SetUp();
    // the writer's uninterrupted run gives every version a file may have
    ASSERT_EQ(mkdir("reference", 0755), 0);
    ASSERT_EQ(chdir("reference"), 0);
    ASSERT_EQ(mkdir("versions", 0755), 0);
    enter_run_folder_contents();
    struct timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    int status = run_child(kind(), -1, 0, false, true);
    clock_gettime(CLOCK_MONOTONIC, &b);
    duration_us = (b.tv_sec - a.tv_sec) * 1000000L + (b.tv_nsec - a.tv_nsec) / 1000;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << kind().label << " did not save: " << read_file("out.log");
    steps = atoi(read_file("versions/steps").c_str());
    for (const std::string& f : kind().files) {
      valid[f].insert(old_contents(f));
      for (const std::string& v : folder_names("versions"))
        if (v.rfind(f + ".", 0) == 0) valid[f].insert(read_file(("versions/" + v).c_str()));
      // the bytes of the new versions: what the save writes in all
      for (const std::string& v : valid[f])
        if (v != old_contents(f)) bytes += (long long)v.size();
    }
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_GT(steps, 0);
    ASSERT_GT(bytes, 0);
  }

  // A distinct old version of each file, as a reader would have it before.
  static std::string old_contents(const std::string& f) { return "the old " + f + "\n"; }

  // The inputs and the old files, in the current folder.
  void enter_run_folder_contents() {
    kind().prepare();
    for (const std::string& f : kind().files) write_file(f.c_str(), old_contents(f));
  }

  // A fresh folder of inputs and old files; the caller leaves it with "..".
  void enter_run_folder() {
    std::string name = "run" + std::to_string(runs++);
    ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
    ASSERT_EQ(chdir(name.c_str()), 0);
    enter_run_folder_contents();
  }

  // Every file is its old version or a complete new one.
  void expect_intact(const std::string& what) {
    for (const std::string& f : kind().files) {
      std::string now = read_file(f.c_str());
      EXPECT_TRUE(valid[f].count(now)) << kind().label << ", " << what << ": " << f << " holds "
                                       << now.size() << " bytes, none of its versions";
    }
  }

  std::map<std::string, std::set<std::string>> valid;
  int steps = 0;
  long long bytes = 0;
  long duration_us = 0;
  int runs = 0;
};

// Stopped when its new file is complete but not yet in place: the old file
// is there as it was.
TEST_P(Saves, StoppedBeforeTheRenameKeepsTheOldFile) {
  enter_run_folder();
  int status = run_child(kind(), -1, 0, true, false);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << kind().label;
  for (const std::string& f : kind().files)
    EXPECT_EQ(read_file(f.c_str()), old_contents(f)) << kind().label << ": " << f;
  ASSERT_EQ(chdir(".."), 0);
}

// Stopped at each step of its writing in turn (every block written, every
// file synced, every rename): never a file that is neither old nor whole.
TEST_P(Saves, StoppedAtAnyStepLeavesOldOrWholeFiles) {
  std::vector<int> at;
  for (int s = 1; s <= steps; s++) at.push_back(s);
  if (at.size() > 40) {
    // a long save: its first and last three steps and a sample between them
    std::mt19937 pick(1);
    std::shuffle(at.begin() + 3, at.end() - 3, pick);
    at.erase(at.begin() + 37, at.end() - 3);
  }
  for (int s : at) {
    enter_run_folder();
    int status = run_child(kind(), -1, s, false, false);
    EXPECT_TRUE(WIFSIGNALED(status)) << kind().label << " went past step " << s;
    expect_intact("stopped at step " + std::to_string(s) + " of " + std::to_string(steps));
    ASSERT_EQ(chdir(".."), 0);
  }
}

// Killed from outside at random moments of its run.
TEST_P(Saves, KilledAtRandomMomentsLeavesOldOrWholeFiles) {
  unsigned seed = (unsigned)time(nullptr);
  std::mt19937 pick(seed);
  std::uniform_int_distribution<long> moment(0, duration_us + duration_us / 5);
  for (int i = 0; i < 8; i++) {
    enter_run_folder();
    long delay = moment(pick);
    run_child(kind(), -1, 0, false, false, delay);
    expect_intact("killed after " + std::to_string(delay) + " us (seed " + std::to_string(seed) + ")");
    ASSERT_EQ(chdir(".."), 0);
  }
}

// A disk that runs full after some bytes: the save says it failed and why,
// the old file stays and no new file is left behind.
TEST_P(Saves, FullDiskKeepsTheOldFileAndIsReported) {
  for (long long room : {0LL, 1LL, 100LL, bytes / 2, bytes - 1}) {
    if (room >= bytes) continue;
    enter_run_folder();
    int status = run_child(kind(), room, 0, false, false);
    std::string log = read_file("out.log");
    std::string what = "a disk full after " + std::to_string(room) + " of " + std::to_string(bytes) + " bytes";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << kind().label << ", " << what;
    EXPECT_NE(log.find("could not be written (No space left on device)"), std::string::npos)
        << kind().label << ", " << what << ": " << log;
    expect_intact(what);
    for (const std::string& name : folder_names("."))
      EXPECT_FALSE(ends_with(name, ".tmp")) << kind().label << ", " << what << ": " << name << " left";
    ASSERT_EQ(chdir(".."), 0);
  }
}

std::string kind_name(const testing::TestParamInfo<int>& info) { return kinds[info.param].label; }

INSTANTIATE_TEST_SUITE_P(EveryKind, Saves,
                         testing::Range(0, (int)(sizeof kinds / sizeof kinds[0])), kind_name);

}  // namespace
