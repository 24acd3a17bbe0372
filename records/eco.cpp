/*
 * Compiles named opening lines into a table of positions and a list of names, and looks up the
 * board's position in them. The two are tied by number: a slot value of k + 2 points at entry k of
 * eco_line, so the table and names must come from the same run. make_eco plays each line through
 * the PGN reader and fills both, load_eco brings a written pair back, and eco_classify needs one
 * of them to have run first. A separate converter turns a PGN file into master text of the kind
 * make_eco reads.
 */
#include "records/eco.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/util.h"
#include "position/board.h"
#include "records/pgn.h"
#include "records/snapshot.h"

Eco_Hash eco_hash;
std::vector<std::string> eco_line;
char eco_name[102];

bool Eco_Hash::load(const char* name) {
  // The on-disk setting is switched off just for this load, so the classification is held in
  // memory, and is put back whether or not the load succeeds.
  bool keep = virtual_mode;
  virtual_mode = false;
  bool ok = Book_Hash::load(name);
  virtual_mode = keep;
  return ok;
}

bool make_eco() {
  PGNS in;
  if (!in.open("ecomast.txt")) {
    printf("warning: file ecomast.txt could not be opened \n");
    return false;
  }
  // The names and the table are written beside the old files and replace
  // them only when both are complete: a table whose values point into
  // another names file would show wrong openings.
  Atomic_File names_out;
  if (!names_out.open("eco.txt")) {
    report_unwritten("eco.txt", names_out.error_number());
    return false;
  }
  FILE* names = names_out.stream();
  // Reading the entries plays their moves on the engine's own board, so the position there is
  // saved first and restored at the end.
  Position_Snapshot* s = new Position_Snapshot;
  snapshot_take(*s);
  eco_hash.make(853);
  eco_line.clear();
  PGN* entry = new PGN;
  int k = 0;
  eco_name[0] = 0;
  while (entry->read(in)) {
    char name[102];
    snprintf(name, sizeof name, "%s", eco_name);
    strip_eol(name);
    // A name starting with X has its first three characters blanked, so its code is not shown but
    // the text keeps its column.
    if (name[0] == 'X') {
      for (int i = 0; i < 3 && name[i]; i++) name[i] = ' ';
    }
    fprintf(names, "%s\n", name);
    eco_line.push_back(name);
    // every position of the line, from the initial one to its end
    for (int p = 0; p <= ply; p++) {
      bool found;
      Book_Entry* e = eco_hash.address_w(stack[p].pos_key, found);
      if (e) {
        if (p == ply)
          e->count = (uint32_t)k + 2;
        else if (!found)
          e->count = 1;
      }
      // Growing comes after the value is stored, because e points into the table as it was before.
      eco_hash.grow_if_full();
    }
    k++;
    fprintf(stderr, "%7d %c", k, '\r');
  }
  fprintf(stderr, "\n");
  delete entry;
  in.close();
  Atomic_File table_out;
  bool ok = table_out.open("eco.htb");
  if (ok) eco_hash.write(table_out.stream());
  ok = ok && table_out.finish();
  if (!ok) {
    report_unwritten("eco.htb", table_out.error_number());
  } else if (!names_out.finish() || !names_out.commit()) {
    report_unwritten("eco.txt", names_out.error_number());
    ok = false;
  } else if (!table_out.commit()) {
    // both files were complete beside the old ones, so only a rename in the
    // same folder failed here; the classification checks that a value names
    // a line of the names file
    report_unwritten("eco.htb", table_out.error_number());
    ok = false;
  }
  names_out.abandon();
  table_out.abandon();
  eco_hash.report();
  snapshot_restore(*s);
  delete s;
  return ok;
}

static bool read_names(const char* name) {
  FILE* f = zolt_fopen(name, "r");
  if (!f) {
    printf("warning: file %s could not be opened! \n", name);
    return false;
  }
  eco_line.clear();
  char line[256];
  while (fgets(line, sizeof line, f)) {
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] != '\n' && !feof(f)) {
      // a name longer than the buffer: keep its start, skip the rest
      int c;
      while ((c = fgetc(f)) != EOF && c != '\n') {
      }
    }
    strip_eol(line);
    // Empty lines are kept too, since a name is found by its line number.
    eco_line.push_back(line);
  }
  fclose(f);
  return true;
}

bool load_eco() {
  std::string table = run_file("eco.htb");
  std::string names = run_file("eco.txt");
  // The table's presence decides the folder for both files, so a table is not paired with names
  // from the other place.
  if (fexist(run_file("data\\eco.htb").c_str())) {
    table = run_file("data\\eco.htb");
    names = run_file("data\\eco.txt");
  }
  if (!eco_hash.load(table.c_str())) return false;
  read_names(names.c_str());
  return true;
}

const char* eco_classify() {
  if (!eco_hash.allocated) return nullptr;
  bool found;
  Book_Entry* e = eco_hash.address_r(stp->pos_key, found);
  // Values 0 and 1 name no line, and ruling them out first keeps the unsigned subtraction below
  // from wrapping.
  if (!found || !e || e->count < 2) return nullptr;
  size_t k = e->count - 2;
  if (k >= eco_line.size()) return nullptr;
  return eco_line[k].c_str();
}

void init_eco() { board_eco_name = eco_classify; }

static std::string tag_value(const std::string& line) {
  // The outermost quotes are used, so quotes inside the value survive. In [ECO "B20"] they stand
  // at 5 and 9, giving three characters from 6; a missing or single quote gives an empty text.
  size_t a = line.find('"');
  size_t b = line.rfind('"');
  if (a == std::string::npos || b <= a) return "";
  return line.substr(a + 1, b - a - 1);
}

int eco_master_from_pgn(const char* source, const char* target) {
  FILE* in = zolt_fopen(source, "r");
  if (!in) {
    printf("warning: file %s could not be opened \n", source);
    return -1;
  }
  Atomic_File target_out;
  if (!target_out.open(target)) {
    fclose(in);
    report_unwritten(target, target_out.error_number());
    return -1;
  }
  FILE* out = target_out.stream();
  std::string eco, opening, variation, sub, moves;
  int entries = 0;
  bool in_comment = false;
  char buf[4096];
  auto flush = [&]() {
    if (eco.empty() || moves.empty()) return;
    std::string name = eco + " " + opening;
    if (!variation.empty()) name += ", " + variation;
    if (!sub.empty()) name += ", " + sub;
    // With its line end and NUL, a name of 99 characters takes 101 bytes and fits eco_name.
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
    // An ECO tag closes the entry before it and opens a new one, so it must precede the other tags
    // of its game.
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
  // No ECO tag follows the last entry, so it is written here.
  flush();
  fclose(in);
  if (!target_out.commit()) {
    report_unwritten(target, target_out.error_number());
    return -1;
  }
  return entries;
}
