/*
 * Starts the program and chooses how it runs. The command line is first turned into global flags;
 * help and version end there, and otherwise a first input line of "uci" can still switch a plain
 * start to the protocol mode. The run folder, the screen where one is wanted, and the module
 * initialisers then follow in that order, because the initialisers are shared by every mode.
 * Control finally passes to one of the console, protocol, bench or graphical loops, and the
 * process ends through exit. Crash handlers and a text dump of the current position stand beside
 * this path.
 */
#include "control/main.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/command.h"
#include "control/console.h"
#include "control/graphics.h"
#include "control/uci.h"
#include "dialogs/options.h"
#include "dialogs/winfun.h"
#include "eval/eval.h"
#include "eval/phase.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/fatal.h"
#include "platform/file.h"
#include "platform/output.h"
#include "platform/run_folder.h"
#include "platform/rand.h"
#include "platform/util.h"
#include "position/bitboard.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/playmove.h"
#include "records/book.h"
#include "records/commands.h"
#include "records/eco.h"
#include "records/pgn.h"
#include "screen/board.h"
#include "screen/colors.h"
#include "screen/language.h"
#include "screen/piece.h"
#include "screen/thinking.h"
#include "search/minimax.h"
#include "search/time.h"
#include "search/trans.h"
#include "toolkit/tgraphix.h"

bool icc = false, master = false, slave = false;
char icc_name[80] = "";
char icc_pass[80] = "";
int32_t icc_in = 0, icc_out = 0;
// Holds nine characters and the terminator; a longer value from the command line is cut.
char slave_port[10] = "";

// Files named with "-f": opened for reading and kept open, nothing is read.
static FILE* open_files[10];
// Doubles as the next free slot in open_files, so it runs from 0 to 10 and must be checked before
// a store.
static int open_file_count = 0;

// Tests for an open screen because a signal can arrive before TG_begin, or in a text mode that has
// no screen.
static void close_screen() {
    if (TG_is_open()) TG_end();
}

// Shared end of both signal handlers. It does not return: going back from a handler for a real
// SIGFPE or SIGSEGV is undefined and would typically run the faulting instruction again.
static void fatal_signal(const char* name, int signal) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s: %d %s \n", name, signal, std::strerror(signal));
    close_screen();
    // Needed here because _Exit below ends the process without flushing stdio buffers or running
    // exit handlers.
    std::fflush(stdout);
    std::fprintf(stderr, "%s \n", buffer);
    std::fprintf(stderr, "key:");
    wait_for_key();
    std::_Exit(0);
}

static void callback_signal_FPE(int signal) { fatal_signal("SIGFPE", signal); }
static void callback_signal_SEGV(int signal) { fatal_signal("SIGSEGV", signal); }

void install_signal_handlers() {
    std::signal(SIGFPE, callback_signal_FPE);
    std::signal(SIGSEGV, callback_signal_SEGV);
}

// Squares use the 0x88 layout: the low three bits are the file, the high four the rank. 0x34 gives
// file 4 and rank 3, printed as "e4"; 255 or a number with a bit of 0x88 set is off the board and
// prints "xx".
static void print_square(int sq) {
    if (sq == 255 || (sq & 0x88)) std::printf("xx");
    else std::printf("%c%c", 'a' + (sq & 7), '1' + (sq >> 4));
}

