// Every rule that ends an expedition or closes the game saves last; when the
// save fails the game must be exactly as it was before the rule ran, and the
// failure must reach the caller, whose boundary tells the player.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "core/codec.h"
#include "core/file_io.h"
#include "core/party.h"
#include "maze/expedition.h"
#include "maze_fixture.h"

namespace quorvath::testing {
namespace {

struct FailedSaveCase {
  const char* name;
  // Puts the party somewhere the rule has work to do.
  std::function<void(Game&)> setUp;
  std::function<void(Game&, Ui&)> rule;
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

void OnFloorTwo(Game& game) {
  game.Floor = 2;
  game.PosX = 4;
  game.PosY = 5;
  game.PartyEffects = 0x100;
}

// A party of two in the maze (party number 3), the second carrying a goal
// item and the first poisoned.
class FailedSaveTest : public MazeFixture, public ::testing::WithParamInterface<FailedSaveCase> {
 protected:
  void SetUp() override {
    game_->CurrentPartyNo = 3;
    OnFloorTwo(*game_);
    GetParam().setUp(*game_);
    LoadFloor(*game_);
    AddMember(1, "アン").Status = kStatusPoisoned;
    AddMember(2, "ボブ").ItemId[1] = 60;
    game_->Roster[2].AC = 4;
    // The folder is gone: every save now fails.
    game_->DataDir = dir_.Path() / "gone";
  }

  // The state a rule may change, as bytes and numbers that can be compared.
  struct State {
    std::string tables;
    std::vector<int> play;
    bool operator==(const State&) const = default;
  };
  State Now() const {
    const Game& g = *game_;
    std::vector<int> play{g.PartyCount, g.CurrentPartyNo, g.Floor,         g.PosX,    g.PosY,
                          g.Facing,     g.PartyEffects,   g.BattleState,   g.CurChar, g.PrevX,
                          g.PrevY,      g.FloorWalls[0],  g.MazeMusicScene};
    play.insert(play.end(), g.Party.begin(), g.Party.end());
    return {EncodePlayerTables(g), play};
  }
};

TEST_P(FailedSaveTest, LeavesTheGameAsItWasAndReportsTheFailure) {
  const State before = Now();
  EXPECT_THROW(GetParam().rule(*game_, ui_), DataFileError);
  EXPECT_TRUE(Now() == before) << GetParam().name;
  // Nothing was shown as done: the town is not entered, no ending is told.
  EXPECT_TRUE(ui_.places.empty()) << GetParam().name;
  EXPECT_TRUE(ui_.Said().empty()) << GetParam().name;
  // The party can still be played: every position names its member.
  EXPECT_EQ(game_->Member(1).Name.Utf8(), "アン");
  EXPECT_EQ(game_->Member(2).Name.Utf8(), "ボブ");
}

void Nothing(Game&) {}

INSTANTIATE_TEST_SUITE_P(
    Rules, FailedSaveTest,
    ::testing::Values(FailedSaveCase{"LeaveGameInTheMaze", Nothing, [](Game& g, Ui&) { LeaveGame(g); }},
                      FailedSaveCase{"LeaveGameInTown", [](Game& g) { g.Floor = -1; },
                                     [](Game& g, Ui&) { LeaveGame(g); }},
                      FailedSaveCase{"ReturnToTown", Nothing, ReturnToTown},
                      FailedSaveCase{"PartyWiped", Nothing, PartyWiped},
                      FailedSaveCase{"SuspendAdventure", Nothing, SuspendAdventure},
                      FailedSaveCase{"CheckInRockOffTheFloor", [](Game& g) { g.PosX = 25; },
                                     [](Game& g, Ui& ui) { CheckInRock(g, ui); }},
                      FailedSaveCase{"CheckInRockAboveGround", [](Game& g) { g.Floor = 0; },
                                     [](Game& g, Ui& ui) { CheckInRock(g, ui); }},
                      FailedSaveCase{"EnterMaze", Nothing, EnterMaze},
                      FailedSaveCase{"DiveIntoMaze",
                                     [](Game& g) {
                                       g.Floor = -1;
                                       g.CurrentPartyNo = 0;
                                     },
                                     DiveIntoMaze}),
    [](const ::testing::TestParamInfo<FailedSaveCase>& info) { return std::string(info.param.name); });

// After a failed close the player plays on: nothing the next rule writes may
// land in the blank template that every new character starts from.
TEST_F(MazeFixture, PlayAfterAFailedCloseLeavesTheBlankTemplateAlone) {
  game_->CurrentPartyNo = 3;
  OnFloorTwo(*game_);
  AddMember(1, "アン");
  const std::filesystem::path good = game_->DataDir;
  game_->DataDir = good / "gone";
  EXPECT_THROW(LeaveGame(*game_), DataFileError);
  game_->DataDir = good;
  ReturnToTown(*game_, ui_);
  EXPECT_EQ(game_->Roster[0].MazeFloor, 0);
  EXPECT_EQ(game_->Roster[1].MazeFloor, -1);
  EXPECT_EQ(Saved()->Roster[1].MazeFloor, -1);
}

}  // namespace
}  // namespace quorvath::testing
