#include "control/uci.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "control/command.h"
#include "control/main.h"
#include "eval/pawns.h"
#include "eval/phase.h"
#include "eval/tb.h"
#include "platform/file.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/move.h"
#include "position/movegen.h"
#include "position/playmove.h"
#include "position/setup.h"
#include "records/book.h"
#include "records/polyglot.h"
#include "records/commands.h"
#include "search/brute.h"
#include "search/minimax.h"
#include "search/observer.h"
#include "search/skill.h"
#include "search/threads.h"
#include "search/time.h"
#include "search/trans.h"

static FILE* out = stdout;

void uci_set_output(FILE* stream)
{
    out = stream ? stream : stdout;
}

static void send(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void send(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vfprintf(out, format, args);
    va_end(args);
    fputc('\n', out);
    fflush(out);
}

// ---------------------------------------------------------------------------
// Moves in coordinate form

void sprint_uci_move(char* buffer, uint32_t move)
{
    const int from = move_from(move), to = move_to(move);
    if (!on_board(from) || !on_board(to)) {
        strcpy(buffer, "0000");
        return;
    }
    char promo = 0;
    switch (move_promotion(move)) {
    case PROMOTE_QUEEN:  promo = 'q'; break;
    case PROMOTE_ROOK:   promo = 'r'; break;
    case PROMOTE_BISHOP: promo = 'b'; break;
    case PROMOTE_KNIGHT: promo = 'n'; break;
    default: break;
    }
    buffer[0] = (char)('a' + file_of(from));
    buffer[1] = (char)('1' + rank_of(from));
    buffer[2] = (char)('a' + file_of(to));
    buffer[3] = (char)('1' + rank_of(to));
    buffer[4] = promo;
    buffer[5] = 0;
}

bool find_uci_move(const char* text, int& index)
{
    size_t n = strlen(text);
    if (n < 4 || n > 5) return false;
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8' || text[2] < 'a' ||
        text[2] > 'h' || text[3] < '1' || text[3] > '8')
        return false;
    const int from = (text[1] - '1') * 16 + (text[0] - 'a');
    const int to = (text[3] - '1') * 16 + (text[2] - 'a');
    uint32_t promo = 0;
    if (n == 5) {
        switch (tolower((unsigned char)text[4])) {
        case 'q': promo = PROMOTE_QUEEN; break;
        case 'r': promo = PROMOTE_ROOK; break;
        case 'b': promo = PROMOTE_BISHOP; break;
        case 'n': promo = PROMOTE_KNIGHT; break;
        default: return false;
        }
    }
    for (int i = stp->first_move; i < stp->last_move; i++) {
        const uint32_t m = movelist[i];
        if (move_from(m) == from && move_to(m) == to && move_promotion(m) == promo) {
            index = i;
            return true;
        }
    }
    return false;
}

// Plays one coordinate move of the current position as a game move.
static bool play_uci_move(const char* word)
{
    legal_movegen();
    int index = 0;
    return find_uci_move(word, index) && game_playmove(movelist[index]);
}

bool play_uci_moves(const char* moves, char* bad, int bad_size)
{
    char word[32];
    int used = 0;
    const char* p = moves;
    while (sscanf(p, "%31s%n", word, &used) == 1) {
        p += used;
        if (!play_uci_move(word)) {
            snprintf(bad, (size_t)bad_size, "%s", word);
            return false;
        }
    }
    return true;
}

// A game from the GUI may be longer than the position's stack holds. Only the
// plies since the last irreversible move (capture, pawn move, castling, loss
// of a castling right) matter for the draw rules, so once the game reaches
// REBASE_PLIES the current position is set up afresh at ply 0 and those plies
// are played again on top of it: repetitions and the fifty-move count still
// see them, and the move number carries on through ply_offset.
static const int REBASE_PLIES = 600;
// Reversible plies kept across a re-base: after a hundred of them the
// fifty-move rule has been met, so older ones decide nothing.
static const int REBASE_KEEP_PLIES = 100;

// True when the position is the game's, re-based or not (nothing to gain
// when every ply since the start still counts).
static bool rebase_game()
{
    int keep = stp->trans_num;
    if (keep > ply) keep = ply;
    if (keep > REBASE_KEEP_PLIES) keep = REBASE_KEEP_PLIES;
    const int start = ply - keep;
    if (start <= 0) return true;
    std::vector<uint32_t> replay((size_t)keep);
    for (int i = 0; i < keep; i++) replay[(size_t)i] = stack[start + i].move_played;
    // castling is irreversible, so the castled state lies before the kept plies
    const uint8_t castled[2] = {castle_side[WHITE], castle_side[BLACK]};
    while (ply > start) game_undomove();
    // the program's own FEN form counts plies in its move field, so the
    // position at ply 0 keeps its place in the game
    char board_field[72], side_field[2], castling[5], ep[3], halfmove[12], fullmove[12];
    board2fen(board_field, side_field, castling, ep, halfmove, fullmove);
    if (!fen2board(board_field, side_field, castling, ep, halfmove, fullmove)) return false;
    castle_side[WHITE] = castled[WHITE];
    castle_side[BLACK] = castled[BLACK];
    for (uint32_t move : replay) {
        legal_movegen();
        if (!game_playmove(move)) return false;
    }
    return true;
}

