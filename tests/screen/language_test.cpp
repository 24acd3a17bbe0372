/*
 * Checks the screen texts of both languages, the index built over them and the piece letters. Each
 * language has one flat array of string pointers, in which a group's lines end with a null pointer
 * followed by an "@" entry. init_language() turns that array into text_index, so that
 * text_index[lang][group] points at the group's first line. The fixture rebuilds the index before
 * each test; the tests on structure walk it up to the terminators, while the others read single
 * lines through it.
 */
#include "position/move.h"
#include "screen/language.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const int GROUP_COUNT = 67; // groups 0..66

// The tables hold null pointers between the lines, so the null test must come before strcmp.
bool is_sep(const char* s) { return s != nullptr && std::strcmp(s, "@") == 0; }

// Counts up to the group's null pointer. The group must exist: an index entry past the last group
// is null and would be dereferenced here.
int line_count(int lang, int group) {
    int n = 0;
    while (text_index[lang][group][n] != nullptr)
        n++;
    return n;
}

class Language : public ::testing::Test {
  protected:
    void SetUp() override {
        // The language is a global that a test may change, so each test starts again from English.
        language = 0;
        init_language();
    }
};

TEST_F(Language, IndexWalkFindsEveryGroupInsideTheTable) {
    for (int lang = 0; lang < LANGUAGES; lang++) {
        const char** table = text[lang];
        for (int g = 0; g < GROUP_COUNT; g++) {
            const char** start = text_index[lang][g];
            // Fatal, because the checks below compare this pointer and read the entry before it.
            ASSERT_NE(start, nullptr) << "language " << lang << " group " << g;
            ASSERT_GE(start, table);
            ASSERT_LT(start, table + TEXT_TABLE_SIZE);
            // Group 0 has no group before it, so there is no separator to look for.
            if (g > 0) {
                EXPECT_TRUE(is_sep(start[-1])) << "group " << g << " does not follow a separator";
            }
        }
        // Index slots beyond the last group must stay null. A group added to the tables makes this
        // fail until GROUP_COUNT is raised.
        for (int g = GROUP_COUNT; g < TEXT_GROUPS; g++)
            EXPECT_EQ(text_index[lang][g], nullptr) << "language " << lang << " group " << g;

        // The last group is followed by the double separator, still inside the table.
        const char** p = text_index[lang][GROUP_COUNT - 1];
        // is_sep() is false for a null pointer, so the walk passes the group's terminator and
        // stops on the first "@" after it.
        while (!is_sep(*p))
            p++;
        // The second separator's position is checked before it is read.
        ASSERT_LT(p + 1 - table, TEXT_TABLE_SIZE);
        EXPECT_TRUE(is_sep(p[1]));
    }
}

TEST_F(Language, EveryGroupIsANullTerminatedListClosedBySeparator) {
    // A group is shown either as a title or as lines; both readings need the
    // null pointer right before the separator, and no stray separator inside.
    for (int lang = 0; lang < LANGUAGES; lang++) {
        for (int g = 0; g < GROUP_COUNT; g++) {
            int n = line_count(lang, g);
            EXPECT_GE(n, 1) << "language " << lang << " group " << g;
            for (int i = 0; i < n; i++)
                EXPECT_FALSE(is_sep(text_index[lang][g][i])) << "group " << g << " line " << i;
            // Entry n is the null pointer, so the separator is one further: a group of 7 lines has
            // null at 7 and "@" at 8.
            EXPECT_TRUE(is_sep(text_index[lang][g][n + 1])) << "language " << lang << " group " << g;
        }
    }
}

TEST_F(Language, BothLanguagesHaveTheSameGroupShapes) {
    for (int g = 0; g < GROUP_COUNT; g++) {
        int english = line_count(0, g);
        int dutch = line_count(1, g);
        if (g == 48) {
            // The Dutch key help needs one line more for the arrow keys.
            EXPECT_EQ(english, 7);
            EXPECT_EQ(dutch, 8);
        } else {
            EXPECT_EQ(english, dutch) << "group " << g;
        }
    }
    // Line counts pinned for English only; the loop above carries them over to Dutch. Changing a
    // group's length means changing its entry here.
    struct Shape {
        int group, lines;
    } shapes[] = {{0, 7}, {1, 8}, {2, 11}, {3, 9}, {4, 4}, {5, 17}, {6, 3}, {7, 2},  {8, 1},
                  {9, 8}, {10, 4}, {12, 2}, {29, 16}, {37, 9}, {53, 3}, {11, 1}, {62, 1},
                  {63, 1}, {64, 5}, {65, 1}, {66, 1}};
    for (const Shape& s : shapes)
        EXPECT_EQ(line_count(0, s.group), s.lines) << "group " << s.group;
}

