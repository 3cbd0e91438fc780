/*
 * Tests the tavern menu: which key picks which line, adding members through the roster window
 * under the alignment rules, and removing and inspecting members. It also covers sharing gold and
 * reordering the party. Fixture helpers write roster characters and party slots straight into the
 * Game. ScriptedUi supplies the choices a player would make and records what is shown and said,
 * and Saved() checks that QEL1.DAT in the temporary directory matches memory.
 */
#include "town/tavern.h"

#include <gtest/gtest.h>

#include <memory>

#include "../core/temp_dir.h"
#include "../support/saved_game.h"
#include "../support/scripted_ui.h"
#include "core/party.h"
#include "core/string_table.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

class TavernTest : public ::testing::Test {
 protected:
  void SetUp() override { game_->DataDir = dir_.Path(); }

  // All are level 1 with the same race and class, so only alignment and gold differ between them.
  Character& Add(int k, int alignment, Long gold = 0) {
    Character& c = game_->Roster[k];
    c.Id = k;
    c.Name = "なかま" + std::to_string(k);
    c.Alignment = static_cast<Integer>(alignment);
    c.Gold = gold;
    c.Level = 1;
    c.Race = 1;
    c.Class = 1;
    return c;
  }
  // Joins k as the next party slot under CurrentPartyNo, with MazeFloor -1, the value these
  // fixtures use for a member in town; a removed member reads 0.
  void Join(int k) {
    Character& c = game_->Roster[k];
    c.MazeFloor = -1;
    c.PartyNo = game_->CurrentPartyNo;
    c.PartySlot = static_cast<Integer>(++game_->PartyCount);
    game_->Party[static_cast<std::size_t>(game_->PartyCount)] = static_cast<Integer>(k);
  }
  std::vector<int> PartyOrderNow() const {
    std::vector<int> out;
    for (int i = 1; i <= game_->PartyCount; ++i) out.push_back(game_->Party[static_cast<std::size_t>(i)]);
    return out;
  }
  // QEL1.DAT holds the game as it is now: the change was saved, whole.
  ::testing::AssertionResult Saved() const { return testing::SavedAsInMemory(dir_.Path(), *game_); }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  ScriptedUi ui_;
};

TEST_F(TavernTest, KeysPickTheirLines) {
  const std::pair<int, int> cases[] = {{'A', 0}, {'r', 1}, {'I', 2}, {'G', 3},
                                       {'c', 4}, {27, 4},  {8, 4},   {'Z', -1}};
  for (const auto& [key, line] : cases) EXPECT_EQ(TavernLineForKey(key), line) << key;
  RunTavern(*game_, ui_, 4);
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kCastleTown}));
  EXPECT_EQ(ui_.scenes, (std::vector<int>{2}));
}

// Who the roster window offers, by who is in the party already.
TEST_F(TavernTest, TheAlignmentsThatMayJoin) {
  Add(1, 1);  // 秩序
  Add(2, 2);  // 中立
  Add(3, 4);  // 混沌
  Add(4, 1);
  Add(5, 4);
  // Each call backs out of the roster window with choice -1 and returns the roster ids it offered,
  // skipping lines whose data is 0.
  auto offered = [&] {
    ui_.rosterChoices = {-1};
    RunTavern(*game_, ui_, 0);
    std::vector<int> out;
    for (const auto& line : ui_.rosterLists.back()) {
      if (line.data != 0) out.push_back(line.data);
    }
    return out;
  };
  EXPECT_EQ(offered(), (std::vector<int>{1, 2, 3, 4, 5})) << "an empty party takes anyone";
  Join(1);
  EXPECT_EQ(offered(), (std::vector<int>{2, 4})) << "order takes order and neutral";
  Join(2);
  EXPECT_EQ(offered(), (std::vector<int>{4})) << "a neutral member changes nothing";
  // Character 1 is made neutral so that chaotic 3 may join; once it is made orderly again, order
  // and chaos together leave only neutral 6.
  game_->Roster[1].Alignment = 2;
  Join(3);
  EXPECT_EQ(offered(), (std::vector<int>{5})) << "chaos takes chaos and neutral";
  game_->Roster[1].Alignment = 1;
  Add(6, 2);
  EXPECT_EQ(offered(), (std::vector<int>{6})) << "order and chaos together: neutral only";
}

