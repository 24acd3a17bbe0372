// Shared set-up of the fuzz targets: a scratch working directory, the
// engine's tables initialised once, output silenced, and helpers that turn
// the fuzzer's bytes into files and lines.
#ifndef ZOLT_TOOLS_FUZZ_COMMON_H
#define ZOLT_TOOLS_FUZZ_COMMON_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "control/main.h"
#include "position/movegen.h"
#include "position/board.h"
#include "position/setup.h"
#include "search/brute.h"
#include "search/observer.h"
#include "search/time.h"

inline void fuzz_init() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char dir[] = "/tmp/zolt-fuzz-XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) std::abort();
    if (std::getenv("ZOLT_FUZZ_VERBOSE") == nullptr) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    }
    init_all();
}

inline void fuzz_start_position() {
    setup_initial_position();
    legal_movegen();
}

inline void fuzz_write_file(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// The input split at line ends (no line end kept); NUL bytes end a line's text.
inline std::vector<std::string> fuzz_lines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == '\n') {
            lines.push_back(line.c_str());
            line.clear();
        } else {
            line += char(data[i]);
        }
    }
    if (!line.empty()) lines.push_back(line.c_str());
    return lines;
}

// A search of the current position to depth 3, stopped after 200,000 nodes:
// run after inputs that change the table sizes, so that the tables they made
// are probed and filled.
inline bool fuzz_enough_nodes(bool) {
    return (long long)count_fnodes + count_lnodes + count_qnodes > 200000;
}
inline void fuzz_short_search() {
    const int saved_depth = depth_allowed;
    const int32_t saved_time = time_allowed;
    depth_allowed = 3;
    time_allowed = 1000000;
    legal_movegen();
    if (stp->last_move > stp->first_move) {
        int index = stp->first_move;
        const Search_Observer outside = search_observer;
        search_observer.poll = fuzz_enough_nodes;
        brute_force_search(index, 0xFFFFFFFFu);
        search_observer = outside;
    }
    depth_allowed = saved_depth;
    time_allowed = saved_time;
}

#define FUZZ_INITIALIZE                                               \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {              \
        fuzz_init();                                                  \
        return 0;                                                     \
    }

#endif
