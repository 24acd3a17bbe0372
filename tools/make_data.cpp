// Builds the program's default opening data:
//   make_data eco ECO_PGN DATA_DIR     the ECO table data/eco.htb and names data/eco.txt
//                                      from a PGN file of classified openings (ECO,
//                                      Opening, Variation and SubVariation tags)
//   make_data book BOOK_BIN BOOKS_DIR  the opening book books/book.htb from a ".bin" book
// The ECO file is first converted into the master-file form (a name line,
// the move text, "*"), which "ecomake" compiles.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/main.h"
#include "records/book.h"
#include "records/eco.h"
#include "records/polyglot.h"

static std::string tag_value(const std::string& line) {
  size_t a = line.find('"');
  size_t b = line.rfind('"');
  if (a == std::string::npos || b <= a) return "";
  return line.substr(a + 1, b - a - 1);
}

// One entry of the master file for each game of the classification file.
static int convert_eco(const char* source, const char* target) {
  FILE* in = fopen(source, "r");
  if (!in) {
    fprintf(stderr, "make_data: %s could not be opened\n", source);
    return -1;
  }
  FILE* out = fopen(target, "w");
  if (!out) {
    fclose(in);
    fprintf(stderr, "make_data: %s could not be written\n", target);
    return -1;
  }
  std::string eco, opening, variation, sub, moves;
  int entries = 0;
  bool in_comment = false;
  char buf[4096];
  auto flush = [&]() {
    if (eco.empty() || moves.empty()) return;
    std::string name = eco + " " + opening;
    if (!variation.empty()) name += ", " + variation;
    if (!sub.empty()) name += ", " + sub;
    if (name.size() > 99) name.resize(99);
    fprintf(out, "%s\n%s\n\n", name.c_str(), moves.c_str());
    entries++;
    eco.clear();
    opening.clear();
    variation.clear();
    sub.clear();
    moves.clear();
  };
  while (fgets(buf, sizeof buf, in)) {
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (in_comment) {
      if (line.find('}') != std::string::npos) in_comment = false;
      continue;
    }
    if (!line.empty() && line[0] == '{') {
      if (line.find('}') == std::string::npos) in_comment = true;
      continue;
    }
    if (line.rfind("[ECO ", 0) == 0) {
      flush();
      eco = tag_value(line);
    } else if (line.rfind("[Opening ", 0) == 0) {
      opening = tag_value(line);
    } else if (line.rfind("[Variation ", 0) == 0) {
      variation = tag_value(line);
    } else if (line.rfind("[SubVariation ", 0) == 0) {
      sub = tag_value(line);
    } else if (!line.empty() && line[0] != '[') {
      if (!moves.empty()) moves += "\n";
      moves += line;
    }
  }
  flush();
  fclose(in);
  if (fclose(out) != 0) return -1;
  return entries;
}

static bool copy_file(const char* from, const std::string& to) {
  FILE* a = fopen(from, "rb");
  if (!a) return false;
  FILE* b = fopen(to.c_str(), "wb");
  if (!b) {
    fclose(a);
    return false;
  }
  char buf[65536];
  size_t n;
  bool ok = true;
  while ((n = fread(buf, 1, sizeof buf, a)) > 0)
    if (fwrite(buf, 1, n, b) != n) ok = false;
  fclose(a);
  if (fclose(b) != 0) ok = false;
  return ok;
}

static std::string absolute(const char* path) {
  char buf[PATH_MAX];
  if (path[0] == '/') return path;
  if (!getcwd(buf, sizeof buf)) return path;
  return std::string(buf) + "/" + path;
}

int main(int argc, char** argv) {
  if (argc != 4 || (strcmp(argv[1], "eco") != 0 && strcmp(argv[1], "book") != 0)) {
    fprintf(stderr, "usage: make_data eco ECO_PGN DATA_DIR | make_data book BOOK_BIN BOOKS_DIR\n");
    return 2;
  }
  std::string source = absolute(argv[2]), target = absolute(argv[3]);
  mkdir(target.c_str(), 0755);
  init_all();
  // work in a scratch directory: the builders write fixed file names
  char scratch[] = "/tmp/zolt-data-XXXXXX";
  if (!mkdtemp(scratch) || chdir(scratch) != 0) {
    fprintf(stderr, "make_data: no scratch directory\n");
    return 1;
  }
  int status = 0;
  if (!strcmp(argv[1], "eco")) {
    int entries = convert_eco(source.c_str(), "ecomast.txt");
    if (entries <= 0 || !make_eco() || !copy_file("eco.htb", target + "/eco.htb") ||
        !copy_file("eco.txt", target + "/eco.txt")) {
      fprintf(stderr, "make_data: the ECO table could not be built\n");
      status = 1;
    } else {
      printf("ECO table: %d lines, %d positions\n", entries, (int)eco_hash.used);
    }
  } else {
    if (!polyglot_import(source.c_str()) || !book_hash.save("book.htb") ||
        !copy_file("book.htb", target + "/book.htb")) {
      fprintf(stderr, "make_data: the opening book could not be built\n");
      status = 1;
    } else {
      printf("opening book: %d positions in %d slots\n", (int)book_hash.used, (int)book_hash.size);
    }
  }
  std::string cmd = std::string("rm -rf '") + scratch + "'";
  if (chdir("/") == 0 && system(cmd.c_str()) != 0) fprintf(stderr, "make_data: %s is left\n", scratch);
  return status;
}
