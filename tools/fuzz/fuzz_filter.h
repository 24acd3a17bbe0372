// Which command lines the fuzz targets may carry out.
#ifndef ZOLT_TOOLS_FUZZ_FILTER_H
#define ZOLT_TOOLS_FUZZ_FILTER_H

#include <cstdio>
#include <cstring>
#include <string>

inline bool fuzz_command_allowed(const std::string& line) {
    static const char* const skipped[] = {
        "play", "p", "quit", "q", "bm", "correct", "speed", "slave", "annotate", "bench",
        "divide", "perft", "make", "pgn2tga", "rebel", "savebook", "stdin", "ecomake",
        "export", "import", "seed"};
    if (std::strlen(line.c_str()) <= 1) return false;
    char keyword[80] = "";
    std::sscanf(line.c_str(), "%79s", keyword);
    for (const char* s : skipped)
        if (!std::strcmp(keyword, s)) return false;
    if (!std::strcmp(keyword, "set") && (line.find("size") != std::string::npos ||
                                         line.find("t_") != std::string::npos ||
                                         line.find(" t ") != std::string::npos))
        return false;
    return true;
}

#endif
