/*
 * Measures raw speed in the current position and scores the full search on test positions.
 * benchmark() reads its file line by line: bracket lines fill a shared record and the board until
 * a '*' line closes them, while an EPD line is a whole record in itself. Both kinds end in
 * search_record(), which turns the key texts into moves, searches, compares the answer and adds
 * the counts to one tally. The numbers printed at the end come from that tally and from two arrays
 * indexed by record number.
 */
#include "eval/benchmar.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "eval/eval.h"
#include "platform/file.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/flags.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "search/brute.h"
#include "search/time.h"
#include "search/trans.h"

// The result is at least 1 because callers divide by it; a run too short for the timer to notice
// counts as one tick.
static int elapsed_since(int start)
{
    int e = Time() - start;
    return e > 0 ? e : 1;
}

// Multiplies in 64 bits, since a long run's CPU time times 100 could overflow an int. elapsed must
// not be zero, which elapsed_since() ensures.
static int cpu_share(int cpu_start, int elapsed)
{
    return (int)((long long)(CPU_Time() - cpu_start) * 100 / elapsed);
}

// make and unmake every generated move, with or without an evaluation
static void play_all(bool evaluate)
{
    movegen();
    for (int i = stp->first_move; i < stp->last_move; i++) {
        // A refused move is skipped without undomove(), so the loop relies on playmove() leaving
        // the position as it was when it returns false.
        if (!playmove(movelist[i])) continue;
        if (evaluate) eval(false);
        undomove();
    }
}

void speed_benchmark()
{
    // This count covers all generated moves, so a move that playmove() refuses still counts in the
    // later rates.
    movegen();
    const long long n = stp->last_move - stp->first_move;

    int start = Time(), cpu = CPU_Time();
    for (int i = 0; i < 100000; i++) movegen();
    int elapsed = elapsed_since(start);
    // The factor is 100000 rounds times 1000 for a timer in milliseconds: 20 moves and 500 ms give
    // 20 * 100000000 / 500 = 4000000 per second. The loops below run 10000 rounds, hence their
    // smaller factor.
    printf("%7lld movegen() / sec (%d%% CPU) \n", n * 100000000LL / elapsed, cpu_share(cpu, elapsed));

    start = Time();
    cpu = CPU_Time();
    for (int i = 0; i < 10000; i++) play_all(false);
    elapsed = elapsed_since(start);
    printf("%7lld movegen() playmove() undomove() / sec (%d%% CPU) \n", n * 10000000LL / elapsed,
           cpu_share(cpu, elapsed));

    // The same work is timed twice, so the second figure shows eval() after the first pass has had
    // the chance to fill the pawn hash, when that is in use.
    for (int pass = 0; pass < 2; pass++) {
        start = Time();
        cpu = CPU_Time();
        for (int i = 0; i < 10000; i++) play_all(true);
        elapsed = elapsed_since(start);
        printf("%7lld movegen() playmove() eval() undomove() / sec (%d%% CPU) \n",
               n * 10000000LL / elapsed, cpu_share(cpu, elapsed));
    }
    fflush(stdout);
}

// ---------------------------------------------------------------------------

static const int MAX_RECORDS = 2000;
// Sizes the key arrays here and in search_record(); both line readers stop at it, so further words
// are ignored.
static const int MAX_KEYS = 10;

struct Bench_Record {
    char keys[MAX_KEYS][80];  // key move texts
    int  key_count;
    bool avoid;               // the keys are moves to avoid ("am")
};

// Cuts the text to size - 1 characters and terminates it even when it does not fit.
static void copy_word(char* to, const char* from, size_t size)
{
    snprintf(to, size, "%s", from);
}

