/*
 * Lets the user build a position with the mouse and makes it the game's position. setup_manually
 * runs the whole dialog: it fills setup_cell from the current position, opens the palette, buttons
 * and check boxes, then loops on mouse events whose edits go to setup_cell. After a change to the
 * cells the loop redraws them and runs setup_castling_rule, so the castling boxes follow the kings
 * and rooks. The done button calls accept, which turns cells and boxes into FEN fields and passes
 * them to fen2board. Cells are indexed as displayed: code that works with squares goes through
 * cell_of, while drawing and mouse code use x and y directly.
 */
#include "dialogs/setup_dialog.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "dialogs/options.h"
#include "eval/phase.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/flags.h"
#include "position/movegen.h"
#include "screen/board.h"
#include "screen/colors.h"
#include "screen/help.h"
#include "screen/language.h"
#include "screen/piece.h"
#include "screen/screen.h"
#include "search/time.h"

Window     setupwindow;
Window     castlewindow;
Window     sidewindow;
Button     button_piece[2][6];
CheckBox   castle_box[4];
CheckBox   side_box[2];
Setup_Cell setup_cell[8][8];
int        setup_colour = WHITE;
int        setup_code = KING;

// Texts-table groups used here.
static const int GROUP_WHITE = 40;
static const int GROUP_BLACK = 41;
static const int GROUP_CASTLE = 42;
static const int GROUP_SIDE_TO_MOVE = 43;
static const int GROUP_INITIAL = 44;
static const int GROUP_CLEAR = 45;
static const int GROUP_REVERT = 46;
static const int GROUP_DONE = 47;
static const int GROUP_ERROR = 54;
static const int GROUP_KINGS = 56;             // "Number of kings not correct!"
static const int GROUP_PIECES = 57;            // "Number of pieces not correct!"
static const int GROUP_PAWNS = 58;             // "There are pawns on the bottom rank!"
static const int GROUP_KING_CAPTURE = 59;      // "A king can be captured!"

static const int SETUP_BOARD = 2;              // grboard index of the dialog's board
// Empty cells are recognised by colour > BLACK, so this value must stay above both colours. The
// same tests keep it from being used as an index into arrays with two colours.
static const int EMPTY_COLOUR = 2;

// Palette rows in piece_index order: king, queen, rook, bishop, knight, pawn.
static const uint8_t palette_code[6] = {KING, QUEEN, ROOK, BISHOP, KNIGHT, PAWN};

static Button button_initial, button_clear, button_revert, button_done;
static bool   dialog_open = false;   // the boxes are on screen

static const char* group_text(int group) { return text_index[language][group][0]; }

// working board

// The cell that shows board square (file, rank).
static Setup_Cell& cell_of(int file, int rank) {
    // With the board reverted, e1 (file 4, rank 0) lies in cell (3, 7), on the top row. The result
    // is a reference, so callers also write squares through it.
    return use_revert ? setup_cell[7 - file][7 - rank] : setup_cell[file][rank];
}

static bool holds(int file, int rank, int colour, int code) {
    const Setup_Cell& c = cell_of(file, rank);
    return c.colour == colour && c.code == code;
}

static void clear_cells() {
    for (int x = 0; x < 8; x++)
        for (int y = 0; y < 8; y++) setup_cell[x][y] = Setup_Cell{0, EMPTY_COLOUR};
}

void setup_read_position() {
    for (int file = 0; file < 8; file++)
        for (int rank = 0; rank < 8; rank++) {
            // Squares are 16 apart from rank to rank: e4 is file 3 + 1 = 4 and rank 3, so 16 * 3 +
            // 4 = 52.
            int sq = 16 * rank + file;
            Setup_Cell& c = cell_of(file, rank);
            if (board[sq] == EMPTY) {
                c = Setup_Cell{0, EMPTY_COLOUR};
            } else {
                c.code = board[sq];
                c.colour = bb_test(stp->occupied[WHITE], sq) ? WHITE : BLACK;
            }
        }
}

// Pieces are placed by square through cell_of, so the array comes out right for either
// orientation. Only ranks 0, 1, 6 and 7 are written; the middle ranks rely on clear_cells.
static void initial_cells() {
    static const uint8_t back_rank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
    clear_cells();
    for (int file = 0; file < 8; file++) {
        cell_of(file, 0) = Setup_Cell{back_rank[file], WHITE};
        cell_of(file, 1) = Setup_Cell{PAWN, WHITE};
        cell_of(file, 6) = Setup_Cell{PAWN, BLACK};
        cell_of(file, 7) = Setup_Cell{back_rank[file], BLACK};
    }
}

