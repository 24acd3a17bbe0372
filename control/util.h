#ifndef ZOLT_CONTROL_UTIL_H
#define ZOLT_CONTROL_UTIL_H

#include <cstdint>

// Hash-table sizes: the largest candidate below n (prime_le) or at most n
// (prime_le_eq) that passes the program's prime test. The test is strict in
// its bound (no odd divisor d with 3 <= d < trunc(sqrt(c))), so squares of
// primes such as 9 and 25 pass; stored table files depend on exactly these
// sizes.
int32_t prime_le(int32_t n);
int32_t prime_le_eq(int32_t n);
bool    passes_prime_test(int32_t c);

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
