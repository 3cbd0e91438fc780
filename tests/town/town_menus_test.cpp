/*
 * Tests the town menus: which key picks which line, what each line runs, and the expeditions that
 * start a party in the maze or bring one back from it. RunTownMenu is driven with a menu and a
 * line. ScriptedUi records places, scenes and what is said, and supplies the choices; the Game is
 * set up directly. ExpeditionTest also sets a temporary data directory, so a dive or resume can be
 * read back from QEL1.DAT with DecodePlayerTables.
 */
#include "town/town_menus.h"

#include <gtest/gtest.h>

#include <memory>

#include "../core/temp_dir.h"
#include "../support/scripted_ui.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "core/string_table.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;

class TownMenusTest : public ::testing::Test {
 protected:
  // Appends k to Party with MazeFloor -1, but sets neither PartySlot nor PartyNo.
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
  // With no party, inn, shop and temple each say StringText(1063) and go nowhere.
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

  // With nobody to help the temple says so and the player stays in town.
  const auto places = ui_.places.size();
  // The only member is well, so the temple has no patients.
  RunTownMenu(*game_, ui_, TownMenu::kCastleTown, 3);
  EXPECT_EQ(ui_.Said().back(), "寺院の中にはだれもいません");
  EXPECT_EQ(ui_.places.size(), places);
  EXPECT_EQ(ui_.scenes.back(), 7);
}

