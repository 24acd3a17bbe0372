#include "screen/board.h"

#include <cmath>
#include <cstdio>

#include "position/board.h"
#include "position/flags.h"
#include "position/move.h"
#include "position/movegen.h"
#include "records/eco.h"
#include "screen/colors.h"
#include "screen/figurine.h"
#include "screen/help.h"
#include "screen/language.h"
#include "screen/piece.h"
#include "screen/screen.h"
#include "search/time.h"

Board  grboard[3];
Board* the_board = &grboard[1];
Button button_board;

// Constant fields per size index: square side, half of it, frame width,
// side-to-move marker radius.
static const int size_square[3] = {56, 40, 28};
static const int size_half[3]   = {28, 20, 14};
static const int size_border[3] = {3, 3, 2};
static const int size_marker[3] = {8, 6, 4};

const int KEY_HELP = 315;   // F1

// Texts table groups used here.
static const int TEXT_HELP_TITLE = 15;
static const int TEXT_PROMOTION_HELP = 52;

void b2b(int f, int r, int* bf, int* br)
{
    if (use_revert) {
        *bf = 7 - f;
        *br = 7 - r;
    } else {
        *bf = f;
        *br = r;
    }
}

void init_board_view()
{
    grboard[0].create(96, 26, 0);
    grboard[1].create(96, 26, 1);
    grboard[2].create(94, 24, 2);
    the_board = use_large ? &grboard[0] : &grboard[1];
}

// A move word handed over as -1, whether widened to unsigned long or not.
static bool is_no_move(unsigned long move) { return (uint32_t)move == 0xFFFFFFFFu; }

Board::Board()
    : x(0), y(0), size(1), square(40), half(20), border(3), marker(6),
      accent_on(false), accent_from(0), accent_to(0)
{
    reset();
}

void Board::create(int x0, int y0, int size0)
{
    x = x0;
    y = y0;
    size = size0;
    square = size_square[size0];
    half = size_half[size0];
    border = size_border[size0];
    marker = size_marker[size0];
    reset();
}

void Board::reset()
{
    for (int f = 0; f < 8; f++)
        for (int r = 0; r < 8; r++) {
            drawn_colour[f][r] = NOT_DRAWN;
            drawn_piece[f][r] = NOT_DRAWN;
            accented[f][r] = false;
        }
}

// What the position holds on board square (file, rank): colour code 0
// white, 1 black, 2 empty, and the piece code.
static void square_content(int file, int rank, int& colour, int& code)
{
    if (bb_test(stp->occupied[WHITE], 16 * rank + file)) colour = 0;
    else if (bb_test(stp->occupied[BLACK], 16 * rank + file)) colour = 1;
    else colour = DRAWN_EMPTY;
    code = colour == DRAWN_EMPTY ? 0 : board[16 * rank + file];
}

void Board::draw_piece(uchar col, uchar row, int code, int colour, bool force)
{
    if (col > 7 || row > 7) return;
    if (!force && drawn_colour[col][row] == colour && drawn_piece[col][row] == code) return;
    drawn_colour[col][row] = (uchar)colour;
    drawn_piece[col][row] = (uchar)code;
    int kind;
    if (colour == DRAWN_EMPTY) kind = KIND_EMPTY;
    else if (code == CHOOSER_CODE) kind = KIND_CHOOSER;
    else kind = piece_index[code & 0xFF];
    if (kind < 0 || kind >= PIECE_KINDS) kind = KIND_EMPTY;
    int c = colour == DRAWN_EMPTY ? 0 : colour;
    int image = ((col + row) & 1) ? IMAGE_LIGHT : IMAGE_DARK;
    Piece* p = piece[size][kind][c][image];
    if (p) {
        p->draw(square_x(col), square_y(row));
    } else {
        // no piece images loaded: plain squares, so the board stays usable
        int shade = image == IMAGE_LIGHT ? color_w_back : color_bw_back;
        TG_filled_box(square_x(col), square_y(row), square_x(col) + square - 1,
                      square_y(row) + square - 1, shade);
    }
}

void Board::draw_piece(uchar file, uchar rank, bool force)
{
    int colour, code;
    square_content(file, rank, colour, code);
    int col, row;
    b2b(file, rank, &col, &row);
    draw_piece((uchar)col, (uchar)row, code, colour, force);
}

