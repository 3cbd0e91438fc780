#include "maze/stairs.h"

#include <gtest/gtest.h>

#include "maze_fixture.h"

namespace quorvath {
namespace {

using testing::MazeFixture;

class StairsTest : public MazeFixture {
 protected:
  StairsTest() {
    game_->CurrentPartyNo = 2;
    StandAt(1, 19, 1, 0);
    AddMember(1);
    AddMember(2);
    game_->SquareEvent = [this](Game&, Ui&) {
      ++squareEvents_;
      return 0;
    };
  }
  int squareEvents_ = 0;
};

// Every staircase leads onto a staircase that leads back, except the one
// up from floor 11, whose way down is part of floor 10's teleport field.
TEST_F(StairsTest, EveryStaircaseHasItsWayBack) {
  for (const Staircase& s : Stairs()) {
    if (s.ToFloor == kByAlignment || s.Floor == 11) continue;
    bool back = false;
    for (const Staircase& t : Stairs()) {
      back = back || (t.Floor == s.ToFloor && t.X == s.ToX && t.Y == s.ToY && t.ToFloor == s.Floor &&
                      t.ToX == s.X && t.ToY == s.Y && t.Up != s.Up);
    }
    EXPECT_TRUE(back) << "floor " << s.Floor << " (" << s.X << ", " << s.Y << ")";
  }
}

TEST_F(StairsTest, DownAndBackUp) {
  SetSquare(2, 19, 0, kSideNorth | kSideWest);
  ui_.answers = {"-1"};
  game_->dice.Script({10});
  PartyMove(*game_, ui_, kMoveStep);  // north onto (19, 0)
  EXPECT_EQ(ui_.transcript[1], "say: \n下る階段がある");
  EXPECT_EQ(ui_.transcript[2], "ask: 下がりますか？");
  EXPECT_EQ(game_->Floor, 2);
  EXPECT_EQ(game_->PosX, 19);
  EXPECT_EQ(game_->PosY, 0);
  EXPECT_EQ(game_->PrevX, 19);
  EXPECT_EQ(game_->PrevY, 0);
  EXPECT_EQ(game_->Facing, 0);
  EXPECT_EQ(FloorWallsAt(*game_, 19, 0), kSideNorth | kSideWest) << "floor 2 is loaded";
  for (int k : {1, 2}) {
    EXPECT_EQ(game_->Roster[k].MazeFloor, 2);
    EXPECT_EQ(game_->Roster[k].MazeX, 19);
    EXPECT_EQ(game_->Roster[k].MazeY, 0);
  }
  EXPECT_EQ(ui_.transcript.back(), "redraw");
  EXPECT_EQ(squareEvents_, 0);
  EXPECT_EQ(game_->dice.ScriptLeft(), 1U) << "no encounter follows the stairs";

  // Turning on the stairs' square asks again; facing west they do not lead up.
  ui_.answers = {"-1"};
  PartyMove(*game_, ui_, kMoveRight);
  EXPECT_EQ(ui_.transcript[ui_.transcript.size() - 3], "say: \n上る階段がある");
  EXPECT_EQ(game_->Floor, 1);
  ui_.answers = {"0"};
  PartyMove(*game_, ui_, kMoveAbout);  // facing west on floor 1's (19, 0): down again
  EXPECT_EQ(ui_.transcript.back(), "ask: 下がりますか？");
  EXPECT_EQ(game_->Floor, 1) << "the scripted player said no";
}

TEST_F(StairsTest, SayingNoLeavesThePartyWhereItIs) {
  ui_.answers = {"0"};
  game_->dice.Script({10});
  PartyMove(*game_, ui_, kMoveStep);
  EXPECT_EQ(game_->Floor, 1);
  EXPECT_EQ(game_->PosY, 0);
  EXPECT_EQ(game_->Roster[1].MazeFloor, 1);
  EXPECT_EQ(squareEvents_, 0) << "the stairs were the square's event";
  EXPECT_EQ(game_->dice.ScriptLeft(), 0U) << "the step still rolls";
}

TEST_F(StairsTest, StairsOnOneWallAskOnlyWhenFacingIt) {
  for (int facing = 0; facing < 4; ++facing) {
    StandAt(1, 14, 15, facing);
    ui_.transcript.clear();
    ui_.answers = {"0"};
    RunSquareEvent(*game_, ui_);
    EXPECT_EQ(ui_.transcript.size(), facing == 2 ? 2U : 0U) << facing;
    ui_.answers.clear();
  }
}

TEST_F(StairsTest, AlignmentPicksTheFloorBelowFloor6) {
  struct Case {
    int alignment;
    Square to;
  };
  const Case cases[] = {{1, {8, 8, 2}}, {4, {9, 4, 6}}, {2, {7, 0, 18}}, {1 | 4, {7, 0, 18}}};
  for (const Case& c : cases) {
    StandAt(6, 12, 19, 2);
    game_->Roster[1].Alignment = static_cast<Integer>(c.alignment & 1 ? 1 : 2);
    game_->Roster[2].Alignment = static_cast<Integer>(c.alignment & 4 ? 4 : 2);
    ui_.answers = {"-1"};
    EXPECT_TRUE(RunSquareEvent(*game_, ui_).Moved);
    EXPECT_EQ((Square{game_->Floor, game_->PosX, game_->PosY}), c.to) << c.alignment;
  }
}

TEST_F(StairsTest, ExitsToTheCastle) {
  struct Case {
    int floor, x, y, facing;
    bool asks;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {1, 0, 0, 0, true, {"ask: 城へ戻りますか？"}},
      {1, 0, 0, 3, true, {"ask: 城へ戻りますか？"}},
      {1, 0, 0, 2, false, {}},
      {15, 9, 19, 2, true, {"ask: 城へ戻りますか？"}},
      {11, 9, 11, 2, true, {"say: 薄く輝く霧のゲートがそこにあった", "ask: 城へ戻りますか？"}},
  };
  for (const Case& c : cases) {
    StandAt(c.floor, c.x, c.y, c.facing);
    ui_.transcript.clear();
    if (c.asks) ui_.answers = {"0"};
    EXPECT_FALSE(RunSquareEvent(*game_, ui_).Moved);
    EXPECT_EQ(ui_.transcript, c.shown) << c.floor << " facing " << c.facing;
  }
  StandAt(1, 0, 0, 3);
  ui_.answers = {"-1"};
  EXPECT_TRUE(RunSquareEvent(*game_, ui_).Moved);
  EXPECT_EQ(game_->Floor, -1);
  EXPECT_EQ(game_->Roster[1].MazeFloor, -1) << "home as the town party";
  EXPECT_EQ(ui_.places.back(), Place::kCastleTown);
  EXPECT_EQ(Saved()->Roster[2].MazeFloor, -1);
}

TEST_F(StairsTest, TeleportKeepsTheFacingAndLoadsOnlyANewFloor) {
  game_->FloorWalls[0] = 99;  // a mark on the loaded copy
  TeleportParty(*game_, ui_, 1, 4, 6);
  EXPECT_EQ(game_->FloorWalls[0], 99);
  EXPECT_EQ(game_->PosX, 4);
  EXPECT_EQ(game_->PrevY, 6);
  SetSquare(9, 0, 0, 3);
  TeleportParty(*game_, ui_, 9, 4, 6);
  EXPECT_EQ(game_->FloorWalls[0], 3);
  EXPECT_EQ(game_->Facing, 0);
  EXPECT_EQ(game_->Roster[2].MazeFloor, 9);
  EXPECT_EQ(ui_.redraws, 2);
}

}  // namespace
}  // namespace quorvath
