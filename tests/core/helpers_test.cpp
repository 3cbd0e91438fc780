/*
 * Checks the rule helpers against fixed numbers. It covers experience thresholds, level drain
 * driven by scripted dice rolls, status, class, race and kind words, party gathering and
 * alignment, equip masks and closing gaps in a character's item slots. Each test builds its own
 * Game on the heap, so no state carries from one test to the next. Dice results are queued with
 * Script in the order the code consumes them.
 */
#include "core/helpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvath {
namespace {

// One row of the threshold table: the level, a single class bit, and the experience ExpForLevel
// must return for that pair.
struct ExpCase {
  int level;
  int classBit;
  Long expected;
};

// Class values that are not one known bit (64, 2048, or 3 as two bits together) and negative
// levels give 0. Levels past the table keep growing: the level-22 row expects 5864084 + 2 * 813930
// = 7491944. A huge level stops at INT32_MAX instead of overflowing.
TEST(ExpForLevel, TableAndBeyond) {
  const ExpCase cases[] = {
      {0, 1, 0},
      {1, 1, 1000},
      {1, 1024, 1800},
      {5, 1024, 44444},
      {13, 16, 1000819},
      {20, 8, 3424093},
      {21, 8, 4740967},  // B jumps above the level-20 total
      {21, 1, 4634528},
      {22, 1024, 5864084 + 2 * 813930},
      {20, 16384, 4404939},
      {5, 64, 0},  // class bits without a column
      {5, 2048, 0},
      {5, 3, 0},
      {-1, 1, 0},
      {30000, 16, INT32_MAX},  // stops at the file's limit, never wraps
  };
  for (const auto& c : cases) {
    // The streamed level and class name the failing row, because one loop covers every case.
    EXPECT_EQ(ExpForLevel(c.level, c.classBit), c.expected) << "level " << c.level << " class " << c.classBit;
  }
}

// Level 1 is the floor. Draining a level there keeps Level at 1 but zeroes Exp, and the first roll
// of 3 still costs one point of MaxHP (10 to 9).
TEST(DrainLevels, LevelOneStaysAtOneWithNoExperience) {
  auto game = std::make_unique<Game>();
  Character c;
  c.Level = 1;
  c.Exp = 500;
  c.Class = 1;
  c.Vitality = 10;
  c.HP = c.MaxHP = 10;
  // The first roll feeds the hit-point loss. Six attribute rolls follow, and since none is a 1, no
  // attribute drops.
  game->dice.Script({3, 2, 2, 2, 2, 2, 2});
  DrainLevels(*game, c, 1);
  EXPECT_EQ(c.Level, 1);
  EXPECT_EQ(c.Exp, 0);
  EXPECT_EQ(c.MaxHP, 9);
}

// The class die roll picks the hit points lost; the attribute rolls of 1
// each take a point, but never below 0.
TEST(DrainLevels, HitPointsAndAttributes) {
  // r is the first roll and lost is the MaxHP the drain must remove.
  struct Case {
    Long r;
    std::initializer_list<Long> extra;  // further rolls the hit-point table asks for
    Long lost;
  };
  // For r from 4 to 9 the loss comes from r alone (4 costs 1, 5 costs 5, 7 costs 2, 9 costs 3).
  // From 10 up, one more roll is drawn and that roll is the loss, so 10 then 4 costs 4.
  const Case cases[] = {{4, {}, 1}, {5, {}, 5}, {7, {}, 2}, {9, {}, 3}, {10, {4}, 4}, {12, {9}, 9}, {22, {30}, 30}};
  for (const auto& k : cases) {
    auto game = std::make_unique<Game>();
    Character c;
    c.Level = 5;
    c.Class = 2;  // Wiz: die of Vitality / 1.5
    c.Vitality = 15;
    c.Str = 0;
    c.IQ = 12;
    c.HP = 40;
    c.MaxHP = 40;
    game->dice.Script({k.r});
    game->dice.Script(k.extra);
    game->dice.Script({1, 1, 2, 2, 2, 2});  // Str (already 0) and IQ roll a 1
    DrainLevels(*game, c, 1);
    EXPECT_EQ(c.MaxHP, 40 - k.lost) << "r = " << k.r;
    // HP is reset to the new MaxHP, not just reduced by the loss.
    EXPECT_EQ(c.HP, c.MaxHP);
    EXPECT_EQ(c.Str, 0);
    EXPECT_EQ(c.IQ, 11);
    EXPECT_EQ(c.Level, 4);
    // After the drain Exp equals the threshold of the level below the new one: from level 5 to
    // level 4, Exp becomes ExpForLevel(3, 2).
    EXPECT_EQ(c.Exp, ExpForLevel(3, 2));
    // An empty script proves the code drew exactly the rolls listed: no extra roll for r below 10,
    // and one extra from 10 up.
    EXPECT_EQ(game->dice.ScriptLeft(), 0U) << "r = " << k.r;
  }
}

// Two levels are drained from a MaxHP of only 3. The result is clamped to 1 instead of reaching 0
// or below, and HP follows it down to 1.
TEST(DrainLevels, HitPointsStayAtLeastOne) {
  auto game = std::make_unique<Game>();
  Character c;
  c.Level = 3;
  c.Class = 1;
  c.Vitality = 18;
  c.HP = 2;
  c.MaxHP = 3;
  game->dice.Script({5, 2, 2, 2, 2, 2, 2, 5, 2, 2, 2, 2, 2, 2});
  DrainLevels(*game, c, 2);
  EXPECT_EQ(c.MaxHP, 1);
  EXPECT_EQ(c.HP, 1);
  EXPECT_EQ(c.Level, 1);
}

// Each case sets a bit together with the one ranked next and expects the first bit's word. The
// list therefore fixes the priority 0x400, 0x200, 0x20, 0x10, 0x8, 0x1000, 0x2, 0x1, 0x4, 0x40,
// 0x100. Zero and 0x800 alone give an empty word.
TEST(Names, StatusWordTakesTheWorstBitInOrder) {
  const std::pair<int, const char*> cases[] = {
      {0, ""},          {0x400 | 0x20, "消滅"}, {0x200 | 0x20, "灰燼"}, {0x20 | 0x4, "死"},
      {0x10 | 0x8, "石化"}, {0x8 | 0x1000, "麻痺"}, {0x1000 | 0x2, "混乱"}, {0x2 | 0x1, "睡眠"},
      {0x1 | 0x4, "恐怖"}, {0x4 | 0x40, "毒"},   {0x40 | 0x100, "沈黙"}, {0x100, "隠れている"},
      {0x800, ""},
  };
  for (const auto& [status, word] : cases) EXPECT_EQ(StatusWord(status), word) << std::hex << status;
}

// The first argument of ClassAbbrev adds a prefix: 1 gives Ｌ－, 2 gives Ｎ－, 4 gives Ｃ－, and 8 gives
// none. Class 64 has no name, so only the prefix remains. RaceAbbrev(3), which is two bits, and
// kinds 8, 11 and 128 fall back to empty and the catch-all word.
TEST(Names, AbbreviationsAndKinds) {
  EXPECT_EQ(ClassAbbrev(2, 64), "Ｎ－");
  EXPECT_EQ(ClassAbbrev(8, 1), "Ｆｉｇ");
  EXPECT_EQ(ClassAbbrev(1, 16384), "Ｌ－Ｋｕｎ");
  EXPECT_EQ(ClassAbbrev(4, 1024), "Ｃ－Ｎｉｎ");
  EXPECT_EQ(RaceAbbrev(512), "Ｍｕｔ");
  EXPECT_EQ(RaceAbbrev(3), "");
  EXPECT_EQ(KindWord(12), "護符・宝珠");
  EXPECT_EQ(KindWord(8), "その他");
  EXPECT_EQ(KindWord(11), "その他");
  EXPECT_EQ(KindWord(128), "その他");
}

// Add puts roster slot k into party 1 in town (MazeFloor -1) with the given alignment and status.
// It returns the entry so a test can set further fields.
class PartyTest : public ::testing::Test {
 protected:
  Character& Add(int k, Integer alignment, Integer status = 0) {
    Character& c = game_->Roster[k];
    c.Id = k;
    c.Name = "C" + std::to_string(k);
    c.Alignment = alignment;
    c.Status = status;
    c.PartyNo = 1;
    c.MazeFloor = -1;
    return c;
  }
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
};

// Members who can act keep their slot order (2, 7, 11), then the dead and the asleep follow in
// slot order (5, 9). Character 12, from party 2, is left out. PartySlot is renumbered to match.
// PartyAlignment ORs every gathered member's alignment, so the sleeper's 4 still counts: 1 | 2 | 4
// = 7.
TEST_F(PartyTest, GatherPutsMembersWhoCanActFirst) {
  game_->CurrentPartyNo = 1;
  game_->Floor = -1;
  Add(2, 1).PartySlot = 1;
  Add(5, 2, kStatusDead).PartySlot = 2;
  Add(7, 2).PartySlot = 3;
  Add(9, 4, kStatusAsleep).PartySlot = 4;
  Add(11, 2).PartySlot = 5;
  Character& other = Add(12, 2);
  other.PartyNo = 2;  // another party
  GatherParty(*game_);
  ASSERT_EQ(game_->PartyCount, 5);
  const int order[] = {2, 7, 11, 5, 9};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(game_->Party[i + 1], order[i]) << "position " << i + 1;
    EXPECT_EQ(game_->Roster[order[i]].PartySlot, i + 1);
  }
  EXPECT_EQ(PartyAlignment(*game_), 2 | 1 | 4);
}

