/*
 * Tests for the stair, exit and teleport events: the fixture puts a two-member party on floor 1
 * and loads inline TOML events for floors 1, 2 and 6. Each test stands or moves the party and
 * queues scripted answers, where "-1" accepts and "0" declines. It then checks the transcript, the
 * position, each member's maze location and how many scripted dice remain.
 */
#include "maze/stairs.h"

#include <gtest/gtest.h>

#include "maze/events.h"
#include "maze_fixture.h"

namespace quorvath {
namespace {

using testing::MazeFixture;

// Floors 1 and 2 joined by two staircases, the way home on floor 1, and the
// stairs by alignment of floor 6.
constexpr const char* kFloor1 = R"(floor = 1
[[event]]
x = 19
y = 0
kind = "stairs-down"
do = [{ stairs = "down", to = [2, 19, 0] }]

[[event]]
x = 14
y = 15
facing = 2
kind = "stairs-down"
do = [{ stairs = "down", to = [2, 14, 15] }]

[[event]]
x = 0
y = 0
facing = [0, 3]
kind = "exit"
do = [{ exit = true }]

[[event]]
x = 9
y = 11
facing = 2
kind = "exit"
do = [{ say = "薄く輝く霧のゲートがそこにあった" }, { exit = true }]
)";

// With facing = [0, 1], the up stair asks only when the party faces north or east; the first test
// reaches it by turning right from north.
constexpr const char* kFloor2 = R"(floor = 2
[[event]]
x = 19
y = 0
facing = [0, 1]
kind = "stairs-up"
do = [{ stairs = "up", to = [1, 19, 0] }]
)";

// The by_alignment entries override `to`: in the alignment test, members of alignment 1 and 2 land
// on floor 8 and members of 2 and 4 on floor 9. Both members at 2, or one at 1 and one at 4, take
// the plain `to`.
constexpr const char* kFloor6 = R"(floor = 6
[[event]]
x = 12
y = 19
facing = 2
kind = "stairs-down"
do = [{ stairs = "down", to = [7, 0, 18], by_alignment = [
  { sets = [1, 3], to = [8, 8, 2] },
  { sets = [4, 6], to = [9, 4, 6] },
] }]
)";

class StairsTest : public MazeFixture {
 protected:
  StairsTest() {
    // The roster checks and the saved-game check use members 1 and 2, which are added under this
    // party number.
    game_->CurrentPartyNo = 2;
    // One square south of floor 1's down stair, facing north, so a single step lands on (19, 0).
    StandAt(1, 19, 1, 0);
    AddMember(1);
    AddMember(2);
    UseEvents(kFloor1, "floor01.toml");
    UseEvents(kFloor2, "floor02.toml");
    UseEvents(kFloor6, "floor06.toml");
  }
};

TEST_F(StairsTest, DownAndBackUp) {
  SetSquare(2, 19, 0, kSideNorth | kSideWest);
  ui_.answers = {"-1"};
  // A single scripted roll: whether it is still left shows whether the move ran its encounter
  // roll.
  game_->dice.Script({10});
  PartyMove(*game_, ui_, kMoveStep);  // north onto (19, 0)
  EXPECT_EQ(ui_.transcript[1], "say: \n下る階段がある");
  EXPECT_EQ(ui_.transcript[2], "ask: 下がりますか？");
  EXPECT_EQ(game_->Floor, 2);
  EXPECT_EQ(game_->PosX, 19);
  EXPECT_EQ(game_->PosY, 0);
  // Taking the stairs also sets the previous square to the landing square.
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
  EXPECT_EQ(game_->dice.ScriptLeft(), 1U) << "no encounter follows the stairs";

  // Turning on the stairs' square asks again; facing west they do not lead up.
  ui_.answers = {"-1"};
  PartyMove(*game_, ui_, kMoveRight);
  EXPECT_EQ(ui_.transcript[ui_.transcript.size() - 3], "say: \n上る階段がある");
  EXPECT_EQ(game_->Floor, 1);
  ui_.answers = {"0"};
  // From east, turning about faces west; floor 1's stair has no facing, so it asks in any
  // direction.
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
  EXPECT_EQ(game_->dice.ScriptLeft(), 0U) << "the step still rolls";
}

TEST_F(StairsTest, StairsOnOneWallAskOnlyWhenFacingIt) {
  for (int facing = 0; facing < 4; ++facing) {
    StandAt(1, 14, 15, facing);
    ui_.transcript.clear();
    ui_.answers = {"0"};
    RunSquareEvent(*game_, ui_);
    // Only facing 2 matches the event, which gives one say line and one ask line.
    EXPECT_EQ(ui_.transcript.size(), facing == 2 ? 2U : 0U) << facing;
    ui_.answers.clear();
  }
}

TEST_F(StairsTest, AlignmentPicksTheFloorBelowFloor6) {
  struct Case {
    int alignment;
    MazeSquare to;
  };
  const Case cases[] = {{1, {8, 8, 2}}, {4, {9, 4, 6}}, {2, {7, 0, 18}}, {1 | 4, {7, 0, 18}}};
  for (const Case& c : cases) {
    StandAt(6, 12, 19, 2);
    // Bit 1 of the case gives member 1 alignment 1 instead of 2, and bit 4 gives member 2
    // alignment 4 instead of 2.
    game_->Roster[1].Alignment = static_cast<Integer>(c.alignment & 1 ? 1 : 2);
    game_->Roster[2].Alignment = static_cast<Integer>(c.alignment & 4 ? 4 : 2);
    ui_.answers = {"-1"};
    EXPECT_TRUE(RunSquareEvent(*game_, ui_).Moved);
    EXPECT_EQ((MazeSquare{game_->Floor, game_->PosX, game_->PosY}), c.to) << c.alignment;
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
      {1, 9, 11, 2, true, {"say: 薄く輝く霧のゲートがそこにあった", "ask: 城へ戻りますか？"}},
  };
  for (const Case& c : cases) {
    StandAt(c.floor, c.x, c.y, c.facing);
    ui_.transcript.clear();
    if (c.asks) ui_.answers = {"0"};
    // Declining the castle question, or a facing with no event, leaves the party in place and
    // reports no move.
    EXPECT_FALSE(RunSquareEvent(*game_, ui_).Moved);
    EXPECT_EQ(ui_.transcript, c.shown) << c.floor << " facing " << c.facing;
  }
  StandAt(1, 0, 0, 3);
  ui_.answers = {"-1"};
  EXPECT_TRUE(RunSquareEvent(*game_, ui_).Moved);
  EXPECT_EQ(game_->Floor, -1);
  EXPECT_EQ(game_->Roster[1].MazeFloor, -1) << "home as the town party";
  EXPECT_EQ(ui_.places.back(), Place::kCastleTown);
  // Accepting also saves the game, and the saved roster places member 2 in town as well.
  EXPECT_EQ(Saved()->Roster[2].MazeFloor, -1);
}

TEST_F(StairsTest, TeleportKeepsTheFacingAndLoadsOnlyANewFloor) {
  // A teleport on the loaded floor keeps this mark, which shows it did not reload; moving to floor
  // 9 replaces it with that floor's walls.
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
  // One redraw per teleport.
  EXPECT_EQ(ui_.redraws, 2);
}

}  // namespace
}  // namespace quorvath