// The same position seen from the other side: cell (x, y) takes what cell
// (7 - x, 7 - y) held.
static void mirror_cells() {
    // Each swap settles two cells, so y stops at 3. Running over all eight rows would swap every
    // pair twice and leave the board as it was.
    for (int x = 0; x < 8; x++)
        for (int y = 0; y < 4; y++) {
            Setup_Cell t = setup_cell[x][y];
            setup_cell[x][y] = setup_cell[7 - x][7 - y];
            setup_cell[7 - x][7 - y] = t;
        }
}

void setup_castling_rule() {
    for (int colour = 0; colour < 2; colour++) {
        int home = colour == WHITE ? 0 : 7;
        CheckBox& long_box = castle_box[2 * colour];
        CheckBox& short_box = castle_box[2 * colour + 1];
        // A box that was unavailable comes back checked, but one already available is left alone,
        // so a right the user has unchecked stays unchecked while king and rook stand at home.
        if (holds(4, home, colour, KING)) {
            for (CheckBox* b : {&long_box, &short_box})
                if (!b->enabled) {
                    b->enabled = true;
                    b->checked = true;
                }
        } else {
            long_box.enabled = short_box.enabled = false;
            long_box.checked = short_box.checked = false;
        }
        // The rook tests must follow the king test, which may just have enabled both boxes. With
        // the king on e1 and a1 empty, the long box is switched on above and off again here; once
        // a rook stands on a1, the next run leaves it enabled and checked.
        if (!holds(0, home, colour, ROOK)) long_box.enabled = long_box.checked = false;
        if (!holds(7, home, colour, ROOK)) short_box.enabled = short_box.checked = false;
    }
    // The boxes can be drawn only between their creation and their destruction; outside that span
    // the rule just updates their state.
    if (dialog_open)
        for (CheckBox& b : castle_box) b.draw();
}

int setup_check_counts() {
    int kings[2] = {0, 0};
    int count[2][64] = {};
    bool bottom_pawn = false;
    // The cells are read without cell_of because the display mapping does not matter here:
    // reverting the board swaps rows 0 and 7, and a pawn is refused on either.
    for (int x = 0; x < 8; x++)
        for (int y = 0; y < 8; y++) {
            const Setup_Cell& c = setup_cell[x][y];
            if (c.colour > BLACK) continue;
            if (c.code == KING) kings[c.colour]++;
            // The bound keeps a piece code from indexing past the 64 counters.
            if (c.code < 64) count[c.colour][c.code]++;
            if (c.code == PAWN && (y == 0 || y == 7)) bottom_pawn = true;
        }
    if (kings[WHITE] != 1 || kings[BLACK] != 1) return GROUP_KINGS;
    // Every piece beyond the second of its kind must have been a pawn.
    for (int colour = 0; colour < 2; colour++) {
        // Pawns still on the board and promoted pieces together may not exceed 8. Seven pawns and
        // three rooks give 7 + 1 = 8 and pass; a fourth rook gives 9 and is refused.
        int used = count[colour][PAWN];
        for (int code : {QUEEN, ROOK, BISHOP, KNIGHT})
            if (count[colour][code] > 2) used += count[colour][code] - 2;
        if (used > 8) return GROUP_PIECES;
    }
    if (bottom_pawn) return GROUP_PAWNS;
    return 0;
}

void setup_fen_fields(char* placement, char* castling) {
    // Ranks go from 8 down to 1 and files from a to h, as FEN wants. The longest result is 64
    // piece letters, 7 slashes and the closing zero, 72 characters.
    char* p = placement;
    for (int rank = 7; rank >= 0; rank--) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            const Setup_Cell& c = cell_of(file, rank);
            if (c.colour > BLACK) {
                empty++;
                continue;
            }
            // A run of empty squares is written just before the piece that ends it, or after the
            // last file. A rank holding only a white king on e1 gives four empties, K, then three
            // empties: "4K3".
            if (empty) *p++ = char('0' + empty);
            empty = 0;
            *p++ = fen_piece_name[c.colour][c.code];
        }
        if (empty) *p++ = char('0' + empty);
        if (rank > 0) *p++ = '/';
    }
    *p = 0;
    // The letters stand in the order of castle_box, so index i means the same right in both. All
    // four with the closing zero fill the 5 characters of the buffer.
    static const char letter[4] = {'Q', 'K', 'q', 'k'};
    char* q = castling;
    for (int i = 0; i < 4; i++)
        if (castle_box[i].checked) *q++ = letter[i];
    // With no box checked the field must not be empty; FEN writes a dash for no rights.
    if (q == castling) *q++ = '-';
    *q = 0;
}

