// The words of game texts: the scanner the PGN reader and the book builders
// share, and the sorting of the PGN reader's move words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/movetext.h"

namespace {

std::vector<std::string> words_of(const Word_Scanner& s, const char* text, int keep) {
  std::string copy = text;
  std::vector<std::string> out;
  char* p = &copy[0];
  for (;;) {
    p = s.skip(p);
    if (!*p) break;
    char word[64];
    p = s.word(p, word, keep);
    out.push_back(word);
  }
  return out;
}

TEST(MoveText, WordsBetweenBlanksAndInMoveText) {
  using W = std::vector<std::string>;
  // the book builders split at blanks and tabs only
  EXPECT_EQ(words_of(blank_words, "  1. e4\te5  2.Nf3 {x} ", 24), (W{"1.", "e4", "e5", "2.Nf3", "{x}"}));
  EXPECT_EQ(words_of(blank_words, "", 24), W{});
  EXPECT_EQ(words_of(blank_words, " \t ", 24), W{});
  // a word longer than the caller keeps is cut, and its rest passed over
  EXPECT_EQ(words_of(blank_words, "abcdefgh ij", 4), (W{"abcd", "ij"}));
  // move text also ends words at braces, brackets, parentheses, markup and ';'
  EXPECT_EQ(words_of(move_words, "e4{c}e5(d5)Nf3[x]<b>Nc6;y\r\f\v", 60),
            (W{"e4", "c", "e5", "d5", "Nf3", "x", "b", "Nc6", "y"}));
  EXPECT_EQ(blank_words.length("e4 e5"), 2);
  EXPECT_EQ(move_words.length("Nf3(Nc3)"), 3);
  EXPECT_TRUE(move_words.ends_word('\0'));
  EXPECT_FALSE(blank_words.ends_word('{'));
}

TEST(MoveText, WordKinds) {
  struct Case {
    const char* word;
    Word_Kind kind;
    const char* move;   // the move text of a move
  };
  const Case cases[] = {
      {"1-0", WORD_RESULT, ""},          {"1/2", WORD_RESULT, ""},
      {"0.5-0.5", WORD_RESULT, ""},      {"\xC2\xBD-\xC2\xBD", WORD_RESULT, ""},   // ½-½
      {"1\xE2\x80\x93" "0", WORD_RESULT, ""},                                    // 1–0
      {"*", WORD_RESULT, ""},            {"12.", WORD_NUMBER, ""},
      {"12...", WORD_NUMBER, ""},        {"12", WORD_NUMBER, ""},
      {"...", WORD_NUMBER, ""},          {"$14", WORD_GLYPH, ""},
      {"!?", WORD_GLYPH, ""},            {"+-", WORD_GLYPH, ""},
      {"N", WORD_GLYPH, ""},             {"e.p.", WORD_GLYPH, ""},
      {"\xC2\xB1", WORD_GLYPH, ""},      // ±
      {"e4", WORD_MOVE, "e4"},           {"12.e4", WORD_MOVE, "e4"},
      {"4..Be7", WORD_MOVE, "Be7"},      {"Nf3+", WORD_MOVE, "Nf3"},
      {"Qxf7#", WORD_MOVE, "Qxf7"},      {"exd6e.p.", WORD_MOVE, "exd6"},
      {"e8=q", WORD_MOVE, "e8=Q"},       {"exd8N", WORD_MOVE, "exd8=N"},
      {"0-0-0", WORD_MOVE, "O-O-O"},     {"O-O!", WORD_MOVE, "O-O"},
      {"\xE2\x99\x98" "f3", WORD_MOVE, "Nf3"},                                   // ♘f3
      {"e2-e4", WORD_MOVE, "e2-e4"},     {"hello", WORD_OTHER, ""},
      {"Zf3", WORD_OTHER, ""},           {"e9", WORD_OTHER, ""},
  };
  for (const Case& c : cases) {
    char word[64];
    snprintf(word, sizeof word, "%s", c.word);
    char move[32] = "";
    EXPECT_EQ(classify_word(word, move), c.kind) << c.word;
    if (c.kind == WORD_MOVE) {
      EXPECT_STREQ(move, c.move) << c.word;
    }
  }
  EXPECT_STREQ(result_of("1/2"), "1/2-1/2");
  EXPECT_STREQ(result_of("0-1"), "0-1");
  EXPECT_TRUE(is_eco_word("B20 Sicilian", 3));
  EXPECT_FALSE(is_eco_word("B2", 2));
  EXPECT_FALSE(is_eco_word("b20", 3));
}

}  // namespace