// Plays the GUI's moves, re-basing the game whenever it grows long; on
// failure the reason is in why.
static bool play_game_moves(const char* moves, char* why, size_t why_size)
{
    char word[32];
    int used = 0;
    const char* p = moves;
    while (sscanf(p, "%31s%n", word, &used) == 1) {
        p += used;
        if ((ply >= REBASE_PLIES || !room_for_plies(SEARCH_RESERVE_PLIES + 1)) && !rebase_game()) {
            snprintf(why, why_size, "the game could not be shortened before %s", word);
            return false;
        }
        if (!play_uci_move(word)) {
            int index = 0;
            legal_movegen();
            if (find_uci_move(word, index))
                snprintf(why, why_size, "no room for move %s", word);
            else
                snprintf(why, why_size, "illegal move %s", word);
            return false;
        }
    }
    return true;
}

int uci_move_budget(int left, int increment, int moves_to_go, int overhead)
{
    if (left < 0) left = 0;
    if (increment < 0) increment = 0;
    if (overhead < 0) overhead = 0;
    const int share = moves_to_go > 0 ? moves_to_go : 40;
    // the program's allowance: a share of the time left plus the increment,
    // less the overhead that every move costs on the clock beside the search
    // (the GUI, the line, starting and ending the search)
    long long budget = (long long)left / share + increment - overhead;
    // The clock has to outlast the move: of what is left after this move's
    // overhead a safety margin is kept back, and the move takes at most a
    // third of the rest (all of it before a time control). A stall of a
    // loaded machine costs the same milliseconds whatever the clock shows, so
    // the margin is a fixed part and a sixteenth: most of a short clock.
    const long long usable = (long long)left - overhead;
    const long long margin = 50 + usable / 16;
    long long ceiling = (usable - margin) / (moves_to_go == 1 ? 1 : 3);
    if (budget > ceiling) budget = ceiling;
    if (budget < 1) budget = 1;
    return (int)budget;
}

// ---------------------------------------------------------------------------
// Input: lines from standard input, read without blocking during a search

static std::string input_buffer;
static bool input_closed = false;
static bool input_in_use = false;         // uci_main reads standard input
static std::deque<std::string> pending;   // lines that arrived during a search

// A line longer than this is no protocol line (a game of 100,000 plies
// takes half as much): it is dropped as it arrives, so that input without
// line ends cannot take all memory.
static const size_t MAX_INPUT_LINE = 1 << 20;
static size_t input_scanned = 0;      // bytes of input_buffer known to hold no line end
static bool input_discarding = false; // dropping the rest of an over-long line

