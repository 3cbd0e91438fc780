/*
 * Tests the training grounds against an in-memory Game that saves into a fresh temporary folder,
 * driven through a ScriptedUi that records what is said, shown and asked and hands out queued
 * answers and roster choices. The fixture's Add fills roster slots directly, and Saved compares
 * the QEL1.DAT in that folder with the game in memory. Dice results are queued with dice.Script in
 * the order the code under test rolls them, so each outcome is fixed; one test seeds the dice
 * instead and collects the spread of results. The tests cover menu keys, creation up to the
 * fiftieth character, roster viewing, and class changes through BeginClassChange, ChooseNewClass
 * and ChangeClass.
 */
#include "town/training_grounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "../core/temp_dir.h"
#include "../support/saved_game.h"
#include "../support/scripted_ui.h"
#include "town/creation.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

class TrainingGroundsTest : public ::testing::Test {
 protected:
  // Points the game at this test's own temporary folder, so every save the code under test makes
  // lands where Saved reads it back.
  void SetUp() override { game_->DataDir = dir_.Path(); }

  // Fills roster slot k without going through creation. Id is set to k so the slot counts as used.
  // Level 9, max level 11, experience 123456 and age 30 are the values the class-change tests
  // later check as reset or kept. Race, sex, alignment and class are codes passed through
  // unchanged.
  Character& Add(int k, int race, int sex, int alignment, int classCode, const Attributes& values) {
    Character& c = game_->Roster[k];
    c.Id = k;
    c.Name = "キャラ" + std::to_string(k);
    c.Race = static_cast<Integer>(race);
    c.Sex = static_cast<Integer>(sex);
    c.Alignment = static_cast<Integer>(alignment);
    c.Class = static_cast<Integer>(classCode);
    c.Level = 9;
    c.MaxLevel = 11;
    c.Exp = 123456;
    c.Age = 30;
    SetAttributes(c, values);
    return c;
  }
  // QEL1.DAT holds the game as it is now: the change was saved, whole.
  ::testing::AssertionResult Saved() const { return testing::SavedAsInMemory(dir_.Path(), *game_); }

  // By member order this is destroyed after game_ and ui_, so the folder outlives them.
  TempDir dir_;
  // Each test starts from a default-constructed Game; SetUp only adds the data folder.
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  ScriptedUi ui_;
};

TEST_F(TrainingGroundsTest, KeysPickTheirLines) {
  const std::pair<int, int> cases[] = {{'C', 0}, {'i', 1}, {'D', 2}, {'R', 3}, {'n', 4},
                                       {'G', 5}, {'L', 6}, {27, 6},  {8, 6},   {'X', -1}};
  for (const auto& [key, line] : cases) EXPECT_EQ(TrainingLineForKey(key), line) << key;
  EXPECT_EQ(TrainingMenuLines()[5].text, "G)職 業 を 変 え る ");
}

TEST_F(TrainingGroundsTest, TheFiftiethCharacterIsMadeTheFiftyFirstRefused) {
  // Forty-nine slots are filled, so the creation below takes slot 50.
  for (int k = 1; k <= 49; ++k) Add(k, 1, 1, 2, 1, {12, 8, 6, 9, 9, 7});
  ASSERT_EQ(RunTrainingGrounds(*game_, ui_, 0), TrainingOutcome::kCreate);
  ui_.answers.push_back("さいご");
  Creation c(*game_, ui_);
  ASSERT_TRUE(c.AskName());
  c.Choose(1);
  c.Choose(2);
  // Queues the single roll the next Choose consumes. A longer or shorter script would shift every
  // later roll.
  game_->dice.Script({20});
  c.Choose(1);
  // Spends the points by raising each of the six rows until Raise returns false.
  for (const int row : {0, 1, 2, 3, 4, 5}) {
    while (c.Raise(row)) {
    }
  }
  c.ChooseClass(1);
  // Three rolls for the final Choose, in the order it takes them.
  game_->dice.Script({15, 150, 10});
  c.Choose(1);
  EXPECT_EQ(c.Created(), 50);
  EXPECT_EQ(game_->Roster[50].Name, "さいご");

  // Cleared so the check below sees only what the refused attempt produced.
  ui_.transcript.clear();
  EXPECT_EQ(RunTrainingGrounds(*game_, ui_, 0), TrainingOutcome::kStay);
  EXPECT_EQ(ui_.transcript, (std::vector<std::string>{"say: これ以上作れませんよ"}))
      << "refused before the name";
}

