#include "maze/view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "maze_fixture.h"

namespace quorvath {
namespace {

using Kind = DrawKind;
using testing::MazeFixture;

DrawOp Fill(float x1, float y1, float x2, float y2) {
  return {Kind::kFill, DrawColour::kBlack, x1, y1, x2, y2, {}};
}
DrawOp Outline(float x1, float y1, float x2, float y2) {
  return {Kind::kOutline, DrawColour::kWhite, x1, y1, x2, y2, {}};
}
DrawOp Line(float x1, float y1, float x2, float y2) {
  return {Kind::kLine, DrawColour::kWhite, x1, y1, x2, y2, {}};
}

bool Has(const std::vector<DrawOp>& ops, const DrawOp& op) {
  return std::find(ops.begin(), ops.end(), op) != ops.end();
}
long Count(const std::vector<DrawOp>& ops, Kind kind) {
  return std::count_if(ops.begin(), ops.end(), [kind](const DrawOp& op) { return op.Kind == kind; });
}

class ViewTest : public MazeFixture {
 protected:
  std::vector<DrawOp> View(int x, int y, int facing) {
    StandAt(1, x, y, facing);
    return MazeViewOps(*game_);
  }
};

TEST_F(ViewTest, WallAndDoorStraightAhead) {
  SetSquare(1, 5, 5, kSideNorth);
  auto ops = View(5, 5, 0);
  ASSERT_EQ(ops.size(), 3U);
  EXPECT_EQ(ops[0], Fill(0, 0, 220, 220)) << "the view starts black";
  EXPECT_EQ(ops[1], Fill(40, 40, 180, 180));
  EXPECT_EQ(ops[2], Outline(40, 40, 180, 180));

  SetSquare(1, 5, 5, kSideNorth, kSideNorth);
  ops = View(5, 5, 0);
  ASSERT_EQ(ops.size(), 4U);
  EXPECT_EQ(ops[3], Outline(72, 72, 148, 180)) << "the door's frame";

  SetSquare(1, 5, 5, 0, kSideNorth);  // a door with no wall bit: hidden
  EXPECT_EQ(View(5, 5, 0), std::vector<DrawOp>(ops.begin(), ops.begin() + 3));
}

TEST_F(ViewTest, SideDoorsShowOnlyWithTheirWall) {
  struct Case {
    int walls, doors;
    long lines;
  };
  // The party's own right-hand side: its face plus, for a real door, the
  // door's own four lines.
  const Case cases[] = {{kSideEast, 0, 4}, {kSideEast, kSideEast, 8}, {0, kSideEast, 4}};
  for (const Case& c : cases) {
    SetSquare(1, 5, 5, c.walls, c.doors);
    const auto ops = View(5, 5, 0);
    EXPECT_EQ(ops[1], Fill(180, 0, 220, 220)) << c.walls << "/" << c.doors;
    EXPECT_EQ(ops[2], Line(180, 40, 220, 0)) << c.walls << "/" << c.doors;
    EXPECT_EQ(Count(ops, Kind::kLine), c.lines) << c.walls << "/" << c.doors;
  }
  SetSquare(1, 5, 5, kSideWest, kSideWest);
  const auto ops = View(5, 5, 0);
  EXPECT_EQ(ops[1], Fill(0, 0, 40, 220));
  EXPECT_TRUE(Has(ops, Line(30, 75, 10, 55))) << "the door, a quarter in from each edge";
  EXPECT_TRUE(Has(ops, Line(10, 210, 30, 190)));
}

// Which side of a square is front, right or left follows the facing; the
// near side is never drawn.
TEST_F(ViewTest, TurningChangesWhichSideIsWhich) {
  SetSquare(1, 5, 5, kSideEast);
  const DrawOp front = Fill(40, 40, 180, 180);
  const DrawOp right = Fill(180, 0, 220, 220);
  const DrawOp left = Fill(0, 0, 40, 220);
  const DrawOp* expected[4] = {&right, &front, &left, nullptr};
  for (int facing = 0; facing < 4; ++facing) {
    const auto ops = View(5, 5, facing);
    if (expected[facing] == nullptr) {
      EXPECT_EQ(ops.size(), 1U) << facing;
    } else {
      ASSERT_GE(ops.size(), 2U) << facing;
      EXPECT_EQ(ops[1], *expected[facing]) << facing;
    }
  }
  EXPECT_EQ(TurnMask(1 | 4, 1), 8 | 2);
  EXPECT_EQ(TurnMask(15, 3), 15);
}

TEST_F(ViewTest, ASquareWalledAllRoundLooksTheSameFromEveryFacing) {
  SetSquare(1, 5, 5, 15);
  SetSquare(1, 5, 4, 15);
  SetSquare(1, 6, 5, 15);
  SetSquare(1, 5, 6, 15);
  SetSquare(1, 4, 5, 15);
  const auto north = View(5, 5, 0);
  EXPECT_GT(north.size(), 10U);
  for (int facing = 1; facing < 4; ++facing) EXPECT_EQ(View(5, 5, facing), north) << facing;
}

TEST_F(ViewTest, AtTheEdgeTheViewShowsTheOppositeEdge) {
  struct Case {
    int x, y, facing, wallX, wallY, side;
  };
  // One square ahead (slot 12) has a wall on its far side.
  const Case cases[] = {
      {0, 3, 3, 19, 3, kSideWest},
      {19, 3, 1, 0, 3, kSideEast},
      {3, 0, 0, 3, 19, kSideNorth},
      {3, 19, 2, 3, 0, kSideSouth},
  };
  for (const Case& c : cases) {
    game_ = std::make_unique<Game>();
    SetSquare(1, c.wallX, c.wallY, c.side);
    EXPECT_EQ(View(c.x, c.y, c.facing),
              (std::vector<DrawOp>{Fill(0, 0, 220, 220), Fill(70, 70, 150, 150), Outline(70, 70, 150, 150)}))
        << c.x << "," << c.y << " facing " << c.facing;
  }
  StandAt(1, 0, 0, 1);
  const SlotSquare farLeft = ViewSlotSquare(*game_, 1);  // three ahead, two to the left
  EXPECT_EQ(farLeft.X, 3);
  EXPECT_EQ(farLeft.Y, 18);
}

TEST_F(ViewTest, StandingInTheDarkShowsOnlyTheDarkness) {
  SetSquare(1, 5, 5, 15, 1, kCellDark);
  SetSquare(1, 5, 4, 15);
  const auto ops = View(5, 5, 2);
  ASSERT_EQ(ops.size(), 2U);
  EXPECT_EQ(ops[0], Fill(0, 0, 220, 220));
  EXPECT_EQ(ops[1].Kind, Kind::kText);
  EXPECT_EQ(ops[1].Colour, DrawColour::kWhite);
  EXPECT_EQ(ops[1].Text, "≪まっくらやみだ≫");
  EXPECT_EQ(ops[1].X1, 110);
  EXPECT_EQ(ops[1].Y1, 110);
}

// A dark square ahead is blacked out but not outlined, so it hides itself
// and whatever lies behind it, which was drawn first.
TEST_F(ViewTest, ADarkSquareHidesItsWallsAndWhatLiesBehind) {
  SetSquare(1, 5, 4, kSideNorth | kSideEast | kSideWest, kSideNorth, kCellDark);
  SetSquare(1, 5, 2, kSideNorth);  // three ahead, behind the dark square
  const auto ops = View(5, 5, 0);
  const auto farWall = std::find(ops.begin(), ops.end(), Outline(100, 100, 120, 120));
  const auto darkFront = std::find(ops.begin(), ops.end(), Fill(70, 70, 150, 150));
  ASSERT_NE(farWall, ops.end());
  ASSERT_NE(darkFront, ops.end());
  EXPECT_LT(farWall, darkFront) << "far to near";
  EXPECT_FALSE(Has(ops, Outline(70, 70, 150, 150)));
  EXPECT_FALSE(Has(ops, Outline(90, 90, 130, 150))) << "nor its door";
  EXPECT_TRUE(Has(ops, Fill(150, 40, 180, 180))) << "its right wall blacked out";
  EXPECT_EQ(Count(ops, Kind::kLine), 0);
}

// In a corridor of side walls the pieces come row by row, far to near; in a
// row the fronts first, then the right walls from the outside in, then the
// left walls from the outside in, each filled black before its outline.
TEST_F(ViewTest, DrawingOrder) {
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 20; ++y) SetSquare(1, x, y, kSideEast | kSideWest | kSideNorth);
  }
  const auto ops = View(5, 10, 0);
  std::vector<DrawOp> fills;
  for (std::size_t i = 1; i < ops.size(); ++i) {
    if (ops[i].Kind == Kind::kFill) fills.push_back(ops[i]);
    if (ops[i].Kind == Kind::kOutline) {
      EXPECT_EQ(ops[i - 1].Kind, Kind::kFill) << i;
    }
  }
  const std::vector<DrawOp> firstRow{
      Fill(60, 100, 80, 120),   Fill(80, 100, 100, 120), Fill(100, 100, 120, 120), Fill(120, 100, 140, 120),
      Fill(140, 100, 160, 120), Fill(160, 90, 210, 130), Fill(140, 90, 170, 130),  Fill(120, 90, 130, 130),
      Fill(10, 90, 60, 130),    Fill(50, 90, 80, 130),   Fill(90, 90, 100, 130),
  };
  ASSERT_GE(fills.size(), firstRow.size());
  EXPECT_EQ(std::vector<DrawOp>(fills.begin(), fills.begin() + 11), firstRow);
  EXPECT_EQ(fills.back(), Fill(0, 0, 40, 220)) << "the party's own left wall comes last";
  EXPECT_EQ(fills.size(), 11U + 11U + 7U + 7U) << "rows of five, five, three, three";
}

}  // namespace
}  // namespace quorvath
