// Tablebase files of any content and length, probed from positions of their
// class. The first bytes choose the class, the squares of its men, the
// file's length (around the class's size, or empty, or a directory in place
// of the file); the rest is the file's content, repeated to the length.
#include <sys/stat.h>

#include "control/command.h"
#include "eval/tb.h"
#include "position/fen.h"
#include "position/board.h"
#include "position/move.h"
#include "position/playmove.h"
#include "search/brute.h"
#include "search/observer.h"
#include "search/time.h"
#include "tools/fuzz/fuzz_common.h"

FUZZ_INITIALIZE

// The search reads the tables as the program does, with its transposition
// table, and stops after a bounded number of nodes: without the table a
// queen ending can take millions of nodes at depth 3.
static bool enough_nodes(bool) {
    return (long long)count_fnodes + count_lnodes + count_qnodes > 200000;
}

namespace {
struct Tb_Class {
    const char* name;
    const char* men;  // FEN letters of the men, kings first
    int size;         // entries in the class's files
};
const Tb_Class classes[] = {
    {"KQK", "Kk" "Q", 10 * 64 * 64},       {"KRK", "Kk" "R", 10 * 64 * 64},
    {"KBK", "Kk" "B", 10 * 64 * 64},       {"KNK", "Kk" "N", 10 * 64 * 64},
    {"KPK", "Kk" "P", 64 * 32 * 64},       {"KPPK", "Kk" "PP", 64 * 32 * 64 * 64},
    {"KQPK", "Kk" "QP", 64 * 32 * 64 * 64}, {"KRKP", "Kk" "Rp", 32 * 64 * 64 * 64},
    {"KQRK", "Kk" "QR", 10 * 64 * 64 * 64}, {"KBNK", "Kk" "BN", 10 * 64 * 64 * 64},
    {"KQKR", "Kk" "Qr", 10 * 64 * 64 * 64}, {"KNKN", "Kk" "Nn", 10 * 64 * 64 * 64},
};

void remove_tables() {
    for (const Tb_Class& c : classes)
        for (const char* ext : {".tbw", ".tbb"}) {
            std::string path = std::string("tb/") + c.name + ext;
            std::remove(path.c_str());
            rmdir(path.c_str());
        }
}

void write_table(const std::string& path, const uint8_t* content, size_t content_size,
                 size_t length) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    std::vector<uint8_t> block(length);
    for (size_t i = 0; i < length; i++)
        block[i] = content_size ? content[i % content_size] : (uint8_t)i;
    if (length) std::fwrite(block.data(), 1, length, f);
    std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const Tb_Class& c = classes[data[0] % (sizeof classes / sizeof classes[0])];
    const int kind = data[1] % 8;
    const int men = (int)std::strlen(c.men);
    // the board: each man on the square its byte names
    char grid[64];
    std::memset(grid, 0, sizeof grid);
    for (int i = 0; i < men; i++) {
        int sq = data[2 + i] % 64;
        while (grid[sq]) sq = (sq + 1) % 64;
        grid[sq] = c.men[i];
    }
    std::string fen;
    for (int rank = 7; rank >= 0; rank--) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            char m = grid[rank * 8 + file];
            if (!m) { empty++; continue; }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += m;
        }
        if (empty) fen += char('0' + empty);
        if (rank) fen += '/';
    }
    fen += (data[6] & 1) ? " b - - 0 1" : " w - - 0 1";
    if (!setup_fen_line(fen.c_str(), nullptr, 0, true)) return 0;

    mkdir("tb", 0755);
    remove_tables();
    const uint8_t* content = data + 7;
    const size_t content_size = size - 7;
    write_table("tb/KK.tbw", content, 0, 1);
    for (const char* ext : {".tbw", ".tbb"}) {
        const std::string path = std::string("tb/") + c.name + ext;
        switch (kind) {
        case 0: write_table(path, content, 0, 0); break;            // empty
        case 1: mkdir(path.c_str(), 0755); break;                   // a directory
        case 2: break;                                              // missing
        case 3: write_table(path, content, content_size, (size_t)c.size / 2); break;
        case 4: write_table(path, content, content_size, (size_t)c.size - 1); break;
        default: write_table(path, content, content_size, (size_t)c.size); break;
        }
    }
    std::snprintf(tablebase_dir, sizeof tablebase_dir, "%s", "tb");
    use_tablebase = tablebase_exists();
    tablebase_forget();

    int value = 0;
    exact_eval(value);
    // every child position, then a short search that reads the tables
    legal_movegen();
    for (int i = stp->first_move; i < stp->last_move; i++) {
        if (!playmove(movelist[i])) continue;
        if (!stp->moved_into_check) exact_eval(value);
        undomove();
    }
    if (kind >= 5) {
        const int saved_depth = depth_allowed;
        depth_allowed = 3;
        time_allowed = 1000000;
        static bool tables = false;
        if (!tables) {
            do_command("set size trans_hash 1M");
            do_command("set trans on");
            tables = true;
        }
        legal_movegen();
        if (stp->last_move > stp->first_move) {
            int index = stp->first_move;
            const Search_Observer outside = search_observer;
            search_observer.poll = enough_nodes;
            brute_force_search(index, 0xFFFFFFFFu);
            search_observer = outside;
        }
        depth_allowed = saved_depth;
    }
    tablebase_forget();
    use_tablebase = false;
    fuzz_start_position();
    return 0;
}
