/*
 * Tests the equip walk, which asks about one equipment category at a time, and the helpers that
 * reset and rebuild a character's derived values. Items are placed in inventory slots with state
 * marks. Tests drive EquipWalk through Start, Choose and Abandon, or call UnequipAll,
 * RecomputeEquipment and ApplyHiddenPower directly. They then compare ItemState, AC, Regen,
 * NinjaFlag, Resist and both ability masks with expected numbers. An item's state holds a category
 * number OR'd with marks such as kSlotCursed, kSlotUnidentified and kSlotUnusable.
 */
#include "status/equipment.h"

#include <gtest/gtest.h>

#include <map>

#include "status_fixture.h"

namespace quorvath {
namespace {

using testing::StatusFixture;

// Collects the data of each offered line, which is an inventory slot, with 0 for the "wear
// nothing" line.
std::vector<int> Slots(const EquipWalk& walk) {
  std::vector<int> slots;
  for (const ListLine& line : walk.Lines()) slots.push_back(line.data);
  return slots;
}

// The values the equip walk is responsible for, side by side.
struct Derived {
  Long ac;
  Integer regen;
  Integer ninja;
  // Holds 25 entries, but only entries 1 to 24 are protections; entry 0 is left alone by the equip
  // code.
  std::array<Integer, 25> resist;
  Long ability1;
  Long ability2;
  // Defaulted equality compares all six fields, so one check covers every derived value.
  bool operator==(const Derived&) const = default;
};
Derived DerivedOf(const Character& c) {
  return {c.AC, c.Regen, c.NinjaFlag, c.Resist, c.AbilityMask1, c.AbilityMask2};
}

using EquipmentTest = StatusFixture;

TEST_F(EquipmentTest, NakedValuesComeFromRaceAndClass) {
  struct Case {
    Integer race;
    Integer classBit;
    Long ac;
    // Race bit and class bit each add their own entries to the naked base; race 32 with class 1024
    // is the only case that sets NinjaFlag to -1.
    std::map<int, Integer> resist;  // every other entry 1..24 is 0
    Integer ninja;
  };
  const Case cases[] = {
      {1, 1, 10, {}, 0},
      {2, 1, 12, {{10, 3}}, 0},
      {4, 1, 10, {{10, 1}}, 0},
      {8, 1, 10, {{10, 1}}, 0},
      {64, 1, 10, {{10, 1}}, 0},
      {16, 1, 9, {}, 0},
      {32, 1, 6, {{10, 5}}, 0},
      {128, 1, 10, {{9, 100}}, 0},
      {256, 1, 9, {{8, 100}, {10, 100}}, 0},
      {512, 1, 10, {{12, 100}, {13, 100}, {17, 100}}, 0},
      {1, 256, 10, {{12, 100}}, 0},
      {32, 1024, 6, {{10, 5}}, -1},
  };
  Character& c = Hero();
  // Both items start worn, in categories 1 and 7, with marks; each UnequipAll must drop the
  // category but keep the mark.
  Give(1, kSword, kSlotUnidentified | 1);
  Give(1, kCursedRing, kSlotCursed | 7);
  for (const Case& t : cases) {
    c.Race = t.race;
    c.Class = t.classBit;
    // Every derived field is set to an odd value first, so each expected value must come from
    // UnequipAll and not from the previous case.
    c.Resist.fill(77);
    c.Regen = 5;
    c.NinjaFlag = -1;
    c.AbilityMask1 = c.AbilityMask2 = 0xFF;
    UnequipAll(*game_, 1);
    SCOPED_TRACE(::testing::Message() << "race " << t.race << " class " << t.classBit);
    EXPECT_EQ(c.AC, t.ac);
    EXPECT_EQ(c.Regen, 0);
    EXPECT_EQ(c.NinjaFlag, t.ninja);
    EXPECT_EQ(c.AbilityMask1 | c.AbilityMask2, 0);
    EXPECT_EQ(c.Resist[0], 77) << "entry 0 is not a protection and stays";
    for (int e = 1; e <= 24; ++e) {
      const auto it = t.resist.find(e);
      EXPECT_EQ(c.Resist[static_cast<std::size_t>(e)], it == t.resist.end() ? 0 : it->second)
          << "entry " << e;
    }
    // Off comes the worn category; the curse and identify marks stay.
    EXPECT_EQ(c.ItemState[1], kSlotUnidentified);
    EXPECT_EQ(c.ItemState[2], kSlotCursed);
  }
}

TEST_F(EquipmentTest, NothingToWearAsksNothing) {
  Give(1, kKeepsake);
  // Even when no question is asked, AC is reset from -7 to the naked value 10.
  Hero().AC = -7;
  EquipWalk walk(*game_, ui_, 1);
  walk.Start();
  EXPECT_FALSE(walk.Active());
  EXPECT_TRUE(ui_.transcript.empty());
  EXPECT_EQ(Hero().AC, 10);
}

TEST_F(EquipmentTest, WalkOffersEachCategoryAndAddsWhatIsWorn) {
  const int sword = Give(1, kSword);
  const int shield = Give(1, kShield);
  const int armour = Give(1, kArmour);
  const int helm = Give(1, kHelm, kSlotUnidentified);
  // A kSlotUnusable item is never listed, even in its own category.
  Give(1, kElvenCloak, kSlotUnusable);  // marked unusable: never offered
  EquipWalk walk(*game_, ui_, 1);
  walk.Start();
  ASSERT_EQ(walk.Category(), 1);
  EXPECT_EQ(walk.Caption(), "利き手の装備を選んで下さい");
  ASSERT_EQ(walk.Lines().size(), 2U);
  EXPECT_EQ(walk.Lines()[0].text, "ロングソード");
  // Each list ends with the "wear nothing" line, whose data is 0.
  EXPECT_EQ(walk.Lines()[1].text, "なにもつけない");
  EXPECT_EQ(walk.Lines()[1].data, 0);
  walk.Choose(sword);
  ASSERT_EQ(walk.Category(), 2);
  EXPECT_EQ(walk.Caption(), "補助の手の装備を選んで下さい");
  EXPECT_EQ(Slots(walk), (std::vector<int>{shield, 0}));
  walk.Choose(shield);
  // Categories with nothing that fits are skipped without a question, so the walk jumps from 3 to
  // 6.
  ASSERT_EQ(walk.Category(), 3) << "gauntlets and boots: nothing fits, no question";
  EXPECT_EQ(Slots(walk), (std::vector<int>{armour, 0}));
  walk.Choose(armour);
  ASSERT_EQ(walk.Category(), 6);
  EXPECT_EQ(walk.Caption(), "兜を選んで下さい");
  EXPECT_EQ(walk.Lines()[0].text, "？ヘルム") << "an unidentified item goes by its unidentified name";
  walk.Choose(helm);
  EXPECT_FALSE(walk.Active());
  EXPECT_TRUE(ui_.transcript.empty());

  const Character& c = Hero();
  EXPECT_EQ(c.ItemState[static_cast<std::size_t>(sword)], 1);
  EXPECT_EQ(c.ItemState[static_cast<std::size_t>(shield)], 2);
  EXPECT_EQ(c.ItemState[static_cast<std::size_t>(armour)], 3);
  EXPECT_EQ(c.ItemState[static_cast<std::size_t>(helm)], kSlotUnidentified | 6);
  // Naked AC 10 lowered by the worn items to 3.
  EXPECT_EQ(c.AC, 10 - 1 - 2 - 4);
  EXPECT_EQ(c.Regen, 1);
  EXPECT_EQ(c.Resist[3], 50) << "the highest protection counts, not the sum";
  EXPECT_EQ(c.AbilityMask1, 0x4);
  EXPECT_EQ(c.AbilityMask2, 0x10);
}

TEST_F(EquipmentTest, RewalkingTheSameItemsGivesTheSameValues) {
  // A race base that is not all zeros would expose values that pile up across walks instead of
  // being rebuilt.
  Hero().Race = 2;  // an elf: a race base that is not all zeros
  const int sword = Give(1, kSword);
  const int shield = Give(1, kShield);
  const int armour = Give(1, kArmour);
  auto walkIn = [&] {
    EquipWalk walk(*game_, ui_, 1);
    walk.Start();
    for (const int slot : {sword, shield, armour}) walk.Choose(slot);
    EXPECT_FALSE(walk.Active());
  };
  walkIn();
  const Derived first = DerivedOf(Hero());
  walkIn();
  EXPECT_EQ(DerivedOf(Hero()), first);
  // Working the values out from what is worn gives the same again.
  Hero().AC = 99;
  Hero().Resist.fill(0);
  RecomputeEquipment(*game_, 1);
  EXPECT_EQ(DerivedOf(Hero()), first);
}

TEST_F(EquipmentTest, TwoHandedWeaponLeavesNoOtherHand) {
  const int axe = Give(1, kGreatAxe);
  Give(1, kShield);
  EquipWalk walk(*game_, ui_, 1);
  walk.Start();
  // Choosing the two-handed axe removes the other-hand question; with nothing else wearable, the
  // walk ends at once.
  walk.Choose(axe);
  EXPECT_FALSE(walk.Active()) << "category " << walk.Category();
  EXPECT_TRUE(ui_.transcript.empty());
  EXPECT_EQ(Hero().ItemState[2], 0);
  EXPECT_EQ(Hero().AC, 10);
}

TEST_F(EquipmentTest, WeaponInTheWeaponHandIsNotOfferedForTheOtherHand) {
  const int dagger = Give(1, kDagger, kSlotUnidentified);
  const int shield = Give(1, kShield);
  EquipWalk walk(*game_, ui_, 1);
  walk.Start();
  // The dagger now in the weapon hand is left out of the other-hand list, though it could be held
  // there.
  walk.Choose(dagger);
  ASSERT_EQ(walk.Category(), 2);
  EXPECT_EQ(Slots(walk), (std::vector<int>{shield, 0}));
  walk.Choose(0);
  // The unidentified mark survives being worn.
  EXPECT_EQ(Hero().ItemState[static_cast<std::size_t>(dagger)], kSlotUnidentified | 1);
}

TEST_F(EquipmentTest, CursedItemIsFixedAndGoesBackOnWithoutAQuestion) {
  const int ring = Give(1, kCursedRing);
  const int blade = Give(1, kCursedBlade);
  Give(1, kSword);
  Give(1, kShield);
  EquipWalk walk(*game_, ui_, 1);
  walk.Start();
  // Choosing a cursed blade says so and jumps straight to category 7, because the blade fills both
  // hands.
  walk.Choose(blade);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"呪われている！"}));
  ASSERT_EQ(walk.Category(), 7) << "the cursed blade takes both hands";
  walk.Choose(ring);
  EXPECT_FALSE(walk.Active());
  EXPECT_EQ(Hero().ItemState[static_cast<std::size_t>(ring)], kSlotCursed | 7);
  EXPECT_EQ(Hero().ItemState[static_cast<std::size_t>(blade)], kSlotCursed | 1);
  const Long ac = Hero().AC;
  EXPECT_EQ(ac, 12);

  // Every later walk puts both back on at once: no weapon, shield or
  // accessory question is left to ask.
  for (int again = 0; again < 2; ++again) {
    ui_.transcript.clear();
    EquipWalk next(*game_, ui_, 1);
    next.Start();
    EXPECT_FALSE(next.Active()) << "category " << next.Category();
    EXPECT_TRUE(ui_.transcript.empty());
    EXPECT_EQ(Hero().ItemState[static_cast<std::size_t>(ring)], kSlotCursed | 7);
    EXPECT_EQ(Hero().ItemState[static_cast<std::size_t>(blade)], kSlotCursed | 1);
    EXPECT_EQ(Hero().AC, ac);
  }
}

