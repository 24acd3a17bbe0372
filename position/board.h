// The position: a 0x88 board with per-square index arrays, per-side piece and
// pawn lists in fixed arenas, and a stack of per-ply state records.
//
// Making a move copies the head of the current Stack record and the current
// piece and pawn lists into the next ply's space and edits the copies, so
// unmaking a move only steps back one record and repairs the three board
// arrays. Attack records (Piece_Bitboards) are shared with the parent ply
// unless the move touched them.
#ifndef ZOLT_POSITION_BOARD_H
#define ZOLT_POSITION_BOARD_H

#include <cstddef>
#include <cstdint>

// Sides.
constexpr int WHITE = 0;
constexpr int BLACK = 1;

// Piece codes: one bit per kind, no colour.
constexpr uint8_t EMPTY  = 0;
constexpr uint8_t PAWN   = 1;
constexpr uint8_t KNIGHT = 2;
constexpr uint8_t BISHOP = 4;
constexpr uint8_t ROOK   = 8;
constexpr uint8_t QUEEN  = 16;
constexpr uint8_t KING   = 32;

constexpr uint8_t NO_SQUARE = 255;

// Arena capacities.
constexpr int STACK_SIZE      = 1000;   // Stack records (plies)
constexpr int PIECE_LIST_SIZE = 8000;   // piece list entries per side, all live plies
constexpr int PAWN_LIST_SIZE  = 8000;   // pawn squares per side, all live plies
constexpr int BBS_SIZE        = 8000;   // attack records

// File-major rank masks: byte f is file f, bit r of that byte is rank r.
// As one little-endian 64-bit word, square (file f, rank r) is bit 8f + r;
// the byte access below relies on that byte order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "Bitboard bytes assume a little-endian machine");
struct Bitboard {
    uint64_t bits;
    uint8_t& operator[](int file) { return reinterpret_cast<uint8_t*>(&bits)[file]; }
    uint8_t operator[](int file) const { return reinterpret_cast<const uint8_t*>(&bits)[file]; }
};

// Attack record of one piece.
struct Piece_Bitboards {
    Bitboard moves;      // attacked squares that are empty
    Bitboard captures;   // attacked squares holding an enemy man
    Bitboard defends;    // attacked squares holding an own man
    Bitboard all;        // union of the three
};

struct Piece_List {
    uint8_t code;              // piece code
    uint8_t square;            // 0x88 square
    uint8_t control;           // sum mod 256 of sqval_def over attacked squares
    Piece_Bitboards* bb;       // attack record
};

// One record per ply. Everything from k_sq up to and including occupied is the
// "head", copied forward as one block by the move makers.
struct Stack {
    uint8_t k_sq[2];                // king squares
    uint8_t queens[2];
    uint8_t rooks[2];
    uint8_t light_bishops[2];       // bishops on light squares
    uint8_t dark_bishops[2];        // bishops on dark squares
    uint8_t knights[2];
    uint8_t castle;                 // 1 White O-O-O, 2 White O-O, 4 Black O-O-O, 8 Black O-O
    int32_t material[2];            // sum of piece_val, pawns included
    int32_t piece_power[2];         // -2 + sum of piece_power_val
    int32_t psv[3][2];              // piece-square sums [stage][side]
    uint32_t pos_key[2];            // position key, word 0 then word 1
    uint32_t pawn_key[2];           // pawn-structure key
    uint8_t trans_num;              // plies since the last irreversible event
    uint8_t pawn_file_count[19];    // guard, White a..h, guard, Black a..h, guard
    uint8_t color_pawn[2][2];       // pawns per side on light (0) and dark (1) squares
    Piece_Bitboards* bb_next;       // next free attack record
    Bitboard pawns[2];              // each side's pawns
    Bitboard occupied[2];           // each side's men, king and pawns included
    // end of head
    int32_t first_move;             // bounds of this position's moves in movelist
    int32_t last_move;
    Piece_List* piece_begin[2];     // this ply's piece lists
    Piece_List* piece_end[2];
    uint8_t* pawn_begin[2];         // this ply's pawn lists
    uint8_t* pawn_end[2];
    int32_t act[2];                 // moves each side generated in its own last position
    int32_t positional_score;       // non-material part of the last full eval
    uint32_t move_played;           // move made from this position (all ones: null move)
    uint8_t ep_sq;                  // pawn that has just advanced two squares, or 255
    uint8_t* pawn_files[2];         // a-file entry of each side in pawn_file_count
    uint8_t in_check;               // side to move is in check
    uint8_t moved_into_check;       // the side that just moved left its king attacked
    uint8_t removed_piece[2];       // parent piece-list index removed by the last move
    uint8_t removed_pawn[2];        // parent pawn-list index removed by the last move
    uint8_t ep_pawn_index;          // parent pawn-list index of a pawn taken en passant
    Bitboard occupied_all;          // both sides' men
    Bitboard attacked[2];           // union of the side's piece attack records
};

