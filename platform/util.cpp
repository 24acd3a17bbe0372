/*
 * Small helpers that search, pad, trim, lower-case and print C strings, changing the caller's own
 * buffer where they change anything.
 */
#include "platform/util.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/fatal.h"

char* strskip(char* text, const char* pattern) {
    char* p = std::strstr(text, pattern);
    if (p == nullptr) {
        char message[400];
        // Each %.150s caps its text at 150 characters, so the whole text fits in message.
        std::snprintf(message, sizeof message, "String %.150s not found in %.150s \n", pattern,
                      text);
        Exit(message, 0);
    }
    return p + std::strlen(pattern);
}

void strleft(char* text, int width) {
    int n = static_cast<int>(std::strlen(text));
    for (int i = n; i < width; i++) text[i] = ' ';
    text[width] = '\0';
}

void to_lower(char* text) {
    // tolower needs an unsigned char value; a negative char would lie outside its range.
    for (; *text; text++) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

int strip_eol(char* text) {
    int n = static_cast<int>(std::strlen(text));
    if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') {
        text[n - 2] = '\n';
        text[n - 1] = '\0';
        n--;
    }
    // Both "ab\r\n" and "ab\n" return 3 and "ab" returns 2, so a blank line (1) differs from empty
    // text (0).
    int before = n;
    if (n >= 1 && text[n - 1] == '\n') text[n - 1] = '\0';
    return before;
}

void print_boolean(const char* prefix, bool value, const char* suffix) {
    std::printf("%s%s%s", prefix, value ? "TRUE" : "FALSE", suffix);
}

void print_binary(unsigned value, int bits) {
    for (int i = bits - 1; i >= 0; i--) std::printf("%d", (value >> i) & 1);
    std::printf(" ");
}
