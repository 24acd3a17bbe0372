#include "platform/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

static const char* const marks[] = {"warning:", "error "};

bool is_message_start(const char* text, int length, bool* decided) {
    bool possible = false;
    for (const char* mark : marks) {
        const int n = (int)std::strlen(mark);
        const int k = length < n ? length : n;
        if (std::strncmp(text, mark, k) != 0) continue;
        if (length >= n) {
            *decided = true;
            return true;
        }
        possible = true;
    }
    *decided = !possible;
    return false;
}

static void write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= (size_t)n;
    }
}

// The line being written: its start is held until it tells where the line
// goes. Plain data, as the last flush comes after the static objects are gone.
struct Line_State {
    bool at_start;
    int  fd;
    char start[16];
    int  length;
};
static Line_State line = {true, STDOUT_FILENO, {0}, 0};

static ssize_t routed_write(void*, const char* data, size_t size) {
    size_t i = 0;
    while (i < size) {
        if (line.at_start) {
            // collect the start of the line until it is known
            while (i < size && data[i] != '\n') {
                line.start[line.length++] = data[i++];
                bool decided = false;
                const bool message = is_message_start(line.start, line.length, &decided);
                if (decided) {
                    line.fd = message ? STDERR_FILENO : STDOUT_FILENO;
                    line.at_start = false;
                    break;
                }
            }
            if (line.at_start && i < size) {   // a line end before it was known: output
                line.fd = STDOUT_FILENO;
                line.at_start = false;
            }
            if (line.at_start) break;          // still open: wait for more
            write_all(line.fd, line.start, (size_t)line.length);
            line.length = 0;
        }
        const char* end = static_cast<const char*>(std::memchr(data + i, '\n', size - i));
        const size_t n = end ? (size_t)(end - (data + i)) + 1 : size - i;
        write_all(line.fd, data + i, n);
        i += n;
        if (end) {
            line.at_start = true;
            line.fd = STDOUT_FILENO;
        }
    }
    return (ssize_t)size;
}

static int routed_close(void*) {
    write_all(STDOUT_FILENO, line.start, (size_t)line.length);
    line.length = 0;
    return 0;
}

void route_messages_to_stderr() {
    cookie_io_functions_t functions = {nullptr, routed_write, nullptr, routed_close};
    FILE* routed = fopencookie(nullptr, "w", functions);
    if (routed == nullptr) return;
    std::fflush(stdout);
    // buffered as standard output was: by lines on a terminal, in blocks otherwise
    setvbuf(routed, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
    stdout = routed;
}
