// Prints the digests of the math sweeps (sweep.h) as this build computes
// them, every value or, with a number N, every Nth of each sweep: the
// browser and Windows builds run it to compare with the native build.
#include <cstdio>
#include <cstdlib>

#include "tests/math/sweep/functions.h"
#include "tests/math/sweep/sweep.h"

int main(int argc, char** argv) {
  const long scale = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  if (argc > 2 || scale < 1 || scale > 1000000) {
    std::fprintf(stderr, "usage: qtx_math_sweep [EVERY_NTH, 1 to 1000000]\n");
    return 2;
  }
  using math_sweep::Ours;
  const auto sweeps = math_sweep::RunSweeps<Ours, Ours>(static_cast<uint32_t>(scale), false);
  std::fputs(math_sweep::Describe(sweeps).c_str(), stdout);
  return 0;
}
