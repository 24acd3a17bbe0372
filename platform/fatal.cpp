/*
 * Ends the program in a fixed order: close the screen, settle the status, flush the output, print
 * the message. Exit() waits for a key after a message, Exit_now() does not.
 */
#include "platform/fatal.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/display.h"

void (*exit_close_screen)() = nullptr;

void wait_for_key() {
    std::fflush(stdout);
    if (!isatty(STDIN_FILENO)) {
        // Not a terminal: take a character if one is there, otherwise go on
        // (the end of input counts as the key).
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        // The zero timeout makes poll() return at once; 0 means nothing to read and a negative
        // result an error.
        if (poll(&p, 1, 0) <= 0) return;
    }
    std::getchar();
}

int exit_status(int status) {
    return status == 0 && display_screenshot_failures() > 0 ? 1 : status;
}

void Exit(const char* message, int status) {
    if (exit_close_screen) exit_close_screen();
    // Computed after the hook, because closing the screen can add a screenshot failure.
    status = exit_status(status);
    std::fflush(stdout);
    if (message != nullptr && message[0] != '\0') {
        std::fprintf(stderr, "%s \n", message);
        std::fprintf(stderr, "key:");
        wait_for_key();
    }
    std::exit(status);
}

void Exit_now(const char* message, int status) {
    if (exit_close_screen) exit_close_screen();
    std::fflush(stdout);
    if (message != nullptr && message[0] != '\0') std::fprintf(stderr, "%s \n", message);
    std::exit(exit_status(status));
}