// Size of the head of a Stack record (copied as one block).
constexpr unsigned STACK_HEAD_SIZE = offsetof(Stack, first_move);

extern thread_local Piece_Bitboards* bbs;        // attack record arena; record 0 is a dummy with all bits set
extern thread_local Piece_List* piece_list[2];   // piece list arena of each side
extern thread_local uint8_t* pawn_list[2];       // pawn list arena of each side
extern thread_local Stack* stack;                // state records, one per ply
extern thread_local Stack* stp;                  // record of the current ply
extern thread_local Stack* stp1;                 // record of ply + 1, set by the move makers
extern thread_local int32_t ply;                 // index of the current position
extern thread_local int32_t ply_offset;          // plies played before the position at ply 0
extern thread_local uint8_t side;                // side to move

extern thread_local uint8_t board[128];          // piece code on each square
extern thread_local uint8_t piece_offset[128];   // piece-list index of a non-pawn man
extern thread_local uint8_t pawn_offset[128];    // pawn-list index of a pawn

extern thread_local uint8_t castle_side[2];      // 2 not castled, 0 castled queen side, 1 king side
extern int32_t player_type[2];      // per side: 0 played by the user, 1 by the computer

extern const int direction[2];      // rank step of a pawn
extern const int first_row[2];      // a-file square of the side's first rank
extern const int next_row[2];       // square step towards the enemy

extern int32_t piece_index[256];        // code -> king 0 queen 1 rook 2 bishop 3 knight 4 pawn 5
extern char board_piece_name[2][256];   // text-board letters [colour][code]
extern const uint8_t sqval_def[64];     // square values, index 8 * rank + file
extern uint8_t sqval[8][256];           // [file][rank mask] -> sum of sqval_def

inline int file_of(int sq) { return sq & 7; }
inline int rank_of(int sq) { return sq >> 4; }
inline bool on_board(int sq) { return (sq & 0x88) == 0; }
// Colour index of a square: 1 dark, 0 light (a1 is dark).
inline int square_color(int sq) { return ((sq & 7) ^ (sq >> 4) ^ 1) & 1; }
// Bit number of a square inside a Bitboard.
inline int bb_bit(int sq) { return ((sq & 7) << 3) | (sq >> 4); }
inline bool bb_test(const Bitboard& b, int sq) { return (b.bits >> bb_bit(sq)) & 1; }
inline void bb_set(Bitboard& b, int sq) { b.bits |= uint64_t(1) << bb_bit(sq); }
inline void bb_clear(Bitboard& b, int sq) { b.bits &= ~(uint64_t(1) << bb_bit(sq)); }
// 0x88 square of a Bitboard bit number.
inline int bb_square(int bit) { return ((bit & 7) << 4) | (bit >> 3); }

void init_main();
void init_board();

// The position state of one thread: its arenas, the current ply and the board
// arrays. Every search thread has its own (the state above is thread_local);
// a helper thread copies the main thread's before it searches.
struct Position_State {
    const Piece_Bitboards* bbs;
    const Piece_List*      piece_list[2];
    const uint8_t*         pawn_list[2];
    const Stack*           stack;
    const uint32_t*        movelist;
    const uint8_t*         movedone;
    const int32_t*         moveval;
    const uint8_t*         board;
    const uint8_t*         piece_offset;
    const uint8_t*         pawn_offset;
    int32_t                ply;
    int32_t                ply_offset;
    uint8_t                side;
    uint8_t                castle_side[2];
};
// The calling thread's state (pointers to it: it must not change while
// another thread copies it).
Position_State position_state();
// Gives the calling thread its own arenas and move arrays, once.
void init_thread_position();
// Makes the calling thread's position a copy of `from`: the game records from
// ply 0 to the current one (the keys of the game's earlier positions
// included), the lists and attack records they use and the moves generated so
// far, with every pointer moved into this thread's arenas.
void copy_position(const Position_State& from);
// The text board: the pieces, the side to move, the game phase, the
// evaluation's terms and, with use_eco, the opening's name from
// board_eco_name.
void print_board();
// The name of the current position's opening, nullptr when it has none. The
// opening classification puts its lookup in when it is initialised; without
// it the text board names no opening.
extern const char* (*board_eco_name)();
// Exchanges the player types of White and Black.
void swap_sides();

// Recomputes everything the move makers keep incrementally (keys, counts,
// material, piece-square sums, pawn file counts, attack records, attacked
// masks, check flags) and compares it with the current record. Prints the
// first difference found on standard output and returns false.
bool position_is_ok();

#endif