TEST_F(TrainingGroundsTest, EmptyRosterRefusalsAndLeaving) {
  game_->Roster[4].Id = -3;  // a damaged slot counts as empty and is blanked
  game_->Roster[4].Name = "ごみ";
  RunTrainingGrounds(*game_, ui_, 1);
  EXPECT_EQ(game_->Roster[4].Name, "");
  Add(2, 1, 1, 2, 1, {12, 8, 6, 9, 9, 7});
  RunTrainingGrounds(*game_, ui_, 3);
  EXPECT_EQ(ui_.transcript, (std::vector<std::string>{"say: キャラクターはいません [キャラクターを見る]",
                                                      "say: 並び替えるキャラクターがいません [並び替える]"}));
  EXPECT_EQ(RunTrainingGrounds(*game_, ui_, 6), TrainingOutcome::kLeft);
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kCastleTown}));
  EXPECT_EQ(ui_.scenes, (std::vector<int>{2}));
}

TEST_F(TrainingGroundsTest, ViewOpensTheSheetFromTheRoster) {
  Add(2, 1, 1, 2, 1, {12, 8, 6, 9, 9, 7});
  // The first roster pick takes row 0 and opens its sheet; the -1 that follows ends the roster
  // loop.
  ui_.rosterChoices = {0, -1};
  RunTrainingGrounds(*game_, ui_, 1);
  EXPECT_EQ(ui_.transcript, (std::vector<std::string>{"roster window 7", "status 0"}));
  // Row 0 is roster slot 2, the only filled slot, which becomes CurChar.
  EXPECT_EQ(game_->CurChar, 2);
}

TEST_F(TrainingGroundsTest, OnlyHealthyCharactersInTownMayChange) {
  Add(1, 1, 1, 2, 1, {18, 18, 18, 18, 18, 18}).MazeFloor = -1;  // in the party
  Add(2, 1, 1, 2, 1, {18, 18, 18, 18, 18, 18}).MazeFloor = 3;   // in the maze
  Add(3, 1, 1, 2, 1, {18, 18, 18, 18, 18, 18}).Status = kStatusDead;
  // All three are refused, so no roster list is shown and only the refusal line is said.
  EXPECT_EQ(BeginClassChange(*game_, ui_), std::nullopt);
  EXPECT_EQ(ui_.transcript, (std::vector<std::string>{"say: キャラクターはいません [職業を変える]"}));

  Add(4, 1, 1, 2, 1, {18, 18, 18, 18, 18, 18});
  // -1 backs out of the roster list after it has been recorded in rosterLists.
  ui_.rosterChoices = {-1};
  EXPECT_EQ(BeginClassChange(*game_, ui_), std::nullopt);
  std::vector<int> offered;
  for (const auto& line : ui_.rosterLists.at(0)) offered.push_back(line.data);
  EXPECT_EQ(offered, (std::vector<int>{3, 4, 0})) << "neither the party nor the maze is offered";
}

TEST_F(TrainingGroundsTest, NoOpenClassAndTheSameClass) {
  // Class 2 with IQ 9 leaves no class open, so BeginClassChange says so and returns nothing.
  Add(1, 1, 1, 2, 2, {9, 8, 6, 9, 9, 7});
  ui_.rosterChoices = {0};
  EXPECT_EQ(BeginClassChange(*game_, ui_), std::nullopt);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"転職できる職業がありません"}));

  Character& c = game_->Roster[1];
  // IQ 12 opens exactly one class, 魔導士, listed before a stop line whose data is 0.
  c.IQ = 12;
  ui_.rosterChoices = {0};
  const auto change = BeginClassChange(*game_, ui_);
  ASSERT_TRUE(change.has_value());
  ASSERT_EQ(change->lines.size(), 2U);
  EXPECT_EQ(change->lines[0].text, "魔導士");
  EXPECT_EQ(change->lines[1].text, "止める");
  EXPECT_EQ(change->lines[1].data, 0);
  // Choosing 2, the character's current class, is refused with a message.
  ChooseNewClass(*game_, ui_, *change, 2);
  EXPECT_EQ(ui_.Said().back(), "同じ職業にはなれませんよ");
  ChooseNewClass(*game_, ui_, *change, 0);  // 止める
  EXPECT_EQ(c.Level, 9);
  // Neither the refusal nor the stop wrote QEL1.DAT, so Saved fails.
  EXPECT_FALSE(Saved());
}

