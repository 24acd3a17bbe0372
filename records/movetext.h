#ifndef ZOLT_RECORDS_MOVETEXT_H
#define ZOLT_RECORDS_MOVETEXT_H

// The words of game texts: one scanner takes the words of a line for the
// PGN reader and for the book builders, and the PGN reader's move text is
// sorted into results, move numbers, annotation signs and moves.

// Takes the words of a text: runs of characters between the characters that
// end a word (and the end of the text). A word longer than the caller keeps
// is cut, and the rest of it passed over.
class Word_Scanner {
 public:
  constexpr explicit Word_Scanner(const char* end_chars) : ends() {
    ends[0] = true;
    for (const char* c = end_chars; *c; c++) ends[(unsigned char)*c] = true;
  }
  bool ends_word(char c) const { return ends[(unsigned char)c]; }
  // Passes over the characters that end words, up to the next word or the end.
  char* skip(char* p) const {
    while (*p && ends_word(*p)) p++;
    return p;
  }
  // Characters of the word at p.
  int length(const char* p) const {
    int n = 0;
    while (!ends_word(p[n])) n++;
    return n;
  }
  // Copies the word at p into word (at most keep characters, and a NUL) and
  // returns where the text goes on after it.
  char* word(char* p, char* word, int keep) const {
    int n = 0;
    for (; !ends_word(*p); p++)
      if (n < keep) word[n++] = *p;
    word[n] = 0;
    return p;
  }

 private:
  bool ends[256];   // the end of the text (NUL) always ends a word
};

extern const Word_Scanner blank_words;   // words between blanks and tabs
// Words of PGN move text: these end also at line-end and page characters,
// at braces, parentheses, brackets and the angle brackets of markup, and at
// the comment sign ';'.
extern const Word_Scanner move_words;

// A result token ends a game's move text: "1-0", "0-1", "1/2-1/2", "1/2", "*".
bool pgn_is_result(const char* word);

// What a word of the move text is.
enum Word_Kind { WORD_RESULT, WORD_NUMBER, WORD_GLYPH, WORD_MOVE, WORD_OTHER };

// Sorts a word (its Unicode dashes, halves and figurines rewritten in ASCII
// first, in place) and, for a move, leaves the move text in move (24
// characters at most): move numbers glued to it ("12.e4", "4..Be7") and the
// marks after it are cut off, and it has the forms the move parser reads.
Word_Kind classify_word(char* word, char* move);

// The standard form of a result word ("1-0", "0-1", "1/2-1/2", "*").
const char* result_of(const char* word);

// An ECO code at the start of a line, such as B20: an upper-case letter and
// two digits, the first len characters of w being the line's first word.
bool is_eco_word(const char* w, int len);

#endif
