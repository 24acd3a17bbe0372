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
            text_window(text_index[language][TEXT_HELP_TITLE][0],
                        text_index[language][TEXT_PROMOTION_HELP]);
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

bool Board::mouse_move_enter(int& index)
{
    // a book-move button under the pointer
    int b = action_bookmoves();
    if (b >= 0) {
        for (int i = stp->first_move; i < stp->last_move; i++)
            if (movelist[i] == button_book_move[b]) {
                index = i;
                return true;
            }
    }

    int col1 = 0, row1 = 0, file1 = 0, rank1 = 0, dx = 0, dy = 0;
    int press_x = TG_mouse_x(), press_y = TG_mouse_y();
    bool pressed_on_board = screen2board(press_x, press_y, col1, row1, file1, rank1, dx, dy);
    bool picked = false;            // a piece follows the pointer as a sprite
    int sprite_x = 0, sprite_y = 0;
    int picked_code = 0, picked_colour = 0;

    // With pick-up-and-place the piece is lifted at the press already, so
    // that a press-drag-release gesture shows it moving and plays the move.
    if (use_drag && pressed_on_board && own_man(file1, rank1)) {
        picked = true;
        int colour, code;
        square_content(file1, rank1, colour, code);
        picked_code = code;
        picked_colour = colour;
        draw_piece((uchar)col1, (uchar)row1, 0, DRAWN_EMPTY, false);
        sprite_x = press_x + dx;
        sprite_y = press_y + dy;
        draw_sprite_of(sprite_x, sprite_y, picked_code, picked_colour);
    }
    auto put_back = [&]() {
        if (!picked) return;
        picked = false;
        draw_piece((uchar)file1, (uchar)rank1, false);
    };
    auto drop_sprite = [&]() { draw_sprite_of(sprite_x, sprite_y, picked_code, picked_colour); };

    // wait for the release; a lifted piece follows the pointer meanwhile
    TG_mouse_event(1);
    while (TG_mouse_left_down() && !TG_quit_requested) {
        TG_mouse_event(0);
        if (picked && (mouse_event.flags & TG_EV_MOTION)) {
            drop_sprite();
            sprite_x = TG_mouse_x() + dx;
            sprite_y = TG_mouse_y() + dy;
            drop_sprite();
        }
    }
    if (picked) drop_sprite();
    if (TG_quit_requested) {
        put_back();
        return false;
    }

    int c = 0, r = 0, f = 0, k = 0, ddx = 0, ddy = 0;
    int rel_x = TG_mouse_x(), rel_y = TG_mouse_y();
    bool released_on_board = screen2board(rel_x, rel_y, c, r, f, k, ddx, ddy);

    int from_file = -1, from_rank = -1, to_file = -1, to_rank = -1;
    bool have_move = false;

    if (pressed_on_board && own_man(file1, rank1) && released_on_board &&
        (f != file1 || k != rank1)) {
        // dragged from the pressed square to the released one
        from_file = file1;
        from_rank = rank1;
        to_file = f;
        to_rank = k;
        have_move = true;
    } else if (!released_on_board) {
        put_back();
        Beep_error();
        return false;
    } else {
        col1 = c;
        row1 = r;
        file1 = f;
        rank1 = k;
        dx = ddx;
        dy = ddy;
        if (own_man(file1, rank1)) {
            // origin first
            int only;
            if (use_smart && moves_at(file1, rank1, false, only) == 1) {
                index = only;
                put_back();
                return true;
            }
            if (use_accent_to)
                for (int i = stp->first_move; i < stp->last_move; i++)
                    if (move_from(movelist[i]) == 16 * rank1 + file1)
                        accent_square(file_of(move_to(movelist[i])), rank_of(move_to(movelist[i])));
            bool second = false;
            if (use_drag) {
                if (!picked) {
                    picked = true;
                    int colour, code;
                    square_content(file1, rank1, colour, code);
                    picked_code = code;
                    picked_colour = colour;
                    draw_piece((uchar)col1, (uchar)row1, 0, DRAWN_EMPTY, false);
                }
                sprite_x = rel_x + dx;
                sprite_y = rel_y + dy;
                drop_sprite();
                for (;;) {
                    TG_mouse_event(0);
                    drop_sprite();
                    if (TG_quit_requested) break;
                    if (TG_mouse_left_down()) break;
                    sprite_x = TG_mouse_x() + dx;
                    sprite_y = TG_mouse_y() + dy;
                    drop_sprite();
                }
            } else {
                TG_wait_mouse_left_down();
            }
            int c2, r2, ddx2, ddy2;
            if (!TG_quit_requested &&
                screen2board(TG_mouse_x(), TG_mouse_y(), c2, r2, to_file, to_rank, ddx2, ddy2))
                second = true;
            TG_wait_mouse_left_up();
            if (use_accent_to) unaccent_all();
            if (!second || TG_quit_requested) {
                put_back();
                if (!TG_quit_requested) Beep_error();
                return false;
            }
            from_file = file1;
            from_rank = rank1;
            have_move = true;
        } else {
            // destination first
            put_back();
            int only;
            if (use_smart && moves_at(file1, rank1, true, only) == 1) {
                index = only;
                return true;
            }
            if (use_accent_from)
                for (int i = stp->first_move; i < stp->last_move; i++)
                    if (move_to(movelist[i]) == 16 * rank1 + file1)
                        accent_square(file_of(move_from(movelist[i])),
                                      rank_of(move_from(movelist[i])));
            TG_wait_mouse_left_down();
            int c2, r2, ddx2, ddy2;
            bool second = !TG_quit_requested &&
                          screen2board(TG_mouse_x(), TG_mouse_y(), c2, r2, from_file,
                                       from_rank, ddx2, ddy2);
            TG_wait_mouse_left_up();
            if (use_accent_from) unaccent_all();
            // a second press off the board cancels silently
            if (second) {
                to_file = file1;
                to_rank = rank1;
                have_move = true;
            }
        }
    }

    if (!have_move) return false;

    // both squares known: the promotion piece, then the move text
    int fc, fr, tc, tr;
    b2b(from_file, from_rank, &fc, &fr);
    b2b(to_file, to_rank, &tc, &tr);
    char letter = 0;
    bool promotes = promotion_attempt(fc, fr, tc, tr, from_file, from_rank, to_file, to_rank,
                                      letter);
    if (TG_quit_requested) {
        picked = true;
        put_back();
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
    if (ascii2move(move_text, found)) {
        // the squares show the position until the caller plays the move
        index = found;
        picked = false;
        draw_piece((uchar)from_file, (uchar)from_rank, false);
        draw_piece((uchar)to_file, (uchar)to_rank, false);
        return true;
    }
    // refused: the board shows the position again
    bool same = from_file == to_file && from_rank == to_rank;
    picked = true;
    put_back();
    draw_piece((uchar)from_file, (uchar)from_rank, false);
    draw_piece((uchar)to_file, (uchar)to_rank, false);
    if (!same) Beep_error();
    return false;
}
