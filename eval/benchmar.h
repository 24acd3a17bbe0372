#ifndef ZOLT_EVAL_BENCHMAR_H
#define ZOLT_EVAL_BENCHMAR_H

// Developer measurements printed on standard output.

// Raw speed in the current position: move generation, make/unmake and
// evaluation; four lines.
void speed_benchmark();

// Solves the positions of a test file with the full search and scores the
// answers. The file holds records of "[Black ...]" (key moves) and
// "[FEN ...]" lines ended by a '*' line, or EPD lines (four FEN fields with
// "bm"/"am" and "id" operations), one record per line. Records numbered from
// first_record on are searched, records of them, seconds each.
void benchmark(const char* file, int first_record, int records, int seconds = 60);

#endif
