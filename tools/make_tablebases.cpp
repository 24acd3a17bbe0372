// Builds the endgame tablebase files the engine probes: one file per material
// class and side to move, laid out by the class's index formula, one signed
// byte per index (0 draw or no position, 1..126 the side to move mates in
// 127 - c moves, -126..-1 it is mated in c + 126 moves).
//
//   make_tablebases [-f] DIR [CLASS ...]     build the classes (all by default)
//   make_tablebases -check N DIR [CLASS ...] compare N random positions a class
//                                            with a one-ply look-ahead
//
// Values are distances to mate with best play by both sides, the winner
// mating as fast as it can and the loser holding out as long as it can;
// captures and promotions lead into smaller classes (read from DIR or built
// first). The fifty-move rule is not applied and castling never arises.
// Files already in DIR with the right size are kept unless -f is given.
// The owner of the first-named material is White in every file; a position
// in which Black owns it is read with colours exchanged and ranks mirrored.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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
#include "search/minimax.h"

namespace tbgen {

// ---------------------------------------------------------------------------
// squares (8 x rank + file), men and the small board

enum Kind : uint8_t { KING_M, QUEEN_M, ROOK_M, BISHOP_M, KNIGHT_M, PAWN_M };
const char kind_letter[] = "KQRBNP";
constexpr uint8_t GONE = 64;  // square of a man just captured

uint64_t king_att[64], knight_att[64], pawn_att[2][64];
uint64_t between[64][64];     // squares strictly between two aligned squares
uint8_t line_kind[64][64];    // 1 same rank or file, 2 same diagonal, 0 neither
int ray[64][8][8];            // squares along each direction, -1 ends the ray
const int ray_df[8] = {1, -1, 0, 0, 1, 1, -1, -1};
const int ray_dr[8] = {0, 0, 1, -1, 1, -1, 1, -1};

inline int file_64(int s) { return s & 7; }
inline int rank_64(int s) { return s >> 3; }
inline uint64_t bit(int s) { return uint64_t(1) << s; }
inline int transpose_64(int s) { return (s & 7) * 8 + (s >> 3); }

void init_geometry()
{
    for (int s = 0; s < 64; s++) {
        const int f = file_64(s), r = rank_64(s);
        king_att[s] = knight_att[s] = pawn_att[0][s] = pawn_att[1][s] = 0;
        for (int df = -2; df <= 2; df++)
            for (int dr = -2; dr <= 2; dr++) {
                const int f2 = f + df, r2 = r + dr;
                if (f2 < 0 || f2 > 7 || r2 < 0 || r2 > 7 || (df == 0 && dr == 0)) continue;
                const int t = r2 * 8 + f2;
                if (abs(df) <= 1 && abs(dr) <= 1) king_att[s] |= bit(t);
                if (abs(df * dr) == 2) knight_att[s] |= bit(t);
                if (abs(df) == 1 && dr == 1) pawn_att[0][s] |= bit(t);
                if (abs(df) == 1 && dr == -1) pawn_att[1][s] |= bit(t);
            }
        for (int t = 0; t < 64; t++) {
            between[s][t] = 0;
            line_kind[s][t] = 0;
        }
        for (int d = 0; d < 8; d++) {
            int n = 0;
            uint64_t passed = 0;
            for (int f2 = f + ray_df[d], r2 = r + ray_dr[d]; f2 >= 0 && f2 < 8 && r2 >= 0 && r2 < 8;
                 f2 += ray_df[d], r2 += ray_dr[d]) {
                const int t = r2 * 8 + f2;
                ray[s][d][n++] = t;
                between[s][t] = passed;
                line_kind[s][t] = d < 4 ? 1 : 2;
                passed |= bit(t);
            }
            for (; n < 8; n++) ray[s][d][n] = -1;
        }
    }
}

// The men of a position: kind, colour (0 = White = the owner) and square.
struct Men {
    int n = 0;
    uint8_t kind[4];
    uint8_t color[4];
    uint8_t sq[4];

