/*
 * Checks the drop-down menu bar and its blocks on a headless screen set up afresh for each test:
 * layout, drawn pixels, item marks, pointer handling and hot keys. The interaction tests queue
 * moves, presses and keys first and then call get_item, which works through the queue until the
 * interaction ends. The outcome is read from chosen and from choice, a path of indices closed by
 * -1, while the number of events still pending shows where reading stopped. Tests of restoring
 * paint a pattern and take a snapshot before anything is drawn, and expect no changed pixel at the
 * end.
 */
#include <cstring>

#include "tests/support/headless_screen.h"
#include "toolkit/menu.h"

using MenuBar = HeadlessScreen;

// A path names a place in the menu by indices closed by -1. The empty path is the bar, one index
// is the block under that title, and a second index is the submenu hung on that item, so {1, 1,
// -1} is the submenu of "Level" under "Game".
static const int ROOT[] = {-1};
static const int BLOCK0[] = {0, -1};
static const int BLOCK1[] = {1, -1};
static const int BLOCK1_ITEM1[] = {1, 1, -1};

// "File": Open / --- / Quit / Gone (disabled)
// "Game": New / Level > (Fast / Slow) / --- / Human / Computer (radio pair)
static void define_test_menu(Menu& m) {
    static const char* titles[] = {"File", "Game", nullptr};
    static const char* file[] = {"Open", "", "Quit", "Gone", nullptr};
    static const char* game[] = {"New", "Level", "", "Human", "Computer", nullptr};
    static const char* level[] = {"Fast", "Slow", nullptr};
    m.mark_colour = 15;
    m.define(ROOT, titles);
    m.define(BLOCK0, file);
    m.define(BLOCK1, game);
    m.define(BLOCK1_ITEM1, level);
    // The range includes both ends and counts separators as rows: row 3 of "File" is "Gone", rows
    // 3 and 4 of "Game" are "Human" and "Computer". This follows the defines because the blocks
    // are reached through m.blocks.
    m.blocks[0]->set_kind(3, 3, MENU_ITEM_OFF);
    m.blocks[1]->set_kind(3, 4, MENU_ITEM_RADIO);
}

// Row i of a block starts at y + 1 + 16 i; this is a point inside it.
static int row_y(const MenuBlock* b, int i) { return b->y + 1 + 16 * i + 7; }

