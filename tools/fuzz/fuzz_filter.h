// Which command lines the fuzz targets may carry out.
#ifndef ZOLT_TOOLS_FUZZ_FILTER_H
#define ZOLT_TOOLS_FUZZ_FILTER_H

#include <cstdio>
#include <cstring>
#include <string>

// Table sizes are taken up to 16M, so that a run stays within the fuzzer's
// memory limit; amounts that are no amounts are taken too (they are refused).
inline bool fuzz_size_allowed(const std::string& line) {
    char amount[80] = "";
    if (std::sscanf(line.c_str(), "%*s%*s%*s%79s", amount) != 1) return true;
    long long n = 0;
    size_t i = 0;
    for (; amount[i] >= '0' && amount[i] <= '9' && n < (1LL << 40); i++) n = 10 * n + (amount[i] - '0');
    if (amount[i] == 'K' || amount[i] == 'k') n *= 1024;
    if (amount[i] == 'M' || amount[i] == 'm') n *= 1048576;
    return n <= 16 * 1048576LL;
}

// Whether the line sets a table size.
inline bool fuzz_is_size_line(const std::string& line) {
    char keyword[80] = "", name[80] = "";
    std::sscanf(line.c_str(), "%79s%79s", keyword, name);
    return !std::strcmp(keyword, "set") && !std::strcmp(name, "size");
}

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
    if (!std::strcmp(keyword, "set") &&
        (line.find("t_") != std::string::npos || line.find(" t ") != std::string::npos))
        return false;
    if (fuzz_is_size_line(line)) return fuzz_size_allowed(line);
    return true;
}

#endif
