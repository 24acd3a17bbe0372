#include "control/console.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/command.h"
#include "control/main.h"
#include "control/uci.h"
#include "eval/pawns.h"
#include "eval/tb.h"
#include "platform/file.h"
#include "platform/rand.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/perft.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/book.h"
#include "records/commands.h"
#include "records/pgn.h"
#include "search/brute.h"
#include "search/observer.h"
#include "search/threads.h"
#include "search/time.h"
#include "search/trans.h"

void engine_settings()
{
    static const char* const lines[] = {
        "set language english", "set size trans_hash 16M", "set size pawn_hash 300K",
        "set trans on",         "set pawn_hash on",        "set brain on",
        "set recap on",         "set clock on",            "set d 40",
    };
    for (const char* l : lines) do_command(l);
}

// ---------------------------------------------------------------------------
// perft

long long perft_report(int depth, bool per_move)
{
    // timed to the microsecond: a small count takes well under a millisecond
    const auto start = std::chrono::steady_clock::now();
    long long total = 0;
    if (depth <= 0) {
        total = 1;
    } else {
        legal_movegen();
        const int first = stp->first_move, last = stp->last_move;
        for (int i = first; i < last; i++) {
            if (!playmove(movelist[i])) continue;
            const long long n = (long long)perft(depth - 1);
            undomove();
            total += n;
            if (per_move) {
                char text[8];
                sprint_uci_move(text, movelist[i]);
                printf("%s %lld\n", text, n);
            }
        }
    }
    const long long elapsed_us = std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
    printf("nodes %lld\n", total);
    // depth 0 counts the position itself: nothing is generated, so there is
    // no speed to tell
    if (depth > 0) {
        if (elapsed_us > 0)
            printf("time %.6f s, %.0f nodes per second\n", elapsed_us / 1e6,
                   total * 1e6 / (double)elapsed_us);
        else
            printf("time under a microsecond\n");
    }
    fflush(stdout);
    return total;
}

static bool command_perft(const char* text)
{
    char word[80] = "", extra[2] = "";
    long depth = -1;
    char* end = nullptr;
    if (sscanf(text, "%*s%79s%1s", word, extra) == 1) depth = strtol(word, &end, 10);
    if (!end || *end || depth < 0 || depth > 12) {
        printf("warning: %s \n", "perft needs a depth from 0 to 12");
        return true;
    }
    perft_report((int)depth, true);
    return true;
}

// ---------------------------------------------------------------------------
// bench

// Positions of the benchmark: the initial position, four well-known
// middlegames as move lists, and three FEN positions (open middlegame,
// endgame, tactics).
struct Bench_Position {
    const char* fen;    // nullptr: the initial position
    const char* moves;  // coordinate moves played from it
};
static const Bench_Position bench_positions[] = {
    {nullptr, ""},
    {nullptr, "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 "
              "h2h3 c6a5 b3c2 c7c5 d2d4 d8c7"},
    {nullptr, "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7 e2e3 e8g8 g1f3 b8d7 a1c1 c7c6 f1d3 d5c4 "
              "d3c4 f6d5"},
    {nullptr, "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6 c1e3 e7e5 d4b3 c8e6 f2f3 f8e7 "
              "d1d2 e8g8 e1c1 b8d7 g2g4 b7b5"},
    {nullptr, "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6 g1f3 e8g8 f1e2 e7e5 e1g1 b8c6 d4d5 c6e7 "
              "f3e1 f6d7 e1d3 f7f5"},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", ""},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", ""},
    {"2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 1", ""},
};

static const int BENCH_DEPTH = 5;
static const bool BENCH_NULL_MOVE = false;  // as the engine plays by default

static bool setup_bench_position(const Bench_Position& p)
{
    char why[100];
    if (p.fen) {
        if (!setup_fen_line(p.fen, why, sizeof why)) return false;
    } else {
        setup_initial_position();
    }
    char bad[32];
    return play_uci_moves(p.moves, bad, sizeof bad);
}

// The options that change what the search does, saved around the bench.
struct Search_Options {
    bool    book, trans, pawn, null_move, recap, extensions, tablebase;
    int32_t trans_size, pawn_size;
    int     depth, threads;
};

static Search_Options save_search_options()
{
    return {use_book,  use_trans,       use_pawn_hash,  use_null,       use_recap,
            use_extensions, use_tablebase, trans_hash_size, pawn_hash_size, depth_allowed,
            search_threads};
}

