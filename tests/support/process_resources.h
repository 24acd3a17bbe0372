// What the test process holds, to show that long runs give back what they
// take: open file descriptors and mapped memory regions.
#ifndef ZOLT_TESTS_SUPPORT_PROCESS_RESOURCES_H
#define ZOLT_TESTS_SUPPORT_PROCESS_RESOURCES_H

#include <dirent.h>

#include <cstdio>

inline int open_descriptors()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) n++;
        closedir(d);
    }
    return n;
}

inline int mapped_regions()
{
    FILE* f = fopen("/proc/self/maps", "r");
    if (!f) return -1;
    int n = 0;
    for (int c; (c = fgetc(f)) != EOF;)
        if (c == '\n') n++;
    fclose(f);
    return n;
}

#endif
