#ifndef ZOLT_TOOLKIT_MENU_H
#define ZOLT_TOOLKIT_MENU_H

#include "toolkit/tgraphix.h"

// The pull-down menu: a bar of titles in screen rows 0-15, a drop-down block
// under each title and cascading blocks beside items. The widget knows
// nothing of what the items do; it reports the path of the chosen item
// (title, item, sub-item ..., ended by -1) and the menu actions interpret it.
//
// Paths of definitions: [-1] the bar's titles, [k, -1] the items of block k,
// [k, i, -1] the items of the submenu of item i of block k.

// Item kinds.
const int MENU_ITEM_OFF   = 0;   // separator or disabled item, drawn grey
const int MENU_ITEM       = 1;   // normal item
const int MENU_ITEM_RADIO = 3;   // one of a run of radio items

const int MENU_MAX_HOTKEYS = 20;
const int MENU_PATH_LENGTH = 4;

class MenuBlock {
public:
    TG_Context* saved;       // the screen under the block and its shadow
    int   x, y;              // top-left corner
    int   text_width;        // characters of the longest item text
    int   width, height;     // text_width * 8 + 22, count * 16 + 2
    int   mark_colour;       // check marks, hot-key underlines, submenu arrows
    int   count;             // number of items
    char** texts;            // owned copies of the item texts
    int*  kinds;             // MENU_ITEM_OFF, MENU_ITEM or MENU_ITEM_RADIO
    bool* checked;           // check mark shown
    int*  underline;         // index of the hot-key character, -1 none
    MenuBlock** submenus;    // cascading block of an item, or none
    bool  drawn;             // on screen
    int   highlighted;       // highlighted item, -1 none

    MenuBlock();
    ~MenuBlock();
    MenuBlock(const MenuBlock&) = delete;
    MenuBlock& operator=(const MenuBlock&) = delete;

    void init();
    void define(const int* path, const char* const* texts, int x, int y);
    void set_kind(int first, int last, int kind);
    void set(int item, int how);      // how: 0 clear, 1 set, 2 toggle the check mark
    void draw();
    void erase();
    void highlight(int item);
    void unhighlight();
    void get_item();                  // hover tracking at the pointer of the last event
    // The item under the pointer as a path written into path (room ints at
    // most); false when nothing selectable is there.
    bool get_click(int* path, int room = MENU_PATH_LENGTH);

    bool inside(int px, int py) const;
    int  row_at(int py) const;

private:
    void free_items();
};

class Menu {
public:
    TG_Context* saved;       // screen rows 0-15, 640 x 16
    int   count;             // number of titles
    int*  positions;         // x of each title's slot, count + 1 entries
    char** titles;           // owned copies
    MenuBlock** blocks;      // one block per title
    int   mark_colour;       // handed to every block
    int   hotkey_count;      // 0..MENU_MAX_HOTKEYS
    char  hotkey_key[MENU_MAX_HOTKEYS];
    int   hotkey_path[MENU_MAX_HOTKEYS][MENU_PATH_LENGTH];
    bool  shown;             // the bar is on screen
    int   open;              // open block, -1 none
    bool  chosen;            // a choice has been made
    int   choice[MENU_PATH_LENGTH];   // the chosen path, ended by -1

    Menu();
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void define(const int* path, const char* const* texts);
    void define_hotkey(const int* path, char key, int underline);
    void draw();
    void erase();
    void get_item(bool click_to_open);
    void do_hotkey(char key);

private:
    void close_block();
};

#endif
