#include <unistd.h>

#include <string>

#include "tests/support/headless_screen.h"
#include "control/command.h"
#include "control/main.h"
#include "position/fen.h"
#include "screen/colors.h"
#include "screen/figurine.h"
#include "screen/piece.h"
#include "tests/support/committed_pieces.h"

class Figurines : public HeadlessScreen {
protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        // the engine's tables are allocated once per program, as at start-up
        static bool initialised = false;
        if (!initialised) init_all();
        initialised = true;
        ASSERT_NO_FATAL_FAILURE(read_committed_pieces());
        use_figurines = true;
        use_large = false;
    }
    // Whether the f x f square at (x, y) shows the sprite over the window's background.
    static bool shows(const Piece* sprite, int x, int y) {
        for (int j = 0; j < sprite->size; j++)
            for (int i = 0; i < sprite->size; i++)
                if (pixel(x + i, y + j) != (color_win ^ TG_get_pixel(sprite->frame, i, j)))
                    return false;
        return true;
    }
    // Pixels of the window's inside that are not its background.
    static int marked_pixels() {
        int n = 0;
        for (int y = fiwindow.inner.y1; y <= fiwindow.inner.y2; y++)
            for (int x = fiwindow.inner.x1; x <= fiwindow.inner.x2; x++) n += pixel(x, y) != color_win;
        return n;
    }
};

TEST_F(Figurines, WindowBesideTheBoardOfEachSize) {
    init_figurines();
    EXPECT_EQ(fiwindow.outer.x1, 612);
    EXPECT_EQ(fiwindow.outer.y1, 20);
    EXPECT_EQ(fiwindow.outer.x2, 639);
    EXPECT_EQ(fiwindow.outer.y2, 351);
    use_large = true;
    init_figurines();
    EXPECT_EQ(fiwindow.outer.x1, 604);
    EXPECT_EQ(fiwindow.outer.x2, 639);
    EXPECT_EQ(fiwindow.outer.y2, 479);
}

TEST_F(Figurines, EqualMaterialLeavesTheWindowEmpty) {
    ASSERT_TRUE(standard_fen2board("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    init_figurines();
    TG_filled_box(fiwindow.inner.x1, fiwindow.inner.y1, fiwindow.inner.x2, fiwindow.inner.y2, 3);
    plot_figurines();
    EXPECT_EQ(marked_pixels(), 0);
}

TEST_F(Figurines, EachSideShowsWhatItMissesCentredInTheColumn) {
    // White misses a knight, Black two pawns
    ASSERT_TRUE(standard_fen2board("rnbqkbnr/pppppp2/8/8/8/8/PPPPPPPP/R1BQKBNR w KQkq - 0 1"));
    init_figurines();
    plot_figurines();
    // three figurines of 20 pixels, 22 apart, centred in the 328 rows of the inside
    int x = 616, y0 = 22 + (328 - 3 * 22 + 2) / 2;
    EXPECT_TRUE(shows(piece[3][4][0][IMAGE_SPRITE], x, y0));
    EXPECT_TRUE(shows(piece[3][5][1][IMAGE_SPRITE], x, y0 + 22));
    EXPECT_TRUE(shows(piece[3][5][1][IMAGE_SPRITE], x, y0 + 44));
    int sprite_pixels = 0;
    for (const Piece* p : {piece[3][4][0][2], piece[3][5][1][2], piece[3][5][1][2]})
        for (int j = 0; j < 20; j++)
            for (int i = 0; i < 20; i++) sprite_pixels += TG_get_pixel(p->frame, i, j) != 0;
    EXPECT_EQ(marked_pixels(), sprite_pixels);   // nothing else in the column

    // a position with equal material again clears the column
    ASSERT_TRUE(standard_fen2board("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    plot_figurines();
    EXPECT_EQ(marked_pixels(), 0);
}

TEST_F(Figurines, LargeBoardUsesTheBiggerFigurines) {
    use_large = true;
    ASSERT_TRUE(standard_fen2board("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    init_figurines();
    plot_figurines();
    int y0 = 22 + (456 - 30 + 2) / 2;
    EXPECT_TRUE(shows(piece[2][1][1][IMAGE_SPRITE], 608, y0));   // Black's missing queen
}

TEST_F(Figurines, NothingIsDrawnWhenTheOptionIsOff) {
    ASSERT_TRUE(standard_fen2board("4k3/8/8/8/8/8/8/QQQQK3 w - - 0 1"));
    init_figurines();
    use_figurines = false;
    plot_figurines();
    EXPECT_EQ(marked_pixels(), 0);
}

TEST_F(Figurines, AColumnLongerThanTheWindowStaysInsideIt) {
    // Black has lost everything but its king, White has promoted twice more
    ASSERT_TRUE(standard_fen2board("4k3/8/8/8/8/QQ6/PPPPPPPP/RNBQKBNR w - - 0 1"));
    init_figurines();
    std::vector<uint8_t> before = snapshot();
    plot_figurines();
    int x1, y1, x2, y2;
    ASSERT_TRUE(changed_box(before, x1, y1, x2, y2));
    EXPECT_GE(y1, fiwindow.inner.y1);
    EXPECT_LE(y2, fiwindow.inner.y2);
    EXPECT_GE(x1, fiwindow.inner.x1);
    EXPECT_LE(x2, fiwindow.inner.x2);
}