    uint64_t occupancy() const
    {
        uint64_t o = 0;
        for (int i = 0; i < n; i++)
            if (sq[i] != GONE) o |= bit(sq[i]);
        return o;
    }
    uint64_t side_occupancy(int c) const
    {
        uint64_t o = 0;
        for (int i = 0; i < n; i++)
            if (sq[i] != GONE && color[i] == c) o |= bit(sq[i]);
        return o;
    }
    int king(int c) const
    {
        for (int i = 0; i < n; i++)
            if (kind[i] == KING_M && color[i] == c) return sq[i];
        return GONE;
    }
};

bool attacks(int kind, int color, int from, int target, uint64_t occ)
{
    switch (kind) {
    case KING_M: return (king_att[from] >> target) & 1;
    case KNIGHT_M: return (knight_att[from] >> target) & 1;
    case PAWN_M: return (pawn_att[color][from] >> target) & 1;
    case BISHOP_M: return line_kind[from][target] == 2 && !(between[from][target] & occ);
    case ROOK_M: return line_kind[from][target] == 1 && !(between[from][target] & occ);
    default: return line_kind[from][target] && !(between[from][target] & occ);
    }
}

bool attacked(const Men& m, int target, int by)
{
    const uint64_t occ = m.occupancy();
    for (int i = 0; i < m.n; i++)
        if (m.color[i] == by && m.sq[i] != GONE && attacks(m.kind[i], by, m.sq[i], target, occ))
            return true;
    return false;
}

// A move of man `slot`; captured is the slot of the man taken or -1.
struct Move {
    uint8_t slot, to;
    int8_t captured;
    uint8_t promotion;  // kind the pawn becomes, or PAWN_M
};

const uint8_t promotions[4] = {QUEEN_M, ROOK_M, BISHOP_M, KNIGHT_M};

// The squares a rook, bishop or queen (kind) on s reaches along its rays with
// the men occ on the board: each ray up to and including its first man.
uint64_t slider_reach(int kind, int s, uint64_t occ)
{
    const int first = kind == BISHOP_M ? 4 : 0;
    const int end = kind == ROOK_M ? 4 : 8;
    uint64_t reach = 0;
    for (int d = first; d < end; d++)
        for (int k = 0; k < 8 && ray[s][d][k] >= 0; k++) {
            const int t = ray[s][d][k];
            reach |= bit(t);
            if (occ & bit(t)) break;
        }
    return reach;
}

// Pseudo-legal moves of side c (no castling, no en passant: no class has pawns
// of both colours). Returns the count.
int generate(const Men& m, int c, Move* out)
{
    const uint64_t own = m.side_occupancy(c), enemy = m.side_occupancy(1 - c);
    int count = 0;
    auto taken = [&](int to) -> int8_t {
        for (int i = 0; i < m.n; i++)
            if (m.sq[i] == to && m.color[i] != c) return (int8_t)i;
        return -1;
    };
    auto add = [&](int i, int to, uint8_t promo) {
        out[count++] = Move{(uint8_t)i, (uint8_t)to, taken(to), promo};
    };
    for (int i = 0; i < m.n; i++) {
        if (m.color[i] != c || m.sq[i] == GONE) continue;
        const int s = m.sq[i];
        uint64_t targets = 0;
        switch (m.kind[i]) {
        case KING_M: targets = king_att[s] & ~own; break;
        case KNIGHT_M: targets = knight_att[s] & ~own; break;
        case PAWN_M: {
            const int step = c == 0 ? 8 : -8;
            const int last = c == 0 ? 7 : 0;
            const int start = c == 0 ? 1 : 6;
            uint64_t to = 0;
            const int one = s + step;
            if (!((own | enemy) & bit(one))) {
                to |= bit(one);
                if (rank_64(s) == start && !((own | enemy) & bit(one + step))) to |= bit(one + step);
            }
            to |= pawn_att[c][s] & enemy;
            while (to) {
                const int t = __builtin_ctzll(to);
                to &= to - 1;
                if (rank_64(t) == last)
                    for (uint8_t p : promotions) add(i, t, p);
                else
                    add(i, t, PAWN_M);
            }
            continue;
        }
        default: targets = slider_reach(m.kind[i], s, own | enemy) & ~own;
        }
        while (targets) {
            const int t = __builtin_ctzll(targets);
            targets &= targets - 1;
            add(i, t, PAWN_M);
        }
    }
    return count;
}

// Squares from which man i (of the side that moved last) can have come by a
// move that captured nothing and promoted nothing. Returns the count.
int unmove_origins(const Men& m, int i, uint8_t* out)
{
    const uint64_t occ = m.occupancy();
    const int s = m.sq[i];
    int count = 0;
    uint64_t from = 0;
    switch (m.kind[i]) {
    case KING_M: from = king_att[s] & ~occ; break;
    case KNIGHT_M: from = knight_att[s] & ~occ; break;
    case PAWN_M: {
        const int back = m.color[i] == 0 ? -8 : 8;
        const int one = s + back;
        const int home = m.color[i] == 0 ? 1 : 6;      // rank of the unmoved pawns
        const int double_rank = m.color[i] == 0 ? 3 : 4;
        if (one < 0 || one > 63 || (occ & bit(one))) break;
        if (rank_64(one) != 0 && rank_64(one) != 7) from |= bit(one);
        if (rank_64(s) == double_rank && rank_64(one + back) == home && !(occ & bit(one + back)))
            from |= bit(one + back);
        break;
    }
    default: from = slider_reach(m.kind[i], s, occ) & ~occ;
    }
    while (from) {
        out[count++] = (uint8_t)__builtin_ctzll(from);
        from &= from - 1;
    }
    return count;
}

// ---------------------------------------------------------------------------
// classes and their index formulas (the layouts of the probe's class table)

struct Class_Def {
    std::string name;
    Men men;            // kinds and colours of the slots (squares unused)
    bool full;          // eight-fold symmetry (no pawns) or file mirror only
    int key;            // slot whose square decides the symmetry step
    Tablebase_Term field[4];  // the index digits, most significant first
    int same_a = -1, same_b = -1;  // two slots holding identical men
    std::vector<std::string> needs;  // classes reached by a capture or promotion
    size_t size = 1;    // cells per side
    int number = 0;     // place in the class list
};

std::vector<Class_Def> classes;
std::map<std::string, int> class_by_name;

int tri_square[10];   // inverse of tablebase_field_10

int kind_of_letter(char c)
{
    return (int)(strchr(kind_letter, c) - kind_letter);
}

// Name of a material set: each side's men other than the king, queens first,
// pawns last; the owner's men first.
std::string material_name(const std::vector<int>& owner, const std::vector<int>& other)
{
    auto part = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        std::string s = "K";
        for (int k : v) s += kind_letter[k];
        return s;
    };
    return part(owner) + part(other);
}

