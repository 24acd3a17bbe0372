#include <cstring>
#include <set>
#include <string>

#include "control/command.h"
#include "dialogs/options.h"
#include "eval/tb.h"
#include "tests/support/program_fixture.h"

using OptionTable = ProgramTest;

// A row of the option table is the only place an option is named: its menu
// item, its "set" word and its mark must all reach the same flag.
TEST_F(OptionTable, EveryRowReachesItsFlagByItsMenuItemAndItsSetWord) {
    define_menu();
    // the tablebase option cannot stay on without its files
    snprintf(tablebase_dir, sizeof tablebase_dir, "%s", "/nonexistent/tb");
    std::set<std::string> names;
    std::set<int> codes;
    for (int i = 0; i < option_count; i++) {
        const Option& o = option_table[i];
        const bool stays_off = o.flag == &use_tablebase;
        if (o.name) {
            EXPECT_TRUE(names.insert(o.name).second) << "two rows named " << o.name;
            // the names the interpreter tests before the table are none of its rows
            for (const char* built_in : {"t_init", "t_inc", "t_move", "t", "size", "tablebase_dir"})
                EXPECT_STRNE(o.name, built_in);
            EXPECT_TRUE(is_set_option(o.name)) << o.name;
        }
        EXPECT_TRUE(o.name || !o.saved) << "a saved option needs its set word (row " << i << ")";
        EXPECT_TRUE(o.name || o.preset < 0) << "a default needs its set word (row " << i << ")";
        if (o.block < 0) {
            EXPECT_EQ(option_code(o), -1);
            EXPECT_EQ(o.effect, nullptr) << o.name;
        } else {
            ASSERT_LT(o.block, menu.count) << i;
            const MenuBlock* block = menu.blocks[o.block];
            if (o.sub >= 0) block = block->submenus[o.item];
            ASSERT_NE(block, nullptr) << i;
            const int item = o.sub >= 0 ? o.sub : o.item;
            ASSERT_LT(item, block->count) << i;
            EXPECT_EQ(block->kinds[item], MENU_ITEM) << block->texts[item];
            EXPECT_TRUE(codes.insert(option_code(o)).second) << block->texts[item];
            // the menu item toggles the flag, and the mark follows it
            const bool before = *o.flag;
            menu_do_code(option_code(o));
            EXPECT_EQ(*o.flag, stays_off ? false : !before) << block->texts[item];
            EXPECT_EQ(block->checked[item], *o.flag) << block->texts[item];
            menu_do_code(option_code(o));
            EXPECT_EQ(*o.flag, stays_off ? false : before) << block->texts[item];
            EXPECT_EQ(block->checked[item], *o.flag) << block->texts[item];
            if (o.name) {
                do_command((std::string("set ") + o.name + " on").c_str());
                EXPECT_EQ(block->checked[item], *o.flag) << o.name;
                EXPECT_EQ(*o.flag, !stays_off) << o.name;
            }
        }
        if (o.name) {
            do_command((std::string("set ") + o.name + " on").c_str());
            EXPECT_EQ(*o.flag, !stays_off) << o.name;
            do_command((std::string("set ") + o.name + " off").c_str());
            EXPECT_FALSE(*o.flag) << o.name;
        }
    }
}
