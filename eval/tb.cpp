#include "eval/tb.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "position/board.h"
#include "position/flags.h"
#include "position/movegen.h"
#include "search/minimax.h"

char tablebase_dir[80] = "";

#define X_ -1
const signed char tablebase_field_10[64] = {
    0,  1,  2,  3,  X_, X_, X_, X_,
    X_, 4,  5,  6,  X_, X_, X_, X_,
    X_, X_, 7,  8,  X_, X_, X_, X_,
    X_, X_, X_, 9,  X_, X_, X_, X_,
    X_, X_, X_, X_, X_, X_, X_, X_,
    X_, X_, X_, X_, X_, X_, X_, X_,
    X_, X_, X_, X_, X_, X_, X_, X_,
    X_, X_, X_, X_, X_, X_, X_, X_,
};
const signed char tablebase_field_32[64] = {
    0,  1,  2,  3,  X_, X_, X_, X_,
    4,  5,  6,  7,  X_, X_, X_, X_,
    8,  9,  10, 11, X_, X_, X_, X_,
    12, 13, 14, 15, X_, X_, X_, X_,
    16, 17, 18, 19, X_, X_, X_, X_,
    20, 21, 22, 23, X_, X_, X_, X_,
    24, 25, 26, 27, X_, X_, X_, X_,
    28, 29, 30, 31, X_, X_, X_, X_,
};
#undef X_

unsigned char to_64(unsigned char square)
{
    return (unsigned char)((square >> 4) * 8 + (square & 7));
}

void reflect_x(unsigned char& key, unsigned char& a, unsigned char& b)
{
    if ((key & 7) >= 4) {
        key ^= 7;
        a ^= 7;
        b ^= 7;
    }
}

void reflect_x(unsigned char& key, unsigned char& a, unsigned char& b, unsigned char& c)
{
    if ((key & 7) >= 4) c ^= 7;
    reflect_x(key, a, b);
}

static unsigned char transpose(unsigned char s)
{
    return (unsigned char)((s & 7) * 8 + (s >> 3));
}

void reflect(unsigned char& key, unsigned char& a, unsigned char& b, unsigned char& c)
{
    unsigned char* sq[4] = {&key, &a, &b, &c};
    if ((key & 7) >= 4)
        for (unsigned char* s : sq) *s ^= 7;
    if ((key >> 3) >= 4)
        for (unsigned char* s : sq) *s ^= 56;
    if (tablebase_field_10[key] < 0)
        for (unsigned char* s : sq) *s = transpose(*s);
}

void reflect(unsigned char& key, unsigned char& a, unsigned char& b)
{
    unsigned char spare = 0;
    reflect(key, a, b, spare);
}

int tablebase_decode(signed char c, int distance)
{
    if (c == 0 || c == 127) return 0;
    if (c > 0) return 1000000 - distance - 2 * (127 - c);
    if (c < -126) c = -126;  // outside the code: read as "already mated"
    return distance - 999747 + 2 * c;
}

// The files are read through memory maps: a file is mapped at its first
// probe and read from memory after that, which gives the same bytes as
// opening, seeking and reading it each time, without the system calls. The
// maps are dropped when the folder changes and at the start of every search,
// so a file made or replaced in between is read afresh.
namespace {
struct Mapped_Table {
    std::string name;            // class name and extension
    const signed char* data;     // nullptr when the file could not be mapped
    size_t size;
    bool present;                // the file could be opened
};
thread_local std::vector<Mapped_Table> mapped_tables;
thread_local std::string mapped_dir;

const Mapped_Table& mapped_table(const std::string& name)
{
    if (mapped_dir != tablebase_dir) tablebase_forget();
    for (const Mapped_Table& t : mapped_tables)
        if (t.name == name) return t;
    Mapped_Table t{name, nullptr, 0, false};
    const std::string path = host_path((std::string(tablebase_dir) + "/" + name).c_str());
    // without blocking, so that a named pipe in place of a file cannot stop
    // the search; only a regular file is a table (a directory is not)
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        t.present = true;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) {
                t.data = (const signed char*)p;
                t.size = (size_t)st.st_size;
            }
        }
        close(fd);
    }
    mapped_tables.push_back(t);
    return mapped_tables.back();
}
}  // namespace