// Moves any complete lines from the file descriptor into line; waits up to
// wait_ms (-1 forever) for data when none is buffered.
static bool next_input_line(std::string& line, int wait_ms)
{
    for (;;) {
        size_t eol = input_buffer.find('\n', input_scanned);
        if (eol != std::string::npos) {
            input_scanned = 0;
            if (input_discarding) {
                input_buffer.erase(0, eol + 1);
                input_discarding = false;
                continue;
            }
            line = input_buffer.substr(0, eol);
            input_buffer.erase(0, eol + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        input_scanned = input_buffer.size();
        if (!input_discarding && input_buffer.size() > MAX_INPUT_LINE) {
            input_discarding = true;
            send("info string a line longer than %d bytes is ignored", (int)MAX_INPUT_LINE);
        }
        if (input_discarding) {
            input_buffer.clear();
            input_scanned = 0;
        }
        if (input_closed) {
            if (input_buffer.empty()) return false;
            line = input_buffer;
            input_buffer.clear();
            input_scanned = 0;
            return true;
        }
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        int ready = poll(&p, 1, wait_ms);
        if (ready <= 0) return false;
        char chunk[65536];
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) input_closed = true;
        else input_buffer.append(chunk, (size_t)n);
    }
}

// ---------------------------------------------------------------------------
// Options and the position

static const int DEFAULT_HASH_MB = 64;
static int  hash_mb = DEFAULT_HASH_MB;
static bool option_ponder = false;
static bool own_book = false;
// the book the set-up makes, in the run folder (records/book.h); named
// again when the mode starts, after start-up has chosen that folder
static std::string book_file = "books/book.htb";
static const int DEFAULT_MOVE_OVERHEAD = 10;
static const int MAX_MOVE_OVERHEAD = 5000;
static int move_overhead = DEFAULT_MOVE_OVERHEAD;   // milliseconds
// Lines of the search shown (MultiPV): the best moves, each with its value
// and its line.
static int  multipv_lines = 1;
static bool analyse_mode = false;    // UCI_AnalyseMode: accepted, changes nothing
// The strength limit: Skill Level, or UCI_Elo while UCI_LimitStrength is on.
static int  skill_level_option = FULL_SKILL;
static bool limit_strength = false;
static int  elo_option = SKILL_ELO_MAX;
static std::string position_fen;     // empty: the initial position
static std::string position_moves;   // the moves played from it
// The last "position" was refused: until a good one comes, "go" answers with
// the null move rather than with a move of some other position.
static bool position_refused = false;

static void set_hash(int mb)
{
    if (mb < 1) mb = 1;
    if (mb > 1024) mb = 1024;
    hash_mb = mb;
    char line[64];
    snprintf(line, sizeof line, "set size trans_hash %dM", mb);
    do_command(line);
}

static bool ends_with(const std::string& text, const char* suffix)
{
    const size_t n = strlen(suffix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; i++)
        if (tolower((unsigned char)text[text.size() - n + i]) != suffix[i]) return false;
    return true;
}

// Reads the book named by BookFile: a ".bin" book is imported into the
// program's table (its positions and weights), a ".htb" file is loaded as it
// is, and a name without either ending is a ".htb" file named without it
// (as the "load" command takes it). The whole value is the name: it may hold
// spaces.
static bool read_book_file(const std::string& name)
{
    if (name.empty()) return false;
    if (ends_with(name, ".bin")) return polyglot_import(name.c_str());
    if (ends_with(name, ".htb")) return book_hash.load(name.c_str());
    return load_book(name.c_str());
}

static void apply_book()
{
    use_book = false;
    if (!own_book) return;
    if (read_book_file(book_file)) use_book = true;
    else send("info string no opening book loaded from %s", book_file.c_str());
}

static void set_tablebase_dir(std::string dir)
{
    // the whole value is the path (it may hold spaces); "<empty>" is how
    // programs send an empty string
    if (dir == "<empty>") dir.clear();
    if (dir.size() >= sizeof tablebase_dir) {
        send("info string the tablebase path is longer than %d characters",
             (int)sizeof tablebase_dir - 1);
        use_tablebase = false;
        return;
    }
    snprintf(tablebase_dir, sizeof tablebase_dir, "%s", dir.c_str());
    use_tablebase = !dir.empty() && tablebase_exists();
    if (!dir.empty() && !use_tablebase)
        send("info string no tablebases in %s (KK.tbw is missing)", dir.c_str());
}

static std::string lower(std::string s)
{
    for (char& c : s) c = (char)tolower((unsigned char)c);
    return s;
}

// The strength the options ask for: the rating's while UCI_LimitStrength is
// on, else the skill level's.
static void apply_strength()
{
    set_skill(limit_strength ? skill_strength_of_elo(elo_option) : (double)skill_level_option);
    skill_by_rating = limit_strength;
}

// A check option's value: true or false (any case); anything else is said and
// the setting stays.
static bool read_check(const std::string& name, const std::string& value, bool& setting)
{
    const std::string lv = lower(value);
    if (lv == "true" || lv == "false") {
        setting = lv == "true";
        return true;
    }
    send("info string %s needs true or false", name.c_str());
    return false;
}

// A spin option's value from low to high; a number out of range is said and
// taken as the nearest in range, anything else is said and the setting stays.
static bool read_spin(const std::string& name, const std::string& value, int low, int high, int& setting)
{
    char* end = nullptr;
    const long long v = strtoll(value.c_str(), &end, 10);
    if (value.empty() || *end) {
        send("info string %s needs a number from %d to %d", name.c_str(), low, high);
        return false;
    }
    if (v < low || v > high) send("info string %s is from %d to %d", name.c_str(), low, high);
    setting = v < low ? low : v > high ? high : (int)v;
    return true;
}

static void setoption(const char* line)
{
    // setoption name <name words> [value <value words>]
    std::string text = line;
    size_t n = text.find(" name ");
    if (n == std::string::npos) {
        send("info string setoption needs a name");
        return;
    }
    std::string rest = text.substr(n + 6);
    std::string name, value;
    size_t v = rest.find(" value ");
    if (v == std::string::npos) name = rest;
    else {
        name = rest.substr(0, v);
        value = rest.substr(v + 7);
    }
    while (!name.empty() && isspace((unsigned char)name.back())) name.pop_back();
    while (!value.empty() && isspace((unsigned char)value.back())) value.pop_back();
    while (!value.empty() && isspace((unsigned char)value.front())) value.erase(0, 1);
    const std::string key = lower(name);
    const std::string lv = lower(value);
    if (key == "hash") {
        char* end = nullptr;
        long long mb = strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end) send("info string Hash needs a number of megabytes");
        else set_hash(mb < 1 ? 1 : mb > 1024 ? 1024 : (int)mb);
    } else if (key == "move overhead") {
        char* end = nullptr;
        long long ms = strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end) {
            send("info string Move Overhead needs a number of milliseconds");
        } else {
            if (ms < 0 || ms > MAX_MOVE_OVERHEAD)
                send("info string Move Overhead is from 0 to %d milliseconds", MAX_MOVE_OVERHEAD);
            move_overhead = ms < 0 ? 0 : ms > MAX_MOVE_OVERHEAD ? MAX_MOVE_OVERHEAD : (int)ms;
        }
    } else if (key == "ponder") {
        option_ponder = lv == "true";
    } else if (key == "ownbook") {
        own_book = lv == "true";
        apply_book();
    } else if (key == "bookfile") {
        // "<empty>" is how programs send an empty string
        book_file = value == "<empty>" ? std::string() : value;
        if (own_book) apply_book();
    } else if (key == "tablebasedir") {
        set_tablebase_dir(value);
    } else if (key == "threads") {
        char* end = nullptr;
        long long count = strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end) {
            send("info string Threads needs a number from 1 to %d", MAX_SEARCH_THREADS);
        } else {
            if (count < 1 || count > MAX_SEARCH_THREADS) send("info string Threads is from 1 to %d", MAX_SEARCH_THREADS);
            set_search_threads(count < 1 ? 1 : count > MAX_SEARCH_THREADS ? MAX_SEARCH_THREADS : (int)count);
        }
    } else if (key == "nullmove") {
        use_null = lv == "true";
    } else if (key == "selective") {
        use_selective = lv == "true";
    } else if (key == "multipv") {
        read_spin("MultiPV", value, 1, MAX_MULTI_PV, multipv_lines);
    } else if (key == "uci_analysemode") {
        read_check("UCI_AnalyseMode", value, analyse_mode);
    } else if (key == "skill level") {
        if (read_spin("Skill Level", value, 0, FULL_SKILL, skill_level_option)) apply_strength();
    } else if (key == "uci_limitstrength") {
        if (read_check("UCI_LimitStrength", value, limit_strength)) apply_strength();
    } else if (key == "uci_elo") {
        if (read_spin("UCI_Elo", value, SKILL_ELO_MIN, SKILL_ELO_MAX, elo_option)) apply_strength();
    } else if (key == "clear hash") {
        if (trans_hash.allocated) trans_hash.clear();
        if (pawn_hash.allocated) pawn_hash.clear();
    } else {
        send("info string unknown option %s", name.c_str());
    }
}

