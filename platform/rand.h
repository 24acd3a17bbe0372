#ifndef ZOLT_PLATFORM_RAND_H
#define ZOLT_PLATFORM_RAND_H

#include <cstdint>

// The program's random generator: three linear congruential generators with
// a shuffle table. The position-key tables, and with them every opening book
// and ECO file, are drawn from this sequence, so it must stay bit for bit the
// same. A negative seed restarts the sequence from that seed and sets the seed
// to 1; a non-negative seed continues it.
float ran1(int32_t* seed);

#endif