TEST_F(MenuBar, TitlePositionsAndTheirText) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Menu m;
    define_test_menu(m);
    ASSERT_EQ(m.count, 2);
    // A title takes 8 pixels a letter plus 16, so 2 + 4 * 8 + 16 = 50, and then 98. The entry
    // after the last title marks where the titles end. A block starts 2 pixels left of its title's
    // position.
    EXPECT_EQ(m.positions[0], 2);
    EXPECT_EQ(m.positions[1], 50);
    EXPECT_EQ(m.positions[2], 98);
    EXPECT_EQ(m.blocks[0]->x, 0);
    EXPECT_EQ(m.blocks[1]->x, 48);
    EXPECT_EQ(m.blocks[1]->y, 16);

    m.draw();
    // the band is black except the titles' letters, which start at x 10 and 58
    int first_lit = -1, second_lit = -1;
    // Going column by column makes the first white pixel found the leftmost one. The second title
    // is sought from x 50 on, where its own area starts.
    for (int x = 0; x < 640; x++)
        for (int y = 0; y < 16; y++) {
            int p = pixel(x, y);
            ASSERT_TRUE(p == black || p == white);
            if (p == white && first_lit < 0) first_lit = x;
            if (p == white && x >= 50 && second_lit < 0) second_lit = x;
        }
    // A letter may leave blank columns at the left of its cell, so up to two columns of slack are
    // allowed.
    EXPECT_GE(first_lit, 10);
    EXPECT_LT(first_lit, 13);
    EXPECT_GE(second_lit, 58);
    EXPECT_LT(second_lit, 61);
    m.draw();   // drawn twice, it still restores what was there first
    m.erase();
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(MenuBar, BlockSizeFollowsItsLongestItem) {
    const char* items[] = {"123456789012345678", "a", "b", "c", "d", "e", "f", "", "g", nullptr};
    MenuBlock b;
    b.define(ROOT, items, 100, 100);
    EXPECT_EQ(b.count, 9);
    // The longest item has 18 letters, giving a width of 18 * 8 + 22 = 166; nine rows give a
    // height of 9 * 16 + 2 = 146. The saved background is 8 pixels larger each way because drawing
    // reaches that far past the right and bottom edges.
    EXPECT_EQ(b.text_width, 18);
    EXPECT_EQ(b.width, 166);
    EXPECT_EQ(b.height, 146);
    ASSERT_NE(b.saved, nullptr);
    EXPECT_EQ(b.saved->width, 174);
    EXPECT_EQ(b.saved->height, 154);
    // An empty text becomes a separator: dashes to the full text width, of the kind that cannot be
    // chosen.
    EXPECT_STREQ(b.texts[7], "------------------");
    EXPECT_EQ(b.kinds[7], MENU_ITEM_OFF);
    EXPECT_EQ(b.kinds[0], MENU_ITEM);

    // The pattern is painted after define, so erase can bring it back only if draw itself saves
    // the background.
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    b.draw();
    int x1, y1, x2, y2;
    ASSERT_TRUE(changed_box(before, x1, y1, x2, y2));
    EXPECT_EQ(x1, 100);
    EXPECT_EQ(y1, 100);
    EXPECT_EQ(x2, 100 + 166 + 7);
    EXPECT_EQ(y2, 100 + 146 + 7);
    b.highlight(2);
    b.erase();
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(MenuBar, RadioItemsClearTheirOwnRunOnly) {
    const char* items[] = {"a", "b", "c", "plain", "d", "e", nullptr};
    MenuBlock b;
    b.define(ROOT, items, 0, 16);
    b.set_kind(0, 2, MENU_ITEM_RADIO);
    b.set_kind(4, 5, MENU_ITEM_RADIO);
    // The second argument is 1 to check, 0 to uncheck and 2 to toggle. Checking a radio item
    // clears the others in its unbroken run of radio items, so item 2 clears item 0 but not item
    // 4.
    b.set(0, 1);
    b.set(4, 1);
    b.set(3, 1);
    b.set(2, 1);
    EXPECT_FALSE(b.checked[0]);
    EXPECT_FALSE(b.checked[1]);
    EXPECT_TRUE(b.checked[2]);
    EXPECT_TRUE(b.checked[3]);
    EXPECT_TRUE(b.checked[4]);   // separated from the run by an item of another kind
    b.set(5, 2);
    EXPECT_TRUE(b.checked[5]);
    EXPECT_FALSE(b.checked[4]);
    b.set(5, 2);
    EXPECT_FALSE(b.checked[5]);
    b.set(2, 0);
    EXPECT_FALSE(b.checked[2]);
}

TEST_F(MenuBar, MarksUnderlinesAndArrowsAreDrawnInTheMarkColour) {
    Menu m;
    define_test_menu(m);
    const int path[] = {1, 0, -1};
    m.define_hotkey(path, 'n', 0);
    MenuBlock* b = m.blocks[1];
    b->set(3, 1);
    b->draw();
    int x = b->x, w = b->width;
    // The tops of rows 0, 3 and 1: "New" with its hot key, the checked "Human", and "Level", whose
    // submenu gives it an arrow.
    int m0 = b->y + 1, m3 = b->y + 1 + 48, m1 = b->y + 17;
    EXPECT_EQ(pixel(x + 6, m3 + 6), 15);        // the check dot
    EXPECT_EQ(pixel(x + 6, m0 + 6), black);     // unchecked
    EXPECT_EQ(pixel(x + 12 + 3, m0 + 13), 15);  // the underline under 'N'
    EXPECT_EQ(pixel(x + w - 4, m1 + 6), 15);    // the arrow's point
    b->erase();
}

// Events as a user makes them: into the band, onto a title, down to an
// item, a press and a release.
static void push_path(std::initializer_list<std::pair<int, int>> moves) {
    // Only moves are queued here; the caller adds the press and release, which act at the last
    // position.
    for (auto& p : moves) headless_push_move(p.first, p.second);
}

TEST_F(MenuBar, HoverAndAPressChooseAnItem) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Menu m;
    define_test_menu(m);
    const MenuBlock* file = m.blocks[0];
    push_path({{20, 5}, {20, row_y(file, 0)}, {20, row_y(file, 2)}});
    headless_push_press(1);
    headless_push_release(1);
    m.get_item(false);
    EXPECT_TRUE(m.chosen);
    EXPECT_EQ(m.choice[0], 0);
    EXPECT_EQ(m.choice[1], 2);
    EXPECT_EQ(m.choice[2], -1);
    EXPECT_FALSE(m.shown);
    EXPECT_EQ(m.open, -1);
    // The release must be used up along with the press, or it would be left over for the next
    // reader of events.
    EXPECT_EQ(headless_pending(), 0);
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(MenuBar, HoverTracksTheRowUnderThePointer) {
    Menu m;
    define_test_menu(m);
    MenuBlock* file = m.blocks[0];
    file->draw();
    struct Case {
        int y;
        // The row expected to be lit, or -1 for none, as on the separator and the disabled item.
        // Rows start one pixel below the block's top, so with the block at y 16 the last line of
        // "Quit" is y 64, and y 65 already belongs to "Gone".
        int highlighted;
    } cases[] = {{row_y(file, 0), 0}, {row_y(file, 1), -1}, {row_y(file, 2), 2},
                 {file->y + 16 * 3, 2}, {file->y + 16 * 3 + 1, -1}, {row_y(file, 0), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        headless_push_move(20, c.y);
        // Takes in the queued move, so that get_item finds the pointer at its new place.
        TG_mouse_event(0);
        file->get_item();
        EXPECT_EQ(file->highlighted, c.highlighted);
    }
    file->erase();
}

TEST_F(MenuBar, CascadedBlockChoosesASubItem) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Menu m;
    define_test_menu(m);
    const MenuBlock* game = m.blocks[1];
    const MenuBlock* level = game->submenus[1];
    ASSERT_NE(level, nullptr);
    // The submenu overlaps its parent by one column and starts one row down, level with the item
    // it hangs on.
    EXPECT_EQ(level->x, game->x + game->width - 1);
    EXPECT_EQ(level->y, game->y + 16);
    int sx = level->x + 10;
    // Row 1 of "Game" and row 0 of the submenu both give y 40, so the pointer crosses sideways
    // into the submenu without touching another item of the parent.
    push_path({{60, 5}, {60, row_y(game, 1)}, {sx, row_y(level, 0)}, {sx, row_y(level, 1)}});
    headless_push_press(1);
    headless_push_release(1);
    m.get_item(false);
    EXPECT_TRUE(m.chosen);
    EXPECT_EQ(m.choice[0], 1);
    EXPECT_EQ(m.choice[1], 1);
    EXPECT_EQ(m.choice[2], 1);
    EXPECT_EQ(m.choice[3], -1);
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(MenuBar, MovingAcrossTitlesSwapsTheOpenBlock) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Menu m;
    define_test_menu(m);
    const MenuBlock* game = m.blocks[1];
    // x 20 lies in "File" (2 to 49) and x 60 in "Game" (50 to 97), so the first block is opened
    // and must then be taken down again.
    push_path({{20, 5}, {60, 5}, {60, row_y(game, 0)}});
    headless_push_press(1);
    headless_push_release(1);
    m.get_item(false);
    EXPECT_TRUE(m.chosen);
    EXPECT_EQ(m.choice[0], 1);
    EXPECT_EQ(m.choice[1], 0);
    EXPECT_FALSE(m.blocks[0]->drawn);
    EXPECT_EQ(changed_pixels(before), 0);
}

// Presses that end the interaction with nothing chosen.
TEST_F(MenuBar, PressOnNothingSelectableChoosesNothing) {
    // The y values spell out row_y for a block at y 16, since no menu exists yet when the table is
    // built: row 1 gives 40 and row 3 gives 72. The band case lies beyond x 98, where the titles
    // end.
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {
        {"separator", 20, 16 + 1 + 16 * 1 + 7},
        {"disabled item", 20, 16 + 1 + 16 * 3 + 7},
        {"outside every block", 400, 300},
        {"the band beside the titles", 300, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill_pattern();
        std::vector<uint8_t> before = snapshot();
        Menu m;
        define_test_menu(m);
        push_path({{20, 5}, {c.x, c.y}});
        headless_push_press(1);
        headless_push_release(1);
        m.get_item(false);
        EXPECT_FALSE(m.chosen);
        EXPECT_FALSE(m.shown);
        EXPECT_EQ(headless_pending(), 0);
        EXPECT_EQ(changed_pixels(before), 0);
    }
}

TEST_F(MenuBar, EscapeClosesTheMenu) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Menu m;
    define_test_menu(m);
    push_path({{20, 5}, {20, 30}});
    headless_push_key(TG_KEY_ESCAPE);
    // This move must stay in the queue: the one pending event shows that get_item stopped at
    // Escape.
    headless_push_move(20, 50);
    m.get_item(false);
    EXPECT_FALSE(m.chosen);
    EXPECT_FALSE(m.shown);
    EXPECT_EQ(headless_pending(), 1);
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(MenuBar, PointerBelowTheBandLeavesEverythingAlone) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Menu m;
    define_test_menu(m);
    headless_push_move(20, 100);
    m.get_item(false);
    EXPECT_FALSE(m.shown);
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(MenuBar, WithClickForMenuTheBarWaitsForAClick) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Menu m;
    define_test_menu(m);
    // into the band and out again: no bar
    push_path({{20, 5}, {30, 8}, {30, 100}});
    // Left unread, because get_item returns once the pointer has gone from the band to y 100.
    headless_push_move(30, 200);
    m.get_item(true);
    EXPECT_FALSE(m.shown);
    EXPECT_FALSE(m.chosen);
    EXPECT_EQ(changed_pixels(before), 0);
    EXPECT_EQ(headless_pending(), 1);
    // Uses up the leftover move, so that the second half starts from an empty queue.
    TG_mouse_event(0);

    // a click in the band opens it
    push_path({{20, 5}});
    // The first click opens the bar; a second one, over "Open", makes the choice.
    headless_push_press(1);
    headless_push_release(1);
    push_path({{20, row_y(m.blocks[0], 0)}});
    headless_push_press(1);
    headless_push_release(1);
    m.get_item(true);
    EXPECT_TRUE(m.chosen);
    EXPECT_EQ(m.choice[0], 0);
    EXPECT_EQ(m.choice[1], 0);
    EXPECT_EQ(changed_pixels(before), 0);
}

TEST_F(MenuBar, HotKeys) {
    Menu m;
    define_test_menu(m);
    const int quit_path[] = {0, 2, -1};
    const int slow_path[] = {1, 1, 1, -1};
    // The last argument is the letter to underline. For this three-index path the mark checked
    // below is on "Level" in the "Game" block, the item that its first two indices name.
    m.define_hotkey(quit_path, 0x11, 0);
    m.define_hotkey(slow_path, 's', 1);
    EXPECT_EQ(m.blocks[0]->underline[2], 0);
    EXPECT_EQ(m.blocks[1]->underline[1], 1);

    m.do_hotkey('x');
    EXPECT_FALSE(m.chosen);
    m.do_hotkey(0x11);
    EXPECT_TRUE(m.chosen);
    EXPECT_EQ(m.choice[0], 0);
    EXPECT_EQ(m.choice[1], 2);
    EXPECT_EQ(m.choice[2], -1);
    m.do_hotkey('x');   // an undefined key leaves the choice as it was
    EXPECT_TRUE(m.chosen);
    EXPECT_EQ(m.choice[1], 2);
    m.do_hotkey('s');
    EXPECT_EQ(m.choice[2], 1);
    EXPECT_EQ(m.choice[3], -1);

    // Two hot keys exist already, so the first 18 of these 25 fill the table to its limit of 20
    // and the rest are dropped.
    for (int i = 0; i < 25; i++) m.define_hotkey(quit_path, 'A' + i, 1);
    EXPECT_EQ(m.hotkey_count, 20);
    // Cleared before each try, because an unknown key leaves chosen as it was and an old true
    // would hide a miss.
    m.chosen = false;
    m.do_hotkey('A' + 17);   // the 20th
    EXPECT_TRUE(m.chosen);
    m.chosen = false;
    m.do_hotkey('A' + 18);   // the 21st was ignored
    EXPECT_FALSE(m.chosen);
}

TEST_F(MenuBar, DefiningAgainKeepsTheBlocks) {
    Menu m;
    define_test_menu(m);
    MenuBlock* game = m.blocks[1];
    MenuBlock* level = game->submenus[1];
    define_test_menu(m);
    EXPECT_EQ(m.blocks[1], game);
    EXPECT_EQ(game->submenus[1], level);
    // Two and not four: defining again replaces the items instead of adding to them.
    EXPECT_EQ(level->count, 2);
}

// The same interaction written as lines of a headless event script, and a
// hot key typed as the main loop hands it on.
TEST_F(MenuBar, ScriptLinesDriveHoverAndHotKeys) {
    fill_pattern();
    std::vector<uint8_t> before = snapshot();
    Menu m;
    define_test_menu(m);
    const int quit_path[] = {0, 2, -1};
    m.define_hotkey(quit_path, 0x11, 0);
    const char* script[] = {"move 60 4", "move 60 40", "wait 20", "move 150 40", "move 150 56",
                            "click 150 56", "key ctrl+q"};
    for (const char* line : script) {
        char error[200];
        ASSERT_TRUE(headless_parse_line(line, error, sizeof error)) << line << ": " << error;
    }
    m.get_item(false);
    EXPECT_TRUE(m.chosen);
    EXPECT_EQ(m.choice[0], 1);   // Game, Level, Slow
    EXPECT_EQ(m.choice[1], 1);
    EXPECT_EQ(m.choice[2], 1);
    EXPECT_EQ(changed_pixels(before), 0);

    m.chosen = false;
    // The click ended get_item with the ctrl+q line still to come; this takes it in so that the
    // key can be read. Ctrl+Q arrives as 0x11, the code defined above.
    TG_mouse_event(0);
    ASSERT_TRUE(TG_key_pressed());
    m.do_hotkey(TG_key());
    EXPECT_TRUE(m.chosen);
    EXPECT_EQ(m.choice[0], 0);
    EXPECT_EQ(m.choice[1], 2);
}

// One row carrying a check mark, a hot-key underline and a submenu arrow: the
// pixels in the mark colour are exactly those three shapes.
TEST_F(MenuBar, MarkShapesOfARowArePixelExact) {
    Menu m;
    define_test_menu(m);
    const int path[] = {1, 1, -1};   // "Level", which has a submenu
    m.define_hotkey(path, 'l', 2);   // underlines the 'v'
    MenuBlock* b = m.blocks[1];
    b->set(1, 1);
    b->draw();
    const int x = b->x, w = b->width, row = b->y + 1 + 16;
    auto expected = [&](int px, int py) {
        int dx = px - x, dy = py - row;
        // Three overlapping boxes, 3 by 7, 7 by 3 and 5 by 5, make a round dot centred on (6, 6).
        bool dot = (dx >= 5 && dx <= 7 && dy >= 3 && dy <= 9) ||
                   (dx >= 3 && dx <= 9 && dy >= 5 && dy <= 7) ||
                   (dx >= 4 && dx <= 8 && dy >= 4 && dy <= 8);
        // Text starts 12 pixels into the block, so the third letter covers columns 28 to 35.
        bool underline = dy == 13 && dx >= 12 + 16 && dx <= 12 + 16 + 7;
        // two 45-degree strokes per arm, meeting at (w - 4, 6) and (w - 5, 6)
        int ax = dx - (w - 8);   // 0 or 1 at the arm's start column
        bool arrow = false;
        for (int start = 0; start <= 1; start++) {
            // k counts the steps along a stroke: at 0 the arms are at heights 3 and 9, and at 3
            // both reach 6, forming the point.
            int k = ax - start;
            if (k >= 0 && k <= 3 && (dy == 3 + k || dy == 9 - k)) arrow = true;
        }
        return dot || underline || arrow;
    };
    // Counts every mismatch, though only the first five are reported one by one. The block's
    // outermost columns are left out of the scan.
    int wrong = 0;
    for (int py = row; py < row + 16; py++)
        for (int px = x + 1; px <= x + w - 2; px++)
            if ((pixel(px, py) == 15) != expected(px, py) && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << px - x << ", " << py - row << ") of the row";
    EXPECT_EQ(wrong, 0);
    b->erase();
}