// Sets up fen (empty: the initial position) and plays moves; on failure the
// reason is in why and the position is whatever was reached.
static bool setup_position(const std::string& fen, const std::string& moves, char* why,
                           size_t why_size)
{
    if (fen.empty()) setup_initial_position();
    else if (!setup_fen_line(fen.c_str(), why, why_size, true)) return false;
    return play_game_moves(moves.c_str(), why, why_size);
}

// The whitespace-separated words of a line; a word longer than `longest`
// characters comes in pieces of that length.
static std::vector<std::string> split_words(const char* line, size_t longest)
{
    std::vector<std::string> words;
    const char* p = line;
    for (;;) {
        while (*p && isspace((unsigned char)*p)) p++;
        if (!*p) return words;
        const char* start = p;
        while (*p && !isspace((unsigned char)*p) && (size_t)(p - start) < longest) p++;
        words.emplace_back(start, p);
    }
}

// A position that cannot be set up: said in an info string, and the next
// "go" answers with the null move (a move of the position before would be
// taken as a move of the refused one). The board keeps the last good
// position meanwhile.
static void refuse_position(const char* why)
{
    send("info string %s; position refused, go answers bestmove 0000 until a good position",
         why);
    position_refused = true;
}

static void command_position(const char* line)
{
    const std::vector<std::string> words = split_words(line, 127);
    std::string fen, moves;
    size_t i = 1;
    if (i < words.size() && words[i] == "startpos") {
        i++;
    } else if (i < words.size() && words[i] == "fen") {
        for (i++; i < words.size() && words[i] != "moves"; i++) fen += (fen.empty() ? "" : " ") + words[i];
        if (fen.empty()) {
            refuse_position("position fen needs a FEN");
            return;
        }
    } else {
        refuse_position("position needs startpos or fen");
        return;
    }
    if (i < words.size() && words[i] == "moves")
        for (i++; i < words.size(); i++) moves += words[i] + " ";
    else if (i < words.size()) {
        const std::string why = "unexpected " + words[i] + " in position";
        refuse_position(why.c_str());
        return;
    }
    char why[120] = "";
    if (!setup_position(fen, moves, why, sizeof why)) {
        refuse_position(why);
        char again[120];
        setup_position(position_fen, position_moves, again, sizeof again);
        return;
    }
    position_fen = fen;
    position_moves = moves;
    position_refused = false;
}

// ---------------------------------------------------------------------------
// Searching

static bool stop_requested = false;
static bool ponder_mode = false;      // "go ponder" until "ponderhit"
static bool infinite_mode = false;    // "go infinite" until "stop"
static bool quit_requested = false;
static int  search_begin = 0;         // Time() at "go"
static int  deadline = -1;            // Time() at which to stop, -1 none
static int  budget = -1;              // milliseconds for this move, -1 none
static long long node_limit = 0;

// The positions the search visited: the nodes it counts, and the positions
// whose value it took from the tablebases (the search counts a node only
// when it has to look further), the helper threads' nodes included.
static long long nodes_searched()
{
    return (long long)count_fnodes + count_lnodes + count_qnodes + count_tbhits + count_helper_nodes();
}

static void sprint_score(char* buffer, size_t size, int v)
{
    if (v > 900000) snprintf(buffer, size, "mate %d", (999999 - v + 1) / 2);
    else if (v < -900000) {
        int plies = v + 999999;
        snprintf(buffer, size, "mate -%d", plies / 2 > 0 ? plies / 2 : 1);
    } else snprintf(buffer, size, "cp %d", v / 10);
}

// What the last info line of the running search said, so that the closing
// line neither repeats it nor shows a smaller depth. After a line with a
// bound the closing line is always sent: the bound is no result.
static bool        info_sent = false;
static int         info_depth = 0;
static int         info_value = 0;
static std::string info_pv;
static bool        bound_sent_last = false;
static int         last_info_time = 0;   // Time() of the last info line

// The root move list of the running search: its moves stay in their slots
// while the search runs, whatever position the search is in.
static int root_first = 0;
static int root_count = 0;

static std::string sprint_line(const uint32_t* line)
{
    std::string text;
    for (int d = 0; d < 100 && line[d] != 0xFFFFFFFFu; d++) {
        char m[8];
        sprint_uci_move(m, line[d]);
        text += " ";
        text += m;
    }
    return text;
}

