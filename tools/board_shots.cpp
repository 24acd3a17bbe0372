// Draws the main screen headless in a few situations and saves each as an
// indexed PNG: the initial position and a position after a few moves, with
// the normal and the large board, plain and reversed.
//   board_shots OUTPUT_DIR
// Run it from the repository root (or a directory with data/pieces.bmp).
#include <cstdio>
#include <string>

#include "control/command.h"
#include "control/main.h"
#include "platform/display.h"
#include "position/board.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "screen/board.h"
#include "screen/piece.h"
#include "screen/screen.h"
#include "search/time.h"
#include "toolkit/tgraphix.h"

// Sets up the headless display, the engine and the screen once, then reuses that state for eight
// pictures. For each one, main sets the globals for board size and orientation, points the_board
// at the matching grboard entry, redraws and saves through shot. The first four pictures show the
// initial position. After that, play advances the game move by move, and the last four show the
// position reached with its last move accented.
static const int default_colors[21] = {226, 226, 206, 23,  17,  66, 212, 255, 255, 162, 154,
                                       136, 0,   0,   235, 197, 119, 116, 0,   255, 0};

static void play(const char* text)
{
    // The move list has to belong to the current position before the text is matched, because
    // index is a place in movelist. A text that matches nothing is reported and no move is played.
    legal_movegen();
    int index;
    if (ascii2move(text, index)) game_playmove(movelist[index]);
    else std::fprintf(stderr, "board_shots: move %s not legal\n", text);
}

static void shot(const std::string& dir, const char* name)
{
    draw_time(time_left[WHITE], false, true);
    draw_time(time_left[BLACK], true, true);
    std::string path = dir + "/" + name;
    if (!TG_save_screenshot(path.c_str())) std::fprintf(stderr, "board_shots: cannot write %s\n", path.c_str());
    else std::printf("%s\n", path.c_str());
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: board_shots OUTPUT_DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    display_use_headless(nullptr, nullptr);
    TG_begin();
    init_all();
    read_pieces();
    setup_initial_position();
    use_figurines = true;
    use_clock = true;
    player_type[WHITE] = 0;
    player_type[BLACK] = 1;
    init_screen();
    // The count 21 is the length of default_colors, so the two must change together.
    for (int i = 0; i < 21; i++) colors[i] = default_colors[i];
    new_colors();

    const struct { bool large, revert; const char* name; } views[] = {
        {false, false, "initial_normal.png"}, {false, true, "initial_normal_reversed.png"},
        {true, false, "initial_large.png"},   {true, true, "initial_large_reversed.png"},
    };
    for (const auto& v : views) {
        use_large = v.large;
        use_revert = v.revert;
        // Entry 0 is the large board and entry 1 the normal one; the pointer has to follow
        // use_large before the redraw.
        the_board = use_large ? &grboard[0] : &grboard[1];
        redraw_screen();
        shot(dir, v.name);
    }

    // Each move is legal only after those before it: f3d4 recaptures the pawn that c5d4 brought to
    // d4. Nine half-moves leave Black to move.
    const char* moves[] = {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6", "b1c3"};
    use_large = false;
    use_revert = false;
    the_board = &grboard[1];
    redraw_screen();
    for (const char* m : moves) {
        play(m);
        the_board->draw(-1);
    }
    // The last move is stored one entry below the current ply.
    uint32_t last = stack[ply - 1].move_played;
    the_board->accent(last);
    shot(dir, "moves_normal.png");
    const struct { bool large, revert; const char* name; } later[] = {
        {false, true, "moves_normal_reversed.png"},
        {true, false, "moves_large.png"},
        {true, true, "moves_large_reversed.png"},
    };
    for (const auto& v : later) {
        use_large = v.large;
        use_revert = v.revert;
        the_board = use_large ? &grboard[0] : &grboard[1];
        redraw_screen();
        the_board->accent(last);
        shot(dir, v.name);
    }
    TG_end();
    return 0;
}
