#include "records/movetext.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "records/san.h"

constexpr Word_Scanner blank_words(" \t");
constexpr Word_Scanner move_words(" \t\r\v\f{}()[]<>;");

bool pgn_is_result(const char* w) {
  return !strcmp(w, "1-0") || !strcmp(w, "0-1") || !strcmp(w, "1/2-1/2") || !strcmp(w, "1/2") ||
         !strcmp(w, "*");
}

bool is_eco_word(const char* w, int len) {
  return len > 2 && isupper((unsigned char)w[0]) && isdigit((unsigned char)w[1]) && isdigit((unsigned char)w[2]);
}

// Rewrites the Unicode forms a word may use into ASCII: dashes and the minus
// sign become '-', "½" becomes "1/2", figurines become piece letters (a pawn's
// is dropped). Other characters are kept.
static void ascii_word(char* w) {
  char out[64];
  int n = 0;
  for (const unsigned char* p = (const unsigned char*)w; *p && n < 60;) {
    if (p[0] == 0xE2 && p[1] == 0x80 && p[2] >= 0x90 && p[2] <= 0x95) {  // U+2010..U+2015
      out[n++] = '-';
      p += 3;
    } else if (p[0] == 0xE2 && p[1] == 0x88 && p[2] == 0x92) {  // U+2212 minus
      out[n++] = '-';
      p += 3;
    } else if (p[0] == 0xE2 && p[1] == 0x80 && p[2] == 0xA6) {  // U+2026 ellipsis
      memcpy(out + n, "...", 3);
      n += 3;
      p += 3;
    } else if (p[0] == 0xC2 && p[1] == 0xBD) {  // U+00BD one half
      memcpy(out + n, "1/2", 3);
      n += 3;
      p += 2;
    } else if (p[0] == 0xE2 && p[1] == 0x99 && p[2] >= 0x94 && p[2] <= 0x9F) {  // U+2654..U+265F
      static const char letters[] = "KQRBNPKQRBNP";
      char c = letters[p[2] - 0x94];
      if (c != 'P') out[n++] = c;
      p += 3;
    } else {
      out[n++] = (char)*p++;
    }
  }
  out[n] = 0;
  memcpy(w, out, n + 1);
}

// Results in the short forms some files use.
static bool is_result_word(const char* w) {
  return pgn_is_result(w) || !strcmp(w, "0.5-0.5");
}

const char* result_of(const char* w) {
  if (!strcmp(w, "1-0") || !strcmp(w, "0-1") || !strcmp(w, "*")) return w;
  return "1/2-1/2";
}

// Signs that annotate a move or a position, as words of their own: the
// ASCII ones ("!?", "+-", "+/=", "=", "~", "N" for a novelty ...) and those
// written with Unicode symbols (every byte beyond ASCII, as in "±", "⩱",
// "∓", "∞", "□", "→").
static bool is_glyph_word(const char* w) {
  if (!strcmp(w, "N") || !strcmp(w, "TN") || !strcmp(w, "ep") || !strcmp(w, "e.p.") || !strcmp(w, "e.p")) return true;
  bool any = false;
  for (const unsigned char* p = (const unsigned char*)w; *p; p++) {
    if (*p >= 0x80 || strchr("!?+-=/~#", *p)) {
      any = true;
      continue;
    }
    return false;
  }
  return any;
}

// The syntax of a move: castling, or an optional piece letter, squares and
// files with 'x', ':' or '-' between, and a promotion letter (after '=' or
// not). Check and annotation marks must have been cut off.
static bool looks_like_move(const char* w) {
  if (!strncmp(w, "O-O", 3) || !strncmp(w, "OO", 2) || !strncmp(w, "o-o", 3)) {
    const char* r = w + (w[1] == '-' ? 3 : 2);
    if (!strncmp(r, "-O", 2) || !strncmp(r, "-o", 2)) r += 2;
    else if (*r == 'O' || *r == 'o') r++;
    return *r == 0;
  }
  const char* p = w;
  if (*p && strchr("KQRBNP", *p)) p++;
  int files = 0, ranks = 0;
  for (; *p; p++) {
    if (*p >= 'a' && *p <= 'h') files++;
    else if (*p >= '1' && *p <= '8') ranks++;
    else if (*p == 'x' || *p == ':' || *p == '-') continue;
    else break;
  }
  if (*p == '=') p++;
  if (*p && strchr("QRBNqrbn", *p)) p++;
  return *p == 0 && files >= 1 && ranks >= 1 && files <= 2 && ranks <= 2;
}

// Cuts what may follow a move in a word: "e.p." (glued or not), check and
// mate signs, annotation marks and Unicode signs. The word keeps "+" or
// "#" out: the parser finds the move without them.
static void cut_move_marks(char* w) {
  size_t n = strlen(w);
  for (;;) {
    if (n >= 4 && !strcmp(w + n - 4, "e.p.")) n -= 4;
    else if (n >= 3 && !strcmp(w + n - 3, "e.p")) n -= 3;
    else if (n >= 4 && !strcmp(w + n - 2, "ep") && w[n - 3] >= '1' && w[n - 3] <= '8') n -= 2;
    else if (n > 0 && ((unsigned char)w[n - 1] >= 0x80 || strchr("!?+#", w[n - 1]))) n--;
    else break;
    w[n] = 0;
  }
}

// A move number: digits, with dots or without ("12", "12.", "12...").
static bool is_move_number(const char* w) {
  if (!isdigit((unsigned char)*w)) return false;
  while (isdigit((unsigned char)*w)) w++;
  while (*w == '.') w++;
  return *w == 0;
}

Word_Kind classify_word(char* word, char* move) {
  ascii_word(word);
  if (is_result_word(word)) return WORD_RESULT;
  if (*word == '$') return WORD_GLYPH;
  if (is_move_number(word) || strspn(word, ".") == strlen(word)) return WORD_NUMBER;
  if (is_glyph_word(word)) return WORD_GLYPH;
  char cut[64];
  snprintf(cut, sizeof cut, "%s", word);
  cut_move_marks(cut);
  // what follows the last dot of a move number ("12.e4", "4..Be7")
  char* t = cut;
  if (isdigit((unsigned char)*t)) {
    char* d = t;
    while (isdigit((unsigned char)*d)) d++;
    if (*d == '.') {
      while (*d == '.') d++;
      t = d;
    }
  }
  if (!*t) return WORD_NUMBER;
  size_t n = strlen(t);
  if (n > 20) return WORD_OTHER;  // longer than any move
  memcpy(move, t, n + 1);
  normalise_move_token(move);
  char bare[32];
  snprintf(bare, sizeof bare, "%s", move);
  cut_move_marks(bare);
  return looks_like_move(bare) ? WORD_MOVE : WORD_OTHER;
}