// The key words of a "[Black" line: from six characters after "[Black",
// up to ten words, the last ending in ']' and losing its last two characters.
static void read_black_line(const char* line, Bench_Record& rec)
{
    const char* p = strstr(line, "[Black");
    rec.key_count = 0;
    rec.avoid = false;
    if (!p) return;
    p += 6;
    // Stops at the end of a short line instead of running past it. In [Black "bm: Nf3 Qd2"] the
    // six characters are the blank, the quote, bm: and the next blank, which leaves Nf3 and Qd2 as
    // keys.
    for (int skip = 0; skip < 6 && *p; skip++) p++;
    char word[80];
    int used = 0;
    while (rec.key_count < MAX_KEYS && sscanf(p, "%79s%n", word, &used) == 1) {
        // The %n count includes the blanks before the word, so p lands just behind it and the next
        // sscanf takes the following word.
        p += used;
        size_t n = strlen(word);
        bool last = n > 0 && word[n - 1] == ']';
        // Qd2"] becomes Qd2. The test on n keeps the index from wrapping below zero when the word
        // is a lone bracket.
        if (last) word[n >= 2 ? n - 2 : 0] = 0;
        copy_word(rec.keys[rec.key_count++], word, sizeof rec.keys[0]);
        if (last) break;
    }
}

// The six FEN fields of a "[FEN" line; false when they are not there.
static bool read_fen_line(const char* line, char fields[6][80])
{
    // The %*s passes over the [FEN tag and is not counted, so a full line yields 6.
    int n = sscanf(line, "%*s%79s%79s%79s%79s%79s%79s", fields[0], fields[1], fields[2], fields[3],
                   fields[4], fields[5]);
    if (n != 6) return false;
    // Drops the opening quote. Moving strlen bytes from the second character on takes the
    // terminator along.
    memmove(fields[0], fields[0] + 1, strlen(fields[0]));
    size_t last = strlen(fields[5]);
    fields[5][last >= 2 ? last - 2 : 0] = 0;
    return true;
}

// Works in place: it cuts the tail with a terminator and returns a pointer into the same buffer,
// so the result lives only as long as s. A blank text gives an empty one.
static char* trim(char* s)
{
    while (*s && isspace((unsigned char)*s)) s++;
    size_t n = strlen(s);
    while (n > 0 && isspace((unsigned char)s[n - 1])) s[--n] = 0;
    return s;
}

// An EPD line: four FEN fields, then operations separated by ';'. Fills the
// position fields (half-move clock and move number from hmvc/fmvn, else 0
// and 1), the keys from "bm" (or "am") and the label from "id".
static bool read_epd_line(const char* line, char fields[6][80], Bench_Record& rec, char* label,
                          size_t label_size)
{
    int used = 0;
    if (sscanf(line, "%79s%79s%79s%79s%n", fields[0], fields[1], fields[2], fields[3], &used) != 4)
        return false;
    copy_word(fields[4], "0", sizeof fields[4]);
    copy_word(fields[5], "1", sizeof fields[5]);
    rec.key_count = 0;
    rec.avoid = false;
    label[0] = 0;
    char ops[400];
    // strtok() writes into its input and line is const, so the operations are split in a copy, cut
    // to 399 characters.
    copy_word(ops, line + used, sizeof ops);
    bool have_keys = false;
    for (char* op = strtok(ops, ";"); op; op = strtok(nullptr, ";")) {
        op = trim(op);
        char code[16] = "";
        int n = 0;
        if (sscanf(op, "%15s%n", code, &n) != 1) continue;
        char* rest = trim(op + n);
        // "bm" wins over "am" in either order: a later "bm" replaces the keys an "am" left, and
        // have_keys makes an "am" after a "bm" fall through unused.
        if (!strcmp(code, "bm") || (!strcmp(code, "am") && !have_keys)) {
            rec.key_count = 0;
            rec.avoid = !strcmp(code, "am");
            have_keys = !rec.avoid;
            char word[80];
            int w = 0;
            while (rec.key_count < MAX_KEYS && sscanf(rest, "%79s%n", word, &w) == 1) {
                rest += w;
                copy_word(rec.keys[rec.key_count++], word, sizeof rec.keys[0]);
            }
        } else if (!strcmp(code, "id")) {
            size_t len = strlen(rest);
            if (len >= 2 && rest[0] == '"' && rest[len - 1] == '"') {
                rest[len - 1] = 0;
                rest++;
            }
            snprintf(label, label_size, "%s", rest);
        } else if (!strcmp(code, "hmvc")) {
            copy_word(fields[4], rest, sizeof fields[4]);
        } else if (!strcmp(code, "fmvn")) {
            copy_word(fields[5], rest, sizeof fields[5]);
        }
    }
    // A line without any key is not a record, and the caller passes over it without using up a
    // record number.
    return rec.key_count > 0;
}

