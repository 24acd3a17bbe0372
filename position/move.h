// The move word, the shared move arrays, move texts and the move parser.
//
// Move word (32 bits): from-square bits 24-31, to-square 16-23, promotion to
// knight 0x8000, to bishop 0x4000, moving man 8-13 (1 for a promotion), to
// rook 0x80, to queen 0x40, captured man 0-5 (0 for an empty square, so also
// for en passant).
#ifndef ZOLT_POSITION_MOVE_H
#define ZOLT_POSITION_MOVE_H

#include <cstdint>

#include "position/flags.h"

constexpr int MOVELIST_SIZE = 100000;   // move slots shared by all plies
constexpr int MAX_PLY_MOVES = 512;      // upper bound of one position's pseudo-legal moves

constexpr uint32_t NULL_MOVE = 0xFFFFFFFFu;

constexpr uint32_t PROMOTE_QUEEN  = 0x40;
constexpr uint32_t PROMOTE_ROOK   = 0x80;
constexpr uint32_t PROMOTE_BISHOP = 0x4000;
constexpr uint32_t PROMOTE_KNIGHT = 0x8000;
constexpr uint32_t PROMOTION_MASK = 0xC0C0;

constexpr uint32_t WHITE_CASTLE_KING  = 0x04062000;   // e1-g1
constexpr uint32_t WHITE_CASTLE_QUEEN = 0x04022000;   // e1-c1
constexpr uint32_t BLACK_CASTLE_KING  = 0x74762000;   // e8-g8
constexpr uint32_t BLACK_CASTLE_QUEEN = 0x74722000;   // e8-c8

inline int move_from(uint32_t m) { return int(m >> 24); }
inline int move_to(uint32_t m) { return int((m >> 16) & 0xFF); }
inline int move_piece(uint32_t m) { return int((m >> 8) & 0x3F); }
inline int move_captured(uint32_t m) { return int(m & 0x3F); }
inline uint32_t move_promotion(uint32_t m) { return m & PROMOTION_MASK; }
inline uint32_t make_move_word(int from, int to, int piece, int captured) {
    return (uint32_t(from) << 24) | (uint32_t(to) << 16) | (uint32_t(piece) << 8) | uint32_t(captured);
}
inline bool is_castling(uint32_t m) {
    return m == WHITE_CASTLE_KING || m == WHITE_CASTLE_QUEEN || m == BLACK_CASTLE_KING ||
           m == BLACK_CASTLE_QUEEN;
}
// Piece code a promotion bit stands for (0 when none).
int promotion_piece(uint32_t move);
// Promotion bit for a piece code (0 when the code is no promotion piece).
uint32_t promotion_bit(int piece);

extern thread_local uint32_t* movelist;          // move words of all plies
extern thread_local uint8_t* movedone;           // one flag per movelist slot (search)
extern thread_local int32_t* moveval;            // one ordering value per movelist slot (search)
extern char move_piece_name[256];   // code -> ' ', 'N', 'B', 'R', 'Q', 'K'
extern const char piece_letter_english[];           // "KQRBN": K, Q, R, B, N in piece_index order
extern const char piece_letter_dutch[];             // "KDTLP"
extern const char* piece_letter_index[LANGUAGES];   // the two letter sets, by language (position/flags.h)
extern uint8_t name2piece[256];     // ' ', 'N', 'B', 'R', 'Q', 'K' -> code, others 0

void init_move();

void print_square(const char* prefix, int square, const char* suffix);
void sprint_square(char* buffer, int square);
void print_move(uint32_t move, const char* suffix);
void print_moves();
void sprint_move(char* buffer, uint32_t move);
void sprint_move_english(char* buffer, uint32_t move);
void sprint_move_implementation(char* buffer, uint32_t move, int language);

bool ascii2move(const char* move_text, int& index);
int ascii2move_count(const char* move_text, int& index);
bool find_move(int from, int to, int& index);
bool find_move(int piece, int promotion, int from_file, int from_rank, int to_file, int to_rank,
               int& index);
int find_move_count(int from, int to, int& index);
int find_move_count(int piece, int promotion, int from_file, int from_rank, int to_file,
                    int to_rank, int& index);

#endif
