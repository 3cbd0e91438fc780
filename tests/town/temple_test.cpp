/*
 * Tests the temple: fees by status and level, the list of patients in town, and TreatPatient's
 * cures, revivals and failed revivals. The fixture makes roster 1 the only party member, standing
 * in town with 5000 gold, as the payer. Patients go into other roster slots with MaxHP 20 and
 * Vitality 10. SeededDice fixes the game's rolls, and tests script the rolls a treatment uses.
 */
#include "town/temple.h"

#include <gtest/gtest.h>

#include <memory>

#include "../core/temp_dir.h"
#include "../support/saved_game.h"
#include "../support/scripted_ui.h"
#include "../support/seeded_dice.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

class TempleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_->DataDir = dir_.Path();
    Character& payer = Add(1, "アリス", 0);
    payer.Gold = 5000;
    payer.MazeFloor = -1;
    payer.PartySlot = 1;
    game_->PartyCount = 1;
    game_->Party[1] = 1;
  }

  // The default level of 3 gives the fees checked in the next test.
  Character& Add(int k, const char* name, int status, int level = 3) {
    Character& c = game_->Roster[static_cast<std::size_t>(k)];
    c.Id = k;
    c.Name = name;
    c.Level = level;
    c.Class = 1;
    c.Alignment = 1;
    c.Race = 1;
    c.Status = static_cast<Integer>(status);
    c.MaxHP = 20;
    c.Vitality = 10;
    return c;
  }
  Character& P() { return game_->Roster[2]; }
  // QEL1.DAT holds the game as it is now: the change was saved, whole.
  ::testing::AssertionResult Saved() const { return testing::SavedAsInMemory(dir_.Path(), *game_); }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  testing::SeededDice seed_{*game_, 4242};
  ScriptedUi ui_;
};

TEST_F(TempleTest, FeesGoByTheFirstStateInTheirOrder) {
  // At level 3, dead costs 750, ashes 3000, paralysed 300, stoned 1500 and poisoned nothing.
  // Paralysed and dead together cost 300, and dead and ashes 750, so paralysis is checked before
  // death and death before ashes.
  const std::pair<int, Long> cases[] = {
      {kStatusDead, 750},
      {kStatusAshes, 3000},
      {kStatusParalysed, 300},
      {kStatusStoned, 1500},
      {kStatusParalysed | kStatusDead, 300},
      {kStatusDead | kStatusAshes, 750},
      {kStatusPoisoned, 0},
  };
  for (const auto& [status, fee] : cases) EXPECT_EQ(TempleFee(Add(2, "ボブ", status)), fee) << status;
  // Ashes at level 5000000 would pass INT32_MAX, so the fee stops there.
  EXPECT_EQ(TempleFee(Add(2, "ボブ", kStatusAshes, 5000000)), INT32_MAX)
      << "the fee stops at the largest purse";
}

TEST_F(TempleTest, OnlyPatientsInTownAreListedInRosterOrder) {
  Add(5, "エマ", kStatusDead);
  Add(2, "ボブ", kStatusParalysed);
  Add(3, "キャス", kStatusDead).MazeFloor = 4;  // lying in the maze
  Add(4, "ダン", kStatusPoisoned);
  // Poisoned 4 has no fee, 3 lies in the maze and payer 1 is well, so only 2 and 5 are listed, in
  // roster order rather than the order they were added.
  const auto patients = TemplePatients(*game_);
  ASSERT_EQ(patients.size(), 2u);
  EXPECT_EQ(patients[0].line.data, 2);
  EXPECT_EQ(patients[0].fee, 300);
  EXPECT_EQ(patients[1].line.data, 5);
  // The name padded with full-width spaces, then a class field, the status, and the fee
  // right-aligned.
  EXPECT_EQ(patients[1].line.text,
            "エマ" + std::string("　　　　　　　　　") + "Ｌ－Ｆｉｇ　" + "　死　" + "　　　　　　　７５０");
}