// Reads the position through stp and changes none of its fields here. The table reports come
// first, and only for tables in use.
void report() {
    if (use_trans) trans_hash.report();
    if (use_book) book_hash.report();
    std::printf("game_phase = %s \n", game_phase_string[game_phase]);
    if (game_phase == 1) print_boolean("use_book = ", use_book, "\n");
    if (game_phase == 4) std::printf("endgame_type = %s \n", endgame_type_string[endgame_type]);
    std::printf("ep_sq = ");
    print_square(stp->ep_sq);
    std::printf("   castle = ");
    print_binary(stp->castle, 4);
    // The moves fill the half-open slot range from first_move up to last_move, so the difference
    // is the count, and equal ends mean none.
    std::printf("   number_of_moves = %d", stp->last_move - stp->first_move);
    std::printf("   trans_num = %d", stp->trans_num);
    std::printf("\n");
    std::printf("k_sq material piece_power act pawns \n");
    for (int s = 0; s < 2; s++) {
        print_square(stp->k_sq[s]);
        std::printf(" %d %d %d ", stp->material[s], stp->piece_power[s], stp->act[s]);
        for (int f = 0; f < 8; f++) std::printf("%d ", stp->pawns[s][f]);
        std::printf("\n");
    }
    // The same pawn bytes as the decimal columns above, now in binary from index 7 down to 0,
    // White's beside Black's.
    for (int f = 7; f >= 0; f--) {
        print_binary(stp->pawns[WHITE][f], 8);
        print_binary(stp->pawns[BLACK][f], 8);
        std::printf("\n");
    }
    std::printf("color_pawn %d %d %d %d \n", stp->color_pawn[WHITE][0], stp->color_pawn[WHITE][1],
                stp->color_pawn[BLACK][0], stp->color_pawn[BLACK][1]);
    // In psv the side is the second index, unlike material, pawns and color_pawn, where it comes
    // first.
    for (int s = 0; s < 2; s++)
        std::printf("psv[%s] = %d %d %d \n", s == WHITE ? "WHITE" : "BLACK", stp->psv[0][s],
                    stp->psv[1][s], stp->psv[2][s]);
}

void init_all() {
    init_main();
    init_language();
    init_fen();
    init_pgn();
    init_board();
    init_board_view();
    init_bitboard();
    init_move();
    init_playmove();
    init_eval();
    init_book();
    init_eco();
    init_minimax();
    init_time();
    init_winfun();
    init_thinking();
    init_menu();
    // the menus reach the command language and the settings file through these
    menu_command = do_command;
    menu_default_settings = default_settings;
    menu_load_settings = load_settings;
    menu_save_settings = save_settings;
}

// Command-line options: each is matched exactly; values follow their option.
// An option whose values are missing at the end of the line, a file beyond
// the tenth "-f", one that cannot be opened and any argument that is no
// option are each told in one warning on standard error and ignored.
static bool headless = false;
static const char* events_file = nullptr;
static const char* screenshot_file = nullptr;
// Only remembered while parsing, so warnings about the other arguments still appear before the
// text is printed. When both are given, help wins.
static bool wants_help = false, wants_version = false;

// Adjacent literals join into one string. Nothing ties it to the parser, so a new option has to be
// added in both places.
static const char usage_text[] =
    "usage: zolt [option ...]\n"
    "Zolt plays chess on a graphical board; these options run it otherwise.\n"
    "  -console            no window: command-language lines from standard input\n"
    "  -uci                no window: the engine protocol UCI, for chess GUIs\n"
    "  -bench              fixed-depth search of fixed positions: nodes, signature, speed\n"
    "  -headless           no window: events from -events, the last screen to -screenshot\n"
    "  -events FILE        the headless program's script of input events\n"
    "  -screenshot FILE    where the headless program saves its last screen (PNG)\n"
    "  -f FILE             opens FILE for reading and keeps it open (up to ten)\n"
    "  -silent             no text print of the board\n"
    "  -icc NAME PASSWORD  stored for an online-server connection\n"
    "  -sockbuf IN OUT     stored buffer sizes\n"
    "  -master             sets the master flag\n"
    "  -slave PORT         sets the slave flag and port\n"
    "  -h, --help          prints this text\n"
    "  --version           prints the version\n"
    "Its own files (settings, the game in progress, data, books, tablebases) are\n"
    "in the current folder when that holds data/pieces.bmp, else in\n"
    "$XDG_DATA_HOME/zolt (~/.local/share/zolt). A chess program that starts Zolt\n"
    "without -uci and sends \"uci\" at once gets the engine protocol. See zolt(6).\n";

