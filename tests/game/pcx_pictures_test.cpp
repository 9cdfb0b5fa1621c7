// The twelve character pictures the build draws: each reads as a 128 by 128
// picture on a transparent ground, both of the reader's layouts are used,
// no two pictures are alike, and the pause sign shows two upright bars.
#include <algorithm>
#include <map>
#include <set>

#include "tests/game/pcx_fixture.h"

namespace {

class BuiltPicturesTest : public ScratchDirTest {
 protected:
  PcxRead Read(const std::string& name) {
    return ReadCaptured(std::string(QTX_BUILD_DATA_DIR) + "/" + name);
  }
};

bool Opaque(uint16_t p) { return (p & 0x8000) != 0; }

}  // namespace

TEST_F(BuiltPicturesTest, EveryPictureIsACharacterOnATransparentGround) {
  std::map<std::string, int> layouts;
  std::set<std::vector<uint16_t>> seen;
  for (const char* name : kCharPictures) {
    PcxRead r = Read(name);
    ASSERT_EQ(r.ok, 1) << name;
    ASSERT_EQ(r.w, 128) << name;
    ASSERT_EQ(r.h, 128) << name;
    layouts[r.lines.at(2)]++;
    // The corners are ground; the character covers a fair share of the
    // picture, so that it reads at 32 by 32.
    for (int corner : {0, 127, 127 * 128, 128 * 128 - 1}) EXPECT_EQ(r.pix[corner], 0) << name;
    long opaque = std::count_if(r.pix.begin(), r.pix.end(), Opaque);
    EXPECT_GT(opaque, 128 * 128 / 20) << name;
    // Only white is transparent: every other pixel is opaque, never a
    // colour that would vanish against the white it was drawn on.
    for (uint16_t p : r.pix) ASSERT_TRUE(p == 0 || (Opaque(p) && p != 0xFFFF)) << name;
    EXPECT_TRUE(seen.insert(r.pix).second) << name << " is a copy of another picture";
  }
  EXPECT_GT(layouts["Using eof palette"], 0);
  EXPECT_GT(layouts["Using 24 bit color"], 0);
  EXPECT_EQ(layouts["Using eof palette"] + layouts["Using 24 bit color"], 12);
}

TEST_F(BuiltPicturesTest, ThePauseSignShowsTwoBars) {
  PcxRead r = Read("paused.pcx");
  ASSERT_EQ(r.ok, 1);
  // Across the middle of the bars: ground, bar, gap, bar, ground.
  const uint16_t* row = &r.pix[50 * 128];
  std::vector<bool> runs;
  for (int x = 0; x < 128; x++)
    if (runs.empty() || runs.back() != Opaque(row[x])) runs.push_back(Opaque(row[x]));
  EXPECT_EQ(runs, (std::vector<bool>{false, true, false, true, false}));
  EXPECT_FALSE(Opaque(row[64]));
}