void Board::draw_piece_sprite(int px, int py, int size0, int code, int colour)
{
    if (size0 < 0 || size0 >= PIECE_SIZES || colour < 0 || colour > 1) return;
    int kind = code == CHOOSER_CODE ? KIND_CHOOSER : piece_index[code & 0xFF];
    if (kind < 0 || kind >= KIND_EMPTY) return;
    if (Piece* p = piece[size0][kind][colour][IMAGE_SPRITE]) p->draw_sprite(px, py);
}

void Board::draw_sprite_of(int px, int py, int code, int colour)
{
    draw_piece_sprite(px, py, size, code, colour);
}

void Board::draw_init()
{
    int x2 = x + 8 * square + border - 1;
    int y2 = y + 8 * square + border - 1;
    TG_filled_box(x - border, y - border, x2, y2, black);
    for (int i = 1; i <= border; i++) TG_box(x - border - i, y - border - i, x2 + i, y2 + i, white);
    for (int row = 0; row < 8; row++)
        for (int col = 0; col < 8; col++) draw_piece((uchar)col, (uchar)row, 0, DRAWN_EMPTY, false);

    button_board.reset();
    button_board.inner.x1.set(x);
    button_board.inner.y1.set(y);
    button_board.inner_width.set(8 * square);
    button_board.inner_height.set(8 * square);
    button_board.border = false;
    button_board.hover = false;
    button_board.save_under = false;
    button_board.create();
}

int Board::animation_steps(int from_col, int from_row, int to_col, int to_row)
{
    int dc = to_col - from_col, dr = to_row - from_row;
    return (int)std::floor(4.0 * std::sqrt((double)(dc * dc + dr * dr)));
}

void Board::draw_only_board(unsigned long move)
{
    legal_movegen();
    unaccent();

    if (use_animation && !is_no_move(move)) {
        uint32_t m = (uint32_t)move;
        int from = move_from(m), to = move_to(m);
        if (on_board(from) && on_board(to)) {
            draw_piece((uchar)file_of(from), (uchar)rank_of(from), false);
            int fc, fr, tc, tr;
            b2b(file_of(from), rank_of(from), &fc, &fr);
            b2b(file_of(to), rank_of(to), &tc, &tr);
            int n = animation_steps(fc, fr, tc, tr);
            int code = move_piece(m);   // a promoting pawn moves as a pawn
            int colour = side ^ 1;
            for (int i = 0; i < n; i++) {
                int px = x + fc * square + (tc - fc) * square * i / n;
                int py = y + (7 - fr) * square - (tr - fr) * square * i / n;
                draw_sprite_of(px, py, code, colour);
                for (int k = 0; k < 4; k++) TG_wait(0);
                draw_sprite_of(px, py, code, colour);
            }
            draw_piece((uchar)file_of(to), (uchar)rank_of(to), false);
        }
    }

    for (int rank = 0; rank < 8; rank++)
        for (int file = 0; file < 8; file++) draw_piece((uchar)file, (uchar)rank, false);
}

void Board::draw(unsigned long move)
{
    draw_only_board(move);
    show_side_to_move();
    if (use_clock) {
        draw_time(time_left[WHITE], false, false);
        draw_time(time_left[BLACK], true, false);
    }
    if (use_figurines) plot_figurines();
    if (size == 0) return;
    plot_notation();
    plot_bookmoves();
    if (use_eco) {
        if (const char* name = eco_classify()) {
            ecowindow.clear();
            ecowindow.text(0, 0, name, black);
        }
    }
}

void Board::show_side_to_move()
{
    if (size == 0) {
        int mx = x + 8 * square + 2 * border + 2 * marker;
        int top = y - 2 * border + marker;
        int bottom = y + 8 * square + 2 * border - marker - 1;
        bool white_at_bottom = !use_revert;
        int white_y = white_at_bottom ? bottom : top;
        int black_y = white_at_bottom ? top : bottom;
        TG_filled_circle(mx, white_y, marker, side == WHITE ? color_text : black);
        TG_filled_circle(mx, black_y, marker, side == BLACK ? color_text : black);
        return;
    }
    int r = marker / 2;
    int cy = playerwindow.inner.y2 - 1 - r;
    TG_filled_circle(playerwindow.inner.x1 + 1 + r, cy, r, side == WHITE ? color_text : color_win);
    TG_filled_circle(playerwindow.inner.x2 - 1 - r, cy, r, side == BLACK ? color_text : color_win);
}

// Accent frames: border nested outlines, the outermost on the square's edge.
void Board::accent_square(int file, int rank)
{
    if (file < 0 || file > 7 || rank < 0 || rank > 7 || accented[file][rank]) return;
    accented[file][rank] = true;
    int col, row;
    b2b(file, rank, &col, &row);
    int px = square_x(col), py = square_y(row);
    for (int i = 0; i < border; i++)
        TG_box(px + i, py + i, px + square - 1 - i, py + square - 1 - i, color_text);
}

