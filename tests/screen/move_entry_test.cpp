/*
 * Drives move entry with the mouse on the headless backend, from plain clicks and dragging to
 * promotion and book buttons. A test sets the entry options, which are globals, queues its input
 * events and then calls enter(), which reports whether a move was chosen and its index in the
 * legal move list. The move is not played, so a loop can enter several moves from one position.
 * Tone counts and snapshots of the board's pixels show whether a refusal was audible and whether
 * the entry left anything drawn behind.
 */
#include "tests/screen/board_screen.h"
#include "platform/png_io.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shots.h"

static int beeps() { return headless_tone_count(); }

TEST_F(BoardScreen, MoveByTwoClicks) {
    push_click("e2");
    push_click("e4");
    int index = -1;
    ASSERT_TRUE(enter(index));
    EXPECT_EQ(coordinates(index), "e2e4");
    EXPECT_EQ(beeps(), 0);
}

// Both the f2 pawn and the g1 knight can reach f3, so the second click settles which one moves.
TEST_F(BoardScreen, MoveDestinationFirst) {
    push_click("f3");
    push_click("g1");
    int index = -1;
    ASSERT_TRUE(enter(index));
    EXPECT_EQ(coordinates(index), "g1f3");
}

// Pressing on a piece, moving with the button held and releasing on the
// destination plays the move, with or without pick-up-and-place.
TEST_F(BoardScreen, MoveByDraggingWithTheButtonHeld) {
    for (int drag = 0; drag < 2; drag++) {
        SCOPED_TRACE(drag);
        use_drag = drag;
        // Taken before the press, so it shows the pawn still standing on d2.
        std::vector<uint8_t> before = board_pixels();
        push_press("d2");
        int px, py;
        centre("d3", px, py);
        headless_push_move(px, py);
        push_release("d4");
        int index = -1;
        ASSERT_TRUE(enter(index));
        EXPECT_EQ(coordinates(index), "d2d4");
        // the sprite is gone; only the lifted origin may still be drawn empty
        the_board->draw_piece((uchar)3, (uchar)1, true);
        // d2 is file 3, rank 1 counted from zero. Once its pawn is redrawn, any remaining
        // difference would be a trace of the dragged sprite.
        EXPECT_EQ(board_pixels(), before);
    }
}

// Pick-up-and-place: click the piece, it follows the pointer, click the
// destination.
TEST_F(BoardScreen, PickUpAndPlace) {
    use_drag = true;
    push_click("b1");
    int px, py;
    centre("b2", px, py);
    headless_push_move(px, py);
    // A second move, off the square's centre, makes the sprite follow the pointer twice before it
    // is put down.
    headless_push_move(px + 7, py - 30);
    push_click("c3");
    int index = -1;
    ASSERT_TRUE(enter(index));
    EXPECT_EQ(coordinates(index), "b1c3");
}

TEST_F(BoardScreen, PickedUpPieceDroppedOnItsSquareIsPutBackSilently) {
    use_drag = true;
    std::vector<uint8_t> before = board_pixels();
    push_click("g1");
    int px, py;
    centre("f3", px, py);
    // The piece has to leave its square first, so that putting it back also has to clean up the
    // sprite drawn over f3.
    headless_push_move(px, py);
    push_click("g1");
    int index = -1;
    EXPECT_FALSE(enter(index));
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(board_pixels(), before);
}