static void restore_search_options(const Search_Options& o)
{
    use_book = o.book;
    use_trans = o.trans;
    use_pawn_hash = o.pawn;
    use_null = o.null_move;
    use_recap = o.recap;
    use_extensions = o.extensions;
    use_tablebase = o.tablebase;
    depth_allowed = o.depth;
    set_search_threads(o.threads);
    if (o.trans_size != trans_hash_size && o.trans_size > 0) {
        trans_hash.del();
        trans_hash_size = o.trans_size;
        trans_hash.make(trans_hash_size);
    }
    if (o.pawn_size != pawn_hash_size && o.pawn_size > 0) {
        pawn_hash.del();
        pawn_hash_size = o.pawn_size;
        pawn_hash.make(pawn_hash_size);
    }
}

unsigned bench_run(int depth)
{
    if (depth < 1) depth = BENCH_DEPTH;
    // the same tables and options every time, so that the figures compare
    const Search_Options saved = save_search_options();
    do_command("set size trans_hash 16M");
    do_command("set size pawn_hash 300K");
    use_book = false;
    use_tablebase = false;
    use_trans = use_pawn_hash = use_recap = use_extensions = true;
    use_null = BENCH_NULL_MOVE;
    // one thread: a search of several is not repeatable node for node
    set_search_threads(1);

    long long total = 0;
    unsigned signature = 2166136261u;
    auto mix = [&signature](unsigned v) {
        for (int b = 0; b < 4; b++) {
            signature ^= (v >> (8 * b)) & 0xFF;
            signature *= 16777619u;
        }
    };
    long long elapsed = 0;
    int number = 0;
    for (const Bench_Position& p : bench_positions) {
        number++;
        if (!setup_bench_position(p)) {
            printf("bench position %d cannot be set up \n", number);
            continue;
        }
        trans_hash.clear();
        pawn_hash.clear();
        do_command("set seed 1");
        legal_movegen();
        depth_allowed = depth;
        time_allowed = 1000000;
        const int start = Time();
        int index = stp->first_move;
        brute_force_search(index, 0xFFFFFFFFu);
        elapsed += Time() - start;
        const long long nodes = (long long)count_fnodes + count_lnodes + count_qnodes;
        total += nodes;
        char text[8];
        sprint_uci_move(text, movelist[index]);
        const int value = val[index - stp->first_move];
        mix((unsigned)nodes);
        mix(movelist[index]);
        mix((unsigned)value);
        printf("position %d: nodes %lld move %s value %d \n", number, nodes, text, value);
    }
    restore_search_options(saved);
    setup_initial_position();
    printf("depth %d \n", depth);
    printf("nodes %lld \n", total);
    printf("signature %08x \n", signature);
    printf("nodes per second %.0f \n", elapsed > 0 ? total * 1000.0 / elapsed : 0.0);
    fflush(stdout);
    return signature;
}

static bool command_bench(const char* text)
{
    int depth = BENCH_DEPTH;
    char word[80] = "";
    if (sscanf(text, "%*s%79s", word) == 1) {
        char* end = nullptr;
        const long n = strtol(word, &end, 10);
        if (*end || n < 1 || n > 20) {
            printf("warning: %s \n", "bench needs a depth from 1 to 20");
            return true;
        }
        depth = (int)n;
    }
    bench_run(depth);
    return true;
}

void init_console()
{
    add_command("perft", command_perft);
    add_command("divide", command_perft);
    add_command("bench", command_bench);
}

// ---------------------------------------------------------------------------
// The console loop

