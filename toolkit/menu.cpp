/*
 * Runs a pull-down menu by saving the screen under whatever opens and putting it back on closing.
 * Definitions go from the outside in (titles, block items, submenus), because a path is walked
 * down through existing entries and an unknown index is ignored. Menu::get_item is the event loop:
 * it opens the block of the title pointed at, lets the blocks track the pointer, and on a press
 * stores the result in choice and chosen. A block has at most one highlighted row, and its open
 * submenu belongs to that row, so highlighted also tells what has to be erased.
 */
#include "toolkit/menu.h"

#include <cstring>

static char* copy_text(const char* s)
{
    size_t n = strlen(s);
    char* c = new char[n + 1];
    memcpy(c, s, n + 1);
    return c;
}

// --- blocks ---------------------------------------------------------------

MenuBlock::MenuBlock()
{
    saved = nullptr;
    x = y = 0;
    text_width = 0;
    width = 22;
    height = 2;
    mark_colour = white;
    // init, called below, deletes these arrays and loops up to count, so the pointers must be null
    // and count 0 first.
    texts = nullptr;
    kinds = nullptr;
    checked = nullptr;
    underline = nullptr;
    submenus = nullptr;
    count = 0;
    init();
}

MenuBlock::~MenuBlock()
{
    init();
    if (saved) TG_destroy_context(saved);
}

// Empties the block. Deleting a submenu runs its destructor, which empties its own submenus in
// turn, so the whole cascade goes. count is cleared last because both loops depend on it.
void MenuBlock::init()
{
    for (int i = 0; i < count; i++) delete submenus[i];
    delete[] submenus;
    submenus = nullptr;
    free_items();
    count = 0;
    drawn = false;
    highlighted = -1;
}

void MenuBlock::free_items()
{
    for (int i = 0; i < count; i++) delete[] texts[i];
    delete[] texts;
    delete[] kinds;
    delete[] checked;
    delete[] underline;
    texts = nullptr;
    kinds = nullptr;
    checked = nullptr;
    underline = nullptr;
}

// Consumes one path entry per level and builds the items where the path reaches -1. The arrays are
// rebuilt, so check marks, kinds and underlines return to their defaults and have to be set again
// afterwards.
void MenuBlock::define(const int* path, const char* const* item_texts, int bx, int by)
{
    if (path[0] >= 0) {
        // a submenu of item path[0]: the cascade opens at that item's row,
        // overlapping this block's right edge by one pixel
        int k = path[0];
        if (k >= count) return;
        MenuBlock* sub = submenus[k];
        if (!sub) {
            sub = new MenuBlock;
            submenus[k] = sub;
        }
        sub->mark_colour = mark_colour;
        // For a block at x 0, y 16 with width 102, the submenu of item 2 opens at x 101, y 48. The
        // position is fixed here, so a submenu has to be defined again if its parent moves or
        // changes width.
        sub->define(path + 1, item_texts, x + width - 1, y + 16 * k);
        return;
    }

    // A block defined again (the texts of another language) keeps its
    // submenu objects, so that handles to them stay valid.
    MenuBlock** old_submenus = submenus;
    int old_count = count;
    // Must come before the position and size change, since erase uses them to put the old screen
    // area back.
    if (drawn) erase();
    // Frees the texts by the old count, so it has to precede the recount.
    free_items();

    x = bx;
    y = by;
    count = 0;
    while (item_texts[count]) count++;
    texts = new char*[count];
    kinds = new int[count];
    checked = new bool[count];
    underline = new int[count];
    submenus = new MenuBlock*[count];
    text_width = 0;
    for (int i = 0; i < count; i++) {
        int n = (int)strlen(item_texts[i]);
        if (n > text_width) text_width = n;
        // This first pass finds the longest text, which the separators in the second pass need for
        // their length.
        submenus[i] = i < old_count ? old_submenus[i] : nullptr;
    }
    // Items that no longer exist take their submenus with them: going from 5 items to 3 deletes
    // those of items 4 and 3.
    for (int i = old_count - 1; i >= count; i--) delete old_submenus[i];
    delete[] old_submenus;

    for (int i = 0; i < count; i++) {
        checked[i] = false;
        underline[i] = -1;
        if (item_texts[i][0]) {
            texts[i] = copy_text(item_texts[i]);
            kinds[i] = MENU_ITEM;
        } else {   // a separator: a line of dashes as wide as the block's text
            texts[i] = new char[text_width + 1];
            memset(texts[i], '-', text_width);
            texts[i][text_width] = 0;
            kinds[i] = MENU_ITEM_OFF;
        }
    }
    // With a longest text of 10 characters and 5 items the block is 102 wide and 82 high.
    width = text_width * 8 + 22;
    height = count * 16 + 2;
    if (saved) TG_destroy_context(saved);
    // The 8 extra pixels each way take in the shadow, which is drawn outside the block's box.
    saved = TG_create_context(width + 8, height + 8);
    drawn = false;
    highlighted = -1;
}