TEST_F(BoardScreen, IllegalMoveIsRefusedWithTheErrorBeep) {
    // e5 is out of the pawn's reach, the queen is shut in by its own d2 pawn, and the knight's
    // target is occupied by that same pawn.
    struct Case {
        const char* from;
        const char* to;
        bool drag;
    } cases[] = {{"e2", "e5", false}, {"e2", "e5", true}, {"d1", "d3", false}, {"b1", "d2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + c.to);
        use_drag = c.drag;
        std::vector<uint8_t> before = board_pixels();
        // The tone count keeps running across the cases, so each one is measured from its own
        // start. The error beep is three tones.
        int tones = beeps();
        push_click(c.from);
        push_click(c.to);
        int index = -1;
        EXPECT_FALSE(enter(index));
        EXPECT_EQ(beeps(), tones + 3);
        EXPECT_EQ(board_pixels(), before);
        EXPECT_EQ(ply, 0);
    }
}

// Unlike an illegal destination, the origin clicked again counts as a cancel and makes no sound.
TEST_F(BoardScreen, ClickingAPieceTwiceCancelsSilently) {
    push_click("e2");
    push_click("e2");
    int index = -1;
    EXPECT_FALSE(enter(index));
    EXPECT_EQ(beeps(), 0);
}

TEST_F(BoardScreen, DestinationFirstCancelledOffTheBoardIsSilent) {
    push_click("e4");
    // This point lies in the text area below the board. With only a destination chosen, no piece
    // has been taken up, so leaving is silent; the next test shows the opposite case.
    headless_push_click(500, 400);
    int index = -1;
    EXPECT_FALSE(enter(index));
    EXPECT_EQ(beeps(), 0);
}

TEST_F(BoardScreen, OriginFirstWithTheSecondClickOffTheBoardBeeps) {
    std::vector<uint8_t> before = board_pixels();
    use_drag = true;
    push_click("e2");
    headless_push_click(500, 400);
    int index = -1;
    EXPECT_FALSE(enter(index));
    EXPECT_EQ(beeps(), 3);
    EXPECT_EQ(board_pixels(), before);
}

TEST_F(BoardScreen, SmartMoves) {
    use_smart = true;
    // a knight with one legal move, an empty square one move reaches, and
    // a pawn whose four promotions all go to one square
    position("7k/P7/8/8/8/8/2P3PP/N5K1 w - - 0 1");
    // The knight on a1 can only go to b3, because c2 holds its own pawn, and nothing else reaches
    // b3. Only the c2 pawn reaches c4, and no piece reaches e4.
    struct Case {
        const char* click;
        const char* expected;   // nullptr: no move chosen at once
    } cases[] = {{"a1", "a1b3"}, {"b3", "a1b3"}, {"c4", "c2c4"}, {"a7", nullptr}, {"e4", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        push_click(c.click);
        if (!c.expected) headless_push_click(500, 400);   // then cancel or fail off the board
        int index = -1;
        bool chosen = enter(index);
        if (c.expected) {
            ASSERT_TRUE(chosen);
            EXPECT_EQ(coordinates(index), c.expected);
        } else {
            EXPECT_FALSE(chosen);
        }
        // Drops any events the entry left unread, so the next case starts with its own click.
        headless_clear();
    }
}

TEST_F(BoardScreen, RevertedBoardTopLeftClickSelectsH1) {
    use_revert = true;
    // The flag alone does not change what is on the screen; the board has to be drawn again the
    // other way round.
    redraw_screen();
    position("7k/8/8/8/8/8/8/K6R w - - 0 1");
    // top-left square on screen, then the square below it (h2)
    headless_push_click(the_board->x + 5, the_board->y + 5);
    // One square further down the screen is one rank higher on the reversed board.
    headless_push_click(the_board->x + 5, the_board->y + the_board->square + 5);
    int index = -1;
    ASSERT_TRUE(enter(index));
    EXPECT_EQ(coordinates(index), "h1h2");
}

// Whether a screenshot shows White's promotion chooser on screen square (col, row).
static bool shot_shows_chooser(const char* path, int col, int row) {
    Palette palette;
    Frame* f = png_read_indexed(path, &palette);
    // A missing or unreadable screenshot counts as no chooser, so the caller's check fails.
    if (!f) return false;
    // The chooser is drawn for light and dark squares separately; the parity of col + row picks
    // the image.
    const Piece* chooser = piece[the_board->size][KIND_CHOOSER][0][((col + row) & 1) ? IMAGE_LIGHT : IMAGE_DARK];
    bool same = true;
    int x0 = the_board->square_x(col), y0 = the_board->square_y(row);
    // Compares colour indexes, not colours, so the palette read from the file plays no part. The
    // first difference ends both loops.
    for (int j = 0; j < chooser->size && same; j++)
        for (int i = 0; i < chooser->size && same; i++)
            same = f->pixels[(y0 + j) * f->width + x0 + i] == TG_get_pixel(chooser->frame, i, j);
    frame_destroy(f);
    return same;
}

// The chooser's quarters: queen top left, rook top right, bishop bottom
// left, knight bottom right; the centre lines count as right and upper.
TEST_F(BoardScreen, PromotionChooser) {
    // The split falls between 19 and 20 across and between 20 and 21 down. So (5, 20) is still
    // upper left, the queen, while (20, 21) is lower right, the knight.
    struct Case {
        int dx, dy;   // from the destination square's top-left corner
        const char* expected;
    } cases[] = {
        {5, 5, "e7e8q"}, {35, 5, "e7e8r"}, {5, 35, "e7e8b"}, {35, 35, "e7e8n"},
        {20, 5, "e7e8r"}, {5, 20, "e7e8q"}, {19, 21, "e7e8b"}, {20, 21, "e7e8n"},
    };
    Scratch_Dir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        position("7k/4P3/8/8/8/8/8/K7 w - - 0 1");
        std::vector<uint8_t> before = board_pixels();
        push_click("e7");
        push_click("e8");
        // a press elsewhere is ignored; F1 shows the help, closed by a key
        headless_push_click(300, 300);
        headless_push_key(315);
        headless_push_key('x');
        int col, row;
        // Turns e8, file 4 and rank 7 from zero, into its place on the screen, which the click and
        // the screenshot check both need.
        b2b(4, 7, &col, &row);
        std::string shot = dir.file("chooser.png");
        // Queued after the help is closed and before the choice, so the picture is taken while the
        // chooser is open.
        queue_shot(shot);
        headless_push_click(the_board->square_x(col) + c.dx, the_board->square_y(row) + c.dy);
        int index = -1;
        ASSERT_TRUE(enter(index));
        EXPECT_TRUE(shot_shows_chooser(shot.c_str(), col, row));
        EXPECT_EQ(coordinates(index), c.expected);
        // An empty queue shows that the stray press and both keys were consumed on the way.
        EXPECT_EQ(headless_pending(), 0);
        // the chooser is gone again: the move is the caller's to play
        EXPECT_EQ(board_pixels(), before);
        headless_clear();
    }
}

TEST_F(BoardScreen, BlackPromotesByDraggingOnTheReversedBoard) {
    use_revert = true;
    use_drag = true;
    redraw_screen();
    position("k7/8/8/8/8/8/3p4/7K b - - 0 1");
    push_press("d2");
    push_release("d1");
    int col, row;
    // d1 is looked up through the reversed layout, but the quarters are not mirrored: the lower
    // right is still the knight.
    b2b(3, 0, &col, &row);
    headless_push_click(the_board->square_x(col) + 35, the_board->square_y(row) + 35);
    int index = -1;
    ASSERT_TRUE(enter(index));
    EXPECT_EQ(coordinates(index), "d2d1n");
}

// Squares framed while the entry waits for the second click, seen by the
// idle hook of the headless backend.
static int framed_seen = -1;
static void count_frames() {
    int n = 0;
    for (int f = 0; f < 8; f++)
        for (int r = 0; r < 8; r++) n += the_board->accented[f][r];
    // Keeps the largest count, because the hook may also run before the frames are drawn or after
    // they are removed.
    if (n > framed_seen) framed_seen = n;
}

TEST_F(BoardScreen, AccentsWhileEnteringAreRemovedAfterwards) {
    use_accent_to = true;
    use_accent_from = true;
    std::vector<uint8_t> before = board_pixels();
    headless_on_idle(count_frames);
    // The g1 knight has two destinations, f3 and h3. With the destination first, the origins are
    // framed: only d2 for d3, but a2 and b1 for a3.
    struct Case {
        const char* first;
        const char* second;
        int framed;
        const char* expected;
    } cases[] = {{"g1", "h3", 2, "g1h3"}, {"d3", "d2", 1, "d2d3"}, {"a3", "b1", 2, "b1a3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        framed_seen = -1;
        push_click(c.first);
        // Leaves idle time between the clicks, in which the hook can see the frames.
        headless_push_wait(10);
        push_click(c.second);
        int index = -1;
        ASSERT_TRUE(enter(index));
        EXPECT_EQ(coordinates(index), c.expected);
        EXPECT_EQ(framed_seen, c.framed);
        for (int f = 0; f < 8; f++)
            for (int r = 0; r < 8; r++) EXPECT_FALSE(the_board->accented[f][r]);
        EXPECT_EQ(board_pixels(), before);
    }
    // The hook would otherwise stay installed for the tests that follow.
    headless_on_idle(nullptr);
}

TEST_F(BoardScreen, BookButtonUnderThePointerPlaysItsMove) {
    n_button_book = 1;
    button_book[0] = new Button;
    button_book[0]->text("e4");
    button_book[0]->outer.x1.set(bookwindow.x(0));
    button_book[0]->outer.y1.set(bookwindow.y(0));
    button_book[0]->border = false;
    button_book[0]->save_under = false;
    button_book[0]->create();
    int index;
    ASSERT_TRUE(ascii2move("e2e4", index));
    // The button stores the move itself, while enter() must give back its index in the move list.
    button_book_move[0] = movelist[index];
    // The press carries no position, so the pointer has to be on the button beforehand.
    headless_push_move(bookwindow.x(0) + 2, bookwindow.y(0) + 2);
    headless_push_press(1);
    headless_push_release(1);
    int chosen = -1;
    ASSERT_TRUE(enter(chosen));
    EXPECT_EQ(chosen, index);
}

// Castling is entered as the king's own two-square move, without touching the rook. En passant
// goes to the empty square behind the pawn, not to the pawn being captured.
TEST_F(BoardScreen, CastlingAndEnPassantByClicks) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1", "g1", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1", "c1", "e1c1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8", "c8", "e8c8"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6", "e5d6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        position(c.fen);
        push_click(c.from);
        push_click(c.to);
        int index = -1;
        ASSERT_TRUE(enter(index));
        EXPECT_EQ(coordinates(index), c.expected);
        headless_clear();
    }
}
