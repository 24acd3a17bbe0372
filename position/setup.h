// Standard set-ups.
#ifndef ZOLT_POSITION_SETUP_H
#define ZOLT_POSITION_SETUP_H

void setup_initial_position();
void setup_fischerandom();

// White's back rank of a random set-up, files a..h, from six draws in [0, 1]
// ("RNBQKBNR" letters): king on b..g, a rook on each side of it, bishops on
// squares of both colours.
void random_back_rank(char row[9], float (*draw)());

#endif