// While the console ponders, a typed line ends the pondering search.
static bool console_poll(bool)
{
    if (!pondering) return false;
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

// The end of the game, when it has come: said, and set as the game's Result.
static void print_game_state()
{
    legal_movegen();
    pgn_follow_result();
    if (stp->last_move != stp->first_move) {
        if (stp->trans_num >= 100) printf("draw by the fifty-move rule \n");
        else if (earlier_occurrences(ply, 2) >= 2) printf("draw by threefold repetition \n");
        return;
    }
    printf(stp->in_check ? "checkmate \n" : "stalemate \n");
}

static bool looks_like_move(const char* text)
{
    if (!strncmp(text, "O-O", 3) || !strncmp(text, "o-o", 3) || !strncmp(text, "OO", 2) ||
        !strncmp(text, "oo", 2))
        return true;
    for (const char* p = text; p[0] && p[1]; p++)
        if (p[0] >= 'a' && p[0] <= 'h' && p[1] >= '1' && p[1] <= '8') return true;
    return false;
}

bool console_line(const char* line)
{
    const int ply_before = ply;
    char keyword[80] = "";
    sscanf(line, "%79s", keyword);
    // there is no board view to regenerate the moves after a set-up or a
    // take-back: "moves" and the commands after it see the legal moves
    legal_movegen();
    // The computer's move is told with the figures of the search that chose
    // it, before any pondering: so the pondering waits here, after the line,
    // for the user's next line, and cannot overwrite those figures.
    const bool play_line =
        !strcmp(keyword, "play") || !strcmp(keyword, "p") || strlen(line) <= 1;
    const bool ponder_after = play_line && use_ponder;
    if (ponder_after) use_ponder = false;
    const bool done = do_command(line);
    if (ponder_after) use_ponder = true;
    if (done) {
        const bool computer_moved = play_line && ply == ply_before + 1;
        if (!strcmp(keyword, "new")) pgn_reset_our_fields();   // a new game has no tags yet
        if (computer_moved) {
            pgn_note_move(side ^ 1, true);
            char text[16];
            sprint_move_english(text, stack[ply - 1].move_played);
            printf("zolt plays %s (depth %d, %.2f s) \n", text, full_depth + 1, time_search);
            print_game_state();
            fflush(stdout);
            if (ponder_after) {
                int index = -1;
                legal_movegen();
                ponder_brute_force_search(index);
            }
        }
        fflush(stdout);
        return true;
    }
    if (quit) return false;
    if (!keyword[0] || keyword[0] == '#') return true;

    // a move of the position: coordinates, or a text naming a square or castling
    legal_movegen();
    int index = -1;
    if (!looks_like_move(keyword)) {
        printf("warning: unknown command: %s \n", keyword);
    } else if (find_uci_move(keyword, index) || ascii2move_count(keyword, index) == 1) {
        const int mover = side;
        if (game_playmove(movelist[index])) {
            pgn_note_move(mover, false);
            new_pos = calc_new_moves = true;
            print_game_state();
        }
    } else if (ascii2move_count(keyword, index) > 1) {
        printf("warning: ambiguous move %s \n", keyword);
    } else {
        printf("warning: illegal move: %s \n", keyword);
    }
    fflush(stdout);
    return true;
}

// The files of the run folder that the graphical program starts with: the
// default book, the ECO table and the tablebases, each when it is there
// (nothing is said about one that is missing: the console runs without it).
static void console_run_files()
{
    load_default_book();
    if (fexist(run_file("data\\eco.htb").c_str()) || fexist(run_file("eco.htb").c_str()))
        do_command("ecoload");
    uci_default_tablebases();
}

int console_main()
{
    init_console();
    engine_settings();
    console_run_files();
    setup_initial_position();
    const Search_Observer outside = search_observer;
    search_observer = Search_Observer();
    search_observer.poll = console_poll;
    const size_t MAX_LINE = 511;    // characters of a line, its line end not counted
    char line[MAX_LINE + 2];
    for (;;) {
        if (quit) break;
        // A line longer than the buffer is refused whole: its tail must not
        // become a command of its own (a bare line end would make the
        // computer move). So is a line holding a NUL byte, which is no text:
        // cut at the NUL it could read as an empty line, a move request.
        size_t n = 0;
        bool too_long = false, has_nul = false;
        int c = 0;
        while ((c = getchar()) != EOF && c != '\n') {
            if (c == 0) has_nul = true;
            if (n < MAX_LINE) line[n++] = (char)c;
            else too_long = true;
        }
        if (c == EOF && n == 0 && !too_long && !has_nul) break;
        if (too_long || has_nul) {
            if (too_long)
                printf("warning: line too long (at most %d characters), ignored \n",
                       int(MAX_LINE));
            else
                printf("warning: line with a NUL byte, ignored \n");
            fflush(stdout);
            if (c == EOF) break;
            continue;
        }
        // a line ended by CR LF (as DOS programs send them) reads like one ended by LF
        if (n > 0 && line[n - 1] == '\r') n--;
        if (c == '\n') line[n++] = '\n';
        line[n] = 0;
        if (!console_line(line)) break;
        if (c == EOF) break;
    }
    search_observer = outside;
    fflush(stdout);
    return 0;
}