// The option is printed before the reason although it is passed second: "needs a value" and "-f"
// give "-f needs a value; it is ignored".
static void warn_option(const char* what, const char* option) {
    std::fprintf(stderr, "warning: %s %s; it is ignored (zolt --help lists the options) \n", option, what);
}

// Walks the arguments once, stepping i past the values an option takes. Of several mode options
// the last one wins, since each overwrites run_mode.
void read_command_line(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        // Tests that n values follow the current option. For "zolt -icc bob" argc is 3 and i is 1,
        // so has(2) compares 3 < 3, warns and returns false.
        auto has = [&](int n) {
            if (i + n < argc) return true;
            warn_option(n == 1 ? "needs a value" : "needs two values", a);
            return false;
        };
        if (std::strcmp(a, "-f") == 0) {
            if (!has(1)) continue;
            // The next argument is taken as the value whatever it looks like, even when it begins
            // with a dash.
            const char* name = argv[++i];
            // Opened before the limit is checked, so a file that cannot be opened gets that
            // warning even when ten are already held.
            FILE* f = zolt_fopen(name, "r");
            if (f == nullptr) {
                std::fprintf(stderr, "warning: -f %s: the file cannot be opened (%s) \n", name,
                             std::strerror(errno));
            } else if (open_file_count < 10) {
                open_files[open_file_count++] = f;
            } else {
                std::fclose(f);
                std::fprintf(stderr, "warning: -f %s: ten files are open already; it is not opened \n", name);
            }
        } else if (std::strcmp(a, "-silent") == 0) {
            silent = true;
        } else if (std::strcmp(a, "-icc") == 0) {
            if (!has(2)) {
                if (i + 1 < argc) i++;   // a lone name is not another option
                continue;
            }
            icc = true;
            std::snprintf(icc_name, sizeof icc_name, "%s", argv[++i]);
            // The copy has to be made before the argument is overwritten in place below.
            std::snprintf(icc_pass, sizeof icc_pass, "%s", argv[++i]);
            // keep the password out of the process listing
            std::memset(argv[i], '*', std::strlen(argv[i]));
        } else if (std::strcmp(a, "-sockbuf") == 0) {
            if (!has(2)) {
                // Steps over a lone value, which would otherwise draw a second warning as an
                // unknown argument.
                if (i + 1 < argc) i++;
                continue;
            }
            // Text that is not a number gives 0 from atoi, without a warning.
            icc_in = std::atoi(argv[++i]);
            icc_out = std::atoi(argv[++i]);
        } else if (std::strcmp(a, "-console") == 0) {
            run_mode = MODE_CONSOLE;
        } else if (std::strcmp(a, "-uci") == 0) {
            run_mode = MODE_UCI;
        } else if (std::strcmp(a, "-bench") == 0) {
            run_mode = MODE_BENCH;
        } else if (std::strcmp(a, "-master") == 0) {
            master = true;
        } else if (std::strcmp(a, "-slave") == 0) {
            if (!has(1)) continue;
            slave = true;
            std::snprintf(slave_port, sizeof slave_port, "%s", argv[++i]);
        } else if (std::strcmp(a, "-headless") == 0) {
            headless = true;
        } else if (std::strcmp(a, "-events") == 0) {
            if (has(1)) events_file = argv[++i];
        } else if (std::strcmp(a, "-screenshot") == 0) {
            if (has(1)) screenshot_file = argv[++i];
        } else if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0) {
            wants_help = true;
        } else if (std::strcmp(a, "--version") == 0) {
            wants_version = true;
        } else {
            warn_option("is not an option", a);
        }
    }
}

// A chess GUI that starts the program without -uci talks to it through a
// pipe (or a socket) and sends "uci" at once; a start from a terminal or a
// desktop launcher has a terminal or /dev/null there, or sends nothing. So
// the protocol mode is chosen when standard input is a pipe or a socket and
// its first line, within a short wait, is "uci". The line is read a byte at
// a time, so nothing beyond it is taken from the input.
static const int GUI_FIRST_LINE_MS = 2000;

