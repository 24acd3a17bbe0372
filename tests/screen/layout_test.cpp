#include "tests/screen/board_screen.h"
#include "screen/language.h"
#include "records/book.h"
#include "records/eco.h"
#include "tests/support/scratch_dir.h"
#include "screen/figurine.h"

// Plays a legal move given in coordinates.
static void play(const char* move) {
    legal_movegen();
    int index;
    ASSERT_TRUE(ascii2move(move, index)) << move;
    ASSERT_TRUE(game_playmove(movelist[index]));
    legal_movegen();
}

// Knights out and back: n plies from the initial position.
static void shuffle_knights(int n) {
    const char* cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < n; i++) play(cycle[i % 4]);
}

// The pixels inside a window.
static std::vector<uint8_t> inside(const Window& w) {
    std::vector<uint8_t> v;
    for (int y = w.inner.y1; y <= w.inner.y2; y++)
        for (int x = w.inner.x1; x <= w.inner.x2; x++) v.push_back((uint8_t)pixel(x, y));
    return v;
}

static void point_at(int x, int y) {
    headless_push_move(x, y);
    TG_mouse_event(0);
}

TEST_F(BoardScreen, WindowsOfTheNormalBoard) {
    struct Case {
        const char* name;
        const Window* w;
        int x1, y1, x2, y2;
    } cases[] = {
        {"ecowindow", &ecowindow, 90, 355, 639, 374},
        {"statwindow", &statwindow, 0, 347, 86, 374},
        {"bookwindow", &bookwindow, 0, 378, 43, 477},
        {"pvwindow", &pvwindow, 47, 378, 639, 477},
        {"fieldswindow", &fieldswindow, 425, 20, 608, 103},
        {"playerwindow", &playerwindow, 501, 107, 608, 142},
        {"notwindow", &notwindow, 501, 146, 608, 351},
        {"fiwindow", &fiwindow, 612, 20, 639, 351},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.w->outer.x1, c.x1);
        EXPECT_EQ(c.w->outer.y1, c.y1);
        EXPECT_EQ(c.w->outer.x2, c.x2);
        EXPECT_EQ(c.w->outer.y2, c.y2);
        EXPECT_EQ(c.w->style, 1);
        EXPECT_EQ(pixel(c.x1, c.y1), color_win_light);
        EXPECT_EQ(pixel(c.x2, c.y2), color_win_dark);
    }
    EXPECT_EQ(statwindow.big_font, 0);
    EXPECT_EQ(notwindow.big_font, 1);
}

TEST_F(BoardScreen, LargeBoardLeavesOnlyTheFigurineColumn) {
    use_large = true;
    the_board = &grboard[0];
    redraw_screen();
    EXPECT_EQ(fiwindow.outer.x1, 604);
    EXPECT_EQ(fiwindow.outer.y2, 479);
    EXPECT_EQ(pixel(580, 300), black);   // between the board's frame and the figurines
    EXPECT_EQ(pixel(20, 420), black);    // where the book window was
}

// With 30 plies played and White to move the list shows plies 6 to 29; with
// three plies the first row starts with ply 0.
TEST_F(BoardScreen, MoveListRows) {
    struct Case {
        int plies;
        int first;   // first ply shown
        int last_row;
    } cases[] = {{30, 6, 11}, {3, 0, 1}, {24, 0, 11}, {25, 2, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plies);
        setup_initial_position();
        shuffle_knights(c.plies);
        plot_notation();
        std::vector<uint8_t> shown = inside(notwindow);

        // the same texts written one by one where they belong
        notwindow.clear();
        int count = ply - c.first;
        for (int p = c.first; p < ply; p++) {
            char buf[16];
            sprint_move(buf, stack[p].move_played);
            int row = (count - (ply - p)) / 2;
            if (p % 2 == 0) {
                notwindow.text(0, row, buf, black);
                char number[16];
                std::snprintf(number, sizeof number, "%2d", p / 2 + 1);
                notwindow.text(5, row, number, black);
            } else {
                notwindow.text(8, row, buf, black);
            }
            if (p == ply - 1) {
                EXPECT_EQ(row, c.last_row);
            }
        }
        EXPECT_EQ(inside(notwindow), shown);
    }
}