// The milliseconds since "go", and the counters every info line carries
// after its score: nodes, speed (left out while no millisecond has passed:
// it cannot be measured then) and the tablebase hits (when there are any, or
// always).
// The clock is read once for each line (a reading can be costly on a loaded
// machine), and that reading is the time of the last line sent.
static int search_time()
{
    last_info_time = Time();
    const int elapsed = last_info_time - search_begin;
    return elapsed > 0 ? elapsed : 0;
}

static std::string sprint_counters(int elapsed, bool always_tbhits)
{
    const long long nodes = nodes_searched();
    char text[160];
    int at = snprintf(text, sizeof text, " nodes %lld", nodes);
    if (elapsed > 0) at += snprintf(text + at, sizeof text - at, " nps %lld", nodes * 1000 / elapsed);
    if (count_tbhits > 0 || always_tbhits)
        snprintf(text + at, sizeof text - at, " tbhits %lld", (long long)count_tbhits);
    return text;
}

// The deepest ply the iteration reached; never shown below the depth.
static int shown_seldepth(int depth) { return sel_ad > depth ? sel_ad : depth; }

// An info line of the search. Its depth is never below the depth shown
// before (an interrupted iteration shows its new best moves at its depth,
// and its result is the one that counts). The closing line is sent only
// when it tells something the last line did not. `line_number` is the
// line's place among several (MultiPV), 0 with one line; only the best line
// counts as what was said last; `bound_word` follows the score when the value
// is only a bound.
static void send_info(int depth, int value, const uint32_t* line, bool closing, int line_number = 0,
                      const char* bound_word = "")
{
    if (info_sent && depth < info_depth) depth = info_depth;
    const std::string text = sprint_line(line);
    if (line_number <= 1) {
        if (closing && info_sent && !bound_sent_last && depth == info_depth && value == info_value &&
            text == info_pv)
            return;
        info_sent = true;
        info_depth = depth;
        info_value = value;
        info_pv = text;
        bound_sent_last = false;
    }

    const int elapsed = search_time();
    char score[32], multipv[24] = "";
    sprint_score(score, sizeof score, value);
    if (line_number > 0) snprintf(multipv, sizeof multipv, " multipv %d", line_number);
    send("info depth %d seldepth %d%s score %s%s%s time %d pv%s", depth, shown_seldepth(depth), multipv,
         score, bound_word, sprint_counters(elapsed, false).c_str(), elapsed, text.c_str());
}

// The search's read-out: a new best move ('+') or an iteration's result.
// With several lines only the iteration's results are shown, all its lines
// at once; a line whose value is only a bound says so.
static int last_reported_move = -1;
static bool past_limit(int now);
static bool uci_report(int depth, char marker, int root_index)
{
    // A search past its time or node limit starts no further iteration: the
    // limits are otherwise read only every 1001 nodes, and iterations that
    // the table answers at once may follow one another for long without
    // reaching that many.
    const bool stop = marker == ' ' && past_limit(Time());
    if (multipv_lines > 1) {
        if (marker == '+') return stop;
        int roots[MAX_MULTI_PV];
        const int n = best_root_moves(root_index, roots, multipv_lines);
        for (int k = 0; k < n; k++) {
            const int c = roots[k];
            // the driver's flag is seen from the position after the move
            const char* word = k > 0 && bound[c] == LOWER_BOUND ? " upperbound" : "";
            send_info(depth, val[c], pv[c], false, k + 1, word);
        }
        last_reported_move = root_index;
        return stop;
    }
    // a new best move is worth a line only when it differs from the last one
    if (marker == '+' && root_index == last_reported_move) return stop;
    last_reported_move = root_index;
    send_info(depth, val[root_index], pv[root_index], false);
    return stop;
}

// A root move's window failed: its value so far, as a bound, with the move.
// Shown from the second iteration on (the first is over at once) and only
// while the search looks for the best move alone: with several lines (MultiPV,
// the strength limit) a move's window may be that of the last line, and a
// bound on it says nothing about the best move; the lines' results tell
// which values are bounds.
static void uci_window_failed(int value, bool lower)
{
    if (idepth < 1 || multi_pv > 1 || skill_limited() || cm < 0 || cm >= root_count) return;
    int depth = idepth;
    if (info_sent && depth < info_depth) depth = info_depth;
    const int elapsed = search_time();
    bound_sent_last = true;
    char score[32], move[8];
    sprint_score(score, sizeof score, value);
    sprint_uci_move(move, movelist[root_first + cm]);
    send("info depth %d seldepth %d score %s %s%s time %d pv %s", depth, shown_seldepth(depth), score,
         lower ? "lowerbound" : "upperbound", sprint_counters(elapsed, false).c_str(), elapsed, move);
}