// A class of the probe's table: its men from the name, its index layout from
// the table, and the classes its captures and promotions lead to.
void define_class(const Tablebase_Class& def)
{
    Class_Def c;
    const std::string name = def.name;
    c.name = name;
    const size_t second_king = name.find('K', 1);
    std::vector<int> own, other;
    for (size_t i = 1; i < second_king; i++) own.push_back(kind_of_letter(name[i]));
    for (size_t i = second_king + 1; i < name.size(); i++) other.push_back(kind_of_letter(name[i]));
    Men& m = c.men;
    auto put = [&](int kind, int color) {
        m.kind[m.n] = (uint8_t)kind;
        m.color[m.n] = (uint8_t)color;
        m.sq[m.n] = 0;
        m.n++;
    };
    put(KING_M, 0);
    for (int k : own) put(k, 0);
    put(KING_M, 1);
    for (int k : other) put(k, 1);
    // slots: 0 = K, then the owner's men, then k, then the other side's man,
    // as the layout numbers the men
    const Tablebase_Layout& layout = *def.layout;
    c.full = layout.full_symmetry;
    c.key = layout.key;
    for (int i = 0; i < layout.men; i++) c.field[i] = layout.term[i];
    if (own.size() == 2 && own[0] == own[1]) c.same_a = 1, c.same_b = 2;
    for (int i = 0; i < m.n; i++) c.size *= (size_t)c.field[i].width;

    // classes one capture or one promotion away (bare kings need no file)
    auto add_need = [&](const std::vector<int>& a, const std::vector<int>& b) {
        if (a.empty() && b.empty()) return;
        std::string n1 = material_name(a, b), n2 = material_name(b, a);
        c.needs.push_back(n1);
        c.needs.push_back(n2);
    };
    for (size_t i = 0; i < own.size(); i++) {
        std::vector<int> a = own;
        a.erase(a.begin() + (long)i);
        add_need(a, other);
        if (own[i] == PAWN_M)
            for (uint8_t p : promotions) {
                std::vector<int> b = own;
                b[i] = p;
                add_need(b, other);
            }
    }
    for (size_t i = 0; i < other.size(); i++) {
        std::vector<int> a = other;
        a.erase(a.begin() + (long)i);
        add_need(own, a);
        if (other[i] == PAWN_M)
            for (uint8_t p : promotions) {
                std::vector<int> b = other;
                b[i] = p;
                add_need(own, b);
            }
    }
    c.number = (int)classes.size();
    class_by_name[name] = c.number;
    classes.push_back(c);
}

void init_classes()
{
    for (const Tablebase_Class& def : tablebase_classes) define_class(def);
    // keep only the names that are classes (of the two orders of a material
    // set, the one the probe looks up)
    for (Class_Def& c : classes) {
        std::vector<std::string> kept;
        for (const std::string& n : c.needs)
            if (class_by_name.count(n) &&
                std::find(kept.begin(), kept.end(), n) == kept.end())
                kept.push_back(n);
        c.needs = kept;
    }
}

inline int field_value(int width, int s)
{
    return width == 10 ? tablebase_field_10[s] : width == 32 ? tablebase_field_32[s] : s;
}

inline int field_square(int width, int v)
{
    return width == 10 ? tri_square[v] : width == 32 ? (v >> 2) * 8 + (v & 3) : v;
}

// The eight symmetries as 0..7: bit 0 mirrors the files, bit 1 the ranks,
// bit 2 then transposes.
inline int apply_symmetry(int sym, int s)
{
    s ^= (sym & 1 ? 7 : 0) | (sym & 2 ? 56 : 0);
    return sym & 4 ? transpose_64(s) : s;
}

// Per class: the term each slot's square adds to the index under each
// symmetry, and the symmetry step each key square calls for.
struct Index_Terms {
    uint32_t term[4][8][64];
    uint8_t key_sym[64];      // the probe's symmetry step for this key square
    bool key_on_diagonal[64]; // after that step the key lies on a1-h8: transposing is a second form
};
std::vector<Index_Terms> index_terms;