void Board::accent(unsigned long move)
{
    if (accent_on) unaccent();
    uint32_t m = (uint32_t)move;
    if (is_no_move(move) || !on_board(move_from(m)) || !on_board(move_to(m))) return;
    accent_on = true;
    accent_from = (uchar)move_from(m);
    accent_to = (uchar)move_to(m);
    accent_square(file_of(accent_from), rank_of(accent_from));
    accent_square(file_of(accent_to), rank_of(accent_to));
}

void Board::unaccent()
{
    if (!accent_on) return;
    accent_on = false;
    const uchar squares[2] = {accent_from, accent_to};
    for (uchar sq : squares) {
        int f = file_of(sq), r = rank_of(sq);
        if (!accented[f][r]) continue;
        accented[f][r] = false;
        draw_piece((uchar)f, (uchar)r, true);
    }
}

void Board::unaccent_all()
{
    for (int f = 0; f < 8; f++)
        for (int r = 0; r < 8; r++)
            if (accented[f][r]) {
                accented[f][r] = false;
                draw_piece((uchar)f, (uchar)r, true);
            }
    accent_on = false;
}

bool Board::screen2board(int px, int py, int& col, int& row, int& file, int& rank, int& dx,
                         int& dy)
{
    if (px < x || py < y || px >= x + 8 * square || py >= y + 8 * square) return false;
    col = (px - x) / square;
    row = 7 - (py - y) / square;
    b2b(col, row, &file, &rank);
    dx = square_x(col) - px;
    dy = square_y(row) - py;
    return true;
}

// Whether board square (file, rank) holds a man of the side to move.
static bool own_man(int file, int rank)
{
    return bb_test(stp->occupied[side], 16 * rank + file);
}

// Number of legal moves from (or, with arriving set, to) a board square.
static int moves_at(int file, int rank, bool arriving, int& index)
{
    if (arriving) return find_move_count(0, 0, 255, 255, file, rank, index);
    return find_move_count(0, 0, file, rank, 255, 255, index);
}

bool Board::promotion_attempt(int, int, int to_col, int to_row, int from_file, int from_rank,
                              int to_file, int to_rank, char& letter)
{
    int from = 16 * from_rank + from_file;
    int to = 16 * to_rank + to_file;
    if (board[from] != PAWN || !own_man(from_file, from_rank)) return false;
    if (to_rank != (side == WHITE ? 7 : 0)) return false;
    // a pawn that cannot go there gets no chooser: the entry fails at once
    int index;
    if (find_move_count(from, to, index) == 0) return false;

    int fc, fr;
    b2b(from_file, from_rank, &fc, &fr);
    draw_piece((uchar)fc, (uchar)fr, 0, DRAWN_EMPTY, false);
    draw_piece((uchar)to_col, (uchar)to_row, CHOOSER_CODE, side, false);

    int left = square_x(to_col), top = square_y(to_row);
    for (;;) {
        TG_mouse_event(0);
        if (TG_quit_requested) return false;
        if ((mouse_event.flags & TG_EV_KEY) && mouse_event.key == KEY_HELP) {
            TG_key_clear();
            text_window_group(TEXT_HELP_TITLE, TEXT_PROMOTION_HELP);
            continue;
        }
        if (!(mouse_event.flags & TG_EV_LEFT_DOWN)) continue;
        int px = TG_mouse_x(), py = TG_mouse_y();
        if (px < left || py < top || px >= left + square || py >= top + square) continue;
        int q = (px >= left + square / 2 ? 1 : 0) + (py > top + square / 2 ? 2 : 0);
        letter = "QRBN"[q];
        TG_wait_mouse_left_up();
        return true;
    }
}

// A square under the pointer: the pointer, the screen and board square, and
// the offset of the square's top-left corner from the pointer.
struct Board::Pointer_Square {
    int px = 0, py = 0, col = 0, row = 0, file = 0, rank = 0, dx = 0, dy = 0;
    bool same(const Pointer_Square& o) const { return file == o.file && rank == o.rank; }
};

// The piece lifted in pick-up-and-place mode: its square is drawn empty and
// the piece follows the pointer as an exclusive-or sprite, keeping the offset
// at which it was taken, until it is put down.
struct Board::Lifted {
    bool on = false;
    int file = 0, rank = 0;     // the board square it came from
    int code = 0, colour = 0;
    int dx = 0, dy = 0;         // the sprite's corner from the pointer
    int x = 0, y = 0;           // the sprite's corner
};