// With nobody in party 3 the count is 0, and PartyAlignment of the empty party reports 2.
TEST_F(PartyTest, GatherOfNobodyLeavesAnEmptyParty) {
  game_->CurrentPartyNo = 3;
  Add(1, 1);
  GatherParty(*game_);
  EXPECT_EQ(game_->PartyCount, 0);
  EXPECT_EQ(PartyAlignment(*game_), 2);
}

// A party number nobody holds counts as down. Dead, paralysed or poisoned members leave it down,
// but one sleeping member is enough to keep it up.
TEST_F(PartyTest, IsPartyDown) {
  EXPECT_TRUE(IsPartyDown(*game_, 7)) << "a party number nobody has";
  Add(1, 1, kStatusDead);
  Add(2, 1, kStatusParalysed | kStatusPoisoned);
  EXPECT_TRUE(IsPartyDown(*game_, 1));
  Add(3, 1, kStatusAsleep);
  EXPECT_FALSE(IsPartyDown(*game_, 1));
}

// The character fits every mask: class 8 is in 8|1, sex 2 is in 3, alignment 2 is in 7 and race 16
// is in 0x3FF. CanEquip then returns 0. Clearing any one mask makes it return 64.
TEST_F(PartyTest, CanEquipNeedsAllFourMasks) {
  Character& c = Add(1, 2);
  c.Class = 8;
  c.Sex = 2;
  c.Race = 16;
  Item& item = game_->Items[10];
  item.ClassMask = 8 | 1;
  item.SexMask = 3;
  item.AlignMask = 7;
  item.RaceMask = 0x3FF;
  EXPECT_EQ(CanEquip(*game_, 1, 10), 0);
  // Each mask is restored after its check, so exactly one mask fails at a time.
  for (Integer* mask : {&item.ClassMask, &item.SexMask, &item.AlignMask, &item.RaceMask}) {
    const Integer keep = *mask;
    *mask = 0;
    EXPECT_EQ(CanEquip(*game_, 1, 10), 64);
    *mask = keep;
  }
}

// CompactItems works on CurChar. Items in slots 2, 5 and 12 close up into slots 1 to 3 and keep
// their state bytes.
TEST_F(PartyTest, CompactItemsKeepsOrderAndStates) {
  Character& c = Add(4, 2);
  game_->CurChar = 4;
  c.ItemId[2] = 30;
  c.ItemState[2] = 0x21;
  c.ItemId[5] = 31;
  c.ItemState[5] = 0x10;
  c.ItemId[12] = 32;
  CompactItems(*game_);
  EXPECT_EQ(c.ItemId[1], 30);
  EXPECT_EQ(c.ItemState[1], 0x21);
  EXPECT_EQ(c.ItemId[2], 31);
  EXPECT_EQ(c.ItemState[2], 0x10);
  EXPECT_EQ(c.ItemId[3], 32);
  // ORing id and state checks in one expectation that both are zero in every freed slot from 4 to
  // 12.
  for (int k = 4; k <= 12; ++k) EXPECT_EQ(c.ItemId[k] | c.ItemState[k], 0) << k;
}

}  // namespace
}  // namespace quorvath