// Bytes read are not put back, and the caller learns only yes or no, so on success it must pass
// the line on itself.
bool first_line_is_uci(int fd, int wait_ms) {
    struct stat st;
    // Any other kind of input, such as a terminal, is turned down at once, without waiting or
    // reading.
    if (fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return false;
    char line[64];
    int n = 0;
    // A fixed end time on the monotonic clock: slow bytes and interrupted calls share one wait
    // instead of each starting a new one.
    const long long end = clock_monotonic_ms() + wait_ms;
    for (;;) {
        const long long left = end - clock_monotonic_ms();
        if (left <= 0) return false;
        struct pollfd p = {fd, POLLIN, 0};
        const int r = poll(&p, 1, (int)left);
        if (r < 0 && errno == EINTR) continue;
        // Zero means the time ran out, a negative value a real error, as interruptions were
        // retried above.
        if (r <= 0) return false;
        char c;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        // Input that ends before a line end counts as no, even if "uci" had already arrived.
        if (got <= 0) return false;
        if (c == '\n') break;
        // Gives up on a line of more than 63 bytes, which keeps the write below inside the buffer.
        if (n >= (int)sizeof line - 1) return false;
        line[n++] = c;
    }
    while (n > 0 && std::isspace((unsigned char)line[n - 1])) n--;
    // With the trailing blanks already cut, this skips the leading ones. " uci\r" shrinks from n =
    // 5 to 4 and start becomes 1, leaving the three letters.
    int start = 0;
    while (start < n && std::isspace((unsigned char)line[start])) start++;
    // The length test rejects longer words such as "ucinewgame"; strncmp is used because the
    // buffer has no terminating zero. Case matters.
    return n - start == 3 && std::strncmp(line + start, "uci", 3) == 0;
}

// Every path ends in std::exit, so the caller never gets a return value.
int main_code(int argc, char** argv) {
    install_signal_handlers();
    read_command_line(argc, argv);
    if (wants_help) {
        std::fputs(usage_text, stdout);
        std::exit(0);
    }
    if (wants_version) {
        std::printf("zolt %s\n", ZOLT_VERSION);
        std::exit(0);
    }
    route_messages_to_stderr();
    const char* uci_first_line = nullptr;
    // The probe comes last in the condition because it can consume input and wait two seconds; a
    // chosen text mode or a headless run must not pay for that.
    if (run_mode == MODE_GRAPHICS && !headless && first_line_is_uci(STDIN_FILENO, GUI_FIRST_LINE_MS)) {
        run_mode = MODE_UCI;
        // The probe has consumed this line, so it is handed to uci_main, which queues it as the
        // first command and so still answers it.
        uci_first_line = "uci";
    }
    choose_run_folder();
    if (run_mode == MODE_GRAPHICS) {
        // Has to come before TG_begin, which opens the screen. Either file name may still be null
        // here.
        if (headless) display_use_headless(events_file, screenshot_file);
        TG_begin();
    }
    player_type[0] = 0;
    player_type[1] = 1;
    init_all();
    // Keeps 16 bits of the clock and inverts them, so the seed is negative whatever the time: 0
    // gives -1 and 0xFFFF gives -65536.
    int32_t seed = ~(Time() & 0xFFFF);
    ran1(&seed);
    // the text modes run without a window
    if (run_mode == MODE_CONSOLE) std::exit(console_main());
    if (run_mode == MODE_UCI) std::exit(uci_main(uci_first_line));
    if (run_mode == MODE_BENCH) {
        // The bench has no main loop of its own to prepare the engine, so the console set-up and
        // the settings are done here before the run.
        init_console();
        engine_settings();
        bench_run(0);
        std::exit(0);
    }
    read_pieces();   // the piece images need the screen, so only the graphical program reads them
    main_graphics();
    TG_end();
    std::exit(exit_status(0));
}
