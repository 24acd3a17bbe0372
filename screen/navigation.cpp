/*
 * Steps the board through the games of a PGN file and the moves of one game. Game steps clamp a
 * target index and load it through pgn_show_game, which empties our_pgn_game's move list;
 * pgn_next_move refills that list while replaying. The shared ply indexes the next move and bounds
 * both move loops.
 */
#include "screen/navigation.h"

#include <cstdint>

#include "position/board.h"
#include "position/flags.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "records/pgn.h"
#include "screen/board.h"
#include "screen/screen.h"

static bool file_game_current() { return pgn_games_nr > 0 && pgn_game_nr < pgn_games_nr; }

void pgn_show_game(int n)
{
    pgn_game_nr = n;
    pgn_game.make_current(n).setup_start();
    legal_movegen();
    new_pos = calc_new_moves = true;
    our_pgn_game.move_count = 0;
    pgn_set_our_fields(n);
    plot_fields(our_pgn_game);
}

// A step to another game of the file: the game is replayed by the user, so
// nobody plays it for the computer.
static void step_to_game(int n)
{
    pgn_show_game(n);
    player_type[WHITE] = player_type[BLACK] = 0;
}

void pgn_next_game(int n)
{
    if (pgn_games_nr == 0 || (file_game_current() && pgn_game_nr == pgn_games_nr - 1)) {
        Beep_error();
        return;
    }
    // With no current game, n = 1 gives game 0; from game 3 of 10, n = 7 gives 10, cut to 9.
    int target = file_game_current() ? pgn_game_nr + n : n - 1;
    if (n == 0 || target > pgn_games_nr - 1) target = pgn_games_nr - 1;
    if (target < 0) target = 0;
    step_to_game(target);
}

void pgn_prev_game(int n)
{
    if (pgn_games_nr == 0 || (file_game_current() && pgn_game_nr == 0)) {
        Beep_error();
        return;
    }
    // Without a current game, counting starts one past the last: of 10 games, n = 1 gives game 9.
    int from = file_game_current() ? pgn_game_nr : pgn_games_nr;
    int target = n == 0 ? 0 : from - n;
    if (target < 0) target = 0;
    step_to_game(target);
}

void pgn_next_move(int n)
{
    if (n == 0) n = 1000;
    bool file_game = file_game_current();
    PGN& source = file_game ? pgn_game[pgn_game_nr] : our_pgn_game;
    if (ply >= source.move_count) {
        Beep_error();
        return;
    }
    for (int i = 0; i < n && ply < source.move_count; i++) {
        uint32_t move = source.moves[ply];
        legal_movegen();
        // Stored while ply is still this move's index; move_count follows only after success, so a
        // refused move stays uncounted.
        if (file_game) our_pgn_game.moves[ply] = move;
        if (!game_playmove(move)) break;
        if (file_game) our_pgn_game.move_count = ply;
    }
    legal_movegen();
    new_pos = true;
    if (screen_in_use && the_board && ply > 0) {
        the_board->draw((unsigned long)-1);
        the_board->accent(stack[ply - 1].move_played);
    }
    if (!file_game) player_type[WHITE] = player_type[BLACK] = 0;
}

void pgn_prev_move(int n)
{
    // A cap of 1000 steps; a shorter game ends the loop earlier, at ply 0.
    if (n == 0) n = 1000;
    if (ply == 0) {
        Beep_error();
        return;
    }
    for (int i = 0; i < n && ply > 0; i++) {
        if (!game_undomove()) break;
        swap_sides();
    }
    legal_movegen();
    new_pos = calc_new_moves = true;
}
