/*
 * Picks odd table sizes and handles C strings in place. Both size functions turn n into an odd
 * starting candidate and share search_down, which steps down by 2 until passes_prime_test accepts
 * one or the candidate is 1 or less. The string helpers that change their text need a writable,
 * terminated buffer.
 */
#include "control/util.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "control/main.h"

bool passes_prime_test(int32_t c) {
    int32_t bound = static_cast<int32_t>(std::sqrt(static_cast<double>(c)));
    // Even divisors are not tried, so the callers here pass odd candidates; 35 passes, as its
    // bound is 5 and only 3 is tried.
    for (int32_t d = 3; d < bound; d += 2)
        if (c % d == 0) return false;
    return true;
}

static int32_t search_down(int32_t c) {
    while (c > 1 && !passes_prime_test(c)) c -= 2;
    return c;
}

int32_t prime_le(int32_t n) {
    // For n = 28 this gives 27, which 3 divides, so the search returns 25.
    int32_t c = n - 1;
    if (c % 2 == 0) c--;
    return search_down(c);
}

int32_t prime_le_eq(int32_t n) {
    int32_t c = (n % 2 != 0) ? n : n - 1;
    return search_down(c);
}

char* strskip(char* text, const char* pattern) {
    char* p = std::strstr(text, pattern);
    if (p == nullptr) {
        char message[400];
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
    for (; *text; text++) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

int strip_eol(char* text) {
    int n = static_cast<int>(std::strlen(text));
    // "ab\r\n" becomes "ab" and returns 3; an empty line returns 1, empty text 0.
    if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') {
        text[n - 2] = '\n';
        text[n - 1] = '\0';
        n--;
    }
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
