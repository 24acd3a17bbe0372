#ifndef ZOLT_PLATFORM_UTIL_H
#define ZOLT_PLATFORM_UTIL_H

#include <cstdint>

// The position just after the first occurrence of pattern in text; a missing
// pattern is fatal ("String %s not found in %s").
char*   strskip(char* text, const char* pattern);
// Pads text with spaces to exactly width characters, or cuts it there (in
// place; the buffer must hold width + 1 characters).
void    strleft(char* text, int width);
void    to_lower(char* text);
// Turns a final "\r\n" into "\n", then removes a final "\n"; returns the
// length before that last removal.
int     strip_eol(char* text);

void    print_boolean(const char* prefix, bool value, const char* suffix);
void    print_binary(unsigned value, int bits);

#endif
