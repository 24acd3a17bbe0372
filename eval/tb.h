#ifndef ZOLT_EVAL_TB_H
#define ZOLT_EVAL_TB_H

#include <cstdint>

#include "position/board.h"

// Exact values the search need not compute: the fifty-move rule, threefold
// repetition of the game's positions, and endgame tablebases for positions
// of at most four men. A tablebase is one file per material class and side
// to move ("KQK.tbw" when the side owning the first-named material is to
// move, "KQK.tbb" otherwise), a flat array of signed bytes indexed by the
// class's index formula, read one byte per probe.

extern char tablebase_dir[80];            // directory of the tablebase files
extern const signed char tablebase_field_10[64]; // a1-d1-d4 triangle -> 0..9, else -1
extern const signed char tablebase_field_32[64]; // files a-d -> 4 x rank + file, else -1

// How many times the game position at ply p occurred before it since the
// last irreversible move (the records at p - 2, p - 4, ... within its
// trans_num), counting no further than `enough`.
inline int earlier_occurrences(int p, int enough)
{
    const Stack& here = stack[p];
    int seen = 0;
    for (int q = p - 2; q >= p - here.trans_num && q >= 0 && seen < enough; q -= 2)
        if (stack[q].pos_key[0] == here.pos_key[0] && stack[q].pos_key[1] == here.pos_key[1]) seen++;
    return seen;
}

// True when the value of the current position is known; value is then for
// the side to move.
bool exact_eval(int& value);

// Whether tablebase_dir holds the marker file "KK.tbw".
bool tablebase_exists();

// Reads the byte at index of the class's file for the side to move (".tbw"
// when owner is to move, else ".tbb") and decodes it into a search value.
// A missing or short file, or a negative index, gives 0; tablebase_probe
// tells those cases apart.
int  tablebase_eval(const char* name, int index, int owner, int to_move);
bool tablebase_probe(const char* name, int index, int owner, int to_move, int& value);
// Probes that found their position (the engine protocol reports them and
// clears the count before a search).
extern thread_local int64_t count_tbhits;

// Drops the files read so far (they are read through memory maps kept from
// one probe to the next); the search calls it before it starts.
void tablebase_forget();

// The score of a tablebase byte c at ad plies from the root.
int  tablebase_decode(signed char c, int distance);

// The name of the material class of the current position and its owner, or
// false when the position falls in none (more than four men, bare kings ...).
bool tablebase_class(const char*& name, int& owner, int& index);

// The layout of the files, which the probe reads and the generator
// (tools/make_tablebases) writes. A class's men are numbered K (the owner's
// king), the owner's other men in the order of the class name, k, then the
// other side's man; the owner is White, pawns moving up. The index is a
// number in mixed radix whose digits, most significant first, are men's
// squares read through tablebase_field_10 (10 values), tablebase_field_32
// (32) or as they are (64), after a symmetry step that moves one man, the
// key, into the a1-d1-d4 triangle (reflect, classes without pawns) or onto
// files a-d (reflect_x, classes with pawns).
struct Tablebase_Term {
    int man;     // the man whose square this digit is
    int width;   // 10, 32 or 64
};
struct Tablebase_Layout {
    int men;                  // 3 or 4
    bool full_symmetry;       // reflect; else reflect_x
    int key;                  // the man whose square decides the symmetry step
    Tablebase_Term term[4];   // the digits, most significant first
};
struct Tablebase_Class {
    const char* name;                // "KQK", "KRPK", ...
    const Tablebase_Layout* layout;
};
const int TABLEBASE_CLASSES = 34;
// KQK KRK KBK KNK KPK, the ten classes of two pieces and the ten of one
// piece each in the order of the probe (KQQK ... KNNK, KQKQ ... KNKN), KQPK
// ... KNPK, KQKP ... KNKP, KPPK.
extern const Tablebase_Class tablebase_classes[TABLEBASE_CLASSES];

// The index of a position of the layout: sq holds the to_64 squares of the
// men in their order (they are moved by the symmetry step).
int tablebase_index(const Tablebase_Layout& layout, unsigned char* sq);

// 0x88 square -> 8 x rank + file.
unsigned char to_64(unsigned char square);

// Symmetry steps on to_64 squares, the first argument being the key square.
// reflect_x mirrors the files when the key is on files e-h; reflect also
// mirrors the ranks when the key is on ranks 5-8, then transposes when the key
// lies above the a1-h8 diagonal, so the key ends in the a1-d1-d4 triangle.
void reflect_x(unsigned char& key, unsigned char& a, unsigned char& b);
void reflect_x(unsigned char& key, unsigned char& a, unsigned char& b, unsigned char& c);
void reflect(unsigned char& key, unsigned char& a, unsigned char& b);
void reflect(unsigned char& key, unsigned char& a, unsigned char& b, unsigned char& c);

#endif