void init_index_terms(const Class_Def& c, Index_Terms& t)
{
    uint32_t stride = 1;
    for (int i = c.men.n - 1; i >= 0; i--) {
        const Tablebase_Term& f = c.field[i];
        for (int sym = 0; sym < 8; sym++)
            for (int s = 0; s < 64; s++) {
                const int v = field_value(f.width, apply_symmetry(sym, s));
                t.term[f.man][sym][s] = v < 0 ? UINT32_MAX / 8 : (uint32_t)v * stride;
            }
        stride *= (uint32_t)f.width;
    }
    for (int key = 0; key < 64; key++) {
        int sym = file_64(key) >= 4 ? 1 : 0;
        if (c.full && rank_64(key) >= 4) sym |= 2;
        if (c.full && tablebase_field_10[apply_symmetry(sym, key)] < 0) sym |= 4;
        t.key_sym[key] = (uint8_t)sym;
        const int moved = apply_symmetry(sym, key);
        t.key_on_diagonal[key] = c.full && !(sym & 4) && transpose_64(moved) == moved;
    }
}

inline uint32_t index_with(const Index_Terms& t, int n, const uint8_t* sq, int sym)
{
    uint32_t index = t.term[0][sym][sq[0]] + t.term[1][sym][sq[1]] + t.term[2][sym][sq[2]];
    if (n == 4) index += t.term[3][sym][sq[3]];
    return index;
}

// The index of the position in the class's own cell: the smallest of the
// indexes its symmetric forms and orders of identical men give, among those
// the probe's symmetry step can produce.
inline uint32_t canonical_index(const Class_Def& c, const uint8_t* squares)
{
    const Index_Terms& t = index_terms[(size_t)c.number];
    uint8_t sq[4] = {squares[0], squares[1], squares[2], c.men.n == 4 ? squares[3] : (uint8_t)0};
    uint32_t best = UINT32_MAX;
    for (int order = 0; order < (c.same_a >= 0 ? 2 : 1); order++) {
        if (order) std::swap(sq[c.same_a], sq[c.same_b]);
        const int key = sq[c.key];
        const int sym = t.key_sym[key];
        best = std::min(best, index_with(t, c.men.n, sq, sym));
        if (t.key_on_diagonal[key]) best = std::min(best, index_with(t, c.men.n, sq, sym | 4));
    }
    return best;
}

void init_indexes()
{
    for (int s = 0; s < 64; s++)
        if (tablebase_field_10[s] >= 0) tri_square[tablebase_field_10[s]] = s;
    index_terms.resize(classes.size());
    for (const Class_Def& c : classes) init_index_terms(c, index_terms[(size_t)c.number]);
}

void decode_index(const Class_Def& c, uint32_t index, uint8_t* sq)
{
    for (int i = c.men.n - 1; i >= 0; i--) {
        const int w = c.field[i].width;
        int v;
        if (w == 64) {
            v = (int)(index & 63);
            index >>= 6;
        } else if (w == 32) {
            v = (int)(index & 31);
            index >>= 5;
        } else {
            v = (int)(index % 10);
            index /= 10;
        }
        sq[c.field[i].man] = (uint8_t)field_square(w, v);
    }
}

// ---------------------------------------------------------------------------
// values

// A value in plies to mate for the side to move: even = it is mated in that
// many plies, odd = it mates; or one of these.
constexpr uint8_t DRAW = 254, UNKNOWN = 255, ILLEGAL = 253;
constexpr uint8_t NO_LOSS = 255;  // conversion mark: some capture or promotion does not lose

signed char encode(uint8_t v)
{
    if (v >= ILLEGAL) return 0;
    if (v & 1) return (signed char)(127 - (v + 1) / 2);
    return (signed char)(v / 2 - 126);
}

uint8_t decode_byte(signed char c)
{
    if (c == 0 || c == 127) return DRAW;
    if (c > 0) return (uint8_t)(2 * (127 - c) - 1);
    return (uint8_t)(2 * (c + 126));
}

struct Table {
    std::vector<signed char> bytes[2];  // [0] owner to move, [1] the other side
    bool ready = false;                 // bytes hold the class
    bool on_disk = false;               // the files were there already
};

std::vector<Table> tables;
std::string out_dir;
bool force = false;

// Class and owner of each material set, by material code (see below);
// -1 owner: not yet looked up, -2 class: bare kings or no class.
struct Material_Class {
    int cls = -2;
    int owner = -1;
};
Material_Class material_classes[6 * 6 * 6 * 6];

// Each side's men other than the king, sorted, as two base-6 digits (0 none).
int material_code(const Men& position, int* side_men[2], int counts[2])
{
    counts[0] = counts[1] = 0;
    for (int i = 0; i < position.n; i++)
        if (position.sq[i] != GONE && position.kind[i] != KING_M)
            side_men[position.color[i]][counts[position.color[i]]++] = position.kind[i];
    for (int c = 0; c < 2; c++)
        if (counts[c] == 2 && side_men[c][1] < side_men[c][0]) std::swap(side_men[c][0], side_men[c][1]);
    auto digits = [&](int c) {
        return (counts[c] > 0 ? side_men[c][0] : 0) * 6 + (counts[c] > 1 ? side_men[c][1] : 0);
    };
    return digits(0) * 36 + digits(1);
}