// Sums over the searched positions. Each search adds to exactly one of right and wrong, so
// together they equal searched.
struct Bench_Tally {
    int    searched, right, wrong;
    long long fnodes, lnodes, qnodes;
    double total_time;
    long long total_depth;
};

// Searches the position on the board and scores the answer.
static void search_record(int number, const Bench_Record& rec, const char* label, int seconds,
                          Bench_Tally& t, bool* solved, double* answer_time)
{
    // The key texts are matched against the legal moves of the position on the board, so the list
    // has to be generated before ascii2move() runs.
    legal_movegen();
    // each key move with the text it was read from: a key that is no move of
    // this position (a record that takes the keys of the one before may hold
    // such keys) is said so and left out, without shifting the texts of the
    // keys after it
    uint32_t keys[MAX_KEYS];
    const char* key_texts[MAX_KEYS];
    int key_count = 0;
    for (int k = 0; k < rec.key_count; k++) {
        int index = stp->last_move;
        if (ascii2move(rec.keys[k], index)) {
            key_texts[key_count] = rec.keys[k];
            keys[key_count++] = movelist[index];
        } else {
            printf("the key %s is no move of this position \n", rec.keys[k]);
        }
    }
    if (stp->last_move == stp->first_move) {
        printf("no legal moves \n");
        // Leaves the tally untouched, so a position without legal moves does not use up one of the
        // requested records.
        return;
    }
    time_move = seconds;
    // seconds per position, whatever the game clock says
    const bool clock_was = use_clock;
    // Only set_allowed_time() sees the flag cleared; the search itself runs with the caller's
    // setting back in place.
    use_clock = false;
    set_allowed_time();
    use_clock = clock_was;
    int index = stp->first_move;
    brute_force_search(index, 0xFFFFFFFFu);
    const uint32_t chosen = movelist[index];

    for (int k = 0; k < key_count; k++) {
        printf(rec.avoid ? "the move to avoid is " : "the key is ");
        print_move(keys[k], "");
        printf(" (%s) \n", key_texts[k]);
    }
    if (label && label[0]) printf("id %s \n", label);
    printf("zolt plays ");
    print_move(chosen, "");
    printf("\n");

    bool hit = false;
    for (int k = 0; k < key_count; k++)
        if (keys[k] == chosen) hit = true;
    // With no usable key, hit stays false: a "bm" record then counts as wrong and an "am" record
    // as right.
    const bool right = rec.avoid ? !hit : hit;
    if (right) {
        printf("right \n");
        t.right++;
        // Records numbered 2000 and up still count in the tally but have no slot here, so the
        // final table shows them as unsolved.
        if (number < MAX_RECORDS) solved[number] = true;
    } else {
        printf("wrong \n");
        t.wrong++;
    }
    if (number < MAX_RECORDS) answer_time[number] = bf_answer_time;
    t.searched++;
    t.fnodes += count_fnodes;
    t.lnodes += count_lnodes;
    t.qnodes += count_qnodes;
    t.total_time += time_search;
    t.total_depth += full_depth;
    if (trans_hash.allocated) trans_hash.check();
    printf("%d positions done in %.0f seconds \n", t.searched, t.total_time);
    fflush(stdout);
}

