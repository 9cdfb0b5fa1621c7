// The dense sweeps (sweep/sweep.h): every result within one ulp of the
// system's libm, and after the game's cast the same floats as the earlier
// implementation gave, whose digests of the same sweeps are recorded here.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/math/sweep/functions.h"
#include "tests/math/sweep/sweep.h"

namespace {

// The earlier implementation's results on the sweeps, cast as the game
// casts them: facts of the game's behaviour, which stored demos hold.
const std::map<std::string, uint64_t> kEarlierDigests = {
    {"sin of degrees", 0xac279185bac9dd59ull},    {"cos of degrees", 0x8dad411bba6520a1ull},
    {"sin of radians", 0x3e6be42c27a230f1ull},    {"cos of radians", 0x86393001296cffa7ull},
    {"asin in degrees", 0xe635a9c11b4daf65ull},   {"atan", 0xe54c12f052ed2e61ull},
    {"sin, whole range", 0x40927bffd9d9ce71ull},  {"cos, whole range", 0x3fc1e5415c828261ull},
    {"asin, whole range", 0xf756be45c2bfc27bull},
};

TEST(MathSweep, EveryResultIsWithinOneUlpOfLibmAndCastsToTheEarlierFloats) {
  const auto sweeps = math_sweep::RunSweeps<math_sweep::Ours, math_sweep::SystemLibm>(1, true);
  ASSERT_EQ(sweeps.size(), kEarlierDigests.size());
  for (const math_sweep::Sweep& s : sweeps) {
    SCOPED_TRACE(s.name);
    EXPECT_GT(s.result.count, 1000000u);
    EXPECT_LE(s.result.worst_ulps, 1u) << "at " << s.result.worst_at;
    EXPECT_EQ(s.result.digest, kEarlierDigests.at(s.name));
  }
}

}  // namespace