// Value of a position of any class for its side to move (colours as given).
uint8_t probe_men(const Men& position, int to_move)
{
    int white[2], black[2], counts[2];
    int* side_men[2] = {white, black};
    const int code = material_code(position, side_men, counts);
    Material_Class& mc = material_classes[code];
    if (mc.owner < 0) {
        mc.owner = 0;
        if (counts[0] + counts[1] > 0)
            for (int owner = 0; owner < 2 && mc.cls == -2; owner++) {
                std::vector<int> a(side_men[owner], side_men[owner] + counts[owner]);
                std::vector<int> b(side_men[1 - owner], side_men[1 - owner] + counts[1 - owner]);
                auto found = class_by_name.find(material_name(a, b));
                if (found == class_by_name.end()) continue;
                mc.cls = found->second;
                mc.owner = owner;
            }
        if (mc.cls == -2 && counts[0] + counts[1] > 0) {
            fprintf(stderr, "make_tablebases: a position falls in no class\n");
            exit(1);
        }
    }
    if (mc.cls < 0) return DRAW;  // bare kings
    const int owner = mc.owner;
    const Class_Def& c = classes[(size_t)mc.cls];
    const Table& t = tables[(size_t)mc.cls];
    if (!t.ready) {
        fprintf(stderr, "make_tablebases: %s is needed but not built\n", c.name.c_str());
        exit(1);
    }
    uint8_t sq[4];
    bool used[4] = {false, false, false, false};
    for (int slot = 0; slot < c.men.n; slot++) {
        for (int i = 0; i < position.n; i++) {
            if (used[i] || position.sq[i] == GONE) continue;
            const int color = position.color[i] == owner ? 0 : 1;
            if (position.kind[i] != c.men.kind[slot] || color != c.men.color[slot]) continue;
            used[i] = true;
            sq[slot] = (uint8_t)(owner ? position.sq[i] ^ 56 : position.sq[i]);
            break;
        }
    }
    return decode_byte(t.bytes[to_move == owner ? 0 : 1][canonical_index(c, sq)]);
}

// Tells whether the cell's squares form a position with `to_move` to move.
bool legal_cell(const Men& m, int to_move)
{
    for (int i = 0; i < m.n; i++) {
        if (m.kind[i] == PAWN_M && (rank_64(m.sq[i]) == 0 || rank_64(m.sq[i]) == 7)) return false;
        for (int j = 0; j < i; j++)
            if (m.sq[i] == m.sq[j]) return false;
    }
    return !attacked(m, m.king(1 - to_move), to_move);
}

struct Stats {
    size_t wins[2] = {0, 0}, draws[2] = {0, 0}, losses[2] = {0, 0};
    int longest[2] = {0, 0};  // longest win in moves
    uint32_t longest_index[2] = {0, 0};
};