TEST_F(TavernTest, AddingThroughTheRosterWindowAndAFullParty) {
  for (int k = 1; k <= 7; ++k) Add(k, 2);
  // Each 0 takes the first line offered; after 6 joins the party is full and character 7 is never
  // added.
  ui_.rosterChoices = {0, 0, 0, 0, 0, 0};
  RunTavern(*game_, ui_, 0);
  EXPECT_EQ(game_->PartyCount, 6);
  EXPECT_EQ(PartyOrderNow(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(game_->Roster[7].MazeFloor, 0);
  ui_.transcript.clear();
  RunTavern(*game_, ui_, 0);
  EXPECT_EQ(ui_.transcript, (std::vector<std::string>{"say: これ以上メンバーを増やせません"}));
}

TEST_F(TavernTest, AnEmptyPartyHasNothingToRemoveInspectOrShare) {
  for (const int line : {1, 2, 3}) RunTavern(*game_, ui_, line);
  EXPECT_EQ(ui_.transcript, std::vector<std::string>(3, "say: " + StringText(1063)));
  EXPECT_FALSE(Saved());
}

TEST_F(TavernTest, RemovingAMemberAndBackingOut) {
  for (int k = 1; k <= 3; ++k) {
    Add(k, 2);
    Join(k);
  }
  ui_.members = {-1};
  RunTavern(*game_, ui_, 1);
  EXPECT_EQ(PartyOrderNow(), (std::vector<int>{1, 2, 3})) << "backing out changes nothing";

  // members holds a roster id: 2 is removed, and 3 moves up to slot 2.
  ui_.members = {2};
  RunTavern(*game_, ui_, 1);
  EXPECT_EQ(PartyOrderNow(), (std::vector<int>{1, 3}));
  const Character& gone = game_->Roster[2];
  EXPECT_EQ(gone.MazeFloor, 0);
  EXPECT_EQ(gone.PartyNo, 0);
  EXPECT_EQ(gone.PartySlot, 0);
  EXPECT_EQ(game_->Roster[3].PartySlot, 2);
  EXPECT_GT(ui_.partyChanges, 0);

  ui_.members = {7};  // no member of this party
  RunTavern(*game_, ui_, 1);
  EXPECT_EQ(game_->PartyCount, 2);
}

TEST_F(TavernTest, InspectingByPanelAndByDigit) {
  for (int k = 4; k <= 6; ++k) {
    Add(k, 2);
    Join(k);
  }
  ui_.members = {5};
  // Roster 5 is the second member, so the status screen is asked for member 2.
  RunTavern(*game_, ui_, 2);
  EXPECT_EQ(game_->CurChar, 5);
  EXPECT_EQ(ui_.transcript, (std::vector<std::string>{"party panel", "status 2"}));
  // Here the argument is the party position, so 3 is roster 6.
  EXPECT_TRUE(InspectMember(*game_, ui_, 3));
  EXPECT_EQ(game_->CurChar, 6);
  EXPECT_FALSE(InspectMember(*game_, ui_, 5)) << "the party has three";
  EXPECT_EQ(ui_.statusShown, 2);
}

TEST_F(TavernTest, SharingTheGold) {
  struct Case {
    std::vector<Long> gold;
    Long share;
    const char* said;
  };
  const Case cases[] = {
      {{7, 0}, 3, "お金を山分けしました\n一人３です"},  // 1 gold is lost
      {{0, 0, 0}, 0, "お金を山分けしました\n一人０です"},
      {{16777217}, 16777217, "お金を山分けしました\n一人１６７７７２１７です"},
      {{2147483647, 2147483647, 2147483646},
       2147483646,
       "お金を山分けしました\n一人２１４７４８３６４６です"},
  };
  for (const Case& c : cases) {
    // Each case rebuilds a party from roster 1 upwards.
    game_->PartyCount = 0;
    ui_.transcript.clear();
    for (std::size_t i = 0; i < c.gold.size(); ++i) {
      Add(static_cast<int>(i) + 1, 2, c.gold[i]);
      Join(static_cast<int>(i) + 1);
    }
    RunTavern(*game_, ui_, 3);
    for (int i = 1; i <= game_->PartyCount; ++i) EXPECT_EQ(game_->Member(i).Gold, c.share) << c.said;
    EXPECT_EQ(ui_.Said(), (std::vector<std::string>{c.said}));
  }
  EXPECT_TRUE(Saved());
}

TEST_F(TavernTest, ReorderMovesWrapAroundAndApply) {
  for (int k = 1; k <= 4; ++k) {
    Add(k, 2);
    Join(k);
  }
  PartyOrder order(*game_);
  auto rows = [&] {
    std::vector<int> out;
    for (const auto& line : order.Lines()) out.push_back(line.data);
    return out;
  };
  EXPECT_EQ(order.Lines()[0].text, "なかま1");
  // MoveUp and MoveDown return the line's new index; moving up from the top wraps to the bottom.
  EXPECT_EQ(order.MoveUp(0), 3) << "the top line goes to the bottom";
  EXPECT_EQ(rows(), (std::vector<int>{2, 3, 4, 1}));
  EXPECT_EQ(order.MoveDown(3), 0) << "the bottom line goes to the top";
  EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 4}));
  // The order 1,2,3,4 becomes 1,3,2,4 with 2 at index 2; then 4 moves up past 2, giving 1,3,4,2.
  EXPECT_EQ(order.MoveDown(1), 2);
  EXPECT_EQ(order.MoveUp(3), 2);
  EXPECT_EQ(rows(), (std::vector<int>{1, 3, 4, 2}));
  EXPECT_EQ(order.MoveUp(9), 9) << "no such line";
  // The Game is untouched until Apply writes the new order and every PartySlot.
  order.Apply(*game_, ui_);
  EXPECT_EQ(PartyOrderNow(), (std::vector<int>{1, 3, 4, 2}));
  EXPECT_EQ(game_->Roster[2].PartySlot, 4);
  EXPECT_EQ(PartyPanelRows(*game_)[1].line, "２：なかま３");
}

}  // namespace
}  // namespace quorvath
