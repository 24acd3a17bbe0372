#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/command.h"
#include "control/main.h"
#include "eval/tb.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "search/minimax.h"
#include "tests/support/process_resources.h"
#include "tests/support/scratch_tablebase.h"

namespace {

// A scratch tablebase directory with hand-made files.
class Tablebase : public Scratch_Tablebase_Test {
protected:
    // A file of size bytes, all draws, with the given bytes set.
    void write_file(const char* name, int size, std::vector<std::pair<int, signed char>> bytes)
    {
        std::vector<signed char> data((size_t)size, 0);
        for (auto& b : bytes) data[(size_t)b.first] = b.second;
        std::string path = dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(data.data(), 1, data.size(), f);
        fclose(f);
        // files are read afresh from the next search on; these tests probe
        // without searching
        tablebase_forget();
    }
    static void setup(const char* fen)
    {
        char why[100] = "";
        ASSERT_TRUE(setup_fen_line(fen, why, sizeof why)) << fen << ": " << why;
    }
};

TEST_F(Tablebase, SquareNumberingAndFields)
{
    EXPECT_EQ(to_64(0x00), 0);
    EXPECT_EQ(to_64(0x07), 7);
    EXPECT_EQ(to_64(0x10), 8);
    EXPECT_EQ(to_64(0x77), 63);
    // the triangle a1 b1 c1 d1 b2 c2 d2 c3 d3 d4
    const int triangle[10] = {0, 1, 2, 3, 9, 10, 11, 18, 19, 27};
    int count = 0;
    for (int s = 0; s < 64; s++)
        if (tablebase_field_10[s] >= 0) count++;
    EXPECT_EQ(count, 10);
    for (int i = 0; i < 10; i++) EXPECT_EQ(tablebase_field_10[triangle[i]], i);
    for (int s = 0; s < 64; s++)
        EXPECT_EQ(tablebase_field_32[s], (s & 7) < 4 ? 4 * (s >> 3) + (s & 7) : -1) << s;
}

TEST_F(Tablebase, SymmetrySteps)
{
    // a key on h8 ends on a1 after the file and rank mirrors
    unsigned char key = 63, a = 62, b = 7;
    reflect(key, a, b);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(a, 1);   // g8 -> b8 -> b1
    EXPECT_EQ(b, 56);  // h1 -> a1 -> a8
    // a key on b3 lies above the diagonal and is transposed to c2
    key = 17;
    a = 0;
    b = 63;
    unsigned char c = 8;
    reflect(key, a, b, c);
    EXPECT_EQ(key, 10);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 63);
    EXPECT_EQ(c, 1);
    // the file mirror follows the key's file only
    key = 12;  // e2
    a = 0;
    b = 35;
    reflect_x(key, a, b);
    EXPECT_EQ(key, 11);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 36);
    key = 11;
    reflect_x(key, a, b);
    EXPECT_EQ(key, 11);
}

TEST_F(Tablebase, ByteDecoding)
{
    EXPECT_EQ(tablebase_decode(0, 3), 0);
    EXPECT_EQ(tablebase_decode(127, 3), 0);
    EXPECT_EQ(tablebase_decode(126, 3), 999999 - 4);
    EXPECT_EQ(tablebase_decode(-125, 3), 5 - 999999);
    EXPECT_EQ(tablebase_decode(126, 0), 999998);
    EXPECT_EQ(tablebase_decode(-126, 0), -999999);
    EXPECT_EQ(tablebase_decode(1, 0), 1000000 - 2 * 126);
}

