// Fixture of the board view tests: a headless screen with the piece images,
// the engine initialised, the main screen drawn in the initial position.
#ifndef ZOLT_TESTS_SCREEN_BOARD_SCREEN_H
#define ZOLT_TESTS_SCREEN_BOARD_SCREEN_H

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/headless_screen.h"
#include "control/command.h"
#include "control/main.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "screen/board.h"
#include "screen/colors.h"
#include "screen/piece.h"
#include "screen/screen.h"
#include "tests/support/committed_pieces.h"

class BoardScreen : public HeadlessScreen {
protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        init_all();
        ASSERT_NO_FATAL_FAILURE(read_committed_pieces());
        use_animation = false;
        use_smart = false;
        use_drag = false;
        use_accent_from = false;
        use_accent_to = false;
        use_figurines = false;
        use_revert = false;
        use_large = false;
        use_bell = true;
        setup_initial_position();
        the_board = &grboard[1];
        init_screen();
    }

    // Sets up a position and redraws the board.
    void position(const char* fen) {
        ASSERT_TRUE(standard_fen2board(fen)) << fen;
        the_board->draw(-1);
    }

    // Centre pixel of a board square ("e2") under the current orientation.
    static void centre(const char* name, int& px, int& py) {
        int col, row;
        b2b(name[0] - 'a', name[1] - '1', &col, &row);
        px = the_board->square_x(col) + the_board->square / 2;
        py = the_board->square_y(row) + the_board->square / 2;
    }
    static void push_click(const char* name) {
        int px, py;
        centre(name, px, py);
        headless_push_click(px, py);
    }
    static void push_press(const char* name) {
        int px, py;
        centre(name, px, py);
        headless_push_move(px, py);
        headless_push_press(1);
    }
    static void push_release(const char* name) {
        int px, py;
        centre(name, px, py);
        headless_push_move(px, py);
        headless_push_release(1);
    }

    // Reads events up to the first left press (as the main loop does before
    // it hands over to the move entry), then runs the entry.
    static bool enter(int& index) {
        do TG_mouse_event(0);
        while (!(mouse_event.flags & TG_EV_LEFT_DOWN) && !TG_quit_requested);
        return the_board->mouse_move_enter(index);
    }

    // The move text of the entered slot in coordinate form ("e2e4", "e7e8q").
    static std::string coordinates(int index) {
        uint32_t m = movelist[index];
        std::string s;
        s += char('a' + file_of(move_from(m)));
        s += char('1' + rank_of(move_from(m)));
        s += char('a' + file_of(move_to(m)));
        s += char('1' + rank_of(move_to(m)));
        switch (move_promotion(m)) {
            case PROMOTE_QUEEN: s += 'q'; break;
            case PROMOTE_ROOK: s += 'r'; break;
            case PROMOTE_BISHOP: s += 'b'; break;
            case PROMOTE_KNIGHT: s += 'n'; break;
        }
        return s;
    }

    // Whether screen square (col, row) shows exactly the given image.
    static bool shows(int col, int row, const Piece* image) {
        int x0 = the_board->square_x(col), y0 = the_board->square_y(row);
        for (int j = 0; j < image->size; j++)
            for (int i = 0; i < image->size; i++)
                if (pixel(x0 + i, y0 + j) != TG_get_pixel(image->frame, i, j)) return false;
        return true;
    }
    static const Piece* image(int kind, int colour, int col, int row) {
        return piece[the_board->size][kind][colour][((col + row) & 1) ? IMAGE_LIGHT : IMAGE_DARK];
    }

    // The board's pixels, frame included.
    static std::vector<uint8_t> board_pixels() {
        std::vector<uint8_t> v;
        int b = 2 * the_board->border;
        for (int py = the_board->y - b; py < the_board->y + 8 * the_board->square + b; py++)
            for (int px = the_board->x - b; px < the_board->x + 8 * the_board->square + b; px++)
                v.push_back((uint8_t)pixel(px, py));
        return v;
    }
};

#endif
