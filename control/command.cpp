/*
 * Carries out one typed line at a time. do_command takes the first word and tries the built-in
 * commands, then the table of record commands, then the rows that other modules registered; "set"
 * lines go on to do_set, which likewise tries its own names first, then the on/off options, then
 * the registered rows. The commands work on the global position, hash tables and settings, and
 * report a changed position through flags such as new_pos and calc_new_moves. Registered rows have
 * to be added before a line that uses them arrives.
 */
#include "control/command.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/main.h"
#include "dialogs/options.h"
#include "eval/benchmar.h"
#include "eval/eval.h"
#include "eval/pawns.h"
#include "eval/tb.h"
#include "eval/test.h"
#include "platform/file.h"
#include "platform/rand.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/book.h"
#include "records/commands.h"
#include "screen/colors.h"
#include "screen/language.h"
#include "search/brute.h"
#include "search/skill.h"
#include "search/threads.h"
#include "search/time.h"
#include "search/trans.h"

char    slave_host[20] = "";
// Both sizes count entries, not bytes; "set size" converts the amount of memory it is given.
int32_t trans_hash_size = 0;
int32_t pawn_hash_size  = 0;

// Rows added by other modules. The tables are small and fixed: a module adds
// a handful of rows once at start-up.
struct Command_Row {
    // The keyword is copied into the row, so the caller's string need not live on; up to 23
    // characters fit with the terminator.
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

// The pointer goes into the fixed array and stays valid, since rows are neither moved nor removed.
static Command_Row* find_command(const char* keyword)
{
    for (int i = 0; i < extra_command_count; i++)
        if (!strcmp(extra_commands[i].keyword, keyword)) return &extra_commands[i];
    return nullptr;
}

static Set_Row* find_set(const char* name)
{
    for (int i = 0; i < extra_set_count; i++)
        if (!strcmp(extra_sets[i].name, name)) return &extra_sets[i];
    return nullptr;
}

// Adding a keyword again replaces its action and takes no new row. The built-in and record
// commands are tried first, so a row under one of their names is not reached. Once the table is
// full, a new keyword is dropped without a message.
void add_command(const char* keyword, command_action action)
{
    if (Command_Row* row = find_command(keyword)) {
        row->action = action;
        return;
    }
    if (extra_command_count >= MAX_EXTRA_ROWS) return;
    Command_Row& row = extra_commands[extra_command_count++];
    snprintf(row.keyword, sizeof row.keyword, "%s", keyword);
    row.action = action;
}

// Works as add_command does, for the names after "set". A row for a built-in name is not reached
// either, with the exception of "language", which do_set looks up itself.
void add_set_option(const char* name, set_action action)
{
    if (Set_Row* row = find_set(name)) {
        row->action = action;
        return;
    }
    if (extra_set_count >= MAX_EXTRA_ROWS) return;
    Set_Row& row = extra_sets[extra_set_count++];
    snprintf(row.name, sizeof row.name, "%s", name);
    row.action = action;
}

// Compares without regard to case, on at most 79 characters. An empty or unknown word prints a
// warning and counts as false.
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

// Changes word: its last letter is made a capital before the unit is tested. "16m" gives 16 *
// 1048576 = 16777216, while "2048M" is one more than INT_MAX and is cut to it. A word without a
// leading number gives 0.
int to_memory_size(char* word)
{
    // the product is kept within int: sizes beyond 2 GB are cut to the largest
    long long amount = 0;
    int number = 0;
    if (sscanf(word, "%d", &number) == 1) amount = number;
    size_t n = strlen(word);
    if (n > 0) {
        word[n - 1] = (char)toupper((unsigned char)word[n - 1]);
        if (word[n - 1] == 'K') amount *= 1024;
        else if (word[n - 1] == 'M') amount *= 1048576;
    }
    if (amount > INT_MAX) amount = INT_MAX;
    if (amount < INT_MIN) amount = INT_MIN;
    return (int)amount;
}

// ---------------------------------------------------------------------------
// The built-in commands

static void play_computer_move()
{
    set_allowed_time();
    legal_movegen();
    // Without a legal move there is nothing to search; the game is left as it is.
    if (stp->last_move == stp->first_move) return;
    int index = -1;
    brute_force_search(index, 0xFFFFFFFFu);
    // index must name one of the moves just generated. Anything else means the search chose none,
    // and using it would read outside the root moves.
    if (index < stp->first_move || index >= stp->last_move) return;
    game_playmove(movelist[index]);
    if (use_ponder) {
        // The position has changed by the move just played, so the pondering search needs the
        // opponent's moves in the list.
        legal_movegen();
        ponder_brute_force_search(index);
    }
    new_pos = calc_new_moves = wake_up = true;
}

// The amount of a table size in bytes: digits with an optional K or M; -1
// when it is not an amount or exceeds what a table size holds.
static long long memory_amount(const char* amount)
{
    char* end = nullptr;
    // strtoll would accept leading blanks and a sign; asking for a digit first keeps out "-5" and
    // the empty word.
    if (!isdigit((unsigned char)amount[0])) return -1;
    errno = 0;
    long long n = strtoll(amount, &end, 10);
    if (errno == ERANGE) return -1;
    // For a plain number this is the terminator, which toupper leaves alone, and the amount is in
    // bytes.
    const char unit = (char)toupper((unsigned char)*end);
    if (unit == 'K' || unit == 'M') end++;
    // Nothing may follow the unit, so "16MB" is refused.
    if (*end) return -1;
    // The limit is divided instead of multiplying n, so the test itself cannot overflow: with M
    // the largest n is 2147483647 / 1048576 = 2047.
    if (n > INT_MAX / (unit == 'M' ? 1048576 : unit == 'K' ? 1024 : 1)) return -1;
    return n * (unit == 'M' ? 1048576 : unit == 'K' ? 1024 : 1);
}

static void set_table_size(const char* line)
{
    // Both start empty, so a missing amount reaches the check below as an empty word and is
    // refused.
    char table[80] = "", amount[80] = "";
    sscanf(line, "%*s%*s%79s%79s", table, amount);
    const bool known = !strcmp(table, "trans_hash") || !strcmp(table, "pawn_hash") ||
                       !strcmp(table, "book_hash");
    // a missing, unreadable or oversized amount would shrink the table to
    // nothing or cut it to some other size: keep it
    if (known && memory_amount(amount) <= 0) {
        printf("warning: %s \n",
               "set size needs an amount of memory from 1 byte to 2047M, e.g. 16M; the size is kept");
        return;
    }
    // For a known table the amount has passed memory_amount, so to_memory_size has nothing left to
    // cut here.
    const int bytes = to_memory_size(amount);
    // below a few hundred entries the tables are raised to the smallest size
    // that works as a table
    auto entries = [bytes](const char* name, int entry_size) {
        int n = bytes / entry_size;
        if (n < MIN_TABLE_ENTRIES) {
            n = MIN_TABLE_ENTRIES;
            printf("warning: %s has at least %d entries (%d bytes); it is made with %d \n", name,
                   MIN_TABLE_ENTRIES, MIN_TABLE_ENTRIES * entry_size, MIN_TABLE_ENTRIES);
        }
        return n;
    };
    if (!strcmp(table, "trans_hash")) {
        // The table is made anew, not resized, so what it held is lost.
        trans_hash_size = entries("trans_hash", TRANS_ENTRY_SIZE);
        trans_hash.del();
        trans_hash.make(trans_hash_size);
    } else if (!strcmp(table, "pawn_hash")) {
        pawn_hash_size = entries("pawn_hash", PAWN_ENTRY_SIZE);
        pawn_hash.del();
        pawn_hash.make(pawn_hash_size);
    } else if (!strcmp(table, "book_hash")) {
        // Only the number of entries is noted, at 12 bytes each, and no table is made here: 16M
        // gives 1398101.
        book_hash_size = bytes / 12;
    }
}

// Limits of the numbers that "set" takes: the clocks count milliseconds in
// 32 bits, and a search runs no more iterations than this.
static const long MAX_SECONDS = 1000000;
static const long MAX_DEPTH = 1000;

// The number of "set name" in value, when it is one from low to high;
// otherwise a message, and the setting stays as it was.
static bool read_number(const char* name, const char* value, long low, long high, int& number)
{
    char* end = nullptr;
    errno = 0;
    // The number is read in a wider type and narrowed only after the range test. The whole word
    // must be used up, so "10x" is refused as well as an empty one, and number is not touched on
    // failure.
    const long long n = strtoll(value, &end, 10);
    if (!*value || *end || errno == ERANGE || n < low || n > high) {
        printf("warning: set %s needs a number from %ld to %ld; it is kept \n", name, low, high);
        return false;
    }
    number = (int)n;
    return true;
}

// Handles "set name value". Each built-in name returns when it is done, so the registered rows at
// the end see only names that nothing before them took.
static void do_set(const char* line)
{
    char name[80] = "";
    char word[80] = "";
    int number = 0;
    sscanf(line, "%*s%79s", name);
    sscanf(line, "%*s%*s%79s", word);

    if (!strcmp(name, "t_init")) {
        if (read_number(name, word, 0, MAX_SECONDS, number)) time_init = number;
        return;
    }
    if (!strcmp(name, "t_inc")) {
        if (read_number(name, word, 0, MAX_SECONDS, number)) time_inc = number;
        return;
    }
    if (!strcmp(name, "t_move") || !strcmp(name, "t")) {
        if (read_number(name, word, 0, MAX_SECONDS, number)) time_move = number;
        return;
    }
    if (!strcmp(name, "size")) {
        set_table_size(line);
        return;
    }
    if (!strcmp(name, "tablebase_dir")) {
        if (word[0]) snprintf(tablebase_dir, sizeof tablebase_dir, "%s", word);
        // The on/off setting is only ever taken away here: a directory with tables does not switch
        // probing on by itself.
        if (!tablebase_exists()) use_tablebase = false;
        return;
    }
    // the on/off options, with their marks and what changes with them; no
    // name of the table is one of the names tested here
    if (const Option* option = find_option(name)) {
        set_option(*option, to_boolean(word) ? SET_ON : SET_OFF);
        return;
    }
    if (!strcmp(name, "language")) {
        // Another word keeps the current language, and the menus are still rebuilt in it.
        if (!strcmp(word, "english")) language = 0;
        else if (!strcmp(word, "dutch")) language = 1;
        // the menus are rebuilt in it, unless a row registered for
        // "language" takes their place
        if (Set_Row* row = find_set("language")) row->action(line);
        else set_language(language);
        return;
    }
    if (!strcmp(name, "debug")) {
        // The line is "set debug 3 on": the third word picks the flag and the fourth its value,
        // hence the extra word skipped in the scan. The range 0 to 9 bounds the index into debug.
        int n = -1;
        char value[80] = "";
        sscanf(line, "%*s%*s%*s%79s", value);
        if (!read_number(name, word, 0, 9, n)) return;
        debug[n] = to_boolean(value);
        return;
    }
    if (!strcmp(name, "d")) {
        if (read_number(name, word, 1, MAX_DEPTH, number)) depth_allowed = number;
        return;
    }
    if (!strcmp(name, "skill")) {
        // 0 (weakest) to 20, full strength
        if (read_number(name, word, 0, FULL_SKILL, number)) set_skill(number);
        return;
    }
    if (!strcmp(name, "threads")) {
        if (read_number(name, word, 1, MAX_SEARCH_THREADS, number)) set_search_threads(number);
        return;
    }
    if (!strcmp(name, "seed")) {
        if (read_number(name, word, INT_MIN, INT_MAX, number)) {
            // ~number is -number - 1, so 0 becomes -1 and 5 becomes -6: every number from 0 up
            // gives a negative seed. Unlike a minus sign, it cannot overflow for INT_MIN.
            int32_t seed = ~number;
            ran1(&seed);
        }
        return;
    }
    if (!strcmp(name, "color")) {
        set_color_line(line);
        return;
    }
    if (!strcmp(name, "colors")) {
        new_colors();
        return;
    }
    // A name that no row knows is passed over without a message; is_set_option tells whether a
    // name is known.
    if (Set_Row* row = find_set(name)) row->action(line);
}

bool is_set_option(const char* name)
{
    // These are the names that do_set tests itself. A name added there has to be added here too,
    // or it is reported as unknown.
    static const char* const built_in[] = {"t_init", "t_inc", "t_move", "t", "size", "tablebase_dir",
                                           "language", "debug", "d", "skill", "seed", "color", "colors",
                                           "threads"};
    for (const char* n : built_in)
        if (!strcmp(name, n)) return true;
    return find_option(name) != nullptr || find_set(name) != nullptr;
}

// Returns true even when the FEN is refused, because the result tells that the command was
// recognised, not that it succeeded.
static bool command_fen(const char* line)
{
    // the rest of the line after the keyword: six fields, or a standard FEN
    // with its trailing fields left out
    const char* rest = line;
    while (*rest && isspace((unsigned char)*rest)) rest++;
    while (*rest && !isspace((unsigned char)*rest)) rest++;
    char why[100];
    if (!setup_fen_line(rest, why, sizeof why, is_standard_fen(rest))) {
        printf("warning: %s \n", why);
        printf("the position is kept \n");
        return true;
    }
    // Set only after the setup succeeded; a refused line leaves both flags as they were.
    new_pos = calc_new_moves = true;
    return true;
}

static bool command_read_fen(const char* line)
{
    char name[80] = "";
    if (sscanf(line, "%*s%79s", name) != 1) {
        printf("warning: %s \n", "f needs a file name");
        return true;
    }
    char path[100];
    // The extension is added to the name, so "f game" reads game.fen. A name of 79 characters
    // still fits with it.
    snprintf(path, sizeof path, "%s.fen", name);
    FILE* f = zolt_fopen(path, "r");
    if (!f) {
        printf("warning: cannot open %s \n", path);
        return true;
    }
    char content[400] = "";
    // Reads at most 399 bytes in one go, line ends included, which leaves the last byte for the
    // terminator.
    size_t n = fread(content, 1, sizeof content - 1, f);
    content[n] = 0;
    fclose(f);
    char why[100];
    if (!setup_fen_line(content, why, sizeof why)) {
        printf("warning: %s: %s \n", path, why);
        printf("the position is kept \n");
        return true;
    }
    new_pos = calc_new_moves = true;
    return true;
}

// Returns true when the line was recognised, even if its arguments were refused. False means
// "quit" or an unknown command, and the global quit tells the two apart; record and registered
// commands return what their action returns.
bool do_command(const char* line)
{
    char keyword[80] = "";
    sscanf(line, "%79s", keyword);
    const size_t length = strlen(line);

    // The length includes the newline, so an empty line plays a move. The one-letter commands
    // below count on that newline: "b" with it has length 2 and gets past this test.
    if (!strcmp(keyword, "play") || !strcmp(keyword, "p") || length <= 1) {
        play_computer_move();
        return true;
    }
    if (!strcmp(keyword, "back") || !strcmp(keyword, "b")) {
        game_undomove();
        new_pos = true;
        return true;
    }
    if (!strcmp(keyword, "new")) {
        setup_initial_position();
        // "set size" and start-up decide whether the tables exist; only one that is allocated can
        // be cleared. Emptying them keeps results of the old game out of the new one.
        if (trans_hash.allocated) trans_hash.clear();
        if (pawn_hash.allocated) pawn_hash.clear();
        new_pos = true;
        return true;
    }
    if (!strcmp(keyword, "moves") || !strcmp(keyword, "m")) {
        print_moves();
        return true;
    }
    if (!strcmp(keyword, "quit") || !strcmp(keyword, "q")) {
        quit = true;
        return false;
    }
    if (!strcmp(keyword, "report") || !strcmp(keyword, "r")) {
        report();
        return true;
    }
    if (!strcmp(keyword, "bell")) {
        putchar(7);
        // The bell character ends no line, so without the flush it could wait in the output
        // buffer.
        fflush(stdout);
        return true;
    }
    if (!strcmp(keyword, "pos")) {
        print_board();
        return true;
    }
    if (!strcmp(keyword, "f")) return command_read_fen(line);
    if (!strcmp(keyword, "fen")) return command_fen(line);
    if (!strcmp(keyword, "bm")) {
        char file[80] = "";
        int first = 0, records = 0, seconds = 60;
        // n counts the words that could be read. With the file and two numbers it is 3, and
        // seconds keeps its 60; a time that is given must be at least 1.
        const int n = sscanf(line, "%*s%79s%d%d%d", file, &first, &records, &seconds);
        if (n < 1) {
            printf("warning: %s \n", "bm needs a file name");
            return true;
        }
        if (n < 3 || records < 1 || first < 0) {
            printf("warning: %s \n",
                   "bm needs the first record and the number of records");
            return true;
        }
        if (n == 4 && seconds < 1) {
            printf("warning: %s \n", "bm needs at least 1 second a record");
            return true;
        }
        benchmark(file, first, records, seconds);
        return true;
    }
    if (!strcmp(keyword, "correct")) {
        test_correctness();
        return true;
    }
    if (!strcmp(keyword, "speed")) {
        speed_benchmark();
        return true;
    }
    if (!strcmp(keyword, "eval") || !strcmp(keyword, "e")) {
        printf("eval = %d \n", eval(false));
        return true;
    }
    // Accepted without any effect, so that they do not count as unknown commands.
    if (!strcmp(keyword, "opt") || !strcmp(keyword, "icc")) return true;
    if (!strcmp(keyword, "slave")) {
        char host[80] = "", port[80] = "";
        int n = sscanf(line, "%*s%79s%79s", host, port);
        // 19 characters and the terminator fill slave_host exactly. With the host alone the port
        // stays as it was.
        if (n >= 1) snprintf(slave_host, sizeof slave_host, "%.19s", host);
        if (n >= 2) snprintf(slave_port, sizeof slave_port, "%.9s", port);
        return true;
    }
    if (!strcmp(keyword, "set")) {
        do_set(line);
        return true;
    }
    // The record commands come before the registered rows, so on an equal keyword the record
    // command runs.
    for (int i = 0; i < record_command_count; i++)
        if (!strcmp(keyword, record_commands[i].keyword)) return record_commands[i].action(line);
    if (Command_Row* row = find_command(keyword)) return row->action(line);
    return false;
}