void MenuBlock::set_kind(int first, int last, int kind)
{
    // The range is clamped to the existing items, so an oversized last reaches to the end of the
    // block.
    if (first < 0) first = 0;
    if (last >= count) last = count - 1;
    for (int i = first; i <= last; i++) kinds[i] = kind;
}

// Changes a check mark and keeps at most one mark in a run of adjacent radio items. With kinds 1,
// 3, 3, 3, 0, checking item 2 clears items 1 and 3. A radio item that is switched off splits its
// run in two. Nothing is redrawn here; the mark shows at the next draw.
void MenuBlock::set(int item, int how)
{
    if (item < 0 || item >= count) return;
    if (how == 0) checked[item] = false;
    else if (how == 1) checked[item] = true;
    else if (how == 2) checked[item] = !checked[item];
    if (!checked[item] || kinds[item] != MENU_ITEM_RADIO) return;
    // one radio item of a run checked: the rest of its run is cleared
    for (int i = item - 1; i >= 0 && kinds[i] == MENU_ITEM_RADIO; i--) checked[i] = false;
    for (int i = item + 1; i < count && kinds[i] == MENU_ITEM_RADIO; i++) checked[i] = false;
}

void MenuBlock::draw()
{
    // Drawing twice would save the block's own picture as the screen beneath it, and erase could
    // then not remove it.
    if (drawn) return;
    if (saved)
        TG_bitblt(saved, 0, 0, nullptr, x, y, x + width + 7, y + height + 7, TG_BLIT_COPY);
    TG_box(x, y, x + width - 1, y + height - 1, white);
    TG_filled_box(x + 1, y + 1, x + width - 2, y + height - 2, black);
    // The shadow is blended into the screen by exclusive-or, so the area must have been saved
    // before this.
    TG_bitblt(nullptr, x + 9, y + height, context_shadow_bar_x, 0, 0, width - 2, 7, TG_BLIT_XOR);
    TG_bitblt(nullptr, x + width, y + 8, context_shadow_bar_y, 0, 0, 7, height - 9, TG_BLIT_XOR);
    int w = width;
    for (int i = 0; i < count; i++) {
        int m = y + 1 + 16 * i;
        TG_text(texts[i], x + 12, m, kinds[i] == MENU_ITEM_OFF ? grey : white, black);
        if (checked[i]) {   // a small round dot
            TG_filled_box(x + 5, m + 3, x + 7, m + 9, mark_colour);
            TG_filled_box(x + 3, m + 5, x + 9, m + 7, mark_colour);
            TG_filled_box(x + 4, m + 4, x + 8, m + 8, mark_colour);
        }
        int u = underline[i];
        // Characters are 8 pixels wide and the text starts at x + 12, so index 2 is underlined
        // from x + 28 to x + 35.
        if (u != -1) TG_line(x + 12 + 8 * u, m + 13, x + 12 + 8 * u + 7, m + 13, mark_colour);
        if (submenus[i]) {   // an arrow to the right, two pixels thick
            TG_line(x + w - 7, m + 3, x + w - 4, m + 6, mark_colour);
            TG_line(x + w - 7, m + 9, x + w - 4, m + 6, mark_colour);
            TG_line(x + w - 8, m + 3, x + w - 5, m + 6, mark_colour);
            TG_line(x + w - 8, m + 9, x + w - 5, m + 6, mark_colour);
        }
    }
    drawn = true;
    highlighted = -1;
}

void MenuBlock::erase()
{
    if (!drawn) return;
    // The submenu goes first, in the reverse order of drawing: it saved its area while this block
    // was already on screen, and the two overlap by one pixel column.
    if (highlighted >= 0 && submenus[highlighted]) submenus[highlighted]->erase();
    if (saved)
        TG_bitblt(nullptr, x, y, saved, 0, 0, width + 7, height + 7, TG_BLIT_COPY);
    drawn = false;
    highlighted = -1;
}

// Toggles one row between normal and inverted; calling it a second time restores the row. The area
// stops inside the frame, so the outline is not inverted.
static void invert_row(const MenuBlock& b, int item)
{
    TG_bitblt(nullptr, b.x + 1, b.y + 1 + 16 * item, context_white_bar, 0, 0, b.width - 3, 15,
              TG_BLIT_XOR);
}