TEST_F(EquipmentTest, CursedShieldKeepsTwoHandedWeaponsAway) {
  // The cursed shield starts unworn, yet the walk fixes it in the other hand before asking, so the
  // great axe is left out of the weapon list.
  const int shield = Give(1, kCursedShield, kSlotCursed);
  Give(1, kGreatAxe);
  const int sword = Give(1, kSword);
  EquipWalk walk(*game_, ui_, 1);
  walk.Start();
  ASSERT_EQ(walk.Category(), 1);
  EXPECT_EQ(Slots(walk), (std::vector<int>{sword, 0}));
  walk.Choose(0);
  EXPECT_FALSE(walk.Active());
  EXPECT_EQ(Hero().ItemState[static_cast<std::size_t>(shield)], kSlotCursed | 2);
}

TEST_F(EquipmentTest, AbandonedWalkStillPutsCursedItemsBackOn) {
  const int ring = Give(1, kCursedRing, kSlotCursed | 7);
  const int sword = Give(1, kSword, 1);
  EquipWalk walk(*game_, ui_, 1);
  walk.Start();
  ASSERT_EQ(walk.Category(), 1);
  // Abandon still re-equips cursed items and takes off the ordinary sword; AC 12 is the naked
  // value with the ring on.
  walk.Abandon();
  EXPECT_FALSE(walk.Active());
  EXPECT_EQ(Hero().ItemState[static_cast<std::size_t>(ring)], kSlotCursed | 7);
  EXPECT_EQ(Hero().ItemState[static_cast<std::size_t>(sword)], 0);
  EXPECT_EQ(Hero().AC, 12);
}