// Between the search's own lines, at least one a second: the counters, how
// full the table is (per mille of its entries that the current search
// wrote), and the root move being searched with its place in the
// iteration's order.
static const int PROGRESS_INTERVAL_MS = 1000;
static void send_progress(int now)
{
    int depth = idepth;
    if (info_sent && depth < info_depth) depth = info_depth;
    last_info_time = now;
    const int elapsed = now > search_begin ? now - search_begin : 0;
    const int hashfull =
        trans_hash.allocated && trans_hash.size > 0
            ? (int)((long long)trans_hash.current_count() * 1000 / trans_hash.size)
            : 0;
    char text[120] = "";
    if (cm >= 0 && cm < root_count) {
        int number = 0;
        for (int k = 0; k < root_count; k++)
            if (mv[k] == cm) number = k + 1;
        char move[8];
        sprint_uci_move(move, movelist[root_first + cm]);
        snprintf(text, sizeof text, " currmove %s currmovenumber %d", move, number);
    }
    send("info depth %d seldepth %d%s hashfull %d time %d%s", depth, shown_seldepth(depth),
         sprint_counters(elapsed, true).c_str(), hashfull > 1000 ? 1000 : hashfull, elapsed, text);
}

// A line that arrives while the search runs.
static void line_during_search(const std::string& line)
{
    char word[32] = "";
    sscanf(line.c_str(), "%31s", word);
    if (!strcmp(word, "stop")) {
        stop_requested = true;
    } else if (!strcmp(word, "ponderhit")) {
        ponder_mode = false;
        if (budget >= 0) deadline = Time() + budget;
    } else if (!strcmp(word, "isready")) {
        send("readyok");
    } else if (!strcmp(word, "quit")) {
        stop_requested = quit_requested = true;
    } else if (word[0]) {
        pending.push_back(line);
    }
}

// Called by the search every 1001 nodes: true stops it. The protocol's input
// is read also while the search may not be interrupted by the user: a "stop"
// is answered at once.
static bool uci_poll(bool)
{
    std::string line;
    if (input_in_use) {
        while (next_input_line(line, 0)) line_during_search(line);
        // The input has ended: nobody can send "stop" or "ponderhit" any
        // more, so a search that waits for one ends now. A search with a
        // limit runs to it, and the lines that came before the end are
        // still carried out before the program leaves.
        if (input_closed && input_buffer.empty() && (ponder_mode || infinite_mode))
            stop_requested = true;
    }
    // one reading of the clock serves the progress line and the limit
    const int now = Time();
    if (now - last_info_time >= PROGRESS_INTERVAL_MS) send_progress(now);
    return stop_requested || past_limit(now);
}

// The time of the move (once the GUI's ponder is over) or the node count is
// used up.
static bool past_limit(int now)
{
    if (!ponder_mode && deadline >= 0 && now >= deadline) return true;
    return node_limit > 0 && nodes_searched() >= node_limit;
}

// In ponder and infinite mode the answer waits for "stop" or "ponderhit" (or
// the end of the input).
static void wait_for_stop()
{
    while ((ponder_mode || infinite_mode) && !stop_requested && input_in_use) {
        std::string l;
        if (!next_input_line(l, -1)) {
            if (input_closed) stop_requested = true;
            continue;
        }
        char word[32] = "";
        sscanf(l.c_str(), "%31s", word);
        if (!strcmp(word, "ponderhit")) break;
        line_during_search(l);
    }
    ponder_mode = infinite_mode = false;
}

// The answer when there is nothing to search: the null move, sent when the
// mode allows an answer.
static void answer_null_move(const char* why)
{
    send("info string %s", why);
    wait_for_stop();
    send("bestmove 0000");
}

// Keeps only the listed moves in the root move list (when any of them is
// legal), so that the search chooses among them.
static void restrict_root_moves(const std::vector<std::string>& moves)
{
    int kept = stp->first_move;
    for (int i = stp->first_move; i < stp->last_move; i++) {
        char text[8];
        sprint_uci_move(text, movelist[i]);
        for (const std::string& m : moves)
            if (m == text) {
                movelist[kept++] = movelist[i];
                break;
            }
    }
    if (kept > stp->first_move) stp->last_move = kept;
    else send("info string none of the searchmoves is legal; all moves are searched");
}

// Every "position" sets the game up anew, which puts a game from the
// initial position back into its book phase, where the search takes the
// phase as it finds it. Once the book has no move for the position the phase
// must follow the position (middlegame, endgame), as it does after the first
// search of a game played on the board. The root moves must be generated.
// True when the book has a move here: the search then answers from it.
static bool leave_book_phase()
{
    if (game_phase != 1) return false;
    if (use_book)
        for (int i = stp->first_move; i < stp->last_move; i++)
            if (book_count_of_move(i) > 0) return true;
    game_phase = 2;
    determine_phase();
    return false;
}

// What a "go" line asks for. Times are milliseconds; -1: not given.
struct Go_Request {
    int       wtime = -1, btime = -1;
    int       winc = 0, binc = 0;
    int       movestogo = 0;
    int       movetime = -1;
    int       depth = 0;          // plies, 0: no limit ("mate n" asks for 2n)
    long long nodes = 0;          // 0: no limit
    bool      infinite = false;
    bool      ponder = false;
    std::vector<std::string> search_moves;
};