TEST_F(BoardScreen, ClickInTheMoveListGivesPliesToTakeBack) {
    shuffle_knights(30);
    plot_notation();
    struct Case {
        int column, row;
        bool right;
        int plies;
    } cases[] = {
        {8, 0, false, 22},   // black's move of the top row: the position after ply 7
        {8, 0, true, 23},
        {0, 0, false, 23},
        {0, 11, false, 1},
        {8, 11, false, 0},   // the last move: nothing to take back
        {8, 11, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row << (c.right ? " right" : ""));
        point_at(notwindow.x(c.column) + 3, notwindow.y(c.row) + 3);
        EXPECT_EQ(do_notwindow(c.right), c.plies);
    }
    setup_initial_position();
    shuffle_knights(3);
    point_at(notwindow.x(0) + 3, notwindow.y(0) + 3);
    EXPECT_EQ(do_notwindow(false), 2);
    point_at(notwindow.x(0) + 3, notwindow.y(8) + 3);   // below the last row
    EXPECT_EQ(do_notwindow(false), 0);
}

// The move list of a game that starts with Black to move: rows and numbers
// follow the game's own move number, so 1...e5 2.e4 Nf6 shows "... 1 e5" over
// "e4 2 Nf6", and a click lands on the move shown under the pointer.
TEST_F(BoardScreen, MoveListOfAGameStartedByBlack) {
    struct Start {
        const char* name;
        bool standard;   // standard FEN, or the program's own form
        const char* fen;
        const char* first_number;
        const char* second_number;
    } starts[] = {
        {"standard", true, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", " 1", " 2"},
        {"own form", false, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b QKqk - 0 1", " 1", " 2"},
        {"move 30", true, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 30", "30", "31"},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        if (start.standard) {
            ASSERT_TRUE(standard_fen2board(start.fen));
        } else {
            char fields[6][80];
            ASSERT_EQ(std::sscanf(start.fen, "%79s %79s %79s %79s %79s %79s", fields[0], fields[1],
                                  fields[2], fields[3], fields[4], fields[5]),
                      6);
            ASSERT_TRUE(fen2board(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]));
        }
        play("e7e5");
        play("e2e4");
        play("g8f6");
        plot_notation();
        std::vector<uint8_t> shown = inside(notwindow);

        notwindow.clear();
        notwindow.text(0, 0, "...", black);
        notwindow.text(5, 0, start.first_number, black);
        notwindow.text(8, 0, "e5", black);
        notwindow.text(0, 1, "e4", black);
        notwindow.text(5, 1, start.second_number, black);
        notwindow.text(8, 1, "Nf6", black);
        EXPECT_EQ(inside(notwindow), shown);

        struct Click {
            int column, row;
            bool right;
            int plies;
        } clicks[] = {
            {8, 0, false, 2},   // after 1...e5
            {8, 0, true, 3},    // before it: the start
            {0, 1, false, 1},   // after 2.e4
            {0, 1, true, 2},
            {8, 1, false, 0},   // the last move
            {0, 0, false, 3},   // the empty place: the start
            {0, 0, true, 3},
        };
        for (const Click& c : clicks) {
            SCOPED_TRACE(testing::Message() << c.column << "," << c.row << (c.right ? " right" : ""));
            point_at(notwindow.x(c.column) + 3, notwindow.y(c.row) + 3);
            EXPECT_EQ(do_notwindow(c.right), c.plies);
        }
    }
}

// Twelve rows of a long game started by Black (set up in the program's own
// FEN form, move number 1): the top row is a whole pair, numbered from 1.
TEST_F(BoardScreen, MoveListOfALongGameStartedByBlack) {
    ASSERT_TRUE(fen2board("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "b", "QKqk", "-", "0", "1"));
    const char* cycle[4] = {"g8f6", "g1f3", "f6g8", "f3g1"};
    for (int i = 0; i < 30; i++) play(cycle[i % 4]);
    // plies 0..29; Black made ply 0, so ply p is White's when p is odd; the
    // last move (ply 29, White's, move 16) is in the bottom row, which has
    // no Black move yet; the top row is move 5: plies 7 and 8
    plot_notation();
    std::vector<uint8_t> shown = inside(notwindow);
    notwindow.clear();
    for (int p = 7; p < 30; p++) {
        char buf[16];
        sprint_move(buf, stack[p].move_played);
        int number = (p + 1) / 2 + 1;
        int row = number - 5;
        if (p % 2 == 1) {
            notwindow.text(0, row, buf, black);
            char label[16];
            std::snprintf(label, sizeof label, "%2d", number);
            notwindow.text(5, row, label, black);
        } else {
            notwindow.text(8, row, buf, black);
        }
    }
    EXPECT_EQ(inside(notwindow), shown);
    point_at(notwindow.x(8) + 3, notwindow.y(0) + 3);
    EXPECT_EQ(do_notwindow(false), 30 - 9);   // the position after ply 8
    point_at(notwindow.x(0) + 3, notwindow.y(11) + 3);
    EXPECT_EQ(do_notwindow(false), 0);
}

TEST_F(BoardScreen, BookWindowShowsTheMostFrequentMoves) {
    book_hash.make(1009);
    struct Entry {
        const char* move;
        uint32_t count;
    } entries[] = {{"c2c4", 10}, {"e2e4", 50}, {"g1f3", 10}, {"d2d4", 30},
                   {"g2g3", 2},  {"b2b3", 1},  {"f2f4", 1}};
    for (const Entry& e : entries) {
        int index;
        ASSERT_TRUE(ascii2move(e.move, index));
        ASSERT_TRUE(playmove(movelist[index]));
        bool found;
        Book_Entry* slot = book_hash.address_w(stp->pos_key, found);
        ASSERT_NE(slot, nullptr);
        slot->key[0] = stp->pos_key[0];
        slot->key[1] = stp->pos_key[1];
        slot->count = e.count;
        undomove();
    }
    use_book = true;
    std::vector<uint8_t> empty_window = inside(bookwindow);
    the_board->draw(-1);
    ASSERT_EQ(n_button_book, 5);
    const char* labels[5] = {"e4", "d4", "", "", "g3"};
    for (int k = 0; k < 5; k++) {
        if (labels[k][0]) {
            EXPECT_STREQ(button_book[k]->label, labels[k]);
        }
        EXPECT_EQ(button_book[k]->outer.x1, bookwindow.x(0));
        EXPECT_EQ(button_book[k]->outer.y1, bookwindow.y(k));
    }
    // the two moves seen 10 times, in either order
    std::string middle = std::string(button_book[2]->label) + button_book[3]->label;
    EXPECT_TRUE(middle == "c4Nf3" || middle == "Nf3c4") << middle;
    int index;
    ASSERT_TRUE(ascii2move("e2e4", index));
    EXPECT_EQ(button_book_move[0], movelist[index]);
    EXPECT_NE(inside(bookwindow), empty_window);

    // no book move in the next position: only the title remains
    play("a2a3");
    the_board->draw(-1);
    EXPECT_EQ(n_button_book, 0);
    EXPECT_EQ(inside(bookwindow), empty_window);

    // the book switched off
    setup_initial_position();
    the_board->draw(-1);
    EXPECT_EQ(n_button_book, 5);
    use_book = false;
    the_board->draw(-1);
    EXPECT_EQ(n_button_book, 0);
    EXPECT_EQ(inside(bookwindow), empty_window);

    // the large board has no book window: its buttons go with the layout
    use_book = true;
    the_board->draw(-1);
    EXPECT_EQ(n_button_book, 5);
    use_large = true;
    the_board = &grboard[0];
    redraw_screen();
    EXPECT_EQ(n_button_book, 0);
}

TEST_F(BoardScreen, PlayerWindowNames) {
    struct Case {
        int white_type, black_type;
        const char* white;
        const char* black;
        int black_column;
    } cases[] = {
        {0, 1, "Human", "Zolt", 8}, {1, 0, "Zolt", "Human", 7}, {0, 0, "Human", "Human", 7},
        {1, 1, "Zolt", "Zolt", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.white_type << c.black_type);
        player_type[WHITE] = c.white_type;
        player_type[BLACK] = c.black_type;
        plot_playerwindow();
        std::vector<uint8_t> shown = inside(playerwindow);
        playerwindow.clear();
        playerwindow.title("white      black", black);
        playerwindow.text(0, 0, c.white, black);
        playerwindow.text(c.black_column, 0, c.black, black);
        the_board->show_side_to_move();
        EXPECT_EQ(inside(playerwindow), shown);
    }
    language = 1;
    player_type[WHITE] = 0;
    plot_playerwindow();
    std::vector<uint8_t> shown = inside(playerwindow);
    playerwindow.clear();
    playerwindow.title("wit        zwart", black);
    playerwindow.text(0, 0, "Mens", black);
    playerwindow.text(8, 0, "Zolt", black);
    the_board->show_side_to_move();
    EXPECT_EQ(inside(playerwindow), shown);
}

// The opening line: written when the position has a class, kept otherwise.
TEST_F(BoardScreen, EcoWindowShowsTheLastClassMet) {
    Scratch_Dir dir;
    FILE* f = fopen("ecomast.txt", "wb");
    ASSERT_NE(f, nullptr);
    fputs("B20 Sicilian\n1. e4 c5 *\n\nB50 Sicilian, 2. Nf3 d6\n1. e4 c5 2. Nf3 d6 *\n", f);
    fclose(f);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(make_eco());
    ASSERT_TRUE(load_eco());
    testing::internal::GetCapturedStdout();
    use_eco = true;
    auto expected = [](const char* line) {
        ecowindow.clear();
        if (line) ecowindow.text(0, 0, line, black);
        return inside(ecowindow);
    };
    std::vector<uint8_t> blank = expected(nullptr);
    the_board->draw(-1);
    EXPECT_EQ(inside(ecowindow), blank);   // the initial position: on the way, no class
    play("e2e4");
    play("c7c5");
    the_board->draw(-1);
    std::vector<uint8_t> sicilian = inside(ecowindow);
    EXPECT_EQ(sicilian, expected("B20 Sicilian"));
    the_board->draw(-1);
    play("b1c3");
    the_board->draw(-1);
    EXPECT_EQ(inside(ecowindow), sicilian);
    play("d7d6");
    the_board->draw(-1);
    EXPECT_EQ(inside(ecowindow), sicilian);   // "2. Nc3 d6" has no class of its own
}

// The search's figures replace what the status window showed, on the
// window's own background: no dark patch is left beside a short figure.
TEST_F(BoardScreen, StatusWindowShowsTheSearchFiguresOnItsBackground) {
    const int cases[][3] = {{4123456, 97, 12}, {99419, 1, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        plot_statwindow(c[0], c[1], c[2]);
        std::vector<uint8_t> shown = inside(statwindow);
        char line[64];
        statwindow.clear();
        std::snprintf(line, sizeof line, "nps  %d", c[0]);
        statwindow.text(0, 0, line, black);
        std::snprintf(line, sizeof line, "hash %d%% %d%%", c[1], c[2]);
        statwindow.text(0, 1, line, black);
        EXPECT_EQ(inside(statwindow), shown);
    }
}
