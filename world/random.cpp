// The serve and the paddle kick draw from this generator; its state is
// seeded once at start-up (the calendar time, or the seed a test asks for).
#include "world/random.h"

#include <cstdint>

namespace qrt {

static uint32_t state = 1;

void srand(unsigned seed) { state = seed; }

// One draw, 0 to 32767. Unsigned arithmetic wraps modulo 2^32 by itself.
static int Draw(void) {
  state = state * 214013u + 2531011u;
  return (int)((state >> 16) & 0x7FFF);
}

int random(int n) {
  int draw = Draw();
  // A range of no numbers cannot be drawn from; answer 0 rather than divide
  // by zero. The game itself always asks for 7, 10, 90 or 180.
  if (n <= 0) return 0;
  return draw % n;
}

}  // namespace qrt