TEST_F(TrainingGroundsTest, BecomingANinja) {
  Character& c = Add(1, 32, 2, 4, 8, {18, 18, 18, 18, 18, 18});  // a chaotic fairy thief
  c.HP = 40;
  c.MaxHP = 44;
  c.Gold = 999;
  c.Resist[12] = 100;  // from an earlier life as a samurai
  c.ItemId[1] = 7;
  c.ItemState[1] = 0x10 | 1;  // cursed, worn in the weapon hand
  c.ItemId[2] = 8;
  c.ItemState[2] = 0x40 | 0x20;  // unidentified, and a thief could not use it
  Item& sword = game_->Items[7];
  sword.ClassMask = 8;  // thieves only
  sword.SexMask = sword.AlignMask = sword.RaceMask = -1;
  Item& robe = game_->Items[8];
  robe.ClassMask = 1024;  // ninja only
  robe.SexMask = robe.AlignMask = robe.RaceMask = -1;

  ui_.rosterChoices = {0};
  const auto change = BeginClassChange(*game_, ui_);
  ASSERT_TRUE(change.has_value());
  ui_.answers.push_back("0");
  ChooseNewClass(*game_, ui_, *change, 1024);
  EXPECT_EQ(c.Class, 8) << "no changes nothing";
  EXPECT_EQ(ui_.transcript.back(), "ask: キャラ1は\n忍者に転職しますか？ [転職]");

  // -1 answers yes. The one queued roll is added to the age, so 30 + 4 = 34.
  ui_.answers.push_back("-1");
  game_->dice.Script({4});  // years
  ChooseNewClass(*game_, ui_, *change, 1024);
  EXPECT_EQ(ui_.Said().back(), "忍者に転職しました");
  EXPECT_TRUE(Saved());
  EXPECT_EQ(c.Class, 1024);
  // Attributes are rebuilt, not kept: the 18s become 15s, and AC and BattleAC both become 8.
  EXPECT_EQ(AttributesOf(c), (Attributes{15, 15, 15, 15, 15, 15}));
  EXPECT_EQ(c.AC, 8);
  EXPECT_EQ(c.BattleAC, 8);
  EXPECT_EQ(c.NinjaFlag, -1);
  // Level and experience restart. Max level, HP, gold and the earlier resistance are kept, and the
  // race's own resistance is set.
  EXPECT_EQ(c.Level, 1);
  EXPECT_EQ(c.Exp, 0);
  EXPECT_EQ(c.Age, 34);
  EXPECT_EQ(c.MaxLevel, 11);
  EXPECT_EQ(c.HP, 40);
  EXPECT_EQ(c.MaxHP, 44);
  EXPECT_EQ(c.Gold, 999);
  EXPECT_EQ(c.Resist[12], 100);
  EXPECT_EQ(c.Resist[10], 5) << "a fairy's own";
  EXPECT_EQ(c.ItemState[1], 0x10 | 0x40) << "off the hand, still cursed, now unusable";
  EXPECT_EQ(c.ItemState[2], 0x20) << "usable again, still unidentified";
}

// The attributes a class change ends with: the race's, the sex's, then the
// class's settings, which may lower a race value as well as raise it.
TEST_F(TrainingGroundsTest, AttributesAfterAChange) {
  // One change: race, sex and new class, with the attributes and AC it should end with.
  struct Case {
    int race, sex, newClass;
    Attributes want;
    Long ac;
  };
  const Case cases[] = {
      {1, 1, 1, {12, 8, 6, 9, 9, 7}, 10},
      {16, 2, 32, {5, 12, 6, 7, 12, 12}, 9},  // the hobbit's 運 16 goes down to 12
      {2, 1, 256, {14, 12, 10, 14, 12, 8}, 12},
      {4, 2, 16384, {16, 5, 9, 10, 16, 7}, 10},
      {256, 1, 512, {15, 11, 15, 12, 13, 13}, 9},
      {64, 1, 8192, {11, 7, 12, 8, 12, 12}, 10},
      {512, 2, 128, {11, 10, 12, 11, 12, 11}, 10},  // last: its resistances are looked at below
  };
  for (const Case& k : cases) {
    // Every case starts from all 18s in class 8, so each value in want comes from the change, not
    // from the start.
    Character& c = Add(1, k.race, k.sex, 2, 8, {18, 18, 18, 18, 18, 18});
    // Cleared each round, so Resist[12] after the loop comes from the last case's race alone.
    c.Resist = {};
    // A single roll of 1 is queued for each change.
    game_->dice.Script({1});
    ChangeClass(*game_, 1, k.newClass);
    EXPECT_EQ(AttributesOf(c), k.want) << "race " << k.race << " class " << k.newClass;
    EXPECT_EQ(c.AC, k.ac) << "race " << k.race;
  }
  EXPECT_EQ(game_->Roster[1].Resist[12], 100) << "the artificial human's own";
}

