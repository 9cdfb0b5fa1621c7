// The program's own pseudo-random generator, the same on every platform so
// that a seed gives the same game everywhere.
#pragma once

namespace qrt {
void srand(unsigned seed);
int random(int n);  // uniform from 0 to n - 1
}  // namespace qrt