TEST_F(TempleTest, RevivalRestoresTheDeadAtTheCostOfVitality) {
  Add(2, "ボブ", kStatusDead | kStatusParalysed | 0x800).Rip = 1;
  game_->dice.Script({2});
  // The fee charged is the argument, 300, not the dead patient's own fee: 5000 - 300 = 4700.
  EXPECT_TRUE(TreatPatient(*game_, ui_, 2, 1, 300));
  EXPECT_EQ(game_->Roster[1].Gold, 4700);
  EXPECT_EQ(P().Status, 0x800) << "revived as dead, not merely freed from paralysis";
  EXPECT_EQ(P().HP, 20);
  EXPECT_EQ(P().Rip, 2);
  // A successful revival raises Rip by one, lowers Vitality by one and sets HP to MaxHP.
  EXPECT_EQ(P().Vitality, 9);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"回復した"}));
  EXPECT_TRUE(Saved());
  EXPECT_TRUE(TemplePatients(*game_).empty());
}

TEST_F(TempleTest, FailedRevivals) {
  // 生命力 1: 1d1 is always 1.
  Add(2, "ボブ", kStatusDead).Vitality = 1;
  // A dead patient whose revival fails becomes ashes, and the fee is still taken.
  EXPECT_TRUE(TreatPatient(*game_, ui_, 2, 1, 750));
  EXPECT_EQ(P().Status, kStatusAshes);
  EXPECT_EQ(P().Vitality, 1);

  game_->dice.Script({1});
  // Failing again from ashes removes the character (Id 0); both the 750 and the 3000 were paid.
  EXPECT_TRUE(TreatPatient(*game_, ui_, 2, 1, 3000));
  EXPECT_EQ(P().Id, 0) << "lost for good";
  EXPECT_EQ(game_->Roster[1].Gold, 5000 - 750 - 3000);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"ボブは\n灰燼と化した！！", "ボブは\n消滅した！！"}));

  // Ashes that come back keep 生命力 1 at 1.
  Add(3, "キャス", kStatusAshes).Vitality = 2;
  game_->dice.Script({2});
  EXPECT_TRUE(TreatPatient(*game_, ui_, 3, 1, 0));
  EXPECT_EQ(game_->Roster[3].Status, 0);
  EXPECT_EQ(game_->Roster[3].Vitality, 1);
}

TEST_F(TempleTest, CuresOfStoneAndParalysisAndThePoorPayer) {
  Add(2, "ボブ", kStatusStoned | kStatusParalysed | kStatusPoisoned);
  // Each treatment cures one status, stone first and then paralysis; poison is left alone.
  EXPECT_TRUE(TreatPatient(*game_, ui_, 2, 1, 300));
  EXPECT_EQ(P().Status, kStatusParalysed | kStatusPoisoned);
  EXPECT_TRUE(TreatPatient(*game_, ui_, 2, 1, 300));
  EXPECT_EQ(P().Status, kStatusPoisoned);

  Add(3, "キャス", kStatusDead);
  game_->Roster[1].Gold = 749;
  // 749 is less than 750, so the treatment is refused, nothing is paid and the patient is
  // unchanged.
  EXPECT_FALSE(TreatPatient(*game_, ui_, 3, 1, 750));
  EXPECT_EQ(game_->Roster[1].Gold, 749);
  EXPECT_EQ(game_->Roster[3].Status, kStatusDead);
  EXPECT_EQ(ui_.Said().back(), "貧乏人め！！");
  EXPECT_EQ(game_->dice.ScriptLeft(), 0u);
}

TEST_F(TempleTest, ADeadPartyMemberMayPayForThemself) {
  Character& self = game_->Roster[1];
  self.Status = kStatusDead;
  self.Level = 1;
  game_->dice.Script({5});
  // The payer is also the patient and pays 250, the level 1 fee for the dead, out of their own
  // 5000.
  EXPECT_TRUE(TreatPatient(*game_, ui_, 1, 1, 250));
  EXPECT_EQ(self.Gold, 4750);
  EXPECT_EQ(self.Status, 0);
  EXPECT_TRUE(TemplePatients(*game_).empty()) << "a party member in town is a patient too, then cured";
}

}  // namespace
}  // namespace quorvath