TEST_F(TrainingGroundsTest, ASageKeepsHisSpellsAndCountsThem) {
  Character& c = Add(1, 2, 1, 1, 2, {10, 18, 18, 10, 10, 10});
  // Mage spells known: level 1 spell 2, level 2 spells 1 and 3, and level 5 spells 1 to 3. One
  // priest spell is known at level 3.
  for (const auto& [level, spell] : {std::pair{1, 2}, {2, 1}, {2, 3}, {5, 1}, {5, 2}, {5, 3}})
    c.Known(0, level, spell) = -1;
  c.Known(1, 3, 2) = -1;
  // Nine level-5 points beforehand but 3 afterwards, so points are worked out again, not carried
  // over.
  c.Points(0, 5) = 9;
  ui_.rosterChoices = {0};
  const auto change = BeginClassChange(*game_, ui_);
  ASSERT_TRUE(change.has_value());
  ui_.answers.push_back("-1");
  // years, level-1 points, then one pass over the level-1 spells that finds
  // the third
  game_->dice.Script({2, 3, 1, 2, 8});
  ChooseNewClass(*game_, ui_, *change, 16);
  ASSERT_EQ(c.Class, 16);
  // All five queued rolls were used: two for years and points, then three for the spell pass.
  EXPECT_EQ(game_->dice.ScriptLeft(), 0U);
  EXPECT_NE(c.Known(0, 1, 2), 0) << "known spells stay known";
  EXPECT_NE(c.Known(0, 1, 3), 0) << "and one more was learnt";
  EXPECT_EQ(c.Points(0, 1), 3);
  EXPECT_EQ(c.MaxPoints(0, 1), 3);
  // Index 0 is unused. Levels 2, 3 and 5 are expected to have points, the others none.
  const int wantMage[] = {0, 3, 2, 0, 0, 3, 0, 0, 0, 0};
  for (int level = 2; level <= 9; ++level) {
    EXPECT_EQ(c.Points(0, level), wantMage[level]) << "mage level " << level;
    EXPECT_EQ(c.MaxPoints(0, level), wantMage[level]) << "mage level " << level;
    // Priest points appear only at level 3, the level of the one known priest spell.
    EXPECT_EQ(c.Points(1, level), level == 3 ? 1 : 0) << "priest level " << level;
  }
  EXPECT_EQ(AttributesOf(c), (Attributes{7, 12, 12, 7, 9, 8}));
}

// The first spell points of the new class come from the changing
// character's own 知恵 (12 for a sage): 1d3 + 1, so 2, 3 and 4 all turn up.
TEST_F(TrainingGroundsTest, NewCasterPointsComeFromTheirOwnWisdom) {
  SCOPED_TRACE("dice seed 11");
  // A fixed seed makes the 200 rounds repeat exactly on every run, so the set of values seen is
  // stable.
  game_->dice.Seed(11);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    // Re-adding resets slot 1 to class 1 with all 18s each round, and the spell table is emptied
    // so no spell is known before the change.
    Add(1, 1, 1, 1, 1, {18, 18, 18, 18, 18, 18});
    game_->Roster[1].SpellKnown = {};
    ChangeClass(*game_, 1, 16);
    // Only the level-1 mage points are collected: 1d3 + 1 gives 2, 3 or 4.
    seen.insert(game_->Roster[1].Points(0, 1));
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4})) << "seed 11";
}

}  // namespace
}  // namespace quorvath