// The parameters of a "go" line. A number out of range is taken as the
// nearest one in range: times up to a million seconds, so that no sum of them
// overflows; unknown words are passed over.
static Go_Request parse_go(const char* line)
{
    Go_Request go;
    const std::vector<std::string> w = split_words(line, 63);
    for (size_t i = 1; i < w.size(); i++) {
        const std::string& k = w[i];
        auto number = [&](long long low, long long high) -> long long {
            long long v = 0;
            if (i + 1 < w.size()) v = strtoll(w[++i].c_str(), nullptr, 10);
            return v < low ? low : v > high ? high : v;
        };
        const long long MAX_MS = 1000000000;
        if (k == "wtime") go.wtime = (int)number(0, MAX_MS);
        else if (k == "btime") go.btime = (int)number(0, MAX_MS);
        else if (k == "winc") go.winc = (int)number(0, MAX_MS);
        else if (k == "binc") go.binc = (int)number(0, MAX_MS);
        else if (k == "movestogo") go.movestogo = (int)number(0, 100000);
        else if (k == "movetime") go.movetime = (int)number(0, MAX_MS);
        else if (k == "depth") go.depth = (int)number(0, 1000);
        else if (k == "nodes") go.nodes = number(0, LLONG_MAX);
        else if (k == "mate") go.depth = (int)(2 * number(0, 500));
        else if (k == "infinite") go.infinite = true;
        else if (k == "ponder") go.ponder = true;
        else if (k == "searchmoves") {
            // coordinate moves up to the next parameter
            while (i + 1 < w.size() && w[i + 1].size() >= 4 && w[i + 1].size() <= 5 &&
                   isdigit((unsigned char)w[i + 1][1]))
                go.search_moves.push_back(w[++i]);
        }
    }
    return go;
}

// The clocks and the limits of the search: the move's budget (kept by the
// poll to the millisecond, less the Move Overhead), its deadline (none while
// pondering or searching without end) and the node limit.
static void set_go_limits(const Go_Request& go)
{
    const int own_time = side == WHITE ? go.wtime : go.btime;
    const int own_inc = side == WHITE ? go.winc : go.binc;
    if (go.wtime >= 0) time_left[WHITE] = go.wtime;
    if (go.btime >= 0) time_left[BLACK] = go.btime;
    time_inc = own_inc / 1000;
    if (go.movetime >= 0)
        budget = go.movetime > move_overhead ? go.movetime - move_overhead : go.movetime / 2;
    else if (own_time >= 0) budget = uci_move_budget(own_time, own_inc, go.movestogo, move_overhead);
    else if (go.infinite || go.depth > 0 || go.nodes > 0) budget = -1;
    else budget = time_move * 1000;
    deadline = (budget >= 0 && !go.ponder && !go.infinite) ? search_begin + budget : -1;
    // the first iteration, which the deadline cannot stop, is braked when it
    // has used a fixed move time or half of what the clock holds
    first_iteration_limit = -1;
    if (deadline >= 0 && go.movetime >= 0) first_iteration_limit = budget;
    else if (deadline >= 0 && own_time >= 0) first_iteration_limit = std::max(budget, (own_time - move_overhead) / 2);
    node_limit = go.nodes;
}

// Runs the search with the protocol's observer (its input and info lines) and
// returns the chosen move's slot in movelist.
static int search_go(const Go_Request& go)
{
    set_go_limits(go);
    last_reported_move = -1;
    info_sent = false;
    bound_sent_last = false;
    last_info_time = search_begin;
    count_tbhits = 0;
    root_first = stp->first_move;
    root_count = stp->last_move - stp->first_move;
    if (root_count > MAX_ROOT) root_count = MAX_ROOT;
    multi_pv = multipv_lines;

    // the allowance is kept by the poll above, to the millisecond
    time_allowed = 1000000;
    const int saved_depth = depth_allowed;
    depth_allowed = go.depth > 0 ? (go.depth < 64 ? go.depth : 64) : 64;

    const Search_Observer outside = search_observer;
    search_observer = Search_Observer();
    search_observer.poll = uci_poll;
    search_observer.report = uci_report;
    search_observer.window_failed = uci_window_failed;
    int index = stp->first_move;
    brute_force_search(index, 0xFFFFFFFFu);
    search_observer = outside;
    depth_allowed = saved_depth;
    multi_pv = 1;
    return index;
}

// The answer: the closing info line (or the book's) and the best move, with
// the reply the search expects when it is a legal move.
static void answer_go(int index, bool from_book)
{
    if (index < stp->first_move || index >= stp->last_move) index = stp->first_move;
    const uint32_t best = movelist[index];
    char best_text[8], ponder_text[8] = "";
    sprint_uci_move(best_text, best);
    if (from_book) {
        // no search ran: there is no depth, score or node count to tell
        int elapsed = Time() - search_begin;
        send("info string book move");
        send("info time %d pv %s", elapsed > 0 ? elapsed : 0, best_text);
        send("bestmove %s", best_text);
        return;
    }
    send_info(full_depth + 1, val[index - stp->first_move], principal_variation, true,
              multipv_lines > 1 ? 1 : 0);

    const uint32_t reply = principal_variation[0] == best ? principal_variation[1] : 0xFFFFFFFFu;
    if (reply != 0xFFFFFFFFu && playmove(best)) {
        if (!stp->moved_into_check) {
            legal_movegen();
            for (int i = stp->first_move; i < stp->last_move; i++)
                if (movelist[i] == reply) sprint_uci_move(ponder_text, reply);
        }
        undomove();
    }
    if (ponder_text[0]) send("bestmove %s ponder %s", best_text, ponder_text);
    else send("bestmove %s", best_text);
}

