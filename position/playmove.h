// Making and unmaking moves, and the two incremental position keys.
//
// All makers refuse (return false and change nothing) when the next ply would
// not fit into the fixed arenas: state records, piece and pawn lists, attack
// records or move slots.
#ifndef ZOLT_POSITION_PLAYMOVE_H
#define ZOLT_POSITION_PLAYMOVE_H

#include <cstdint>

extern uint32_t square_piece_key[128][12][2];   // [square][6 * colour + piece_index]
extern uint32_t square_ep_key[128][2];          // en-passant pawn square
extern uint32_t black_key[2];                   // present when Black is to move

// Plies the game itself may use; the rest of the arenas is kept for the search.
constexpr int GAME_PLY_LIMIT = 800;
// Plies of head room game_playmove keeps free for a search.
constexpr int SEARCH_RESERVE_PLIES = 150;

void init_playmove();
void encode_position(uint32_t key[2], uint32_t pawn_key[2]);

bool playmove(uint32_t move);
bool playqmove(uint32_t move);
void undomove();
bool play_nullmove();
void back_nullmove();

// Game moves: refused with a warning (and the position unchanged) when the
// game reached its length limit, or when the move does not fit the position
// or would leave the mover's king attacked.
bool game_playmove(uint32_t move);
bool game_undomove();

// True when n more plies, each as large as the current one, fit into every arena.
bool room_for_plies(int n);

#endif
