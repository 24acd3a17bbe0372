#include "platform/rand.h"

static const int32_t M1 = 259200, IA1 = 7141, IC1 = 54773;
static const int32_t M2 = 134456, IA2 = 8121, IC2 = 28411;
static const int32_t M3 = 243000, IA3 = 4561, IC3 = 51349;
static const double RM1 = 1.0 / M1;
static const double RM2 = 1.0 / M2;

static int32_t ix1, ix2, ix3;
static float r[98];  // r[1..97]
static bool iff = false;

// The products stay below 2^31: IA1 * M1 < 1.9e9, IA2 * M2 < 1.1e9, IA3 * M3 < 1.2e9.
float ran1(int32_t* seed) {
    if (*seed < 0 || !iff) {
        iff = true;
        // Computed in 64 bits so that a seed near the 32-bit limit cannot overflow.
        ix1 = static_cast<int32_t>((static_cast<int64_t>(IC1) - *seed) % M1);
        ix1 = (IA1 * ix1 + IC1) % M1;
        ix2 = ix1 % M2;
        ix1 = (IA1 * ix1 + IC1) % M1;
        ix3 = ix1 % M3;
        for (int j = 1; j <= 97; j++) {
            ix1 = (IA1 * ix1 + IC1) % M1;
            ix2 = (IA2 * ix2 + IC2) % M2;
            r[j] = static_cast<float>((ix1 + ix2 * RM2) * RM1);
        }
        *seed = 1;
    }
    ix1 = (IA1 * ix1 + IC1) % M1;
    ix2 = (IA2 * ix2 + IC2) % M2;
    ix3 = (IA3 * ix3 + IC3) % M3;
    int j = 1 + (97 * ix3) / M3;
    float temp = r[j];
    r[j] = static_cast<float>((ix1 + ix2 * RM2) * RM1);
    return temp;
}