// Retrograde analysis of one class. st holds, per side and cell, the value in
// plies or DRAW / UNKNOWN / ILLEGAL (ILLEGAL also for cells that are not the
// canonical form of their position). Symmetric positions can reach one
// canonical child by several moves, so the counters count distinct canonical
// children, and each lost or won position counts its distinct canonical
// parents once.
void solve(const Class_Def& c, Table& out, Stats& stats)
{
    const size_t size = c.size;
    // value, conversion mark and children left, side by side for locality
    struct Cell {
        uint8_t st = ILLEGAL, conv = 0, left = 0;
    };
    std::vector<Cell> cell[2];
    for (int s = 0; s < 2; s++) cell[s].assign(size, Cell());
    Men m = c.men;
    // A position in its canonical cell has its key where no symmetry step
    // moves it; unless the key lies on the diagonal or two men are alike, a
    // move of another man changes only that man's term of the index.
    const Index_Terms& terms = index_terms[(size_t)c.number];
    const bool simple = c.same_a < 0;

    // legal positions in their canonical cells
    for (uint32_t i = 0; i < size; i++) {
        decode_index(c, i, m.sq);
        if (canonical_index(c, m.sq) != i) continue;
        for (int s = 0; s < 2; s++)
            if (legal_cell(m, s)) cell[s][i].st = UNKNOWN;
    }

    // one pass of moves: mates, stalemates, the number of distinct children
    // in the class, and the values of captures and promotions, read from the
    // smaller classes
    std::vector<uint32_t> level[256], conv_win[256];
    Move moves[128];
    uint32_t children[128];
    for (int s = 0; s < 2; s++)
        for (uint32_t i = 0; i < size; i++) {
            if (cell[s][i].st != UNKNOWN) continue;
            decode_index(c, i, m.sq);
            const bool fast = simple && !terms.key_on_diagonal[m.sq[c.key]];
            const int n = generate(m, s, moves);
            bool any_legal = false, no_loss = false;
            int best_win = 999, worst_loss = 0, in_class = 0;
            for (int k = 0; k < n; k++) {
                const Move& mv = moves[k];
                Men child = m;
                child.sq[mv.slot] = mv.to;
                if (mv.captured < 0 && mv.promotion == PAWN_M) {
                    const uint32_t ci = fast && mv.slot != c.key
                                            ? i - terms.term[mv.slot][0][m.sq[mv.slot]] +
                                                  terms.term[mv.slot][0][mv.to]
                                            : canonical_index(c, child.sq);
                    if (cell[1 - s][ci].st != ILLEGAL) children[in_class++] = ci;
                    continue;
                }
                if (mv.captured >= 0) child.sq[mv.captured] = GONE;
                if (mv.promotion != PAWN_M) child.kind[mv.slot] = mv.promotion;
                if (attacked(child, child.king(s), 1 - s)) continue;
                any_legal = true;
                const uint8_t v = probe_men(child, 1 - s);
                if (v == DRAW) no_loss = true;
                else if (v & 1) worst_loss = std::max(worst_loss, (int)v);
                else {
                    no_loss = true;
                    best_win = std::min(best_win, v + 1);
                }
            }
            if (in_class) {
                any_legal = true;
                std::sort(children, children + in_class);
                in_class = (int)(std::unique(children, children + in_class) - children);
            }
            if (!any_legal) {
                if (attacked(m, m.king(s), 1 - s)) {
                    cell[s][i].st = 0;
                    level[0].push_back(i * 2 + (uint32_t)s);
                } else {
                    cell[s][i].st = DRAW;
                }
                continue;
            }
            cell[s][i].conv = no_loss ? NO_LOSS : (uint8_t)worst_loss;
            cell[s][i].left = (uint8_t)in_class;
            if (best_win < 253) conv_win[best_win].push_back(i * 2 + (uint32_t)s);
            if (!in_class && !no_loss) {
                cell[s][i].st = (uint8_t)(worst_loss + 1);
                level[worst_loss + 1].push_back(i * 2 + (uint32_t)s);
            }
        }

    // positions by increasing distance to mate: a parent of a lost position
    // wins one ply later; a parent of a won position loses once all its
    // children are won, one ply after the longest of them (or of the
    // captures and promotions)
    uint8_t origins[64];
    uint32_t parents[512];
    for (int d = 0; d < 252; d++) {
        if (d & 1)
            for (uint32_t id : conv_win[d]) {
                const int s = (int)(id & 1);
                if (cell[s][id >> 1].st == UNKNOWN) {
                    cell[s][id >> 1].st = (uint8_t)d;
                    level[d].push_back(id);
                }
            }
        std::vector<uint32_t>().swap(conv_win[d]);
        for (size_t k = 0; k < level[d].size(); k++) {
            const uint32_t id = level[d][k];
            const int s = (int)(id & 1), mover = 1 - s;
            Men p = c.men;
            decode_index(c, id >> 1, p.sq);
            const bool fast = simple && !terms.key_on_diagonal[p.sq[c.key]];
            int count = 0;
            for (int i = 0; i < p.n; i++) {
                if (p.color[i] != mover) continue;
                const uint8_t to = p.sq[i];
                const int n = unmove_origins(p, i, origins);
                const bool shift = fast && i != c.key;
                const uint32_t base = (id >> 1) - terms.term[i][0][to];
                for (int o = 0; o < n; o++) {
                    p.sq[i] = origins[o];
                    const uint32_t parent = shift ? base + terms.term[i][0][origins[o]] : canonical_index(c, p.sq);
                    p.sq[i] = to;
                    if (cell[mover][parent].st == UNKNOWN) parents[count++] = parent;
                }
            }
            std::sort(parents, parents + count);
            count = (int)(std::unique(parents, parents + count) - parents);
            for (int j = 0; j < count; j++) {
                const uint32_t parent = parents[j];
                if (!(d & 1)) {
                    cell[mover][parent].st = (uint8_t)(d + 1);
                    level[d + 1].push_back(parent * 2 + (uint32_t)mover);
                } else if (cell[mover][parent].conv != NO_LOSS && --cell[mover][parent].left == 0) {
                    const int value = std::max(d, (int)cell[mover][parent].conv) + 1;
                    cell[mover][parent].st = (uint8_t)value;
                    level[value].push_back(parent * 2 + (uint32_t)mover);
                }
            }
        }
        std::vector<uint32_t>().swap(level[d]);
    }

    // the file bytes: every cell takes the value of its position's canonical cell
    for (int s = 0; s < 2; s++) {
        out.bytes[s].assign(size, 0);
        for (uint32_t i = 0; i < size; i++) {
            uint8_t& v = cell[s][i].st;
            if (v == UNKNOWN) v = DRAW;
            if (v == ILLEGAL) continue;
            if (v != DRAW && v > 251) {  // beyond what a byte can say
                fprintf(stderr, "make_tablebases: %s has a mate too long for its file\n", c.name.c_str());
                exit(1);
            }
            if (v == DRAW) stats.draws[s]++;
            else if (v & 1) {
                stats.wins[s]++;
                if ((v + 1) / 2 > stats.longest[s]) {
                    stats.longest[s] = (v + 1) / 2;
                    stats.longest_index[s] = i;
                }
            } else stats.losses[s]++;
        }
        for (uint32_t i = 0; i < size; i++) {
            decode_index(c, i, m.sq);
            out.bytes[s][i] = encode(cell[s][canonical_index(c, m.sq)].st);
        }
    }
    out.ready = true;
}

