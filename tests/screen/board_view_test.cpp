/*
 * Checks the board view by comparing its geometry and screen pixels with computed values. The
 * geometry tests use no fixture; the others start from the normal-size board in the initial
 * position. They change the global position or options, redraw through the_board, and compare
 * pixels with piece images or with an earlier capture. A move has to be played on the position
 * before draw is called, because the squares are drawn from the position. Options that a fixture
 * test leaves changed are set again by the next SetUp.
 */
#include "tests/screen/board_screen.h"

#include <cmath>

TEST(BoardGeometry, SizesAndInstances) {
    init_board_view();
    struct Case {
        int index, x, y, size, square, half, border, marker;
    } cases[] = {
        {0, 96, 26, 0, 56, 28, 3, 8},
        {1, 96, 26, 1, 40, 20, 3, 6},
        {2, 94, 24, 2, 28, 14, 2, 4},
    };
    for (const Case& c : cases) {
        const Board& b = grboard[c.index];
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.size, c.size);
        EXPECT_EQ(b.square, c.square);
        EXPECT_EQ(b.half, c.half);
        EXPECT_EQ(b.border, c.border);
        EXPECT_EQ(b.marker, c.marker);
        EXPECT_FALSE(b.accent_on);
        for (int f = 0; f < 8; f++)
            for (int r = 0; r < 8; r++) {
                // A fresh board must not claim that a square already shows something, or the first
                // draw would skip that square.
                EXPECT_EQ(b.drawn_colour[f][r], NOT_DRAWN);
                EXPECT_EQ(b.drawn_piece[f][r], NOT_DRAWN);
                EXPECT_FALSE(b.accented[f][r]);
            }
    }
    // With use_large off the current board is entry 1, not entry 0. Switching the option takes
    // effect only through another init_board_view here.
    EXPECT_EQ(the_board, &grboard[1]);
    use_large = true;
    init_board_view();
    EXPECT_EQ(the_board, &grboard[0]);
    // There is no fixture here to reset the option, so it is put back by hand.
    use_large = false;
}

// Steps are four times the straight-line distance in squares, rounded down. For a1-h8 that is 4 *
// 7 * sqrt 2 = 39.6, giving 39; a move to the same square needs no steps.
TEST(BoardGeometry, AnimationSteps) {
    EXPECT_EQ(Board::animation_steps(6, 0, 5, 2), 8);    // a knight's move: floor(4 sqrt 5)
    EXPECT_EQ(Board::animation_steps(0, 0, 7, 7), 39);   // a1-h8
    EXPECT_EQ(Board::animation_steps(4, 1, 4, 3), 8);
    EXPECT_EQ(Board::animation_steps(3, 3, 3, 3), 0);
}

// The frame is two bands of border = 3 pixels around the squares, white outside and black inside.
// The squares start at x 96, so white covers 90 to 92 and black 93 to 95. On the right they end at
// 96 + 8 * 40 - 1 = 415, and the frame ends 6 pixels later at 421. The button covers the squares
// only.
TEST_F(BoardScreen, FrameAndButtonOfTheNormalBoard) {
    EXPECT_EQ(pixel(90, 20), white);
    EXPECT_EQ(pixel(421, 351), white);
    EXPECT_EQ(pixel(92, 22), white);
    EXPECT_EQ(pixel(93, 23), black);
    EXPECT_EQ(pixel(418, 348), black);
    EXPECT_EQ(pixel(89, 19), black);   // the screen outside the frame
    EXPECT_EQ(button_board.inner.x1, 96);
    EXPECT_EQ(button_board.inner.y1, 26);
    EXPECT_EQ(button_board.inner.x2, 415);
    EXPECT_EQ(button_board.inner.y2, 345);
}

// With squares of 56 pixels the frame ends at 26 + 8 * 56 + 6 - 1 = 479, the last row of a 480-row
// screen. The option and the_board are changed together, before the redraw.
TEST_F(BoardScreen, FrameAndButtonOfTheLargeBoard) {
    use_large = true;
    the_board = &grboard[0];
    redraw_screen();
    EXPECT_EQ(pixel(90, 20), white);
    EXPECT_EQ(pixel(549, 479), white);
    EXPECT_EQ(button_board.inner.x2, 543);
    EXPECT_EQ(button_board.inner.y2, 473);
}