// drawing

static void draw_cell(int x, int y, bool force) {
    const Setup_Cell& c = setup_cell[x][y];
    grboard[SETUP_BOARD].draw_piece((uchar)x, (uchar)y, c.code, c.colour, force);
}

static void draw_cells() {
    for (int x = 0; x < 8; x++)
        for (int y = 0; y < 8; y++) draw_cell(x, y, false);
}

// Draws a frame two pixels thick, 3 and 4 pixels outside the palette button of the selected piece.
// Passing the window's background colour erases it again.
static void mark_selection(int colour_index) {
    int kind = piece_index[setup_code];
    // A code without a palette button gets no frame, which also keeps the index within
    // button_piece.
    if (kind < 0 || kind > 5) return;
    const Button& b = button_piece[setup_colour][kind];
    for (int d = 3; d <= 4; d++)
        TG_box(b.outer.x1 - d, b.outer.y1 - d, b.outer.x2 + d, b.outer.y2 + d, colour_index);
}

static void select_piece(int colour, int code) {
    // The old frame has to be erased before the selection changes, since mark_selection finds its
    // button from setup_colour and setup_code.
    mark_selection(color_win);
    setup_colour = colour;
    setup_code = code;
    mark_selection(color_text);
}

static void style_window(Window& w) {
    w.reset();
    w.style = 1;
    w.big_font = 1;
    w.background = color_win;
    w.light_edge = color_win_light;
    w.dark_edge = color_win_dark;
}

// Creates a box without drawing it. setup_manually sets its state first; the side boxes are then
// drawn there and the castling boxes by setup_castling_rule.
static void place_box(CheckBox& b, int x, int y) {
    b.reset();
    b.background = color_win;
    b.mark_colour = black;
    b.save_under = false;
    b.outer.x1.set(x);
    b.outer.y1.set(y);
    b.create();
}

static void place_button(Button& b, int group, int top) {
    b.reset();
    b.text(group_text(group));
    b.outer.x1.set(450);
    b.outer.y1.set(top);
    b.create();
    b.draw();
}

static void open_palette() {
    style_window(setupwindow);
    setupwindow.outer.x1.set(0);
    setupwindow.outer.y1.set(20);
    setupwindow.width.set(84);
    setupwindow.height.set(332);
    setupwindow.create();
    setupwindow.draw();
    for (int colour = 0; colour < 2; colour++)
        for (int kind = 0; kind < 6; kind++) {
            Button& b = button_piece[colour][kind];
            b.reset();
            b.border = false;
            b.hover = false;
            b.save_under = false;
            // The offset of 5 leaves room for the selection frame, which reaches 4 pixels beyond
            // the button.
            b.outer.x1.set(setupwindow.inner.x1 + (colour == WHITE ? 5 : 47));
            b.outer.y1.set(setupwindow.inner.y1 + 26 + 49 * kind);
            b.inner_width.set(28);
            b.inner_height.set(28);
            b.create();
            Piece* image = piece[SETUP_BOARD][kind][colour][IMAGE_LIGHT];
            if (image) {
                image->draw(b.inner.x1, b.inner.y1);
            } else {   // no piece images: the piece's letter
                char name[2] = {fen_piece_name[colour][palette_code[kind]], 0};
                TG_filled_box(b.inner.x1, b.inner.y1, b.inner.x2, b.inner.y2, black);
                TG_text(name, b.inner.x1 + 10, b.inner.y1 + 7, white);
            }
        }
    mark_selection(color_text);
}