TEST_F(EquipmentTest, StatPowersStopAbove24AndAgeAt16) {
  Character& c = Hero();
  struct Case {
    int power;
    Integer Character::*field;
    Integer before;
    Integer after;
  };
  // Powers 1 to 6 raise one stat by one but never past 25, and never lower a stat already above
  // it; power 7 lowers Age by one but not below 15.
  const Case cases[] = {
      {1, &Character::Str, 24, 25},   {1, &Character::Str, 25, 25},      {2, &Character::IQ, 3, 4},
      {3, &Character::Piety, 25, 25}, {4, &Character::Vitality, 24, 25}, {5, &Character::Agility, 30, 30},
      {6, &Character::Luck, 10, 11},  {7, &Character::Age, 16, 15},      {7, &Character::Age, 15, 15},
  };
  for (const Case& t : cases) {
    c.*t.field = t.before;
    EXPECT_FALSE(ApplyHiddenPower(*game_, 1, t.power));
    EXPECT_EQ(c.*t.field, t.after) << "power " << t.power << " from " << t.before;
  }
}

TEST_F(EquipmentTest, PowersOfLifeHealThePartyAndRaiseMaxHP) {
  Hero(2).Status = kStatusDead;
  Hero(3).Status = kStatusPoisoned;
  // Power 8 brings living members to HP 30; the dead member keeps HP 20.
  EXPECT_FALSE(ApplyHiddenPower(*game_, 1, 8));
  EXPECT_EQ(Hero(1).HP, 30);
  EXPECT_EQ(Hero(2).HP, 20) << "the dead stay as they are";
  EXPECT_EQ(Hero(3).HP, 30);
  // The scripted roll of 4 is the MaxHP gain for power 9, giving 34.
  game_->dice.Script({4});
  EXPECT_FALSE(ApplyHiddenPower(*game_, 1, 9));
  EXPECT_EQ(Hero(1).MaxHP, 34);
  // Powers 0 and 22 fall outside the known set and report no change.
  EXPECT_FALSE(ApplyHiddenPower(*game_, 1, 0));
  EXPECT_FALSE(ApplyHiddenPower(*game_, 1, 22));
}

