#ifndef ZOLT_EVAL_TEST_H
#define ZOLT_EVAL_TEST_H

// The engine's self-test: three positions with known answers. On success it
// prints one line; on the first failure it prints what it found and ends the
// program.
void test_correctness();

// The three checks, each on its own position given as six FEN fields.
// They print the board and the complaint and return false when the answer
// is not the expected one.
bool correctness_move_count(const char* const fen[6], int expected);
// Searches four plies with the self-test driver; the value must lie within
// [low, high]; otherwise prints "val = ..." and the complaint.
bool correctness_search_value(const char* const fen[6], int low, int high, const char* complaint);

#endif