void tablebase_forget()
{
    for (const Mapped_Table& t : mapped_tables)
        if (t.data) munmap((void*)t.data, t.size);
    mapped_tables.clear();
    mapped_dir = tablebase_dir;
}

thread_local int64_t count_tbhits = 0;

bool tablebase_probe(const char* name, int index, int owner, int to_move, int& value)
{
    if (index < 0) return false;
    std::string file = name;
    file += owner == to_move ? ".tbw" : ".tbb";
    const Mapped_Table& t = mapped_table(file);
    if (t.data == nullptr || (size_t)index >= t.size) return false;
    value = tablebase_decode(t.data[index], ad);
    count_tbhits++;
    return true;
}

int tablebase_eval(const char* name, int index, int owner, int to_move)
{
    int value = 0;
    tablebase_probe(name, index, owner, to_move, value);
    return value;
}

bool tablebase_exists()
{
    // a regular file: opening a named pipe to find out would wait for a writer
    struct stat st;
    const std::string path = host_path((std::string(tablebase_dir) + "/KK.tbw").c_str());
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The index layouts: which man's square each digit is, and the key.
//   K X k     (f10(k) 64 + X) 64 + K
//   K P k     (k 32 + f32(p)) 64 + K
//   K X Y k   ((f10(k) 64 + Y) 64 + X) 64 + K
//   K X k Z   ((f10(Z) 64 + k) 64 + X) 64 + K
//   K X P k   ((k 32 + f32(p)) 64 + X) 64 + K    (also K P1 P2 k, p2 the key)
//   K X k P   ((f32(p) 64 + k) 64 + X) 64 + K
static const Tablebase_Layout one_piece = {3, true, 2, {{2, 10}, {1, 64}, {0, 64}}};
static const Tablebase_Layout one_pawn = {3, false, 1, {{2, 64}, {1, 32}, {0, 64}}};
static const Tablebase_Layout two_pieces = {4, true, 3, {{3, 10}, {2, 64}, {1, 64}, {0, 64}}};
static const Tablebase_Layout piece_each = {4, true, 3, {{3, 10}, {2, 64}, {1, 64}, {0, 64}}};
static const Tablebase_Layout piece_and_pawn = {4, false, 2, {{3, 64}, {2, 32}, {1, 64}, {0, 64}}};
static const Tablebase_Layout piece_against_pawn = {4, false, 3, {{3, 32}, {2, 64}, {1, 64}, {0, 64}}};

const Tablebase_Class tablebase_classes[TABLEBASE_CLASSES] = {
    {"KQK", &one_piece},           {"KRK", &one_piece},           {"KBK", &one_piece},
    {"KNK", &one_piece},           {"KPK", &one_pawn},
    {"KQQK", &two_pieces},         {"KQRK", &two_pieces},         {"KQBK", &two_pieces},
    {"KQNK", &two_pieces},         {"KRRK", &two_pieces},         {"KRBK", &two_pieces},
    {"KRNK", &two_pieces},         {"KBBK", &two_pieces},         {"KBNK", &two_pieces},
    {"KNNK", &two_pieces},
    {"KQKQ", &piece_each},         {"KQKR", &piece_each},         {"KQKB", &piece_each},
    {"KQKN", &piece_each},         {"KRKR", &piece_each},         {"KRKB", &piece_each},
    {"KRKN", &piece_each},         {"KBKB", &piece_each},         {"KBKN", &piece_each},
    {"KNKN", &piece_each},
    {"KQPK", &piece_and_pawn},     {"KRPK", &piece_and_pawn},     {"KBPK", &piece_and_pawn},
    {"KNPK", &piece_and_pawn},
    {"KQKP", &piece_against_pawn}, {"KRKP", &piece_against_pawn}, {"KBKP", &piece_against_pawn},
    {"KNKP", &piece_against_pawn},
    {"KPPK", &piece_and_pawn},
};

// Where each group of classes starts in the table.
static const int CLASSES_ONE_PIECE = 0;      // by the piece: Q R B N
static const int CLASS_KPK = 4;
static const int CLASSES_TWO_PIECES = 5;
static const int CLASSES_PIECE_EACH = 15;
static const int CLASSES_PIECE_AND_PAWN = 25;
static const int CLASSES_AGAINST_PAWN = 29;
static const int CLASS_KPPK = 33;

int tablebase_index(const Tablebase_Layout& layout, unsigned char* sq)
{
    unsigned char* other[3];
    int n = 0;
    for (int i = 0; i < layout.men; i++)
        if (i != layout.key) other[n++] = &sq[i];
    unsigned char& key = sq[layout.key];
    if (layout.men == 3) {
        if (layout.full_symmetry) reflect(key, *other[0], *other[1]);
        else reflect_x(key, *other[0], *other[1]);
    } else {
        if (layout.full_symmetry) reflect(key, *other[0], *other[1], *other[2]);
        else reflect_x(key, *other[0], *other[1], *other[2]);
    }
    int index = 0;
    for (int t = 0; t < layout.men; t++) {
        const Tablebase_Term& term = layout.term[t];
        const unsigned char s = sq[term.man];
        const int digit = term.width == 10 ? tablebase_field_10[s] : term.width == 32 ? tablebase_field_32[s] : s;
        index = index * term.width + digit;
    }
    return index;
}

// Letters of the piece codes as they appear in class names.
static char piece_letter(unsigned char code)
{
    switch (code) {
    case 16: return 'Q';
    case 8:  return 'R';
    case 4:  return 'B';
    case 2:  return 'N';
    default: return '?';
    }
}

// Rank of a piece code in the order queen, rook, bishop, knight.
static int piece_order(unsigned char code)
{
    switch (code) {
    case 16: return 0;
    case 8:  return 1;
    case 4:  return 2;
    default: return 3;
    }
}

// The class of that name among count classes from first on, or null.
static const Tablebase_Class* find_class(int first, int count, const char* wanted)
{
    for (int i = first; i < first + count; i++)
        if (!strcmp(tablebase_classes[i].name, wanted)) return &tablebase_classes[i];
    return nullptr;
}

// Class and index of the position for owner o; false when none matches.
static bool class_for_owner(int o, const char*& name, int& index)
{
    const int u = 1 - o;
    const Piece_List* po_begin = stp->piece_begin[o];
    const Piece_List* pu_begin = stp->piece_begin[u];
    const int Po = (int)(stp->piece_end[o] - po_begin);
    const int Pu = (int)(stp->piece_end[u] - pu_begin);
    const int po = (int)(stp->pawn_end[o] - stp->pawn_begin[o]);
    const int pu = (int)(stp->pawn_end[u] - stp->pawn_begin[u]);

    unsigned char K = to_64(po_begin[0].square);
    unsigned char k = to_64(pu_begin[0].square);
    // The files of classes with pawns hold positions whose owner is White,
    // pawns moving up the board; a position owned by Black is read with its
    // ranks mirrored.
    const unsigned char flip = o == BLACK ? 56 : 0;
    const auto pawn_sq = [&](int s, int i) { return (unsigned char)(to_64(stp->pawn_begin[s][i]) ^ flip); };

    const Tablebase_Class* c = nullptr;
    unsigned char sq[4] = {0, 0, 0, 0};   // the men's squares in the class's order
    if (Po == 1 && Pu == 1 && pu == 0 && (po == 1 || po == 2)) {
        K ^= flip;
        k ^= flip;
        if (po == 1) {
            c = &tablebase_classes[CLASS_KPK];
            sq[0] = K, sq[1] = pawn_sq(o, 0), sq[2] = k;
        } else {
            // p2, the higher square, is the key: its digit has room for files
            // a-d only, p1's for the whole board
            unsigned char p1 = pawn_sq(o, 0);
            unsigned char p2 = pawn_sq(o, 1);
            if (p2 < p1) std::swap(p1, p2);
            c = &tablebase_classes[CLASS_KPPK];
            sq[0] = K, sq[1] = p1, sq[2] = p2, sq[3] = k;
        }
    } else if (po == 0 && pu == 0) {
        if (Po == 2 && Pu == 1) {
            c = &tablebase_classes[CLASSES_ONE_PIECE + piece_order(po_begin[1].code)];
            sq[0] = K, sq[1] = to_64(po_begin[1].square), sq[2] = k;
        } else if (Po == 3 && Pu == 1) {
            // X is the first-named piece, Y the second; same kinds keep list order
            const Piece_List* a = &po_begin[1];
            const Piece_List* b = &po_begin[2];
            if (piece_order(b->code) < piece_order(a->code)) std::swap(a, b);
            char wanted[5] = {'K', piece_letter(a->code), piece_letter(b->code), 'K', 0};
            c = find_class(CLASSES_TWO_PIECES, 10, wanted);
            sq[0] = K, sq[1] = to_64(a->square), sq[2] = to_64(b->square), sq[3] = k;
        } else if (Po == 2 && Pu == 2) {
            char wanted[5] = {'K', piece_letter(po_begin[1].code), 'K', piece_letter(pu_begin[1].code), 0};
            c = find_class(CLASSES_PIECE_EACH, 10, wanted);
            sq[0] = K, sq[1] = to_64(po_begin[1].square), sq[2] = k, sq[3] = to_64(pu_begin[1].square);
        }
    } else if (Po == 2 && Pu == 1 && po + pu == 1) {
        const int order = piece_order(po_begin[1].code);
        const unsigned char X = (unsigned char)(to_64(po_begin[1].square) ^ flip);
        K ^= flip;
        k ^= flip;
        if (po == 1) {
            c = &tablebase_classes[CLASSES_PIECE_AND_PAWN + order];
            sq[0] = K, sq[1] = X, sq[2] = pawn_sq(o, 0), sq[3] = k;
        } else {
            c = &tablebase_classes[CLASSES_AGAINST_PAWN + order];
            sq[0] = K, sq[1] = X, sq[2] = k, sq[3] = pawn_sq(u, 0);
        }
    }
    if (!c) return false;
    name = c->name;
    index = tablebase_index(*c->layout, sq);
    return true;
}

bool tablebase_class(const char*& name, int& owner, int& index)
{
    int men = 0;
    for (int s = 0; s < 2; s++)
        men += (int)(stp->piece_end[s] - stp->piece_begin[s]) +
               (int)(stp->pawn_end[s] - stp->pawn_begin[s]);
    if (men > 4) return false;
    for (int o = 0; o < 2; o++)
        if (class_for_owner(o, name, index)) {
            owner = o;
            return true;
        }
    return false;
}

bool exact_eval(int& value)
{
    // Fifty-move rule: from the hundredth half-move without a capture or a
    // pawn move on (a position set up with a higher count included) the game
    // is drawn, unless the side to move is checkmated: a mate given on the
    // move that completes the hundred half-moves stands.
    const int reversible = stp->trans_num;
    if (reversible >= 100) {
        value = stp->in_check && !has_legal_move() ? ad - MATE_SCORE : 0;
        return true;
    }
    // threefold repetition of the game's positions
    if (reversible >= 2 && earlier_occurrences(ply, 2) == 2) {
        value = 0;
        return true;
    }
    if (!use_tablebase) return false;
    // the tables hold positions without castling rights; one that keeps a
    // right has a move they do not know
    if (stp->castle) return false;

    const char* name = nullptr;
    int owner = 0, index = 0;
    if (!tablebase_class(name, owner, index)) return false;
    return tablebase_probe(name, index, owner, side, value);
}
