/*
 * Tests the class rules per class code: the hit-point die, swings per round at two levels, hiding
 * and dispelling. A parameterized suite runs one instance per row. It also checks which classes
 * are offered, in list order with names and abbreviations, and that ApplyClassGifts sets
 * class-specific fields.
 */
#include "core/classes.h"

#include <gtest/gtest.h>

#include "core/helpers.h"

namespace quorvath {
namespace {

// Every class code with its level hit-point die at 生命力 10, its swings at
// levels 1 and 60, whether it hides, and whether it dispels at levels 9 and
// 10. The codes that are not classes must behave as "no class".
struct ClassCase {
  int code;
  int die;
  int swingsLevel1;
  int swingsLevel60;
  bool hides;
  bool dispels9;
  bool dispels10;
};

class ClassRows : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ClassRows, DieSwingsAndGifts) {
  const ClassCase& k = GetParam();
  Character c;
  // Vitality is fixed at 10 so the die column is comparable across every row.
  c.Class = static_cast<Integer>(k.code);
  c.Vitality = 10;
  EXPECT_EQ(HitDieSize(c), k.die);
  EXPECT_EQ(SwingsPerRound(k.code, 1), k.swingsLevel1);
  EXPECT_EQ(SwingsPerRound(k.code, 60), k.swingsLevel60);
  EXPECT_EQ(MayHide(k.code), k.hides);
  EXPECT_EQ(MayDispel(k.code, 9), k.dispels9);
  EXPECT_EQ(MayDispel(k.code, 10), k.dispels10);
}

// Codes 64, 2048 and 4096 get 0 swings, like the non-class codes 0 and 3. Code 1024 starts with 2
// swings at level 1.
INSTANTIATE_TEST_SUITE_P(
    Classes, ClassRows,
    ::testing::Values(
        ClassCase{1, 13, 1, 10, false, false, false}, ClassCase{2, 6, 1, 6, false, false, false},
        ClassCase{4, 12, 1, 7, false, true, true}, ClassCase{8, 10, 1, 10, true, false, false},
        ClassCase{16, 6, 1, 6, false, false, false}, ClassCase{32, 11, 1, 7, true, false, false},
        ClassCase{64, 11, 0, 0, false, false, false}, ClassCase{128, 12, 1, 10, false, false, true},
        ClassCase{256, 12, 1, 12, false, false, false}, ClassCase{512, 12, 1, 10, false, false, true},
        ClassCase{1024, 10, 2, 12, true, false, false}, ClassCase{2048, 13, 0, 0, false, false, false},
        ClassCase{4096, 11, 0, 0, false, false, false}, ClassCase{8192, 11, 1, 7, false, false, false},
        ClassCase{16384, 10, 1, 10, false, false, false}, ClassCase{0, 12, 0, 0, false, false, false},
        ClassCase{3, 12, 0, 0, false, false, false}));

TEST(ClassTable, OfferedClassesAreTheTwelveNamedOnesInListOrder) {
  std::vector<int> offered;
  for (const ClassInfo& row : ClassTable()) {
    if (!row.offered) continue;
    offered.push_back(row.code);
    EXPECT_FALSE(ClassName(row.code).empty()) << row.code;
    EXPECT_STRNE(row.abbrev, "") << row.code;
  }
  // Offered order is not code order: 32 comes after 1024, and 64, though in the table, is not
  // offered.
  EXPECT_EQ(offered, (std::vector<int>{1, 2, 4, 8, 16, 128, 256, 512, 1024, 32, 8192, 16384}));
  EXPECT_EQ(ClassName(64), "");
  // 5, two class bits together, is no class.
  EXPECT_EQ(FindClass(5), nullptr);
}

// The samurai gains resistance 12 at 100 and no ninja flag, while the ninja gets the flag at -1
// and no resistance 12.
TEST(ClassTable, GiftsFollowTheClass) {
  Character samurai;
  samurai.Class = kClassSamurai;
  ApplyClassGifts(samurai);
  EXPECT_EQ(samurai.Resist[12], 100);
  EXPECT_EQ(samurai.NinjaFlag, 0);
  Character ninja;
  ninja.Class = kClassNinja;
  ApplyClassGifts(ninja);
  EXPECT_EQ(ninja.NinjaFlag, -1);
  EXPECT_EQ(ninja.Resist[12], 0);
}

}  // namespace
}  // namespace quorvath
