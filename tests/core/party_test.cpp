/*
 * Checks the party screens and returning to town. Member sets a character into party 3 on floor 4
 * and appends it to the 1-based Party list. ScriptedUi plays back scripted picks and records
 * pickers, messages, places and scenes for the checks. DataDir points at a temporary folder, so
 * the save written on return lands there and can be checked.
 */
#include "core/party.h"

#include <gtest/gtest.h>

#include <memory>

#include "../support/scripted_ui.h"
#include "core/helpers.h"
#include "core/string_table.h"
#include "temp_dir.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

class PartyPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { game_->DataDir = dir_.Path(); }

  // A member of the party in the maze (party 3, floor 4).
  Character& Member(int k, const char* name) {
    Character& c = game_->Roster[k];
    c.Id = k;
    c.Name = name;
    c.PartyNo = 3;
    c.MazeFloor = 4;
    c.MazeX = 5;
    c.MazeY = 6;
    c.AC = 2;
    c.BattleAC = -3;
    c.HP = 10;
    c.MaxHP = 12;
    // Party starts at index 1, so PartyCount is incremented before it is used as the slot.
    game_->Party[++game_->PartyCount] = static_cast<Integer>(k);
    return c;
  }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  ScriptedUi ui_;
};

// The row line is the position plus the full-width name. The HP text gets '+' for Regen 1 and '-'
// when poisoned. A poisoned member with Regen 2 gets a space. The state column shows MaxHP when
// there is no status, and the AC column shows BattleAC (-3) instead of AC.
TEST_F(PartyPanelTest, PanelRowsShowStateAndMarks) {
  Member(1, "ab").Regen = 1;
  Character& poisoned = Member(2, "ポイズン");
  poisoned.Status = kStatusPoisoned;
  Character& both = Member(3, "x");
  both.Status = kStatusPoisoned;
  both.Regen = 2;
  const auto rows = PartyPanelRows(*game_);
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].line, "１：ａｂ");
  EXPECT_EQ(rows[0].hpText, "10+");
  EXPECT_EQ(rows[0].stateText, "12");
  EXPECT_EQ(rows[0].acText, "-3");
  EXPECT_EQ(rows[1].hpText, "10-");
  EXPECT_EQ(rows[1].stateText, "毒");
  EXPECT_EQ(rows[2].hpText, "10 ");
  EXPECT_EQ(rows[2].rosterIndex, 3);
}

TEST_F(PartyPanelTest, BelongingsMarkEachSlot) {
  Character& c = Member(1, "a");
  game_->Items[5].Name = "剣";
  game_->Items[5].UnidentifiedName = "武器";
  // Each state maps to its mark: 0x11 gives '-', 0x20 gives '?' with the unidentified name, 0x40
  // gives '#', 8 gives '*', and 0 gives a blank. Slot numbers are padded to two digits.
  const std::pair<Integer, const char*> slots[] = {
      {0x11, "01:- 剣"}, {0x20, "02:? 武器"}, {0x40, "03:# 剣"}, {8, "04:* 剣"}, {0, "05:  剣"}};
  std::size_t k = 1;
  for (const auto& [state, line] : slots) {
    c.ItemId[k] = 5;
    c.ItemState[k++] = state;
  }
  std::vector<std::string> expected;
  for (const auto& s : slots) expected.push_back(s.second);
  EXPECT_EQ(BelongingsLines(*game_, 1), expected);
}

// The empty text "" is dropped together with its data value 20. The picker holds two lines, and
// the return value is the picked line's data, 30, not its position.
TEST_F(PartyPanelTest, ListPickerLeavesOutEmptyTexts) {
  ui_.picks = {30};
  EXPECT_EQ(PickFromList(ui_, {"a", "", "c"}, {10, 20, 30}, "どれ？"), 30);
  ASSERT_EQ(ui_.pickers.size(), 1U);
  const auto& lines = ui_.pickers[0].lines;
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[1].text, "c");
  EXPECT_EQ(lines[1].data, 30);
}

// The picker's line data are roster indices, so picking 4 returns roster slot 4. The belongings
// heading for slot 4 uses that character's name.
TEST_F(PartyPanelTest, PartyPickerOffersBelongings) {
  Member(2, "a");
  Member(4, "b");
  ui_.picks = {4};
  EXPECT_EQ(PickPartyMember(*game_, ui_, true), 4);
  const SelectBoxView& view = ui_.pickers.at(0);
  EXPECT_EQ(view.prompt, "キャラクターを選んでください");
  EXPECT_TRUE(view.showItems);
  EXPECT_EQ(view.itemsHeading(4), "bの\n持ち物");
  EXPECT_EQ(view.lines[0].data, 2);
}