TEST_F(Tablebase, FiftyMoveRule)
{
    // From the hundredth half-move on the position is drawn, unless the side
    // to move is checkmated
    use_tablebase = false;
    struct Case {
        const char* fen;
        bool known;
        int value;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 99 80", false, 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 100 80", true, 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 101 80", true, 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 150 80", true, 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 255 80", true, 0},
        {"R3k3/8/4K3/8/8/8/8/8 b - - 100 80", true, -999999},   // mated
        {"R3k3/8/4K3/8/8/8/8/8 b - - 120 80", true, -999999},
        {"R3k3/8/8/4K3/8/8/8/8 b - - 100 80", true, 0},         // in check, not mated
        {"k7/8/1Q6/8/8/8/8/7K b - - 100 80", true, 0},          // stalemate
    };
    for (const Case& c : cases) {
        setup(c.fen);
        legal_movegen();
        const int first = stp->first_move, last = stp->last_move;
        int value = 1;
        EXPECT_EQ(exact_eval(value), c.known) << c.fen;
        if (c.known) {
            EXPECT_EQ(value, c.value) << c.fen;
        }
        // the position's own move list is left as it was
        EXPECT_EQ(stp->first_move, first) << c.fen;
        EXPECT_EQ(stp->last_move, last) << c.fen;
    }
}

TEST_F(Tablebase, ThreefoldRepetition)
{
    use_tablebase = false;
    setup_initial_position();
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    int value = 1;
    for (int round = 0; round < 2; round++)
        for (const char* m : cycle) {
            legal_movegen();
            int from = (m[1] - '1') * 16 + (m[0] - 'a'), to = (m[3] - '1') * 16 + (m[2] - 'a');
            int index = 0;
            ASSERT_TRUE(find_move(from, to, index));
            ASSERT_TRUE(game_playmove(movelist[index]));
            if (round == 0 && m == cycle[3]) {
                // the initial position has occurred twice: no draw yet
                EXPECT_EQ(ply, 4);
                EXPECT_FALSE(exact_eval(value));
            }
        }
    EXPECT_EQ(ply, 8);
    EXPECT_EQ(stp->trans_num, 8);
    EXPECT_TRUE(exact_eval(value));
    EXPECT_EQ(value, 0);
}

TEST_F(Tablebase, MarkerFile)
{
    EXPECT_FALSE(tablebase_exists());
    write_file("KK.tbw", 1, {});
    EXPECT_TRUE(tablebase_exists());
}

// Black king c2 (key 10, field 5), white queen h8 (63), white king e4 (28).
static const int KQK_INDEX = (5 * 64 + 63) * 64 + 28;

TEST_F(Tablebase, KingAndQueenProbeBothFiles)
{
    write_file("KQK.tbw", 10 * 64 * 64, {{KQK_INDEX, 126}});
    write_file("KQK.tbb", 10 * 64 * 64, {{KQK_INDEX, -120}});
    int value = 0;
    setup("7Q/8/8/8/4K3/8/2k5/8 w - - 0 1");
    ASSERT_TRUE(exact_eval(value));
    EXPECT_EQ(value, 999998);
    // the same position mirrored in both axes reads the same byte
    setup("8/5k2/8/3K4/8/8/8/Q7 w - - 0 1");
    ASSERT_TRUE(exact_eval(value));
    EXPECT_EQ(value, 999998);
    // the lone king to move reads the .tbb file
    setup("7Q/8/8/8/4K3/8/2k5/8 b - - 0 1");
    ASSERT_TRUE(exact_eval(value));
    EXPECT_EQ(value, -999747 - 240);
    // the same material with colours exchanged: Black owns the queen
    setup("7q/8/8/8/4k3/8/2K5/8 b - - 0 1");
    ASSERT_TRUE(exact_eval(value));
    EXPECT_EQ(value, 999998);
}