// Every square shows the image of what the position holds there, in both
// orientations; reverted, the top-left square is h1 and the bottom-left h8.
TEST_F(BoardScreen, SquaresShowThePositionInBothOrientations) {
    for (int reverted = 0; reverted < 2; reverted++) {
        SCOPED_TRACE(reverted);
        use_revert = reverted;
        redraw_screen();
        for (int file = 0; file < 8; file++)
            for (int rank = 0; rank < 8; rank++) {
                int col, row;
                b2b(file, rank, &col, &row);
                int sq = 16 * rank + file;
                // The colour comes from the occupancy sets, the kind from the board array. The
                // value 2 stands for an empty square, whose image is looked up under colour 0.
                int colour = bb_test(stp->occupied[WHITE], sq) ? 0
                             : bb_test(stp->occupied[BLACK], sq) ? 1 : 2;
                int kind = colour == 2 ? KIND_EMPTY : piece_index[board[sq]];
                ASSERT_TRUE(shows(col, row, image(kind, colour == 2 ? 0 : colour, col, row)))
                    << "file " << file << " rank " << rank;
            }
        int f, r;
        // Screen rows count from the bottom, so the top row is 7 in either orientation.
        b2b(0, 7, &f, &r);   // top-left screen square
        EXPECT_EQ(f, reverted ? 7 : 0);
        EXPECT_EQ(r, reverted ? 0 : 7);
        // a1 is dark, h1 light, whatever the orientation
        int c1, r1;
        b2b(0, 0, &c1, &r1);
        EXPECT_TRUE(shows(c1, r1, piece[1][2][0][IMAGE_DARK]));   // white rook
        // h1 stands at column 7, row 0, and moves to column 0, row 7 when the board is reverted.
        EXPECT_TRUE(shows(reverted ? 0 : 7, reverted ? 7 : 0, piece[1][2][0][IMAGE_LIGHT]));
    }
}

// Only the 320 by 320 pixels of the squares count as board: x 96 to 415, y 26 to 345. A point on
// the frame gives false. dx and dy lead from the point back to the top-left corner of its square,
// so they are zero or negative: at x 415 the square starts at 376, and dx is -39.
TEST_F(BoardScreen, ScreenToBoard) {
    int col, row, file, rank, dx, dy;
    EXPECT_FALSE(the_board->screen2board(95, 100, col, row, file, rank, dx, dy));
    EXPECT_FALSE(the_board->screen2board(416, 100, col, row, file, rank, dx, dy));
    EXPECT_FALSE(the_board->screen2board(200, 346, col, row, file, rank, dx, dy));
    ASSERT_TRUE(the_board->screen2board(96, 26, col, row, file, rank, dx, dy));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(file, 0);
    EXPECT_EQ(rank, 7);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    ASSERT_TRUE(the_board->screen2board(415, 345, col, row, file, rank, dx, dy));
    EXPECT_EQ(col, 7);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(dx, -39);
    EXPECT_EQ(dy, -39);
    // Only the mapping to file and rank turns with the orientation; the offsets are still measured
    // on screen.
    use_revert = true;
    ASSERT_TRUE(the_board->screen2board(100, 30, col, row, file, rank, dx, dy));
    EXPECT_EQ(file, 7);   // h1
    EXPECT_EQ(rank, 0);
    EXPECT_EQ(dx, -4);
    EXPECT_EQ(dy, -4);
}

// After moves drawn one by one (a capture, castling), the board is pixel for
// pixel what a full redraw gives.
TEST_F(BoardScreen, IncrementalRedrawEqualsFullRedraw) {
    // The sequence includes two captures, and castling, which changes four squares in a single
    // redraw.
    const char* moves[] = {"e2e4", "d7d5", "e4d5", "g8f6", "f1b5", "c7c6", "g1f3", "c6b5", "e1g1"};
    for (const char* m : moves) {
        int index;
        ASSERT_TRUE(ascii2move(m, index)) << m;
        ASSERT_TRUE(game_playmove(movelist[index]));
        the_board->draw(-1);
    }
    std::vector<uint8_t> incremental = board_pixels();
    // reset makes the next draw repaint all squares instead of only those that changed. draw_init
    // goes before it because the compared pixels include the frame.
    the_board->reset();
    the_board->draw_init();
    the_board->draw(-1);
    EXPECT_EQ(board_pixels(), incremental);
}

TEST_F(BoardScreen, OnlyChangedSquaresAreCopied) {
    // paint over g8 and e2: a redraw that leaves their squares alone leaves the paint
    TG_filled_box(the_board->square_x(6), the_board->square_y(7), the_board->square_x(6) + 5,
                  the_board->square_y(7) + 5, 3);
    // Colour 3 is a marker: it survives only where draw copies no image. The move g1f3 changes
    // just g1 and f3, so both patches must remain.
    TG_filled_box(the_board->square_x(4), the_board->square_y(1), the_board->square_x(4) + 5,
                  the_board->square_y(1) + 5, 3);
    int index;
    ASSERT_TRUE(ascii2move("g1f3", index));
    ASSERT_TRUE(game_playmove(movelist[index]));
    the_board->draw(-1);
    EXPECT_EQ(pixel(the_board->square_x(6), the_board->square_y(7)), 3);   // g8 untouched
    EXPECT_EQ(pixel(the_board->square_x(4), the_board->square_y(1)), 3);   // e2 untouched
    EXPECT_TRUE(shows(6, 0, image(KIND_EMPTY, 0, 6, 0)));                  // g1 now empty
    EXPECT_TRUE(shows(5, 2, image(4, 0, 5, 2)));                           // f3 a white knight
    // after reset every square is drawn again
    the_board->reset();
    // Now the patches have to go, although the pieces on g8 and e2 never changed.
    the_board->draw(-1);
    EXPECT_TRUE(shows(6, 7, image(4, 1, 6, 7)));
    EXPECT_TRUE(shows(4, 1, image(5, 0, 4, 1)));
}

