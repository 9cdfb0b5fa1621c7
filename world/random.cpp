// Placeholder.
#include "world/random.h"
namespace qrt {
void srand(unsigned) {}
int random(int) { return 0; }
}  // namespace qrt
