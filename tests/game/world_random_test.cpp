// The program's own generator gives the same numbers on every platform.
#include <gtest/gtest.h>

#include <set>

#include "world/random.h"

TEST(Random, SeedGivesTheKnownSequence) {
  // state = state * 214013 + 2531011 (mod 2^32); draw = bits 16..30.
  qrt::srand(1);
  // Seed 1 steps to 214013 + 2531011 = 2745024, whose bits from 16 up are 41. The range 32768
  // spans all 15 bits of a draw, so the modulo leaves it whole.
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
  for (int want : expected) EXPECT_EQ(qrt::random(32768), want);
  qrt::srand(0);
  EXPECT_EQ(qrt::random(32768), 38);
  EXPECT_EQ(qrt::random(32768), 7719);
}

TEST(Random, DrawIsTakenModuloTheRange) {
  qrt::srand(1);
  // The three ranges differ, yet the draws beneath are still 41, 18467 and 6334: the range plays
  // no part in stepping the state.
  EXPECT_EQ(qrt::random(10), 41 % 10);
  EXPECT_EQ(qrt::random(180), 18467 % 180);
  EXPECT_EQ(qrt::random(7), 6334 % 7);
}

TEST(Random, ReseedingRepeatsTheSequence) {
  qrt::srand(123456789u);
  int first[50];
  for (int& v : first) v = qrt::random(1000);
  qrt::srand(123456789u);
  for (int v : first) EXPECT_EQ(qrt::random(1000), v);
}

TEST(Random, StaysInRangeAndReachesEveryValue) {
  qrt::srand(0xFFFFFFFFu);  // the state wraps from the first step
  std::set<int> seen;
  for (int i = 0; i < 100000; i++) {
    int v = qrt::random(180);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 180);
    seen.insert(v);
  }
  // About 555 draws fall to each value, and the fixed seed makes the outcome repeatable.
  EXPECT_EQ(seen.size(), 180u);
}

TEST(Random, EmptyRangeGivesZeroInsteadOfDividingByZero) {
  qrt::srand(5);
  EXPECT_EQ(qrt::random(0), 0);
  EXPECT_EQ(qrt::random(-3), 0);
}