static void command_go(const char* line)
{
    // the clock runs from the moment the line is read: whatever is done
    // before the search starts is time spent on the move
    search_begin = Time();
    const Go_Request go = parse_go(line);
    ponder_mode = go.ponder;
    infinite_mode = go.infinite;
    stop_requested = false;

    if (position_refused) {
        answer_null_move("no position to search: the last position was refused");
        return;
    }
    legal_movegen();
    if (!go.search_moves.empty()) restrict_root_moves(go.search_moves);
    if (stp->last_move == stp->first_move) {
        answer_null_move("no legal moves");
        return;
    }
    const bool from_book = leave_book_phase();
    const int index = search_go(go);
    wait_for_stop();
    answer_go(index, from_book);
}

// ---------------------------------------------------------------------------

static void command_uci()
{
    send("id name Zolt " ZOLT_VERSION);
    send("id author the Zolt developers");
    send("option name Hash type spin default %d min 1 max 1024", DEFAULT_HASH_MB);
    send("option name Ponder type check default false");
    send("option name OwnBook type check default false");
    send("option name BookFile type string default %s", default_book_file().c_str());
    send("option name Move Overhead type spin default %d min 0 max %d", DEFAULT_MOVE_OVERHEAD,
         MAX_MOVE_OVERHEAD);
    send("option name TablebaseDir type string default %s", tablebase_dir[0] ? tablebase_dir : "<empty>");
    send("option name Threads type spin default 1 min 1 max %d", MAX_SEARCH_THREADS);
    send("option name NullMove type check default %s", use_null ? "true" : "false");
    send("option name Selective type check default %s", use_selective ? "true" : "false");
    send("option name Clear Hash type button");
    send("option name MultiPV type spin default 1 min 1 max %d", MAX_MULTI_PV);
    send("option name UCI_AnalyseMode type check default false");
    send("option name Skill Level type spin default %d min 0 max %d", FULL_SKILL, FULL_SKILL);
    send("option name UCI_LimitStrength type check default false");
    send("option name UCI_Elo type spin default %d min %d max %d", SKILL_ELO_MAX, SKILL_ELO_MIN,
         SKILL_ELO_MAX);
    send("uciok");
}

bool uci_command(const char* line)
{
    char word[64] = "";
    if (sscanf(line, "%63s", word) != 1) return true;
    if (!strcmp(word, "uci")) command_uci();
    else if (!strcmp(word, "isready")) send("readyok");
    else if (!strcmp(word, "ucinewgame")) {
        if (trans_hash.allocated) trans_hash.clear();
        if (pawn_hash.allocated) pawn_hash.clear();
        position_fen.clear();
        position_moves.clear();
        setup_initial_position();
    } else if (!strcmp(word, "position")) command_position(line);
    else if (!strcmp(word, "go")) command_go(line);
    else if (!strcmp(word, "setoption")) setoption(line);
    else if (!strcmp(word, "stop") || !strcmp(word, "ponderhit")) {
        // nothing is running: the answer to the last "go" has been sent
    } else if (!strcmp(word, "debug") || !strcmp(word, "register")) {
    } else if (!strcmp(word, "quit")) {
        quit_requested = true;
    } else {
        send("info string unknown command %s", word);
    }
    return !quit_requested;
}

void uci_default_tablebases()
{
    // the folder tb of the run folder, where the set-up puts the tables (the
    // program's default c:\tb), is used when it holds them; the TablebaseDir
    // option names another. A run folder whose path is too long for the
    // setting is named by its drive.
    std::string dir = run_file("tb");
    if (dir.size() >= sizeof tablebase_dir) dir = "c:\\tb";
    snprintf(tablebase_dir, sizeof tablebase_dir, "%s", dir.c_str());
    use_tablebase = tablebase_exists();
    if (!use_tablebase) tablebase_dir[0] = 0;
}

// The settings the engine plays with in this mode.
static void uci_settings()
{
    static const char* const lines[] = {
        "set language english", "set size pawn_hash 300K", "set trans on", "set pawn_hash on",
        "set brain on",         "set recap on",            "set clock on",
        // the null move is one of the program's options; in matches it is worth
        // a good deal of strength, so the protocol mode plays with it
        "set null on",
        // the selective search plays far stronger than the full-width one
        "set selective on",
    };
    for (const char* l : lines) do_command(l);
    set_hash(hash_mb);
    use_book = false;
    book_file = default_book_file();
    use_tablebase = false;
    uci_default_tablebases();
}

int uci_main(const char* first_line)
{
    // protocol lines go to the real standard output; everything else the
    // program prints goes to standard error
    fflush(stdout);
    int protocol_fd = dup(STDOUT_FILENO);
    FILE* protocol = protocol_fd >= 0 ? fdopen(protocol_fd, "w") : nullptr;
    if (protocol) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        uci_set_output(protocol);
    }
    silent = true;
    input_in_use = true;
    uci_settings();
    setup_initial_position();
    // a line start-up read before it chose this mode comes first
    if (first_line != nullptr) pending.push_back(first_line);
    std::string line;
    while (!quit_requested) {
        if (!pending.empty()) {
            line = pending.front();
            pending.pop_front();
        } else if (!next_input_line(line, -1)) {
            if (input_closed) break;
            continue;
        }
        // a NUL byte is no part of a protocol line: the text after it would
        // be dropped without a word
        if (line.find('\0') != std::string::npos) {
            send("info string a line with a NUL byte is ignored");
            continue;
        }
        uci_command(line.c_str());
    }
    fflush(out);
    return 0;
}