// The animation draws and erases exclusive-or sprites: the board ends up
// exactly as without it.
TEST_F(BoardScreen, AnimationLeavesTheBoardAsADirectRedraw) {
    int index;
    ASSERT_TRUE(ascii2move("g1f3", index));
    uint32_t move = movelist[index];
    ASSERT_TRUE(game_playmove(move));
    // The move is already played but not yet drawn, so this capture still shows the knight on g1.
    // That is why the last check can demand a difference.
    std::vector<uint8_t> before = board_pixels();
    use_animation = true;
    // Passing the move instead of -1 tells draw which piece to animate.
    the_board->draw(move);
    std::vector<uint8_t> animated = board_pixels();
    the_board->reset();
    the_board->draw_init();
    the_board->draw(-1);
    EXPECT_EQ(board_pixels(), animated);
    EXPECT_NE(animated, before);
}

TEST_F(BoardScreen, AccentFramesAndUnaccentRestores) {
    std::vector<uint8_t> before = snapshot();
    int index;
    ASSERT_TRUE(ascii2move("e2e4", index));
    uint32_t move = movelist[index];
    the_board->accent(move);
    EXPECT_TRUE(the_board->accent_on);
    EXPECT_TRUE(the_board->accented[4][1]);
    EXPECT_TRUE(the_board->accented[4][3]);
    int x0 = the_board->square_x(4), y0 = the_board->square_y(1);
    // The frame lies inside the square and is border pixels thick. With squares of 40 pixels the
    // far edge is at offset 39, so i and 39 - i walk inward from opposite sides.
    for (int i = 0; i < the_board->border; i++) {
        EXPECT_EQ(pixel(x0 + i, y0 + 20), color_text);
        EXPECT_EQ(pixel(x0 + 39 - i, y0 + 20), color_text);
        EXPECT_EQ(pixel(x0 + 20, y0 + i), color_text);
        EXPECT_EQ(pixel(x0 + 20, y0 + 39 - i), color_text);
    }
    EXPECT_NE(pixel(x0 + the_board->border, y0 + 20), color_text);
    // accenting again replaces the frames
    the_board->accent(move);
    // One unaccent must suffice after two accents, so the second accent may not keep the first
    // one's frame as the pixels to restore.
    the_board->unaccent();
    EXPECT_FALSE(the_board->accent_on);
    EXPECT_FALSE(the_board->accented[4][1]);
    EXPECT_EQ(changed_pixels(before), 0);
}

// On the normal board both markers sit at the bottom of the player window, White's left and
// Black's right. The lit one has the text colour, the other the window colour. With marker = 6 the
// radius is 3, and the sampled points are one pixel plus the radius inside the edges.
TEST_F(BoardScreen, SideToMoveMarkers) {
    int r = the_board->marker / 2;
    int wx = playerwindow.inner.x1 + 1 + r, bx = playerwindow.inner.x2 - 1 - r;
    int cy = playerwindow.inner.y2 - 1 - r;
    EXPECT_EQ(pixel(wx, cy), color_text);
    EXPECT_EQ(pixel(bx, cy), color_win);
    int index;
    ASSERT_TRUE(ascii2move("e2e4", index));
    ASSERT_TRUE(game_playmove(movelist[index]));
    the_board->draw(-1);
    EXPECT_EQ(pixel(wx, cy), color_win);
    EXPECT_EQ(pixel(bx, cy), color_text);

    use_large = true;
    the_board = &grboard[0];
    redraw_screen();
    const Board& b = grboard[0];
    // The large board has its markers to the right of the frame: 96 + 448 + 6 + 16 = 566. An unlit
    // marker there is black.
    int mx = b.x + 8 * b.square + 2 * b.border + 2 * b.marker;
    int top = b.y - 2 * b.border + b.marker;
    int bottom = b.y + 8 * b.square + 2 * b.border - b.marker - 1;
    EXPECT_EQ(pixel(mx, top), color_text);   // black to move, at the top
    EXPECT_EQ(pixel(mx, bottom), black);
    use_revert = true;
    // Reverting swaps the two places. This call alone must light the new marker and clear the old
    // one, without a full redraw.
    the_board->show_side_to_move();
    EXPECT_EQ(pixel(mx, top), black);
    EXPECT_EQ(pixel(mx, bottom), color_text);
}