void MenuBlock::unhighlight()
{
    if (highlighted < 0) return;
    // The index is kept because highlighted is cleared before the submenu is erased.
    int h = highlighted;
    invert_row(*this, h);
    highlighted = -1;
    if (submenus[h]) submenus[h]->erase();
}

// Moves the highlight to item and opens its submenu. The old row is released first, so an index
// out of range or a disabled item just leaves nothing highlighted.
void MenuBlock::highlight(int item)
{
    unhighlight();
    if (item < 0 || item >= count || kinds[item] == MENU_ITEM_OFF) return;
    invert_row(*this, item);
    highlighted = item;
    if (submenus[item]) submenus[item]->draw();
}

bool MenuBlock::inside(int px, int py) const
{
    return TG_inbox(px, py, x + 1, y + 1, x + width - 2, y + height - 2);
}

int MenuBlock::row_at(int py) const
{
    // Row 0 covers y + 1 to y + 16. With y 16, pointer row 32 gives item 0 and row 33 gives item
    // 1. The bottom is clamped to the last item.
    int r = py <= y + 16 ? 0 : (py - y - 1) / 16;
    if (r >= count) r = count - 1;
    return r;
}

void MenuBlock::get_item()
{
    int px = TG_mouse_x(), py = TG_mouse_y();
    if (!inside(px, py)) {
        // This block keeps its highlight while the pointer is outside it; otherwise the submenu
        // would close as the pointer moved into it.
        if (highlighted >= 0 && submenus[highlighted]) submenus[highlighted]->get_item();
        return;
    }
    int r = row_at(py);
    // Staying on the same row must change nothing, or its submenu would be erased and redrawn at
    // each event.
    if (r == highlighted) return;
    unhighlight();
    if (kinds[r] != MENU_ITEM_OFF) highlight(r);
}

// Relies on highlighted being up to date, so get_item has to run first. path is written to even
// when the result is false, so it is meaningful only after true.
bool MenuBlock::get_click(int* path, int room)
{
    // A level needs two entries, its own index and the closing -1.
    if (room < 2) return false;
    path[0] = highlighted;
    int px = TG_mouse_x(), py = TG_mouse_y();
    if (inside(px, py)) {
        if (kinds[row_at(py)] == MENU_ITEM_OFF) return false;
        path[1] = -1;
        return true;
    }
    if (highlighted >= 0 && submenus[highlighted])
        return submenus[highlighted]->get_click(path + 1, room - 1);
    return false;
}

// --- the bar --------------------------------------------------------------

Menu::Menu()
{
    count = 0;
    // positions has one entry more than there are titles, so even an empty bar has its end
    // position.
    positions = new int[1];
    positions[0] = 2;
    titles = nullptr;
    blocks = nullptr;
    mark_colour = white;
    hotkey_count = 0;
    shown = false;
    open = -1;
    chosen = false;
    choice[0] = -1;
    saved = TG_create_context(SCREEN_WIDTH, 16);
}

Menu::~Menu()
{
    for (int j = 0; j < count; j++) {
        delete blocks[j];
        delete[] titles[j];
    }
    delete[] blocks;
    delete[] titles;
    delete[] positions;
    if (saved) TG_destroy_context(saved);
}

void Menu::define(const int* path, const char* const* texts)
{
    if (path[0] >= 0) {
        int k = path[0];
        if (k >= count) return;
        blocks[k]->mark_colour = mark_colour;
        // The block hangs directly below the bar, which occupies rows 0 to 15. It keeps this x
        // until it is defined again, so new titles of other lengths call for new block
        // definitions.
        blocks[k]->define(path + 1, texts, positions[k] - 2, 16);
        return;
    }
    // Closing the open block needs the old blocks array, so this precedes its replacement.
    if (shown) erase();
    // titles defined again keep their blocks (and the handles to them)
    int n = 0;
    while (texts[n]) n++;
    MenuBlock** new_blocks = new MenuBlock*[n];
    for (int j = 0; j < n; j++) new_blocks[j] = j < count ? blocks[j] : new MenuBlock;
    for (int j = n; j < count; j++) delete blocks[j];
    for (int j = 0; j < count; j++) delete[] titles[j];
    delete[] titles;
    delete[] blocks;
    delete[] positions;
    count = n;
    blocks = new_blocks;
    titles = new char*[count];
    positions = new int[count + 1];
    positions[0] = 2;
    for (int j = 0; j < count; j++) {
        titles[j] = copy_text(texts[j]);
        // A slot is the title's text plus 8 pixels on either side: two titles of 4 characters give
        // positions 2, 50 and 98.
        positions[j + 1] = positions[j] + 8 * (int)strlen(texts[j]) + 16;
        blocks[j]->mark_colour = mark_colour;
    }
}

