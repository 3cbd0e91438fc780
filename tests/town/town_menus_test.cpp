#include "town/town_menus.h"

#include <gtest/gtest.h>

#include <memory>

#include "../support/scripted_ui.h"
#include "core/string_table.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;

class TownMenusTest : public ::testing::Test {
 protected:
  void AddMember(int k) {
    Character& c = game_->Roster[k];
    c.Id = k;
    c.Name = "m";
    c.MazeFloor = -1;
    game_->Party[++game_->PartyCount] = static_cast<Integer>(k);
  }
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  ScriptedUi ui_;
};

TEST_F(TownMenusTest, KeysPickTheirLines) {
  struct Case {
    TownMenu menu;
    int key;
    int line;
  };
  const Case cases[] = {
      {TownMenu::kCastleTown, 'K', 0},   {TownMenu::kCastleTown, 'j', 1},  {TownMenu::kCastleTown, 'E', 5},
      {TownMenu::kCastleTown, 27, 5},    {TownMenu::kCastleTown, 8, 5},    {TownMenu::kCastleTown, 'Z', -1},
      {TownMenu::kEdgeOfTown, 'T', 0},   {TownMenu::kEdgeOfTown, 'd', 2},  {TownMenu::kEdgeOfTown, 'C', 5},
      {TownMenu::kEdgeOfTown, 27, 5},    {TownMenu::kStarReading, 'E', 8}, {TownMenu::kStarReading, 'U', 9},
      {TownMenu::kStarReading, 'A', -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TownMenuLineForKey(*game_, c.menu, c.key), c.line)
        << static_cast<int>(c.menu) << " key " << c.key;
  }
}

TEST_F(TownMenusTest, InnShopAndTempleNeedAPartyTheTavernDoesNot) {
  for (const int line : {1, 2, 3}) RunTownMenu(*game_, ui_, TownMenu::kCastleTown, line);
  EXPECT_EQ(ui_.Said(), std::vector<std::string>(3, StringText(1063)));
  EXPECT_TRUE(ui_.places.empty());
  RunTownMenu(*game_, ui_, TownMenu::kCastleTown, 0);
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kTavern}));
  EXPECT_EQ(ui_.scenes, (std::vector<int>{5}));
  AddMember(1);
  RunTownMenu(*game_, ui_, TownMenu::kCastleTown, 1);
  EXPECT_EQ(ui_.places.back(), Place::kInn);
  EXPECT_EQ(ui_.scenes.back(), 7);
}

TEST_F(TownMenusTest, TrainingGroundsBreakUpTheParty) {
  AddMember(1);
  AddMember(2);
  game_->Roster[2].PartyNo = 4;
  RunTownMenu(*game_, ui_, TownMenu::kEdgeOfTown, 0);
  EXPECT_EQ(game_->PartyCount, 0);
  for (const int k : {1, 2}) {
    EXPECT_EQ(game_->Roster[k].MazeFloor, 0);
    EXPECT_EQ(game_->Roster[k].PartyNo, 0);
  }
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kTrainingGrounds}));
  EXPECT_EQ(ui_.scenes, (std::vector<int>{9}));
}

TEST_F(TownMenusTest, ArtificialHumanLineOnlyWithTheSpiritOrb) {
  EXPECT_EQ(TownMenuLines(*game_, TownMenu::kStarReading).size(), 11U);
  AddMember(1);
  game_->Roster[1].ItemId[3] = kSpiritOrb;
  const auto lines = TownMenuLines(*game_, TownMenu::kStarReading);
  ASSERT_EQ(lines.size(), 12U);
  EXPECT_EQ(lines[11].text, "A)人 造 人 間 創 造");
  EXPECT_EQ(TownMenuLineForKey(*game_, TownMenu::kStarReading, 'A'), 11);
}

TEST_F(TownMenusTest, StarReadingLinesShowTheirLists) {
  for (int line = 0; line < 9; ++line) RunTownMenu(*game_, ui_, TownMenu::kStarReading, line);
  EXPECT_EQ(ui_.rankings.size(), 9U);
  EXPECT_TRUE(ui_.rankings[0].countText.empty());   // levels
  EXPECT_FALSE(ui_.rankings[6].countText.empty());  // the item list
  RunTownMenu(*game_, ui_, TownMenu::kStarReading, 10);
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kCastleTown}));
  EXPECT_EQ(ui_.scenes, (std::vector<int>{2}));
}

TEST_F(TownMenusTest, QuitAndBack) {
  RunTownMenu(*game_, ui_, TownMenu::kEdgeOfTown, 4);
  EXPECT_TRUE(ui_.quit);
  RunTownMenu(*game_, ui_, TownMenu::kEdgeOfTown, 5);
  RunTownMenu(*game_, ui_, TownMenu::kCastleTown, 5);
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kCastleTown, Place::kEdgeOfTown}));
  EXPECT_EQ(ui_.scenes, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace quorvath