// A book-move button under the pointer that reports a press: its move.
bool Board::book_button_move(int& index)
{
    int b = action_bookmoves();
    if (b < 0) return false;
    for (int i = stp->first_move; i < stp->last_move; i++)
        if (movelist[i] == button_book_move[b]) {
            index = i;
            return true;
        }
    return false;
}

bool Board::pointer_square(Pointer_Square& at)
{
    at.px = TG_mouse_x();
    at.py = TG_mouse_y();
    return screen2board(at.px, at.py, at.col, at.row, at.file, at.rank, at.dx, at.dy);
}

// Takes the piece off the square; the caller draws its sprite.
void Board::lift(Lifted& lifted, const Pointer_Square& at)
{
    lifted.on = true;
    lifted.file = at.file;
    lifted.rank = at.rank;
    square_content(at.file, at.rank, lifted.colour, lifted.code);
    draw_piece((uchar)at.col, (uchar)at.row, 0, DRAWN_EMPTY, false);
}

// Draws the sprite, or erases it when it is drawn (exclusive-or).
void Board::flip_sprite(const Lifted& lifted)
{
    draw_sprite_of(lifted.x, lifted.y, lifted.code, lifted.colour);
}

// The sprite at the pointer's place (its old place erased first).
void Board::follow_pointer(Lifted& lifted)
{
    flip_sprite(lifted);
    lifted.x = TG_mouse_x() + lifted.dx;
    lifted.y = TG_mouse_y() + lifted.dy;
    flip_sprite(lifted);
}

void Board::put_back(Lifted& lifted)
{
    if (!lifted.on) return;
    lifted.on = false;
    draw_piece((uchar)lifted.file, (uchar)lifted.rank, false);
}

// Waits for the release of the pressing button; a lifted piece follows the
// pointer meanwhile, and its sprite is gone afterwards.
void Board::follow_until_release(Lifted& lifted)
{
    TG_mouse_event(1);
    while (TG_mouse_left_down() && !TG_quit_requested) {
        TG_mouse_event(0);
        if (lifted.on && (mouse_event.flags & TG_EV_MOTION)) follow_pointer(lifted);
    }
    if (lifted.on) flip_sprite(lifted);
}

// Origin first: the first square holds a man of the side to move. The
// destination is the square of the next press (with pick-up-and-place the
// piece follows the pointer until then).
Board::Entry_Step Board::origin_first(const Pointer_Square& first, Lifted& lifted, int& to_file,
                                      int& to_rank, int& index)
{
    int only;
    if (use_smart && moves_at(first.file, first.rank, false, only) == 1) {
        index = only;
        put_back(lifted);
        return ENTRY_CHOSEN;
    }
    const int from = 16 * first.rank + first.file;
    if (use_accent_to)
        for (int i = stp->first_move; i < stp->last_move; i++)
            if (move_from(movelist[i]) == from)
                accent_square(file_of(move_to(movelist[i])), rank_of(move_to(movelist[i])));
    if (use_drag) {
        if (!lifted.on) lift(lifted, first);
        lifted.dx = first.dx;
        lifted.dy = first.dy;
        lifted.x = first.px + lifted.dx;
        lifted.y = first.py + lifted.dy;
        flip_sprite(lifted);
        for (;;) {
            TG_mouse_event(0);
            if (TG_quit_requested || TG_mouse_left_down()) {
                flip_sprite(lifted);
                break;
            }
            follow_pointer(lifted);
        }
    } else {
        TG_wait_mouse_left_down();
    }
    Pointer_Square second;
    bool on_board = !TG_quit_requested && pointer_square(second);
    TG_wait_mouse_left_up();
    if (use_accent_to) unaccent_all();
    if (!on_board || TG_quit_requested) {
        put_back(lifted);
        if (!TG_quit_requested) Beep_error();
        return ENTRY_FAILED;
    }
    to_file = second.file;
    to_rank = second.rank;
    return ENTRY_SQUARES;
}

