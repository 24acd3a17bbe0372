#include "records/eco.h"

#include <cstdio>
#include <cstring>

#include "control/file.h"
#include "control/util.h"
#include "position/board.h"
#include "records/pgn.h"
#include "records/snapshot.h"

Eco_Hash eco_hash;
std::vector<std::string> eco_line;
char eco_name[102];

bool Eco_Hash::load(const char* name) {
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
  FILE* names = zolt_fopen("eco.txt", "w");
  if (!names) {
    printf("warning: file eco.txt could not be opened for writing \n");
    return false;
  }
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
      eco_hash.grow_if_full();
    }
    k++;
    fprintf(stderr, "%7d %c", k, '\r');
  }
  fprintf(stderr, "\n");
  delete entry;
  in.close();
  bool ok = eco_hash.save("eco.htb");
  if (fclose(names) != 0) {
    printf("warning: file eco.txt could not be written \n");
    ok = false;
  }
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
    eco_line.push_back(line);
  }
  fclose(f);
  return true;
}

bool load_eco() {
  const char* table = "eco.htb";
  const char* names = "eco.txt";
  if (fexist("data\\eco.htb")) {
    table = "data\\eco.htb";
    names = "data\\eco.txt";
  }
  if (!eco_hash.load(table)) return false;
  read_names(names);
  return true;
}

const char* eco_classify() {
  if (!eco_hash.allocated) return nullptr;
  bool found;
  Book_Entry* e = eco_hash.address_r(stp->pos_key, found);
  if (!found || !e || e->count < 2) return nullptr;
  size_t k = e->count - 2;
  if (k >= eco_line.size()) return nullptr;
  return eco_line[k].c_str();
}
