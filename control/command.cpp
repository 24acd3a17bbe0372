#include "control/command.h"

#include <cctype>
#include <cstdio>
#include <cstring>

bool use_auto            = false;
bool use_trans           = false;
bool use_pawn_hash       = false;
bool use_null            = false;
bool use_recap           = false;
bool use_double          = false;
bool use_ponder          = false;
bool use_brain           = false;
bool use_book            = false;
bool use_eco             = false;
bool use_tablebase       = false;
bool use_revert          = false;
bool use_accent_computer = false;
bool use_accent_from     = false;
bool use_accent_to       = false;
bool use_animation       = false;
bool use_smart           = false;
bool use_drag            = false;
bool use_figurines       = false;
bool use_click_menu      = false;
bool use_online_help     = false;
bool use_resign          = false;
bool use_large           = false;

bool debug[10];

char slave_host[20];

// Rows added by other modules. The tables are small and fixed: a module adds
// a handful of rows once at start-up.
struct Command_Row {
    char           keyword[24];
    command_action action;
};
struct Set_Row {
    char       name[24];
    set_action action;
};

static const int MAX_EXTRA_ROWS = 48;
static Command_Row extra_commands[MAX_EXTRA_ROWS];
static int         extra_command_count = 0;
static Set_Row     extra_sets[MAX_EXTRA_ROWS];
static int         extra_set_count = 0;

void add_command(const char* keyword, command_action action)
{
    for (int i = 0; i < extra_command_count; i++)
        if (strcmp(extra_commands[i].keyword, keyword) == 0) {
            extra_commands[i].action = action;
            return;
        }
    if (extra_command_count >= MAX_EXTRA_ROWS) return;
    Command_Row& row = extra_commands[extra_command_count++];
    snprintf(row.keyword, sizeof row.keyword, "%s", keyword);
    row.action = action;
}

void add_set_option(const char* name, set_action action)
{
    for (int i = 0; i < extra_set_count; i++)
        if (strcmp(extra_sets[i].name, name) == 0) {
            extra_sets[i].action = action;
            return;
        }
    if (extra_set_count >= MAX_EXTRA_ROWS) return;
    Set_Row& row = extra_sets[extra_set_count++];
    snprintf(row.name, sizeof row.name, "%s", name);
    row.action = action;
}

bool to_boolean(const char* word)
{
    char low[80];
    size_t n = 0;
    for (; word[n] && n + 1 < sizeof low; n++)
        low[n] = (char)tolower((unsigned char)word[n]);
    low[n] = 0;
    if (!strcmp(low, "yes") || !strcmp(low, "true") || !strcmp(low, "on") || !strcmp(low, "1"))
        return true;
    if (!strcmp(low, "no") || !strcmp(low, "false") || !strcmp(low, "off") || !strcmp(low, "0"))
        return false;
    printf("warning: %s \n", "not a boolean");
    return false;
}

int to_memory_size(char* word)
{
    int amount = 0;
    sscanf(word, "%d", &amount);
    size_t n = strlen(word);
    if (n == 0) return amount;
    word[n - 1] = (char)toupper((unsigned char)word[n - 1]);
    switch (word[n - 1]) {
    case 'K': return amount * 1024;
    case 'M': return amount * 1048576;
    default:  return amount;
    }
}

// Plain flags set by "set NAME bool", in the order they are tested.
struct Flag_Row {
    const char* name;
    bool*       flag;
};
static const Flag_Row flag_rows[] = {
    {"auto", &use_auto},     {"trans", &use_trans},   {"pawn_hash", &use_pawn_hash},
    {"null", &use_null},     {"recap", &use_recap},   {"double", &use_double},
    {"ponder", &use_ponder}, {"brain", &use_brain},
};

static void do_set(const char* text)
{
    char name[80] = "";
    char value[80] = "";
    sscanf(text, "%*s%s", name);
    sscanf(text, "%*s%*s%s", value);

    for (const Flag_Row& row : flag_rows)
        if (!strcmp(name, row.name)) {
            *row.flag = to_boolean(value);
            return;
        }
    if (!strcmp(name, "debug")) {
        int n = -1;
        char word[80] = "";
        sscanf(text, "%*s%*s%d%s", &n, word);
        if (n >= 0 && n < 10) debug[n] = to_boolean(word);
        return;
    }
    for (int i = 0; i < extra_set_count; i++)
        if (!strcmp(name, extra_sets[i].name)) {
            extra_sets[i].action(text);
            return;
        }
}

bool do_command(const char* text)
{
    char keyword[80] = "";
    sscanf(text, "%79s", keyword);

    if (!strcmp(keyword, "set")) {
        do_set(text);
        return true;
    }
    if (!strcmp(keyword, "slave")) {
        char host[80] = "", port[80] = "";
        int n = sscanf(text, "%*s%79s%79s", host, port);
        if (n >= 1) snprintf(slave_host, sizeof slave_host, "%s", host);
        return true;
    }
    if (!strcmp(keyword, "opt") || !strcmp(keyword, "icc")) return true;

    for (int i = 0; i < extra_command_count; i++)
        if (!strcmp(keyword, extra_commands[i].keyword)) return extra_commands[i].action(text);
    return false;
}

void init_command()
{
    for (bool& d : debug) d = false;
}
