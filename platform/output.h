#ifndef ZOLT_PLATFORM_OUTPUT_H
#define ZOLT_PLATFORM_OUTPUT_H

// The program's messages and its output apart: every module prints its
// warnings as lines "warning: ..." (and the move parser its "error ..."
// report) with printf, beside the output proper (the console's answers,
// boards, counts, reports). Started by the program, standard output passes
// every line that begins so to standard error instead, whole and in order
// with the rest, so that a script reading the output sees no message, and a
// terminal still shows both.
void route_messages_to_stderr();

// Whether a line that begins with text is a message (text may be a start
// shorter than the marks: then whether it can still become one).
bool is_message_start(const char* text, int length, bool* decided);

#endif
