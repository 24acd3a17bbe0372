#include "control/graphics.h"

#include "control/command.h"
#include "control/file.h"
#include "control/main.h"
#include "position/setup.h"
#include "toolkit/tgraphix.h"

// The settings every run starts from, before the settings file.
static void builtin_settings() {
    do_command("set language english");
    do_command("set size trans_hash 1M");
    do_command("set size pawn_hash 300K");
    do_command("set trans on");
    do_command("set pawn_hash on");
    do_command("set brain on");
    if (fexist("books\\vandor.htb"))
        do_command("load books\\vandor");
    else if (fexist("book.htb"))
        do_command("load book");
    do_command("ecoload");
    do_command("set recap on");
    do_command("set clock on");
    do_command("set d 40");
}

void main_graphics() {
    setup_initial_position();
    builtin_settings();
    TG_show_mouse();
    while (!quit && !TG_quit_requested) {
        TG_mouse_event(0);
        if (TG_key_pressed()) TG_key_clear();
    }
}