void benchmark(const char* file, int first_record, int records, int seconds)
{
    FILE* f = zolt_fopen(file, "r");
    if (!f) {
        printf("warning: cannot open %s \n", file);
        return;
    }
    if (first_record < 0) first_record = 0;
    if (seconds < 1) seconds = 1;
    // Static storage outlives the call, so both arrays are cleared at each start; otherwise
    // results of an earlier run would show in the table.
    static bool solved[MAX_RECORDS];
    static double answer_time[MAX_RECORDS];
    memset(solved, 0, sizeof solved);
    memset(answer_time, 0, sizeof answer_time);
    Bench_Tally t = {};

    Bench_Record rec = {};
    char fields[6][80];
    bool have_position = false;
    int number = 0;
    char line[512];
    // Testing the count first means that no further line is read once enough positions have been
    // searched.
    while (t.searched < records && fgets(line, sizeof line, f)) {
        char first[80] = "";
        if (sscanf(line, "%79s", first) != 1) continue;
        if (!strcmp(first, "[Black")) {
            read_black_line(line, rec);
        } else if (!strcmp(first, "[FEN")) {
            // The order matters: fields reach fen_problem() only if all six were read, and
            // fen2board() only if that found nothing wrong.
            have_position = read_fen_line(line, fields) &&
                            !fen_problem(fields[0], fields[1], fields[2], fields[3], fields[4],
                                         fields[5]) &&
                            fen2board(fields[0], fields[1], fields[2], fields[3], fields[4],
                                      fields[5]);
            if (have_position) print_board();
            else printf("warning: %s \n", "bad [FEN line");
        } else if (line[0] == '*') {
            if (number >= first_record && have_position)
                search_record(number, rec, nullptr, seconds, t, solved, answer_time);
            // A closed record takes its number even when it was skipped or its position was bad,
            // so numbers follow the file and not the searches.
            number++;
        } else if (first[0] != '[' && first[0] != '#' && first[0] != ';') {
            // an EPD record
            Bench_Record epd = {};
            char label[80];
            if (!read_epd_line(line, fields, epd, label, sizeof label)) continue;
            if (number >= first_record) {
                char why[100];
                char fen[520];
                // Six fields of at most 79 characters, five blanks and the terminator need 480
                // bytes, so the line fits.
                snprintf(fen, sizeof fen, "%s %s %s %s %s %s", fields[0], fields[1], fields[2],
                         fields[3], fields[4], fields[5]);
                if (setup_fen_line(fen, why, sizeof why)) {
                    print_board();
                    search_record(number, epd, label, seconds, t, solved, answer_time);
                } else {
                    printf("warning: record %d: %s \n", number, why);
                }
            }
            number++;
        }
    }
    fclose(f);
    printf("\n");

    // Each cell is four characters wide and rows break after numbers ending in 9, so the blank
    // cells keep columns aligned by last digit. Starting at record 23 prints three blanks, then 23
    // to 29.
    for (int i = 0; i < first_record % 10; i++) printf("    ");
    for (int r = first_record; r < first_record + records; r++) {
        // Only right answers show a time, cut to whole seconds; wrong and unsearched records both
        // print as dashes.
        if (r < MAX_RECORDS && solved[r]) printf("%3d ", (int)answer_time[r]);
        else printf(" -- ");
        if ((r + 1) % 10 == 0 || r == first_record + records - 1) printf("\n");
    }

    const long long nodes = t.fnodes + t.lnodes + t.qnodes;
    // At least 1, so that an empty run prints zeros instead of dividing by zero.
    const double searched = t.searched > 0 ? t.searched : 1;
    printf("\n");
    printf("positions searched %d \n", t.searched);
    printf("number right       %d (%.0f%%) \n", t.right, 100.0 * t.right / searched);
    printf("number wrong       %d (%.0f%%) \n", t.wrong, 100.0 * t.wrong / searched);
    printf("nodes searched     %lld \n", nodes);
    printf("fnodes             %lld \n", t.fnodes);
    printf("lnodes             %lld \n", t.lnodes);
    printf("qnodes             %lld \n", t.qnodes);
    printf("time searched      %.0f sec \n", t.total_time);
    printf("average depth      %.1f \n", t.total_depth / searched);
    printf("nodes per second   %.0f \n", t.total_time > 0 ? nodes / t.total_time : 0.0);
    fflush(stdout);
}