TEST_F(EquipmentTest, PowersOfRaceAndAlignment) {
  struct Case {
    int power;
    Integer race;
    Integer alignment;
    std::map<int, Integer> resist;  // entries 8, 9, 10, 12, 13, 17 after
  };
  // Powers 10 to 21 report true. Powers 12 to 14 change only alignment, so race 512 and the 7s in
  // resist stay; the others replace race entries with the new race's base.
  const Case cases[] = {
      {10, 256, 1, {{8, 100}, {9, 0}, {10, 100}, {12, 0}, {13, 0}, {17, 0}}},
      {11, 128, 4, {{8, 0}, {9, 100}, {10, 0}, {12, 0}, {13, 0}, {17, 0}}},
      {12, 512, 4, {{8, 7}, {9, 7}, {10, 7}, {12, 7}, {13, 7}, {17, 7}}},
      {13, 512, 1, {{8, 7}, {9, 7}, {10, 7}, {12, 7}, {13, 7}, {17, 7}}},
      {14, 512, 2, {{8, 7}, {9, 7}, {10, 7}, {12, 7}, {13, 7}, {17, 7}}},
      {15, 1, 4, {{8, 0}, {9, 0}, {10, 0}, {12, 0}, {13, 0}, {17, 0}}},
      {16, 2, 4, {{8, 0}, {9, 0}, {10, 3}, {12, 0}, {13, 0}, {17, 0}}},
      {17, 4, 4, {{10, 1}}},
      {18, 8, 4, {{10, 1}}},
      {19, 16, 4, {{10, 0}}},
      {20, 32, 4, {{10, 5}, {12, 0}}},
      {21, 64, 4, {{10, 1}, {17, 0}}},
  };
  for (const Case& t : cases) {
    Character& c = Hero();
    c.Race = 512;
    c.Alignment = 4;
    c.Resist.fill(7);
    EXPECT_TRUE(ApplyHiddenPower(*game_, 1, t.power)) << "power " << t.power;
    EXPECT_EQ(c.Race, t.race) << "power " << t.power;
    EXPECT_EQ(c.Alignment, t.alignment) << "power " << t.power;
    for (const auto& [entry, value] : t.resist) {
      EXPECT_EQ(c.Resist[static_cast<std::size_t>(entry)], value)
          << "power " << t.power << " entry " << entry;
    }
    EXPECT_EQ(c.Resist[3], 7) << "power " << t.power << " leaves other protections alone";
  }
}