static void open_castle_window() {
    style_window(castlewindow);
    castlewindow.outer.x1.set(450);
    castlewindow.outer.y2.set(352);
    castlewindow.columns.set(19);
    castlewindow.rows.set(4);
    castlewindow.create();
    castlewindow.draw();
    // snprintf cuts a long translation to fit this buffer instead of writing past it.
    char line[80];
    snprintf(line, sizeof line, "      %s", group_text(GROUP_CASTLE));
    castlewindow.text(0, 0, line, black);
    snprintf(line, sizeof line, "  %s     %s", group_text(GROUP_WHITE), group_text(GROUP_BLACK));
    castlewindow.text(0, 1, line, black);
    castlewindow.text(0, 2, "O-O-O O-O O-O-O O-O", black);
    // The middles of the four labels above are at columns 2, 7, 12 and 17, five apart, so a step
    // of 40 pixels keeps each box under its label when a character is 8 pixels wide.
    for (int i = 0; i < 4; i++) place_box(castle_box[i], castlewindow.x(2) + 40 * i - 4, castlewindow.y(3));
}

static void open_side_window() {
    style_window(sidewindow);
    sidewindow.outer.x1.set(450);
    // The window is placed from the top edge of castlewindow, so that one must be opened first.
    sidewindow.outer.y2.set(castlewindow.outer.y1 - 4);
    sidewindow.columns.set(19);
    sidewindow.rows.set(3);
    sidewindow.create();
    sidewindow.draw();
    char line[80];
    snprintf(line, sizeof line, "   %s", group_text(GROUP_SIDE_TO_MOVE));
    sidewindow.text(0, 0, line, black);
    snprintf(line, sizeof line, "  %s     %s", group_text(GROUP_WHITE), group_text(GROUP_BLACK));
    sidewindow.text(0, 1, line, black);
    for (int i = 0; i < 2; i++) place_box(side_box[i], sidewindow.x(4) + 80 * i - 4, sidewindow.y(2));
}

static void error_window(int group) {
    text_window_group(GROUP_ERROR, group);
}

// " done ": the checks, then the position is set up. True when it is
// accepted.
static bool accept(const char* ep, const char* halfmove, const char* fullmove) {
    // The counts come first because they need only the working board; a refusal here leaves the
    // game's position untouched.
    int failed = setup_check_counts();
    if (failed) {
        error_window(failed);
        return false;
    }
    char placement[80], castling[5];
    setup_fen_fields(placement, castling);
    if (!fen2board(placement, side_box[WHITE].checked ? "w" : "b", castling, ep, halfmove, fullmove))
        return false;
    game_phase = 1;
    // Both sides start with the full time per game, scaled by 1000: a time_init of 300 gives
    // 300000.
    time_left[WHITE] = time_left[BLACK] = time_init * 1000;
    new_pos = calc_new_moves = true;
    wake_up = false;
    time_start = Time();
    // Whether a king can be captured is known only after move generation, so this test has to come
    // after fen2board.
    legal_movegen();
    if (stp->moved_into_check) {
        error_window(GROUP_KING_CAPTURE);
        return false;
    }
    return true;
}

// The working board cell under the pointer; false off the board.
static bool cell_at(int px, int py, int& x, int& y) {
    int file, rank, dx, dy;
    // Only x and y are passed back, because setup_cell is indexed as displayed; the file and rank
    // are dropped.
    return grboard[SETUP_BOARD].screen2board(px, py, x, y, file, rank, dx, dy);
}