std::string file_path(const std::string& name, int s)
{
    return out_dir + "/" + name + (s == 0 ? ".tbw" : ".tbb");
}

// Reads both files of a class; false when one is missing or of the wrong size.
bool load(const Class_Def& c, Table& t)
{
    for (int s = 0; s < 2; s++) {
        FILE* f = fopen(file_path(c.name, s).c_str(), "rb");
        if (!f) return false;
        t.bytes[s].assign(c.size, 0);
        const size_t got = fread(t.bytes[s].data(), 1, c.size, f);
        const bool longer = fgetc(f) != EOF;
        fclose(f);
        if (got != c.size || longer) return false;
    }
    t.ready = true;
    return true;
}

bool complete_on_disk(const Class_Def& c)
{
    for (int s = 0; s < 2; s++) {
        struct stat st;
        if (stat(file_path(c.name, s).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            (size_t)st.st_size != c.size)
            return false;
    }
    return true;
}

bool write_file(const std::string& path, const signed char* data, size_t size)
{
    const std::string part = path + ".part";
    FILE* f = fopen(part.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "make_tablebases: cannot write %s\n", part.c_str());
        return false;
    }
    const bool ok = fwrite(data, 1, size, f) == size;
    if (fclose(f) != 0 || !ok || rename(part.c_str(), path.c_str()) != 0) {
        fprintf(stderr, "make_tablebases: cannot write %s\n", path.c_str());
        remove(part.c_str());
        return false;
    }
    return true;
}

// A FEN line of the men, colours as given.
std::string fen_of(const Men& m, int to_move)
{
    char board[8][9];
    for (int r = 0; r < 8; r++) {
        memset(board[r], '.', 8);
        board[r][8] = 0;
    }
    for (int i = 0; i < m.n; i++) {
        const char l = kind_letter[m.kind[i]];
        board[rank_64(m.sq[i])][file_64(m.sq[i])] = m.color[i] == 0 ? l : (char)(l - 'A' + 'a');
    }
    std::string fen;
    for (int r = 7; r >= 0; r--) {
        int empty = 0;
        for (int f = 0; f < 8; f++) {
            if (board[r][f] == '.') {
                empty++;
                continue;
            }
            if (empty) fen += (char)('0' + empty);
            empty = 0;
            fen += board[r][f];
        }
        if (empty) fen += (char)('0' + empty);
        if (r) fen += '/';
    }
    fen += to_move == 0 ? " w - - 0 1" : " b - - 0 1";
    return fen;
}