TEST_F(EquipmentTest, ReleasedPowerMayBreakTheItem) {
  game_->Items[kPowerRing].PowerNo = 1;
  struct Case {
    const char* answer;
    Long roll;  // 0: no roll is asked for
    bool breaks;
    Integer str;
  };
  // BreakChance 30: a roll of 29 breaks it, 30 does not.
  const Case cases[] = {{"-1", 29, true, 13}, {"-1", 30, false, 13}, {"0", 0, false, 12}};
  for (const Case& t : cases) {
    SCOPED_TRACE(::testing::Message() << "answer " << t.answer << " breaks " << t.breaks);
    Character& c = Hero();
    // The inventory is emptied each time so Give starts from a fresh slot.
    c.ItemId.fill(0);
    c.ItemState.fill(0);
    c.Str = 12;
    ui_.transcript.clear();
    const int ring = Give(1, kPowerRing);
    ui_.answers.push_back(t.answer);
    if (t.roll != 0) game_->dice.Script({t.roll});
    EquipWalk walk(*game_, ui_, 1);
    walk.Start();
    ASSERT_EQ(walk.Category(), 7);
    walk.Choose(ring);
    EXPECT_FALSE(walk.Active());
    // No scripted roll is left over, so the break roll is taken exactly when power is released.
    EXPECT_EQ(game_->dice.ScriptLeft(), 0U);
    EXPECT_EQ(ui_.transcript.front(), "ask: あなたは力の指輪の\n真の力を解放しますか？");
    // A released power applies its Str gain even when the ring then breaks.
    EXPECT_EQ(c.Str, t.str);
    if (t.breaks) {
      EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"壊れました"}));
      EXPECT_EQ(c.ItemId[static_cast<std::size_t>(ring)], kShards);
      // The pieces are new to the slot, and only elves can wear them.
      EXPECT_EQ(c.ItemState[static_cast<std::size_t>(ring)], kSlotUnusable);
    } else {
      EXPECT_EQ(c.ItemId[static_cast<std::size_t>(ring)], kPowerRing);
      EXPECT_EQ(c.ItemState[static_cast<std::size_t>(ring)], 7);
    }
  }
}

TEST_F(EquipmentTest, ChangeOfRaceUndressesAndAsksToDressAgain) {
  game_->Items[kPowerRing].PowerNo = 16;  // become an elf
  // BreakChance 0 means the scripted roll of 50 cannot break the ring.
  game_->Items[kPowerRing].BreakChance = 0;
  const int sword = Give(1, kSword);
  const int ring = Give(1, kPowerRing);
  const int cloak = Give(1, kElvenCloak, kSlotUnusable);
  ui_.answers.push_back("-1");
  game_->dice.Script({50});
  EquipWalk walk(*game_, ui_, 1);
  walk.Start();
  walk.Choose(sword);
  ASSERT_EQ(walk.Category(), 7);
  walk.Choose(ring);
  EXPECT_FALSE(walk.Active());
  EXPECT_EQ(ui_.Said(),
            (std::vector<std::string>{"種族、属性が変わりました\nもう一度装備をやり直してください"}));
  const Character& c = Hero();
  EXPECT_EQ(c.Race, 2);
  EXPECT_EQ(c.ItemState[static_cast<std::size_t>(sword)], 0);
  EXPECT_EQ(c.ItemState[static_cast<std::size_t>(ring)], 0);
  // After the race change everything is taken off, leaving the elf's naked AC 12 and race
  // protections.
  EXPECT_EQ(c.AC, 12) << "an elf's own armour class";
  EXPECT_EQ(c.Resist[10], 3);
  EXPECT_EQ(c.Resist[3], 0);
  EXPECT_EQ(c.ItemState[static_cast<std::size_t>(cloak)], 0) << "the elven cloak fits an elf now";
}

}  // namespace
}  // namespace quorvath