// Destination first: the first square is empty or holds an opponent's man.
// The origin is the square of the next press; a press off the board cancels
// silently.
Board::Entry_Step Board::destination_first(const Pointer_Square& first, Lifted& lifted,
                                           int& from_file, int& from_rank, int& index)
{
    put_back(lifted);
    int only;
    if (use_smart && moves_at(first.file, first.rank, true, only) == 1) {
        index = only;
        return ENTRY_CHOSEN;
    }
    const int to = 16 * first.rank + first.file;
    if (use_accent_from)
        for (int i = stp->first_move; i < stp->last_move; i++)
            if (move_to(movelist[i]) == to)
                accent_square(file_of(move_from(movelist[i])), rank_of(move_from(movelist[i])));
    TG_wait_mouse_left_down();
    Pointer_Square second;
    bool on_board = !TG_quit_requested && pointer_square(second);
    TG_wait_mouse_left_up();
    if (use_accent_from) unaccent_all();
    if (!on_board) return ENTRY_FAILED;
    from_file = second.file;
    from_rank = second.rank;
    return ENTRY_SQUARES;
}

// Both squares known: the promotion piece, then the move text is looked up
// among the legal moves. The squares show the position again (the first
// square first), for a move until the caller plays it.
bool Board::finish_entry(const Pointer_Square& first, int from_file, int from_rank, int to_file,
                         int to_rank, Lifted& lifted, int& index)
{
    int fc, fr, tc, tr;
    b2b(from_file, from_rank, &fc, &fr);
    b2b(to_file, to_rank, &tc, &tr);
    char letter = 0;
    bool promotes = promotion_attempt(fc, fr, tc, tr, from_file, from_rank, to_file, to_rank,
                                      letter);
    lifted.on = false;
    if (TG_quit_requested) {
        draw_piece((uchar)first.file, (uchar)first.rank, false);
        draw_piece((uchar)to_file, (uchar)to_rank, false);
        return false;
    }
    char move_text[16];
    if (promotes)
        std::snprintf(move_text, sizeof move_text, "%c%c%c%c=%c \n", 'a' + from_file, '1' + from_rank,
                      'a' + to_file, '1' + to_rank, letter);
    else
        std::snprintf(move_text, sizeof move_text, "%c%c%c%c \n", 'a' + from_file, '1' + from_rank,
                      'a' + to_file, '1' + to_rank);
    int found;
    bool legal = ascii2move(move_text, found);
    // refused: the board shows the position again
    if (!legal) draw_piece((uchar)first.file, (uchar)first.rank, false);
    draw_piece((uchar)from_file, (uchar)from_rank, false);
    draw_piece((uchar)to_file, (uchar)to_rank, false);
    if (legal) {
        index = found;
        return true;
    }
    // clicking a piece twice, or putting it back on its square, cancels silently
    if (from_file != to_file || from_rank != to_rank) Beep_error();
    return false;
}

// The steps of a move entry: a book-move button; the press, with the piece
// lifted at once in pick-up-and-place mode, and its release; a drag from one
// square to another is a move, a release off the board fails, and otherwise
// the released square is the first of two clicks, origin or destination.
bool Board::mouse_move_enter(int& index)
{
    if (book_button_move(index)) return true;

    Pointer_Square first;
    bool pressed_on_board = pointer_square(first);
    Lifted lifted;
    // With pick-up-and-place the piece is lifted at the press already, so
    // that a press-drag-release gesture shows it moving and plays the move.
    if (use_drag && pressed_on_board && own_man(first.file, first.rank)) {
        lift(lifted, first);
        lifted.dx = first.dx;
        lifted.dy = first.dy;
        lifted.x = first.px + lifted.dx;
        lifted.y = first.py + lifted.dy;
        flip_sprite(lifted);
    }
    follow_until_release(lifted);
    if (TG_quit_requested) {
        put_back(lifted);
        return false;
    }

    Pointer_Square released;
    bool released_on_board = pointer_square(released);
    int from_file, from_rank, to_file, to_rank;
    if (pressed_on_board && own_man(first.file, first.rank) && released_on_board &&
        !released.same(first)) {
        // dragged from the pressed square to the released one
        from_file = first.file;
        from_rank = first.rank;
        to_file = released.file;
        to_rank = released.rank;
    } else if (!released_on_board) {
        put_back(lifted);
        Beep_error();
        return false;
    } else {
        first = released;
        Entry_Step step;
        if (own_man(first.file, first.rank)) {
            step = origin_first(first, lifted, to_file, to_rank, index);
            from_file = first.file;
            from_rank = first.rank;
        } else {
            step = destination_first(first, lifted, from_file, from_rank, index);
            to_file = first.file;
            to_rank = first.rank;
        }
        if (step != ENTRY_SQUARES) return step == ENTRY_CHOSEN;
    }
    return finish_entry(first, from_file, from_rank, to_file, to_rank, lifted, index);
}
