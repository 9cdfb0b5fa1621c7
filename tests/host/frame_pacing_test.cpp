// The figures --frame-stats prints: the nearest-rank median and 99th
// percentile at every count of intervals (the rank ceil(p n), 1-based, of
// the intervals in order), and the chain of intervals that a frame not
// shown breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "host/frame_pacing.h"

namespace {

TEST(HostFramePacingRanks, TheMedianAndThe99thAreTheNearestRanksAtEveryCount) {
  std::mt19937 rng(5);
  for (long n = 1; n <= 450; n++) {
    // The intervals 1, 2 ... n ms in a shuffled order: a rank is its value.
    std::vector<double> ms;
    for (long i = 1; i <= n; i++) ms.push_back((double)i);
    std::shuffle(ms.begin(), ms.end(), rng);
    FramePacing p = PacingOf(ms);
    const long median_rank = (n + 1) / 2, p99_rank = (99 * n + 99) / 100;
    EXPECT_EQ(p.intervals, n);
    EXPECT_EQ(p.median_ms, (double)median_rank) << n << " intervals";
    EXPECT_EQ(p.p99_ms, (double)p99_rank) << n << " intervals";
    EXPECT_EQ(p.max_ms, (double)n);
  }
}

// The intervals measured so far, past the start-up that PacingSoFar leaves
// out: the chain is broken and then enough frames shown to pass it.
long IntervalsPastStartUp(void) {
  NoteFrameNotShown();
  for (int i = 0; i < 62; i++) NoteFrameShown();
  return PacingSoFar().intervals;
}

TEST(HostFramePacingChain, AFrameNotShownBreaksTheChainUntilTheNextIsShown) {
  long base = IntervalsPastStartUp();
  ASSERT_GT(base, 0);
  NoteFrameShown();
  NoteFrameShown();
  EXPECT_EQ(PacingSoFar().intervals, base + 2) << "each frame shown, one interval more";
  // Not shown: the next frame shown starts a new chain, measuring nothing
  // across the gap; the one after it measures again.
  NoteFrameNotShown();
  NoteFrameShown();
  EXPECT_EQ(PacingSoFar().intervals, base + 2);
  NoteFrameShown();
  EXPECT_EQ(PacingSoFar().intervals, base + 3);
  // Several not shown in a row are one break.
  NoteFrameNotShown();
  NoteFrameNotShown();
  NoteFrameShown();
  NoteFrameShown();
  EXPECT_EQ(PacingSoFar().intervals, base + 4);
}

}  // namespace