// Makes the class's files unless they are there, after the classes its
// captures and promotions lead to; those are read back when the files were
// kept.
bool build(int index)
{
    const Class_Def& c = classes[(size_t)index];
    Table& t = tables[(size_t)index];
    if (t.ready || t.on_disk) return true;
    if (!force && complete_on_disk(c)) {
        printf("%-5s kept\n", c.name.c_str());
        t.on_disk = true;
        return true;
    }
    for (const std::string& n : c.needs)
        if (!build(class_by_name[n])) return false;
    for (const std::string& n : c.needs) {
        const int i = class_by_name[n];
        if (!tables[(size_t)i].ready && !load(classes[(size_t)i], tables[(size_t)i])) {
            fprintf(stderr, "make_tablebases: cannot read %s\n", n.c_str());
            return false;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    Stats stats;
    solve(c, t, stats);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int s = 0; s < 2; s++)
        if (!write_file(file_path(c.name, s), t.bytes[s].data(), c.size)) return false;
    Men longest = c.men;
    decode_index(c, stats.longest_index[0], longest.sq);
    printf("%-5s %7.2f s %10zu bytes  owner to move: %zu won %zu drawn %zu lost, other to move: "
           "%zu won %zu drawn %zu lost; longest mate %d / %d moves (%s)\n",
           c.name.c_str(), seconds, 2 * c.size, stats.wins[0], stats.draws[0], stats.losses[0],
           stats.wins[1], stats.draws[1], stats.losses[1], stats.longest[0], stats.longest[1],
           stats.longest[0] ? fen_of(longest, 0).c_str() : "-");
    fflush(stdout);
    return true;
}

// ---------------------------------------------------------------------------
// check against the program's own move generator and probe

// Value the program reads for the current position at distance `distance`,
// 0 for bare kings.
bool program_value(int distance, int& value)
{
    const char* name = nullptr;
    int owner = 0, index = 0;
    value = 0;
    if (!tablebase_class(name, owner, index)) return stp->piece_end[0] - stp->piece_begin[0] == 1 &&
                                                      stp->piece_end[1] - stp->piece_begin[1] == 1 &&
                                                      stp->pawn_end[0] == stp->pawn_begin[0] &&
                                                      stp->pawn_end[1] == stp->pawn_begin[1];
    ad = distance;
    const bool ok = tablebase_probe(name, index, owner, side, value);
    ad = 0;
    return ok;
}

// Random positions of the class (owner White or Black, either side to move):
// the value read for each must be the best over its moves of the values read
// one ply further. Returns the number of faults.
int check_class(const Class_Def& c, int count, uint32_t& seed)
{
    auto next = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int faults = 0, done = 0;
    while (done < count) {
        Men m = c.men;
        for (int i = 0; i < m.n; i++) m.sq[i] = (uint8_t)(next() & 63);
        const int to_move = (int)(next() & 1);
        const bool swap = next() & 1;
        if (!legal_cell(m, to_move)) continue;
        if (swap)
            for (int i = 0; i < m.n; i++) {
                m.color[i] ^= 1;
                m.sq[i] ^= 56;
            }
        const std::string fen = fen_of(m, swap ? 1 - to_move : to_move);
        if (!standard_fen2board(fen.c_str())) {
            printf("%s: the program refuses %s\n", c.name.c_str(), fen.c_str());
            faults++;
            done++;
            continue;
        }
        done++;
        int value = 0;
        if (!program_value(0, value)) {
            printf("%s: no table value for %s\n", c.name.c_str(), fen.c_str());
            faults++;
            continue;
        }
        legal_movegen();
        int best = -1000000;
        const int first = stp->first_move, last = stp->last_move;
        bool missing = false;
        for (int k = first; k < last; k++) {
            if (!playmove(movelist[k])) continue;
            int v = 0;
            if (!program_value(1, v)) missing = true;
            undomove();
            best = std::max(best, -v);
        }
        if (first == last) best = stp->in_check ? -999999 : 0;
        if (missing || best != value) {
            printf("%s: %s reads %d, its moves give %d%s\n", c.name.c_str(), fen.c_str(), value,
                   best, missing ? " (a child has no value)" : "");
            faults++;
        }
    }
    return faults;
}

}  // namespace tbgen

int main(int argc, char** argv)
{
    using namespace tbgen;
    int check = 0;
    int a = 1;
    for (; a < argc && argv[a][0] == '-'; a++) {
        if (!strcmp(argv[a], "-f")) force = true;
        else if (!strcmp(argv[a], "-check") && a + 1 < argc) {
            // a count that is no positive number would build instead of check
            char* end = nullptr;
            const long n = strtol(argv[++a], &end, 10);
            check = *end || n < 1 || n > 100000000 ? -1 : (int)n;
            if (check < 0) break;
        } else break;
    }
    if (a >= argc || argv[a][0] == '-' || check < 0) {
        fprintf(stderr,
                "usage: make_tablebases [-f] DIR [CLASS ...]\n"
                "       make_tablebases -check N DIR [CLASS ...]\n");
        return 2;
    }
    out_dir = argv[a++];
    init_geometry();
    init_classes();
    init_indexes();
    tables.resize(classes.size());
    std::vector<int> wanted;
    for (; a < argc; a++) {
        auto found = class_by_name.find(argv[a]);
        if (found == class_by_name.end()) {
            fprintf(stderr, "make_tablebases: no class %s\n", argv[a]);
            return 2;
        }
        wanted.push_back(found->second);
    }
    if (wanted.empty())
        for (size_t i = 0; i < classes.size(); i++) wanted.push_back((int)i);

    if (check > 0) {
        if (out_dir.size() >= sizeof tablebase_dir) {
            fprintf(stderr, "make_tablebases: the folder name is longer than %d characters\n",
                    (int)sizeof tablebase_dir - 1);
            return 2;
        }
        init_all();
        snprintf(tablebase_dir, sizeof tablebase_dir, "%s", out_dir.c_str());
        use_tablebase = true;
        uint32_t seed = 12345;
        int faults = 0;
        for (int i : wanted) {
            const int f = check_class(classes[(size_t)i], check, seed);
            printf("%-5s %d positions checked, %d faults\n", classes[(size_t)i].name.c_str(), check, f);
            faults += f;
        }
        return faults ? 1 : 0;
    }

    mkdir(out_dir.c_str(), 0777);
    const auto start = std::chrono::steady_clock::now();
    for (int i : wanted)
        if (!build(i)) return 1;
    // the marker the program looks for: bare kings, every cell a draw
    const std::vector<signed char> kings(64 * 64, 0);
    if (!write_file(out_dir + "/KK.tbw", kings.data(), kings.size())) return 1;
    printf("total %.1f s\n",
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