TEST_F(TownMenusTest, TrainingGroundsBreakUpTheParty) {
  AddMember(1);
  AddMember(2);
  game_->Roster[2].PartyNo = 4;
  // Member 2 carried PartyNo 4; afterwards both members belong to no party and have MazeFloor 0.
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
  // Eleven lines normally; a member holding kSpiritOrb in a pack slot adds a twelfth line, keyed
  // 'A'.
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

namespace quorvath {
namespace {

// Going down from the edge of town and coming back to a party left below.
class ExpeditionTest : public TownMenusTest {
 protected:
  ExpeditionTest() { game_->DataDir = dir_.Path(); }
  // Roster character k, left in the maze on (x, y) of `floor` with party `partyNo`.
  Character& LeaveInMaze(int k, int floor, int x, int y, int partyNo) {
    Character& c = game_->Roster[static_cast<std::size_t>(k)];
    c.Id = k;
    c.Name = "m";
    c.MazeFloor = static_cast<Integer>(floor);
    c.MazeX = static_cast<Integer>(x);
    c.MazeY = static_cast<Integer>(y);
    c.PartyNo = static_cast<Integer>(partyNo);
    return c;
  }
  // Reads back the player tables the last save wrote, to check what reached the disk.
  std::unique_ptr<PlayerTables> Saved() const {
    auto saved = std::make_unique<PlayerTables>();
    DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
    return saved;
  }
  testing::TempDir dir_;
};

TEST_F(ExpeditionTest, DiveTakesTheSmallestFreePartyNumber) {
  // Party numbers 1, 2 and 4 are held by characters in the maze, and 2 again by a town member, so
  // 3 is the smallest free number.
  LeaveInMaze(10, 3, 1, 1, 1);
  LeaveInMaze(11, 3, 1, 1, 2);
  LeaveInMaze(12, 5, 1, 1, 4);
  AddMember(1);
  AddMember(2);
  game_->Roster[1].PartyNo = 2;  // a member's number from an earlier trip counts as taken
  game_->Facing = 1;
  RunTownMenu(*game_, ui_, TownMenu::kEdgeOfTown, 2);
  EXPECT_EQ(game_->CurrentPartyNo, 3);
  // A dive starts on floor 1 at (0, 0) facing 2, whatever Facing was before.
  EXPECT_EQ(game_->Floor, 1);
  EXPECT_EQ(game_->PosX, 0);
  EXPECT_EQ(game_->PosY, 0);
  EXPECT_EQ(game_->Facing, 2);
  EXPECT_EQ(game_->PartyCount, 2);
  EXPECT_EQ(ui_.places, std::vector<Place>{Place::kMaze});
  EXPECT_EQ(ui_.scenes, std::vector<int>{10});
  const auto saved = Saved();
  for (int k : {1, 2}) {
    EXPECT_EQ(saved->Roster[k].PartyNo, 3) << k;
    EXPECT_EQ(saved->Roster[k].MazeFloor, 1) << k;
    EXPECT_EQ(saved->Roster[k].PartySlot, k) << k;
  }
}

TEST_F(ExpeditionTest, DiveIsRefusedWithoutAPartyThatCanStand) {
  RunTownMenu(*game_, ui_, TownMenu::kEdgeOfTown, 2);
  EXPECT_EQ(ui_.Said(), std::vector<std::string>{StringText(1063)});
  const Integer downs[] = {kStatusDead, kStatusAshes, kStatusLost, kStatusStoned, kStatusParalysed};
  for (int k = 1; k <= 5; ++k) {
    AddMember(k);
    game_->Roster[k].Status = downs[k - 1];
  }
  // Dead, ashes, lost, stoned and paralysed members cannot stand, so the dive is refused with no
  // party number, no floor and no save file.
  RunTownMenu(*game_, ui_, TownMenu::kEdgeOfTown, 2);
  EXPECT_EQ(ui_.Said().back(), "そのパーティーは全滅しています");
  EXPECT_EQ(game_->Floor, -1);
  EXPECT_TRUE(ui_.places.empty());
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(game_->Roster[k].PartyNo, 0) << "a refusal changes nothing";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "QEL1.DAT"));

  // One asleep member is enough for the dive to go ahead.
  game_->Roster[3].Status = kStatusAsleep;  // asleep is no reason to stay
  RunTownMenu(*game_, ui_, TownMenu::kEdgeOfTown, 2);
  EXPECT_EQ(game_->Floor, 1);
}

TEST_F(ExpeditionTest, ResumePicksUpTheWholePartyOnItsFloor) {
  AddMember(1);  // the town party breaks up
  game_->Roster[1].PartyNo = 9;
  LeaveInMaze(20, 12, 7, 9, 5);
  LeaveInMaze(21, 12, 7, 9, 5).Status = kStatusDead;
  LeaveInMaze(22, 12, 3, 3, 5);  // same party, same floor, strayed to another square
  LeaveInMaze(23, 4, 7, 9, 5);   // same number, another floor
  LeaveInMaze(24, 12, 7, 9, 6);  // another party on the square
  ui_.rosterChoices = {1};       // the lines list 20, 21, ... in roster order
  // Taking party 5 on floor 12 brings every member on that floor, 22 included, to (7, 9); 23 on
  // floor 4 and 24 of party 6 stay where they are.
  RunTownMenu(*game_, ui_, TownMenu::kEdgeOfTown, 1);
  EXPECT_EQ(game_->Roster[1].MazeFloor, 0);
  EXPECT_EQ(game_->Roster[1].PartyNo, 0);
  // The game resumes on the party's square with Facing 0 and CurrentPartyNo 5.
  EXPECT_EQ(game_->Floor, 12);
  EXPECT_EQ(game_->PosX, 7);
  EXPECT_EQ(game_->PosY, 9);
  EXPECT_EQ(game_->PrevX, 7);
  EXPECT_EQ(game_->Facing, 0);
  EXPECT_EQ(game_->CurrentPartyNo, 5);
  ASSERT_EQ(game_->PartyCount, 3);
  EXPECT_EQ(game_->Party[1], 20);
  EXPECT_EQ(game_->Party[2], 22);
  EXPECT_EQ(game_->Party[3], 21) << "the dead come last";
  EXPECT_EQ(game_->Roster[22].MazeX, 7) << "brought to the party's square";
  EXPECT_EQ(game_->Roster[23].MazeFloor, 4);
  EXPECT_EQ(game_->Roster[24].PartyNo, 6);
  EXPECT_EQ(ui_.places, std::vector<Place>{Place::kMaze});
  EXPECT_EQ(ui_.scenes, std::vector<int>{11}) << "the deep floors' tune";
  EXPECT_EQ(Saved()->Roster[22].MazeY, 9);
}

TEST_F(ExpeditionTest, ResumeWithNobodyBelowOrBackingOut) {
  // With nobody in the maze, the resume line only says so.
  RunTownMenu(*game_, ui_, TownMenu::kEdgeOfTown, 1);
  EXPECT_EQ(ui_.Said(), std::vector<std::string>{"洞窟の中には誰もいません"});
  LeaveInMaze(20, 2, 1, 1, 5);
  AddMember(1);
  // Backing out of the choice leaves the town party as it was and the game outside the maze.
  ui_.rosterChoices = {-1};
  RunTownMenu(*game_, ui_, TownMenu::kEdgeOfTown, 1);
  EXPECT_EQ(game_->Floor, -1);
  EXPECT_EQ(game_->Roster[1].MazeFloor, -1) << "the town party stays together";
  EXPECT_TRUE(ui_.places.empty());
  EXPECT_GE(ui_.partyChanges, 1);
}

}  // namespace
}  // namespace quorvath