// Records a key for a path and underlines its character. The block's items must be defined
// beforehand, since defining them resets the underlines. Entries beyond the table's size are
// ignored.
void Menu::define_hotkey(const int* path, char key, int underline_index)
{
    if (hotkey_count >= MENU_MAX_HOTKEYS) return;
    int* p = hotkey_path[hotkey_count];
    int i = 0;
    // Copies at most three indices, which leaves the fourth entry for the closing -1.
    while (i < MENU_PATH_LENGTH - 1 && path[i] != -1) {
        p[i] = path[i];
        i++;
    }
    p[i] = -1;
    hotkey_key[hotkey_count] = key;
    hotkey_count++;
    if (path[0] >= 0 && path[0] < count && path[1] >= 0 && path[1] < blocks[path[0]]->count)
        blocks[path[0]]->underline[path[1]] = underline_index;
}

void Menu::draw()
{
    if (!saved) saved = TG_create_context(SCREEN_WIDTH, 16);
    // a bar already shown keeps what it saved when it opened
    if (saved && !shown) TG_bitblt(saved, 0, 0, nullptr, 0, 0, SCREEN_WIDTH - 1, 15, TG_BLIT_COPY);
    TG_filled_box(0, 0, SCREEN_WIDTH - 1, 15, black);
    for (int j = 0; j < count; j++) TG_text(titles[j], positions[j] + 8, 0, white, black);
    shown = true;
}

// Leaves open as it was; the callers assign it right afterwards.
void Menu::close_block()
{
    if (open >= 0) blocks[open]->erase();
}

void Menu::erase()
{
    close_block();
    if (shown && saved) TG_bitblt(nullptr, 0, 0, saved, 0, 0, SCREEN_WIDTH - 1, 15, TG_BLIT_COPY);
    shown = false;
    open = -1;
}

void Menu::get_item(bool click_to_open)
{
    TG_mouse_event(1);
    // With the pointer below the bar the call returns at once, so a dialog can make it in its own
    // loop.
    if (TG_mouse_y() > 15) return;
    if (click_to_open) {
        while (!TG_mouse_left_down()) {
            if (TG_quit_requested) return;
            TG_mouse_event(0);
            if (TG_mouse_y() > 15) return;
        }
        TG_wait_mouse_left_up();
    }
    if (!shown) draw();

    // The first round acts on the pointer as it is; later rounds wait for
    // the next event, since nothing changes on screen without one.
    bool first_round = true;
    while (shown) {
        if (!first_round) TG_mouse_event(0);
        first_round = false;
        int px = TG_mouse_x(), py = TG_mouse_y();
        if (TG_quit_requested || mouse_event.key == TG_KEY_ESCAPE) {   // closes with nothing chosen
            erase();
            return;
        }
        if (count > 0 && TG_inbox(px, py, 0, 0, positions[count], 15)) {
            // With positions 2, 50 and 98, a pointer at x 60 stops at j = 1.
            int j = 0;
            while (j < count - 1 && positions[j + 1] < px) j++;
            if (j != open) {
                close_block();
                open = j;
                blocks[j]->draw();
            }
            // A press on the bar is not taken as a choice, so the menu stays open.
            continue;
        }
        if (TG_mouse_left_down()) {
            if (open >= 0) {
                MenuBlock* b = blocks[open];
                // the press itself may be the first news of the pointer's row
                b->get_item();
                // choice is filled before erase, which clears the highlight it is read from.
                choice[0] = open;
                choice[1] = b->highlighted;
                if (b->inside(px, py)) {
                    chosen = b->highlighted >= 0 && b->kinds[b->row_at(py)] != MENU_ITEM_OFF;
                    choice[2] = -1;
                } else if (b->highlighted >= 0 && b->submenus[b->highlighted]) {
                    // The submenu writes from choice[2] on and has room for one index and the
                    // closing -1.
                    chosen = b->submenus[b->highlighted]->get_click(choice + 2,
                                                                    MENU_PATH_LENGTH - 2);
                } else {
                    chosen = false;
                }
            }
            erase();
            // Waiting here keeps the rest of this press from reaching whatever lies under the
            // menu.
            TG_wait_mouse_left_up();
            return;
        }
        if (open >= 0) blocks[open]->get_item();
    }
}

// Sets the same result as a click, without opening anything. When a key is defined twice the first
// entry wins; an unknown key leaves choice and chosen unchanged.
void Menu::do_hotkey(char key)
{
    for (int i = 0; i < hotkey_count; i++) {
        if (hotkey_key[i] != key) continue;
        memcpy(choice, hotkey_path[i], sizeof choice);
        chosen = true;
        return;
    }
}