// Poison and fear are cleared but silence stays. The member is placed in town at floor -1 and x 0,
// and BattleAC goes back to AC. Lost characters are erased. The dead stay in town but are dropped
// from the party, leaving one member. The game is saved, the view moves to the castle town scene
// 2, and no message is shown.
TEST_F(PartyPanelTest, ReturnToTownClearsEffectsAndErasesTheLost) {
  game_->PartyEffects = 0x1C5;
  game_->Floor = 4;
  game_->CurrentPartyNo = 3;
  Character& fine = Member(1, "fine");
  fine.Status = kStatusPoisoned | kStatusAfraid | kStatusSilenced;
  Member(2, "lost").Status = kStatusLost | kStatusDead;
  Member(3, "dead").Status = kStatusDead;
  ReturnToTown(*game_, ui_);
  EXPECT_EQ(game_->PartyEffects, 0);
  EXPECT_EQ(game_->Floor, -1);
  EXPECT_EQ(fine.Status, kStatusSilenced);
  EXPECT_EQ(fine.MazeFloor, -1);
  EXPECT_EQ(fine.MazeX, 0);
  EXPECT_EQ(fine.BattleAC, 2);
  EXPECT_EQ(game_->Roster[2].Id, 0) << "the lost are erased";
  EXPECT_EQ(game_->Roster[3].MazeFloor, 0) << "the dead stay in town, outside the party";
  EXPECT_EQ(game_->PartyCount, 1);
  EXPECT_EQ(game_->Party[1], 1);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QEL1.DAT"));
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kCastleTown}));
  EXPECT_EQ(ui_.scenes, (std::vector<int>{2}));
  EXPECT_TRUE(ui_.Said().empty());
}

// From floor 15, one copy each of item 61 and item 60 is taken. The remaining items close up.
// Twelve ending lines are shown, from string 3053 to 3064, and every member gets event mark 0x10.
TEST_F(PartyPanelTest, ReturnWithTheGoalItemsShowsTheEnding) {
  game_->Floor = 15;
  game_->CurrentPartyNo = 3;
  Character& a = Member(1, "a");
  Character& b = Member(2, "b");
  a.ItemId[1] = 7;
  a.ItemId[2] = 61;
  a.ItemId[3] = 8;
  b.ItemId[1] = 60;
  b.ItemId[2] = 60;
  ReturnToTown(*game_, ui_);
  EXPECT_EQ(a.ItemId[1], 7);
  EXPECT_EQ(a.ItemId[2], 8) << "the rest closes up";
  EXPECT_EQ(b.ItemId[1], 60) << "only the first copy is taken";
  EXPECT_EQ(b.ItemId[2], 0);
  const auto said = ui_.Said();
  ASSERT_EQ(said.size(), 12U);
  EXPECT_EQ(said[0], StringText(3053));
  EXPECT_EQ(said[11], StringText(3064));
  EXPECT_EQ(a.EventMarks & 0x10, 0x10);
  EXPECT_EQ(b.EventMarks & 0x10, 0x10);
}

}  // namespace
}  // namespace quorvath

namespace quorvath {
namespace {

// Both ways of pooling gold (the status sheet's and the shop's) come here.
TEST_F(PartyPanelTest, GatheringGoldSkipsADebtAndMakesOrLosesNothing) {
  // Each case names the taker's, the debtor's and a third member's gold before and after gathering
  // into member 1.
  struct Case {
    const char* what;
    Long taker, debtor, other;
    Long takerAfter, debtorAfter, otherAfter;
  };
  // Worked values: 10 + 300 = 310, and -50 + 30 = -20, with the -500 debt never touched. INT32_MAX
  // - 5 can take only 5 of the 100, so the other keeps 95.
  const Case cases[] = {
      {"a debt is kept, not paid from the others", 10, -500, 300, 310, -500, 0},
      {"the taker's own debt takes what comes", -50, -500, 30, -20, -500, 0},
      {"a full purse leaves the rest with its owner", INT32_MAX - 5, -1, 100, INT32_MAX, -1, 95},
  };
  Member(1, "a");
  Member(2, "b");
  Member(3, "c");
  for (const Case& k : cases) {
    game_->Roster[1].Gold = k.taker;
    game_->Roster[2].Gold = k.debtor;
    game_->Roster[3].Gold = k.other;
    GatherGoldInto(*game_, 1);
    EXPECT_EQ(game_->Roster[1].Gold, k.takerAfter) << k.what;
    EXPECT_EQ(game_->Roster[2].Gold, k.debtorAfter) << k.what;
    EXPECT_EQ(game_->Roster[3].Gold, k.otherAfter) << k.what;
  }
  // A party that names a member twice empties that purse once.
  game_->Party[4] = 3;
  game_->PartyCount = 4;
  game_->Roster[1].Gold = 0;
  game_->Roster[3].Gold = 40;
  GatherGoldInto(*game_, 1);
  EXPECT_EQ(game_->Roster[1].Gold, 40);
  EXPECT_EQ(game_->Roster[3].Gold, 0);
}

}  // namespace
}  // namespace quorvath