TEST_F(Language, TextsFitOnTheScreenAndArePlainAscii) {
    // A text window holds at most 76 characters of the 8x16 font on a 640 wide screen.
    for (int lang = 0; lang < LANGUAGES; lang++)
        for (int g = 0; g < GROUP_COUNT; g++)
            for (int i = 0; text_index[lang][g][i] != nullptr; i++) {
                const char* s = text_index[lang][g][i];
                EXPECT_LE(std::strlen(s), 76u) << s;
                // Accepts codes 32 to 126. A byte above 127 fails whether char is signed or not:
                // it is either negative or too large.
                for (const char* c = s; *c; c++)
                    EXPECT_TRUE(*c >= 32 && *c < 127) << "group " << g << ": " << s;
            }
}

TEST_F(Language, ExactTexts) {
    struct Case {
        int group, line;
        const char* english;
        const char* dutch;
    } cases[] = {
        {0, 0, "File", "Bestand"},
        {0, 6, "Help", "Help"},
        {1, 2, "", ""},
        {1, 7, "Quit", "Einde"},
        {2, 10, "Computer - Computer", "Computer - Computer"},
        {3, 6, "Infinite", "Oneindig"},
        {4, 3, "0:12 sec/move extra", "0:12 sec/zet extra"},
        {5, 11, "Set colors ....", "Stel kleuren in    ..."},
        {5, 16, "Save options", "Bewaar instellingen"},
        {9, 3, "Load book (read/write)", "Laad boek (lezen/schrijven)"},
        {10, 2, "About Zolt", "Over Zolt"},
        {11, 0, "welcome", "welkom"},
        {12, 1, "version " ZOLT_VERSION, "versie " ZOLT_VERSION},
        {13, 0, "", ""},
        {16, 0, "about zolt", "over zolt"},
        {19, 0, "time     ", "tijd     "},
        {20, 0, "depth    ", "diepte   "},
        {22, 0, "main line", "hoofdvar."},
        {24, 0, "Mate !!", "   Mat !!   "},
        {25, 0, "Stalemate !!", "   Pat !!   "},
        {28, 0, "Black is out of time !!", "Zwart heeft geen tijd meer !!"},
        {29, 3, "'left arrow'   takeback one move", "'linker pijl'         een zet terugnemen"},
        {29, 15, "Context sensitive help can be obtained by pressing F1.",
         "Context gevoelige hulp kan worden verkregen door op F1 te drukken."},
        {37, 1, "input file:", "input file     :                       "},
        {37, 5, "seconds per move:", "seconds / move :                       "},
        {37, 8, "", ""},
        {40, 0, "white", " wit "},
        {44, 0, " initial ", " begin "},
        {47, 0, " done ", " klaar "},
        {48, 6, "The arrow keys can be used to run through a game.",
         "De pijltoetsen kunnen gebruikt worden"},
        {53, 2, "Set the analysis time per move", "Zet de analyse-tijd per zet."},
        {55, 0, "File not found!", "Bestand niet gevonden!"},
        {59, 0, "A king can be captured!", "Een koning kan worden geslagen!"},
        {60, 0, "white      black", "wit        zwart"},
        {62, 0, " takeback ", " terugzetten "},
    };
    // The comparison covers the whole string, so padding blanks in the dialog texts count as well.
    for (const Case& c : cases) {
        EXPECT_STREQ(text_index[0][c.group][c.line], c.english) << "group " << c.group;
        EXPECT_STREQ(text_index[1][c.group][c.line], c.dutch) << "group " << c.group;
    }
    EXPECT_STREQ(text_index[1][48][7], "om een partij na te spelen.");
    // The Dutch annotate dialog lines are all 39 characters wide.
    EXPECT_EQ(std::strlen(text_index[1][37][3]), 39u);
}

TEST_F(Language, SwitchingLanguageSwitchesTextsAndPieceLetters) {
    EXPECT_STREQ(text_index[language][0][1], "Game");
    EXPECT_EQ(piece_letter_index[language][4], 'N');
    // Only the variable changes, without another init_language(): the index already covers both
    // languages.
    language = 1;
    EXPECT_STREQ(text_index[language][0][1], "Partij");
    EXPECT_EQ(piece_letter_index[language][4], 'P');
    language = 0;
}

TEST_F(Language, PieceLetters) {
    // king, queen, rook, bishop, knight
    EXPECT_EQ(std::string(piece_letter_english), "KQRBN");
    // The order matches English, so one piece number serves both languages: entry 4 is the knight,
    // 'N' or 'P'.
    EXPECT_EQ(std::string(piece_letter_dutch), "KDTLP");
    // Compares addresses: the index must point at the letter arrays themselves.
    EXPECT_EQ(piece_letter_index[0], piece_letter_english);
    EXPECT_EQ(piece_letter_index[1], piece_letter_dutch);
}

// SetUp() has already run init_language() once, so the call here is the second. It must find the
// same groups at the same addresses and not append any after the last.
TEST_F(Language, InitIsRepeatable) {
    const char** before = text_index[1][48];
    init_language();
    EXPECT_EQ(text_index[1][48], before);
    EXPECT_EQ(text_index[1][GROUP_COUNT], nullptr);
}

} // namespace
