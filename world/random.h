// The program's own pseudo-random generator, the same on every platform so
// that a seed gives the same game everywhere: a 32-bit linear congruential
// generator (state = state * 214013 + 2531011) whose draws are bits 16 to 30
// of the state.
#pragma once

namespace qrt {
void srand(unsigned seed);
int random(int n);  // uniform from 0 to n - 1; 0 when n is not positive
}  // namespace qrt
