// Standard set-ups.
#ifndef ZOLT_POSITION_SETUP_H
#define ZOLT_POSITION_SETUP_H

void setup_initial_position();
void setup_fischerandom();

#endif
