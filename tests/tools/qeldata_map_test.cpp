#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "qeldata/commands.h"
#include "qeldata_test_util.h"

namespace quorvath::qeldata {
namespace {

using testing::MapRows;
using testing::TempDir;
using testing::WriteEmptySources;
using testing::WriteText;

struct Picture {
  int Status = 0;
  std::vector<std::string> Lines;
  std::string Err;
};

Picture Map(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  Picture run;
  run.Status = RunQeldata(args, out, err);
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) run.Lines.push_back(line);
  run.Err = err.str();
  return run;
}

// Where the picture draws a square: a title line and a line of column
// numbers, then for each row y a line of north sides (2 + 2y) and a line of
// squares (3 + 2y); each square takes four columns from 4 + 4x, the first
// its west side.
std::string Centre(const Picture& r, int x, int y) { return r.Lines.at(3 + 2 * y).substr(5 + 4 * x, 3); }
char West(const Picture& r, int x, int y) { return r.Lines.at(3 + 2 * y).at(4 + 4 * x); }
std::string North(const Picture& r, int x, int y) { return r.Lines.at(2 + 2 * y).substr(5 + 4 * x, 3); }

bool Has(const Picture& r, const std::string& text) {
  for (const auto& line : r.Lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Each side is drawn as both squares have it: one glyph where they agree,
// an arrow where only one of them is walled; flags, rock and event squares
// fill the squares, and the legend names the events and where the party
// arrives.
TEST(QeldataMap, DrawsBothSquaresOfEachSideFlagsAndEvents) {
  TempDir dir;
  WriteEmptySources(dir.Path());
  MapRows m;
  m.Between(3, 4, 'e');       // a wall both squares have
  m.Put(6, 4, 'e', '|');      // walled from (6,4) only: passable westward
  m.Between(8, 4, 'e', 'D');  // a door
  m.Between(10, 4, 'e', 'd');
  m.Put(2, 6, 's', '-');  // walled from (2,6) only: passable northward
  m.Between(2, 6, 'w');
  m.Put(5, 8, 'c', '1');
  m.Put(6, 8, 'c', '2');
  m.Put(7, 8, 'c', '3');
  for (const int y : {15, 16}) {
    for (const char side : {'n', 'e', 's', 'w'}) m.Put(15, y, side, side == 'n' || side == 's' ? '-' : '|');
  }
  m.Between(3, 4, 'n');
  WriteText(dir / "floors" / "floor02.txt", m.Text());
  WriteText(dir / "events" / "floor02.toml",
            "floor = 2\n[[event]]\nx = 3\ny = 4\nfacing = 0\nkind = \"signboard\"\nnote = \"看板\"\n"
            "when = { lacks = [53] }\ndo = [{ texts = [990] }]\n");
  WriteText(dir / "events" / "floor05.toml",
            "floor = 5\n[[event]]\nx = 1\ny = 1\nkind = \"teleport\"\ndo = [{ teleport = [2, 12, 12] }]\n");
  const Picture r = Map({"map", "2", dir.Path().string()});
  ASSERT_EQ(r.Status, kExitOk) << r.Err;
  ASSERT_GE(r.Lines.size(), 43u);
  EXPECT_EQ(West(r, 4, 4), '|');
  EXPECT_EQ(West(r, 7, 4), '<');
  EXPECT_EQ(West(r, 9, 4), 'D');
  EXPECT_EQ(West(r, 11, 4), 'd');
  EXPECT_EQ(West(r, 12, 4), ' ');
  EXPECT_EQ(North(r, 2, 7), " ^ ");
  EXPECT_EQ(North(r, 3, 4), "---");
  EXPECT_EQ(West(r, 2, 6), '|');
  EXPECT_EQ(Centre(r, 5, 8), "###");
  EXPECT_EQ(Centre(r, 6, 8), "~~~");
  EXPECT_EQ(Centre(r, 7, 8), "%%%");
  EXPECT_EQ(Centre(r, 15, 15), "...");
  EXPECT_EQ(North(r, 15, 16), "...");  // rock meets rock: no wall drawn
  EXPECT_EQ(Centre(r, 3, 4), " A ");
  EXPECT_EQ(Centre(r, 12, 12), " @ ");
  EXPECT_EQ(Centre(r, 4, 4), "   ");
  EXPECT_TRUE(Has(r, "  A (3,4) signboard, north, when lacks 53: 看板")) << r.Lines.size();
  EXPECT_TRUE(Has(r, "  @ (12,12) from floor 5 (1,1) teleport"));
}

// The floor wraps: the right-hand column of sides repeats the left-hand one,
// and the bottom row of sides the top one.
TEST(QeldataMap, TheOuterSidesAreTheWrappedOnes) {
  TempDir dir;
  WriteEmptySources(dir.Path());
  MapRows m;
  m.Between(0, 7, 'w', 'D');
  m.Put(5, 0, 'n', '-');
  WriteText(dir / "floors" / "floor03.txt", m.Text());
  const Picture r = Map({"map", "3", dir.Path().string()});
  ASSERT_EQ(r.Status, kExitOk) << r.Err;
  EXPECT_EQ(West(r, 0, 7), 'D');
  EXPECT_EQ(West(r, 20, 7), 'D');
  EXPECT_EQ(North(r, 5, 0), " v ");
  EXPECT_EQ(North(r, 5, 20), " v ");
}

TEST(QeldataMap, RefusesWhatIsNotAFloor) {
  for (const std::string floor : {"0", "16", "x", "", "-1", "007"}) {
    const Picture r = Map({"map", floor, QUORVATH_SOURCE_DIR "/data"});
    EXPECT_EQ(r.Status, kExitFailure) << "'" << floor << "'";
    EXPECT_NE(r.Err.find("is not a floor"), std::string::npos) << r.Err;
  }
}

TEST(QeldataMap, DrawsEveryShippedFloor) {
  for (int floor = 1; floor <= 15; ++floor) {
    const Picture r = Map({"map", std::to_string(floor), QUORVATH_SOURCE_DIR "/data"});
    EXPECT_EQ(r.Status, kExitOk) << "floor " << floor << ": " << r.Err;
    EXPECT_GE(r.Lines.size(), 43u) << "floor " << floor;
  }
}

}  // namespace
}  // namespace quorvath::qeldata