void setup_manually() {
    // opening
    bool saved_large = use_large;
    use_large = false;
    actually_set_large();
    char fen_board[80], fen_side[4], fen_castling[8], fen_ep[4], fen_half[16], fen_full[16];
    // The dialog has no controls for the move counters, so they are taken from the game once here
    // and handed to accept on each press of the done button.
    board2fen(fen_board, fen_side, fen_castling, fen_ep, fen_half, fen_full);
    setup_read_position();
    setup_colour = WHITE;
    setup_code = KING;

    TG_filled_box(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, black);
    Board& view = grboard[SETUP_BOARD];
    view.reset();
    view.draw_init();
    draw_cells();
    open_palette();
    place_button(button_initial, GROUP_INITIAL, 20);
    place_button(button_clear, GROUP_CLEAR, 50);
    place_button(button_revert, GROUP_REVERT, 80);
    place_button(button_done, GROUP_DONE, 110);
    open_castle_window();
    open_side_window();

    // The boxes start from the position's own rights; the castling rule
    // then keeps exactly those whose king and rook are at home.
    static const int right_bit[4] = {1, 2, 4, 8};
    for (int i = 0; i < 4; i++) {
        // The box must count as available before the castling rule runs. Otherwise the rule would
        // take it for newly available and check it, giving a right the position does not have.
        castle_box[i].enabled = true;
        castle_box[i].checked = (stp->castle & right_bit[i]) != 0;
    }
    side_box[WHITE].checked = side == WHITE;
    side_box[BLACK].checked = side == BLACK;
    for (CheckBox& b : side_box) b.draw();
    // Set before the call below, because that call is what first draws the castling boxes.
    dialog_open = true;
    setup_castling_rule();

    // input
    for (;;) {
        // Quitting the program leaves by the same closing steps as an accepted position, but
        // without calling accept.
        if (TG_quit_requested) break;
        TG_mouse_event(0);
        int px = TG_mouse_x(), py = TG_mouse_y();
        bool board_changed = false;
        int x, y;
        // These four buttons are tried whether or not a mouse button is down; the boxes, the
        // palette and the board are tried only on a press.
        if (button_initial.action(px, py)) {
            initial_cells();
            board_changed = true;
        } else if (button_clear.action(px, py)) {
            clear_cells();
            board_changed = true;
        } else if (button_revert.action(px, py)) {
            // Toggling and mirroring belong together: cell_of changes its mapping with use_revert,
            // so the cells must turn with it for every square to keep its piece.
            set_revert(SET_TOGGLE);
            mirror_cells();
            board_changed = true;
        } else if (button_done.action(px, py)) {
            if (accept(fen_ep, fen_half, fen_full)) break;
        } else if (TG_mouse_left_down()) {
            // One press serves one control: once something has taken it, the remaining boxes,
            // palette buttons and the board are skipped.
            bool used = false;
            for (CheckBox& b : castle_box)
                if (!used && b.action(px, py)) used = true;
            for (int i = 0; i < 2 && !used; i++)
                if (side_box[i].action(px, py)) {
                    // The other box gets the opposite of whatever state the clicked one ends in,
                    // so exactly one stays checked and accept needs to look only at White's.
                    side_box[1 - i].checked = !side_box[i].checked;
                    side_box[1 - i].update();
                    used = true;
                }
            for (int colour = 0; colour < 2 && !used; colour++)
                for (int kind = 0; kind < 6 && !used; kind++)
                    if (button_piece[colour][kind].action(px, py)) {
                        select_piece(colour, palette_code[kind]);
                        used = true;
                    }
            if (!used && cell_at(px, py, x, y)) {
                // Waiting for the release makes one press one change. Otherwise a held button
                // would place and remove the piece on successive passes of the loop.
                TG_wait_mouse_left_up();
                Setup_Cell& c = setup_cell[x][y];
                // Clicking a cell that already holds the selected piece empties it; any other
                // content is replaced without having to be removed first.
                if (c.colour == setup_colour && c.code == setup_code)
                    c = Setup_Cell{0, EMPTY_COLOUR};
                else
                    c = Setup_Cell{(uint8_t)setup_code, (uint8_t)setup_colour};
                board_changed = true;
            }
        } else if (TG_mouse_right_down()) {
            if (cell_at(px, py, x, y) && setup_cell[x][y].colour <= BLACK) {
                TG_wait_mouse_right_up();
                Setup_Cell& c = setup_cell[x][y];
                // The piece is selected before its cell is emptied, as c refers to the cell
                // itself. A right click followed by a left click elsewhere thus moves a piece.
                select_piece(c.colour, c.code);
                c = Setup_Cell{0, EMPTY_COLOUR};
                board_changed = true;
            }
        }
        if (board_changed) {
            draw_cells();
            // Any change may have moved a king or rook from home or back, so the boxes are brought
            // into line each time.
            setup_castling_rule();
        }
    }

    // closing
    dialog_open = false;
    for (Button* b : {&button_done, &button_revert, &button_clear, &button_initial}) b->destroy();
    for (int colour = 0; colour < 2; colour++)
        for (int kind = 0; kind < 6; kind++) button_piece[colour][kind].destroy();
    for (CheckBox& b : side_box) b.destroy();
    for (CheckBox& b : castle_box) b.destroy();
    sidewindow.destroy();
    castlewindow.destroy();
    setupwindow.destroy();
    TG_filled_box(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, black);
    // The board size is restored before the redraw, so that the old screen comes back with the
    // board the user had chosen.
    use_large = saved_large;
    actually_set_large();
    redraw_old_screen();
}