TEST_F(Tablebase, ClassesAndOwners)
{
    struct Case {
        const char* fen;
        const char* name;  // nullptr: no class
        int         owner;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", nullptr, 0},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "KPK", WHITE},
        {"4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", "KPK", BLACK},
        {"4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1", "KPPK", WHITE},
        {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", "KRK", WHITE},
        {"4k3/8/8/8/8/8/8/2RQK3 w - - 0 1", "KQRK", WHITE},
        {"4k3/8/8/8/8/8/8/2NBK3 w - - 0 1", "KBNK", WHITE},
        {"4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", "KNNK", WHITE},
        {"3qk3/8/8/8/8/8/8/3RK3 w - - 0 1", "KQKR", BLACK},
        {"3rk3/8/8/8/8/8/8/3QK3 w - - 0 1", "KQKR", WHITE},
        {"3nk3/8/8/8/8/8/8/3BK3 w - - 0 1", "KBKN", WHITE},
        {"3bk3/8/8/8/8/8/8/3BK3 w - - 0 1", "KBKB", WHITE},
        {"4k3/8/8/8/8/8/4P3/3RK3 w - - 0 1", "KRPK", WHITE},
        {"4k3/4p3/8/8/8/8/8/3RK3 w - - 0 1", "KRKP", WHITE},
        {"4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", nullptr, 0},          // KPKP
        {"4k3/8/8/8/8/8/3PP3/3RK3 w - - 0 1", nullptr, 0},          // five men
        {"3nk3/8/8/8/8/8/4P3/4K3 w - - 0 1", "KNKP", BLACK},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        const char* name = nullptr;
        int owner = -1, index = -1;
        const bool found = tablebase_class(name, owner, index);
        if (!c.name) {
            EXPECT_FALSE(found) << c.fen;
            continue;
        }
        ASSERT_TRUE(found) << c.fen;
        EXPECT_STREQ(name, c.name) << c.fen;
        EXPECT_EQ(owner, c.owner) << c.fen;
        EXPECT_GE(index, 0) << c.fen;
    }
}

TEST_F(Tablebase, IndexFormulas)
{
    struct Case {
        const char* fen;
        int         index;
    };
    // hand-computed: squares as 8 x rank + file after the symmetry step
    const Case cases[] = {
        // KPK: pawn e2 (12) mirrors to d2 (11); k e8 60 -> d8 59; K e1 4 -> d1 3
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", (59 * 32 + 7) * 64 + 3},
        // KPPK: p1 = c2 (10), p2 = d3 (19, f32 11), no mirror; k a8 56, K h1 7
        {"k7/8/8/8/8/3P4/2P5/7K w - - 0 1", ((56 * 32 + 11) * 64 + 10) * 64 + 7},
        // KRK: k a1 (0, field 0), R b8 (57), K c3 (18)
        {"1R6/8/8/8/8/2K5/8/k7 w - - 0 1", (0 * 64 + 57) * 64 + 18},
        // KQRK: k d4 (27, field 9), Q a8 56 = X, R h1 7 = Y, K b6 41
        {"Q7/8/1K6/8/3k4/8/8/7R w - - 0 1", ((9 * 64 + 7) * 64 + 56) * 64 + 41},
        // KQKR: Z = r b1 (1, field 1), k h8 63, X = Q a5 32, K a2 8 (no step needed)
        {"7k/8/8/Q7/8/8/K7/1r6 w - - 0 1", ((1 * 64 + 63) * 64 + 32) * 64 + 8},
        // KRPK: p a2 (8, f32 4), k h8 63, R d1 3, K b1 1
        {"7k/8/8/8/8/8/P7/1K1R4 w - - 0 1", ((63 * 32 + 4) * 64 + 3) * 64 + 1},
        // KRKP: u's pawn b7 (49, f32 25), k a8 56, R d1 3, K h1 7
        {"k7/1p6/8/8/8/8/8/3R3K w - - 0 1", ((25 * 64 + 56) * 64 + 3) * 64 + 7},
    };
    for (const Case& c : cases) {
        setup(c.fen);
        const char* name = nullptr;
        int owner = -1, index = -1;
        ASSERT_TRUE(tablebase_class(name, owner, index)) << c.fen;
        EXPECT_EQ(index, c.index) << c.fen << " " << name;
    }
}

// The class table the probe and the generator share: man i of a class is
// letter i of its name; every man is one digit of the index; the one digit
// narrower than the board is the key's: the triangle (10) for a last man
// without pawns in the class, the half board (32) for a pawn.
TEST(TablebaseClasses, EveryLayoutFitsItsName)
{
    std::vector<std::string> names;
    for (const Tablebase_Class& c : tablebase_classes) {
        const std::string name = c.name;
        names.push_back(name);
        const Tablebase_Layout& l = *c.layout;
        const bool pawns = name.find('P') != std::string::npos;
        ASSERT_EQ(l.men, (int)name.size()) << name;
        EXPECT_EQ(l.full_symmetry, !pawns) << name;
        std::vector<int> digits;
        for (int t = 0; t < l.men; t++) {
            digits.push_back(l.term[t].man);
            const int wanted = l.term[t].man != l.key ? 64 : pawns ? 32 : 10;
            EXPECT_EQ(l.term[t].width, wanted) << name << " digit " << t;
        }
        std::sort(digits.begin(), digits.end());
        for (int i = 0; i < l.men; i++) EXPECT_EQ(digits[i], i) << name;
        if (pawns) EXPECT_EQ(name[l.key], 'P') << name;
        else EXPECT_EQ(l.key, l.men - 1) << name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST_F(Tablebase, PawnClassesOwnedByBlackReadTheirWhiteImage)
{
    // colours exchanged and ranks mirrored: the same class, index and file
    struct Case {
        const char* black_owns;
        const char* white_owns;
    };
    const Case cases[] = {
        {"4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1"},
        {"4k3/3pp3/8/8/8/8/8/4K3 b - - 0 1", "4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1"},
        {"3qk3/4p3/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/4P3/3QK3 b - - 0 1"},
        {"3rk3/8/8/8/8/8/1P6/4K3 w - - 0 1", "4k3/1p6/8/8/8/8/8/3RK3 b - - 0 1"},
    };
    for (const Case& c : cases) {
        const char *name1 = nullptr, *name2 = nullptr;
        int owner1 = -1, owner2 = -1, index1 = -1, index2 = -2;
        setup(c.black_owns);
        ASSERT_TRUE(tablebase_class(name1, owner1, index1)) << c.black_owns;
        const int to_move1 = side;
        setup(c.white_owns);
        ASSERT_TRUE(tablebase_class(name2, owner2, index2)) << c.white_owns;
        EXPECT_EQ(owner1, BLACK);
        EXPECT_EQ(owner2, WHITE);
        EXPECT_STREQ(name1, name2);
        EXPECT_EQ(index1, index2) << c.black_owns;
        EXPECT_EQ(owner1 == to_move1, owner2 == side) << c.black_owns;
    }
}

TEST_F(Tablebase, TwoPawnsNeverShareACell)
{
    // every placement of the two pawns (kings fixed, so no two placements are
    // mirror images) has its own index, pawns on both halves of the board too
    std::vector<int> seen;
    for (int a = 8; a < 56; a++)
        for (int b = a + 1; b < 56; b++) {
            char rows[8][9];
            for (auto& r : rows) snprintf(r, sizeof r, "%s", "........");
            rows[0][4] = 'K';
            rows[7][4] = 'k';
            rows[a >> 3][a & 7] = 'P';
            rows[b >> 3][b & 7] = 'P';
            std::string fen;
            for (int r = 7; r >= 0; r--) {
                int empty = 0;
                for (int f = 0; f < 8; f++) {
                    if (rows[r][f] == '.') {
                        empty++;
                        continue;
                    }
                    if (empty) fen += (char)('0' + empty);
                    empty = 0;
                    fen += rows[r][f];
                }
                if (empty) fen += (char)('0' + empty);
                if (r) fen += '/';
            }
            fen += " b - - 0 1";
            setup(fen.c_str());
            const char* name = nullptr;
            int owner = -1, index = -1;
            ASSERT_TRUE(tablebase_class(name, owner, index)) << fen;
            ASSERT_STREQ(name, "KPPK");
            ASSERT_GE(index, 0) << fen;
            seen.push_back(index);
        }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 48u * 47 / 2);
}

TEST_F(Tablebase, CastlingRightsAreNotInTheTables)
{
    // king e1 and rook h1: with the right to castle, O-O is a move the table
    // never counted
    write_file("KRK.tbw", 10 * 64 * 64, {});
    int value = 1;
    setup("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_FALSE(exact_eval(value));
    setup("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    EXPECT_TRUE(exact_eval(value));
}

TEST_F(Tablebase, MissingOrShortFilesAndSwitchOff)
{
    int value = 0;
    setup("7Q/8/8/8/4K3/8/2k5/8 w - - 0 1");
    EXPECT_FALSE(exact_eval(value));            // no file
    write_file("KQK.tbw", 100, {});
    EXPECT_FALSE(exact_eval(value));            // index beyond the end
    write_file("KQK.tbw", 10 * 64 * 64, {{KQK_INDEX, 126}});
    EXPECT_TRUE(exact_eval(value));
    use_tablebase = false;
    EXPECT_FALSE(exact_eval(value));
    use_tablebase = true;
    setup("4k3/8/8/8/8/8/8/4K3 w - - 0 1");    // bare kings match no class
    EXPECT_FALSE(exact_eval(value));
}

TEST_F(Tablebase, DistanceFromTheRoot)
{
    write_file("KQK.tbw", 10 * 64 * 64, {{KQK_INDEX, 126}});
    setup("7Q/8/8/8/4K3/8/2k5/8 w - - 0 1");
    int value = 0;
    ad = 3;
    ASSERT_TRUE(exact_eval(value));
    EXPECT_EQ(value, 999999 - 4);
    ad = 0;
}

}  // namespace

// Things in place of a table file that hold no table: each one reads as a
// missing file, and none of them may block (a named pipe waits for a writer
// when it is opened for reading the ordinary way).
TEST_F(Tablebase, PlacesThatHoldNoTableAreNotRead)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        bool marks;  // serves as the marker file
    };
    const Case cases[] = {
        {"empty file", [](const std::string& p) { fclose(fopen(p.c_str(), "wb")); }, true},
        {"directory", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }, false},
        {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string marker = dir + "/KK.tbw", table = dir + "/KQK.tbw";
        c.make(marker);
        EXPECT_EQ(tablebase_exists(), c.marks);
        c.make(table);
        tablebase_forget();
        int value = 0;
        setup("7Q/8/8/8/4K3/8/2k5/8 w - - 0 1");
        EXPECT_FALSE(exact_eval(value));
        EXPECT_FALSE(tablebase_probe("KQK", KQK_INDEX, WHITE, WHITE, value));
        remove(marker.c_str());
        remove(table.c_str());
    }
}

// Files are mapped once and the maps dropped at every forget: a long session
// keeps neither descriptors nor maps.
TEST_F(Tablebase, ManyForgetCyclesKeepNoDescriptorsOrMaps)
{
    write_file("KQK.tbw", 10 * 64 * 64, {{KQK_INDEX, 126}});
    write_file("KQK.tbb", 10 * 64 * 64, {});
    write_file("KRK.tbw", 10 * 64 * 64, {});
    setup("7Q/8/8/8/4K3/8/2k5/8 w - - 0 1");
    auto cycle = [] {
        int value = 0;
        tablebase_forget();
        EXPECT_TRUE(tablebase_probe("KQK", KQK_INDEX, WHITE, WHITE, value));
        EXPECT_TRUE(tablebase_probe("KQK", KQK_INDEX, WHITE, BLACK, value));
        EXPECT_TRUE(tablebase_probe("KRK", 0, WHITE, WHITE, value));
        EXPECT_FALSE(tablebase_probe("KBK", 0, WHITE, WHITE, value));
    };
    cycle();
    const int descriptors = open_descriptors(), maps = mapped_regions();
    for (int i = 0; i < 300; i++) cycle();
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_EQ(mapped_regions(), maps);
    tablebase_forget();
    EXPECT_LT(mapped_regions(), maps);
}
