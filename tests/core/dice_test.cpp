#include "core/dice.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace quorvath {
namespace {

TEST(Dice, DegenerateRolls) {
  Dice dice(1);
  EXPECT_EQ(dice.Roll(0, 6, 3), 3);
  EXPECT_EQ(dice.Roll(-2, 6, -1), -1);
  EXPECT_EQ(dice.Roll(2, 1, 0), 2);
  EXPECT_EQ(dice.Roll(3, 0, 0), 3) << "a die of no sides counts as one side";
  EXPECT_EQ(dice.Roll(1, -5, 10), 11);
}

// Every die stays within 1..s and every face turns up.
TEST(Dice, DiceAreFairAndInRange) {
  for (const std::uint64_t seed : {1ULL, 20261212ULL}) {
    Dice dice(seed);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 6000; ++i) {
      const Long r = dice.Roll(1, 6, 0);
      ASSERT_GE(r, 1) << "seed " << seed;
      ASSERT_LE(r, 6) << "seed " << seed;
      ++seen[r];
    }
    for (int face = 1; face <= 6; ++face) EXPECT_GT(seen[face], 800) << "face " << face << " seed " << seed;
  }
}

// Rolls taken in quick succession do not repeat each other, and one seed
// gives one sequence.
TEST(Dice, OneEngineSeededOnce) {
  Dice a(7);
  Dice b(7);
  std::vector<Long> first;
  for (int i = 0; i < 50; ++i) first.push_back(a.Roll(1, 100, 0));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(b.Roll(1, 100, 0), first[i]);
  int repeats = 0;
  for (int i = 1; i < 50; ++i) repeats += first[i] == first[i - 1] ? 1 : 0;
  EXPECT_LT(repeats, 5);
}

TEST(Dice, ScriptedResultsComeFirstInOrder) {
  Dice dice(1);
  dice.Script({4, 17});
  EXPECT_EQ(dice.Roll(0, 6, 9), 9) << "a roll of no dice leaves the script alone";
  EXPECT_EQ(dice.Roll(1, 6, 0), 4);
  EXPECT_EQ(dice.Roll(3, 8, 0), 17);
  EXPECT_EQ(dice.ScriptLeft(), 0U);
  const Long r = dice.Roll(1, 6, 0);
  EXPECT_TRUE(r >= 1 && r <= 6);
}

// Sums past the Long range stop at its end instead of wrapping round; every
// case is past the end whatever the dice show.
TEST(Dice, HugeRollsStopAtTheLongRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr Long kLongMax = std::numeric_limits<Long>::max();
  struct Case {
    int n, s, b;
    Long expected;
  };
  const Case cases[] = {
      {100, 6, kMax - 10, kLongMax},  // at least 90 past the end
      {2, kMax, kMax, kLongMax},      // every term at or near the end
      {1, 1, std::numeric_limits<int>::min(),
       std::numeric_limits<Long>::min() + 1},  // near the bottom, no wrap
  };
  Dice dice(3);
  for (const Case& c : cases) {
    EXPECT_EQ(dice.Roll(c.n, c.s, c.b), c.expected) << c.n << "d" << c.s << "+" << c.b << " seed 3";
  }
}

}  // namespace
}  // namespace quorvath
