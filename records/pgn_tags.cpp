/*
 * Turns the tag text of a PGN game into stored data and back. starts_tag recognises a tag,
 * read_tag splits it into name and value, and store_tag puts these into the game twice: cut to
 * length in a field and whole in the list of tags. write_tags starts from the fields, so edits
 * made there win, and goes to the list for what the cut left out.
 */
#include "records/pgn_tags.h"

#include <cctype>
#include <cstring>

static bool is_tag_name_char(char c) { return isalnum((unsigned char)c) || c == '_'; }

bool starts_tag(const char* p) {
  if (*p != '[') return false;
  p++;
  while (*p == ' ' || *p == '\t') p++;
  // The first character after the blanks must be a letter, so "[12]" and "[%" are not taken for
  // tags.
  if (!isalpha((unsigned char)*p)) return false;
  while (is_tag_name_char(*p)) p++;
  return *p == ' ' || *p == '\t' || *p == '"' || *p == ']' || *p == 0;
}

char* read_tag(char* p, std::string& name, std::string& value) {
  name.clear();
  value.clear();
  p++;
  while (*p == ' ' || *p == '\t') p++;
  while (is_tag_name_char(*p)) name += *p++;
  while (*p == ' ' || *p == '\t') p++;
  if (*p == '"') {
    p++;
    while (*p && *p != '"') {
      // Only a quote or a backslash loses the backslash before it; before another character it
      // stays in the value.
      if (*p == '\\' && (p[1] == '"' || p[1] == '\\')) p++;
      value += *p++;
    }
    if (*p == '"') {
      p++;
    } else {  // no closing quote: the value ends at the bracket
      size_t n = value.size();
      while (n > 0 && (value[n - 1] == ']' || value[n - 1] == ' ')) n--;
      value.resize(n);
    }
  }
  char* close = strchr(p, ']');
  return close ? close + 1 : p + strlen(p);
}

void store_tag(PGN& game, const std::string& name, const std::string& value) {
  for (int i = 0; i < PGN_FIELDS; i++) {
    if (name == pgn_field_name[i]) {
      snprintf(game.fields[i], PGN_FIELD_LENGTH + 1, "%s", value.c_str());
      break;
    }
  }
  if (name == "FEN") snprintf(game.fen, PGN_FEN_LENGTH, "%s", value.c_str());
  game.tags.emplace_back(name, value);
}

static void put_escaped(FILE* f, const char* v) {
  for (; *v; v++) {
    if (*v == '"' || *v == '\\') fputc('\\', f);
    fputc(*v, f);
  }
}

// The whole value read with the game for known tag i while its field still
// holds what was read of it (the field keeps only the first 20 characters);
// the field itself once it has been edited.
static const char* tag_text(const PGN& g, int i) {
  const char* field = g.fields[i];
  for (const auto& t : g.tags) {
    if (t.first != pgn_field_name[i]) continue;
    // A value of 30 characters is compared with the field by its first 20; if they agree, all 30
    // are written.
    size_t shown = t.second.size() < (size_t)PGN_FIELD_LENGTH ? t.second.size() : (size_t)PGN_FIELD_LENGTH;
    if (strlen(field) == shown && t.second.compare(0, shown, field) == 0) return t.second.c_str();
    break;
  }
  return field;
}

static bool is_known_tag(const std::string& name) {
  for (int i = 0; i < PGN_FIELDS; i++)
    if (name == pgn_field_name[i]) return true;
  // These two are written from game.fen, so the list must not write them again.
  return name == "SetUp" || name == "FEN";
}

static void put_tag(FILE* f, const char* name, const char* value) {
  fprintf(f, "[%s \"", name);
  put_escaped(f, value);
  fprintf(f, "\"] \n");
}

// What a standard tag says when nothing is known.
static const char* const unknown_value[7] = {"?", "?", "????.??.??", "?", "?", "?", "*"};

void write_tags(FILE* f, const PGN& game, bool standard_tags) {
  for (int i = 0; i < PGN_FIELDS; i++) {
    const char* value = tag_text(game, i);
    // Field 6 takes game.result first and "*" only if that is empty too.
    if (!value[0] && i == 6 && standard_tags) value = game.result;
    if (!value[0] && standard_tags && i < 7) value = unknown_value[i];
    if (value[0]) put_tag(f, pgn_field_name[i], value);
  }
  for (const auto& t : game.tags)
    if (!is_known_tag(t.first)) put_tag(f, t.first.c_str(), t.second.c_str());
  if (game.fen[0]) fprintf(f, "[SetUp \"1\"] \n[FEN \"%s\"] \n", game.fen);
}
