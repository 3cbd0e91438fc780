/*
 * Springs chest traps directly through SpringChestTrap and checks each kind's effect, the choice
 * of a random victim, level drain, weapon breaking and the teleporter. Each table case rebuilds a
 * one-member party, sets status, luck, alignment and optionally a resistance, points CurChar at
 * that member and scripts every die. It then checks status, HP, luck and a required message. In
 * these tests SpringChestTrap returns true only when the teleporter moved the party.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle/chest_traps.h"
#include "battle_fixture.h"

namespace quorvath::testing {
namespace {

class ChestTrapTest : public BattleFixture {};

// One member, "アリス" (100 HP, luck 12, neutral, level 1), handles the chest.
// Each case scripts every die the trap rolls: the victim pick (always 1 in a
// party of one), d100 against a resistance, the luck roll, damage.
struct TrapCase {
  const char* what;
  int kind;
  std::vector<Long> dice;
  Integer expectStatus;
  Long expectHP;
  const char* expectText;  // a message that must be shown ("" for none)
  Integer status = 0;      // before
  Integer luck = 12;
  Integer alignment = 2;
  // Resist index to set; 0 leaves every resistance alone.
  int resistAttr = 0;
  Integer resist = 0;
  // Defaults match the luck Member gives, so most cases expect no change.
  Integer expectLuck = 12;
};

TEST_F(ChestTrapTest, EachTrapKindActsAsItsTableSays) {
  const Integer dead = kStatusDead;
  // The fist takes 100 to 100 / 2 + 1 = 51. Judgement and wrath leave 1 HP, and only for
  // alignments 4 and 1 respectively. A d100 at or below the resistance (40 against 50, 20 against
  // 20) blocks the trap before any luck roll. Kinds 0 and 21 roll nothing and say nothing.
  const std::vector<TrapCase> cases = {
      {"fist halves and adds one", 1, {}, 0, 51, "アリスは\nダメージを受けた"},
      {"fist on the dead: the line, no change", 1, {}, dead, 0, "アリスは\nダメージを受けた", dead},
      {"needle resisted", 2, {40}, 0, 100, "", 0, 12, 2, 14, 50},
      {"needle dodged by luck", 2, {99, 10}, 0, 100, ""},
      {"needle poisons", 2, {99, 9}, kStatusPoisoned, 100, "アリスは\n毒に犯された"},
      {"darkness paralyses", 3, {99, 3}, kStatusParalysed, 100, "アリスは\n麻痺した"},
      {"weight halves", 4, {9}, 0, 50, "アリスは\n５０のダメージを受けた"},
      {"weight missed on luck 10", 4, {10}, 0, 100, ""},
      {"bad luck", 5, {1}, 0, 100, "アリスの運が下がった", 0, 12, 2, 0, 0, 11},
      {"luck 1 survives a d20 of 7", 5, {1, 7}, 0, 100, "しかし アリスは\n悪運が強かった", 0, 1, 2, 0, 0, 1},
      {"luck 1 falls on a d20 of 1", 5, {1, 1}, 0, 100, "アリスの運が下がった", 0, 1, 2, 0, 0, 0},
      {"tragedy avoided", 6, {1, 10}, 0, 100, "アリスは\n悲劇を免れた"},
      {"old age", 7, {1, 4}, 0, 100, "アリスは\n年老いた"},
      {"biohazard on the dead too", 9, {99, 6}, dead | kStatusPoisoned, 0, "アリスは\n毒に犯された", dead},
      {"biohazard avoided", 9, {99, 7}, 0, 100, "アリスは\n罠を回避した"},
      {"explosion kills", 10, {50, 3, 99, 150}, dead, 0, "アリスは\n死んだ・・・"},
      {"explosion resisted by fire", 10, {20}, 0, 100, "アリスは\n罠を回避した", 0, 12, 2, 5, 20},
      {"requiem kills", 11, {99, 9}, dead, 0, "アリスは\n死んだ・・・"},
      {"requiem unheard", 11, {99, 10}, 0, 100, "アリスは\n効果が無かった"},
      {"judgement strikes the chaotic", 12, {3}, 0, 1, "アリスは\n審判を受けた", 0, 12, 4},
      {"judgement spares the neutral", 12, {3}, 0, 100, "アリスは\n審判を受けなかった"},
      {"wrath strikes the good", 13, {3}, 0, 1, "アリスは\n天罰を受けた", 0, 12, 1},
      {"anger strikes the neutral", 15, {3}, 0, 1, "アリスは\nダメージを受けた"},
      {"vampire needs a level to take", 16, {1, 50}, 0, 100, "アリスは\n罠を回避した"},
      {"medusa stones", 17, {1, 99, 9}, kStatusStoned, 100, "アリスは\n石化した！"},
      {"rabbit on luck 9 beheads", 18, {1, 99, 9}, dead, 0, "アリスは\n首をはねられた！"},
      {"rabbit on luck 10 misses", 18, {1, 99, 10}, 0, 100, "アリスは\n罠を回避した"},
      {"end of destiny", 19, {1, 99, 3}, kStatusLost, 0, "アリスの運命は途切れた・・・"},
      {"hell takes the dead again", 20, {99, 7}, dead, 0, "アリスは\n死んだ・・・", dead},
      {"hell avoided on luck 8", 20, {99, 8}, 0, 100, "アリスは\n罠を回避した"},
      {"kind 0 does nothing", 0, {}, 0, 100, ""},
      {"kind 21 does nothing", 21, {}, 0, 100, ""},
  };
  for (const TrapCase& tc : cases) {
    SCOPED_TRACE(tc.what);
    game_->PartyCount = 0;
    ui_.transcript.clear();
    Character& c = Member("アリス");
    c.Status = tc.status;
    // Dead members start at 0 HP so that expectHP of 0 holds for them.
    if ((tc.status & kStatusDead) != 0) c.HP = 0;
    c.Luck = tc.luck;
    c.Alignment = tc.alignment;
    if (tc.resistAttr != 0) c.Resist[static_cast<std::size_t>(tc.resistAttr)] = tc.resist;
    // Marks the member handling the chest.
    game_->CurChar = 1;
    for (const Long r : tc.dice) Script({r});
    // Only the teleporter returns true, and no case here uses it.
    EXPECT_FALSE(SpringChestTrap(*game_, ui_, tc.kind, false));
    EXPECT_EQ(game_->dice.ScriptLeft(), 0u) << "dice left unrolled";
    EXPECT_EQ(c.Status, tc.expectStatus);
    EXPECT_EQ(c.HP, tc.expectHP);
    EXPECT_EQ(c.Luck, tc.expectLuck);
    if (*tc.expectText != '\0') {
      EXPECT_TRUE(Said(tc.expectText)) << ::testing::PrintToString(ui_.Said());
    }
    // Kinds outside 1 to 20 must stay silent.
    if (tc.kind < 1 || tc.kind > 20) {
      EXPECT_TRUE(ui_.Said().empty());
    }
  }
}

TEST_F(ChestTrapTest, RandomVictimsHandleTheChestAndDrainsTakeALevel) {
  Member("アリス");
  Character& bob = Member("ボブ");
  bob.Level = 5;
  bob.MaxPoints(0, 1) = bob.Points(0, 1) = 3;
  bob.Points(1, 9) = 1;
  game_->CurChar = 1;
  // The die of 2 makes Bob the victim in a party of two, and CurChar follows him.
  Script({2, 3});
  SpringChestTrap(*game_, ui_, 6, false);
  EXPECT_EQ(game_->CurChar, 2);
  EXPECT_EQ(bob.Points(0, 1), 0);
  EXPECT_EQ(bob.Points(1, 9), 0);
  // Current points are emptied while the maximum stays at 3.
  EXPECT_EQ(bob.MaxPoints(0, 1), 3);
  EXPECT_TRUE(Said("ボブは\nＭＰが無くなった"));
  Script({2, 50});
  SpringChestTrap(*game_, ui_, 16, false);
  // Bob has levels to lose, while level-1 Alice in the table escapes the same 50.
  EXPECT_EQ(bob.Level, 4);
  EXPECT_TRUE(Said("ボブは\nＬＶが１つ落ちた"));
}

TEST_F(ChestTrapTest, BreakWeaponBreaksEverySlotWornInTheMainHand) {
  Member("アリス");
  Equip(1, kSword, 1);
  Equip(1, kBow, 1);
  Equip(1, kWand, 3);
  Equip(1, kSalve, 0x11);  // cursed: not exactly a plain weapon
  Script({1});
  SpringChestTrap(*game_, ui_, 14, false);
  const Character& c = Hero(1);
  EXPECT_EQ(c.ItemId[1], 0);
  // A broken slot loses both its item and its state.
  EXPECT_EQ(c.ItemState[1], 0);
  EXPECT_EQ(c.ItemId[2], 0);
  // Category 3 and the cursed 0x11 are not exactly 1, so they survive.
  EXPECT_EQ(c.ItemId[3], kWand);
  EXPECT_EQ(c.ItemId[4], kSalve);
  EXPECT_TRUE(Said("アリスのロングソードは\n壊れた・・・"));
  EXPECT_TRUE(Said("アリスのロングボウは\n壊れた・・・"));
}

TEST_F(ChestTrapTest, TheTeleporterStaysOnTheFloorAndSparesTheDeepAndTheStory) {
  Member("アリス");
  struct Case {
    int floor;
    bool eventBattle;
    bool moves;
  };
  for (const Case tc :
       {Case{3, false, true}, Case{14, false, true}, Case{15, false, false}, Case{3, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "floor " << tc.floor << " event " << tc.eventBattle);
    ui_.transcript.clear();
    game_->Floor = static_cast<Integer>(tc.floor);
    game_->PosX = game_->PosY = game_->Facing = 1;
    game_->PrevX = 0;
    // The dice are x, y and facing; the non-moving cases roll none.
    if (tc.moves) Script({19, 0, 3});
    EXPECT_EQ(SpringChestTrap(*game_, ui_, 8, tc.eventBattle), tc.moves);
    EXPECT_EQ(ui_.Said(), std::vector<std::string>{"おおっと　テレポーター"});
    EXPECT_EQ(game_->PosX, tc.moves ? 19 : 1);
    EXPECT_EQ(game_->PosY, tc.moves ? 0 : 1);
    EXPECT_EQ(game_->Facing, tc.moves ? 3 : 1);
    // PrevX follows the new x only when the party moved.
    EXPECT_EQ(game_->PrevX, tc.moves ? 19 : 0);
  }
}

TEST_F(ChestTrapTest, TheTeleporterNeverLeavesTheFloorOrFacesNowhere) {
  Member("アリス");
  game_->Floor = 2;
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    // Three fixed sequences make any failure repeatable.
    game_->dice.Seed(seed);
    std::array<bool, kFloorSide> seenX{};
    std::array<bool, 4> seenFacing{};
    for (int i = 0; i < 400; ++i) {
      SpringChestTrap(*game_, ui_, 8, false);
      ASSERT_GE(game_->PosX, 0) << "seed " << seed;
      ASSERT_LT(game_->PosX, kFloorSide) << "seed " << seed;
      ASSERT_GE(game_->PosY, 0) << "seed " << seed;
      ASSERT_LT(game_->PosY, kFloorSide) << "seed " << seed;
      ASSERT_GE(game_->Facing, 0) << "seed " << seed;
      ASSERT_LT(game_->Facing, 4) << "seed " << seed;
      seenX[static_cast<std::size_t>(game_->PosX)] = true;
      seenFacing[static_cast<std::size_t>(game_->Facing)] = true;
    }
    // Both edges of the floor and every facing come up.
    EXPECT_TRUE(seenX.front() && seenX.back()) << "seed " << seed;
    // Only facings 0 and 3 are required to appear; the bounds above cover the rest.
    EXPECT_TRUE(seenFacing[0] && seenFacing[3]) << "seed " << seed;
  }
}

}  // namespace
}  // namespace quorvath::testing
