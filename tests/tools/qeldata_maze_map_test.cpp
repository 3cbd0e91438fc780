/*
 * Tests reading a floor's maze map from text and writing it back. Parse runs FloorFromText for
 * floor 3 into a fresh MasterTables and collects problems, and SquareAt reads each square's walls,
 * doors and flags. The tests check that one-sided walls and hidden doors stay on their own square,
 * and that FloorToText output parses back to the same squares, including values written as '='
 * lines. They also check that trailing blanks and CRLF line ends are accepted, and that each
 * malformed map gets a message carrying its file line.
 */
#include "qeldata/maze_map.h"

#include <gtest/gtest.h>

#include <memory>

#include "qeldata_test_util.h"

namespace quorvath::qeldata {
namespace {

using testing::MapRows;

struct Parsed {
  std::unique_ptr<MasterTables> tables = std::make_unique<MasterTables>();
  FloorSource where;
  std::vector<Problem> problems;

  // Reads floor 3, the only floor Parse fills.
  Square At(int x, int y) const { return SquareAt(*tables, 3, x, y); }
  std::string Messages() const {
    std::string all;
    for (const auto& p : problems) all += FormatProblem(p) + "\n";
    return all;
  }
};

// Marks the source as a present file named floor03.txt so every message begins
// "floor03.txt:<line>".
Parsed Parse(const std::string& text) {
  Parsed p;
  p.where.File = "floor03.txt";
  p.where.Present = true;
  FloorFromText(text, 3, *p.tables, p.where, p.problems);
  return p;
}

// Each square keeps its own sides: a wall one neighbour has and the other
// lacks, a door bit without a wall bit, and flags come through as drawn.
TEST(QeldataMazeMap, ReadsEachSquaresOwnSides) {
  MapRows map;
  map.Put(2, 1, 'e', '|');  // one-sided: (3,1) keeps an open west side
  map.Put(5, 5, 'n', 'd');  // hidden door
  map.Put(5, 4, 's', 'D');  // door (wall + door bit) seen from the other side
  map.Put(0, 0, 'w', '|');
  map.Put(19, 19, 'c', '3');
  const Parsed p = Parse(map.Text("; a comment\n\n"));
  ASSERT_TRUE(p.problems.empty()) << p.Messages();
  EXPECT_EQ(p.where.GridLine, 3);
  EXPECT_EQ(p.At(2, 1).Walls, kEast);
  EXPECT_EQ(p.At(3, 1).Walls, 0);
  EXPECT_EQ(p.At(5, 5).Walls, 0);
  EXPECT_EQ(p.At(5, 5).Doors, kNorth);
  EXPECT_EQ(p.At(5, 4).Walls, kSouth);
  EXPECT_EQ(p.At(5, 4).Doors, kSouth);
  EXPECT_EQ(p.At(0, 0).Walls, kWest);
  EXPECT_EQ(p.At(19, 19).Flags, 3);
  // The layers keep their own element orders: walls by (x, y), flags by (y, x).
  EXPECT_EQ(p.tables->MazeWalls[3 + 16 * 1 + 320 * 2], kEast);
  // Walls are indexed floor + 16*y + 320*x, so square (2,1) on floor 3 is 3 + 16 + 640 = 659; for
  // the flags at (19,19) both orders give 6387.
  EXPECT_EQ(p.tables->MazeCellFlags[3 + 16 * 19 + 320 * 19], 3);
}

TEST(QeldataMazeMap, WritesWhatItReadsIncludingValuesTheBlocksCannotShow) {
  auto tables = std::make_unique<MasterTables>();
  SetSquare(*tables, 3, 2, 1, {kEast, 0, 0});
  SetSquare(*tables, 3, 5, 5, {0, kNorth, 1});
  SetSquare(*tables, 3, 6, 5, {kWest | kSouth, kWest, 2});
  // Walls of -1 and doors of 16 cannot be drawn as glyphs, so this square is expected as the line
  // "= 7 7 -1 16 0".
  SetSquare(*tables, 3, 7, 7, {-1, 16, 0});
  SetSquare(*tables, 3, 8, 7, {0, 0, 0x7FFF});
  SetSquare(*tables, 3, 19, 0, {-32768, 32767, -5});
  const std::string text = FloorToText(*tables, 3);

  // The one-sided wall and the hidden door, drawn where they belong.
  const std::size_t legend = text.find("\n+") + 1;
  // row(0) is the first line starting with '+'. Each square is a 3x3 block, so square (x,y) has
  // its centre row at 3y+1 and its columns at 3x..3x+2 (west, centre, east). Square (2,1) is row
  // 4, columns 6-8.
  const auto row = [&](int r) {
    std::size_t at = legend;
    for (int i = 0; i < r; ++i) at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
  };
  EXPECT_EQ(row(4).substr(6, 3), " .|");  // square (2,1)
  EXPECT_EQ(row(4).substr(9, 3), " . ");  // square (3,1)
  EXPECT_EQ(row(15).substr(15, 3), "+d+");
  // Square (6,5) draws its own west door 'D' next to (5,5)'s open east side, so the two squares
  // can disagree.
  EXPECT_EQ(row(16).substr(15, 6), " 1 D2 ");
  EXPECT_NE(text.find("\n= 7 7 -1 16 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n= 19 0 -32768 32767 -5\n"), std::string::npos) << text;

  const Parsed p = Parse(text);
  ASSERT_TRUE(p.problems.empty()) << p.Messages();
  for (int x = 0; x < kFloorSide; ++x) {
    for (int y = 0; y < kFloorSide; ++y) {
      const Square want = SquareAt(*tables, 3, x, y);
      const Square got = p.At(x, y);
      EXPECT_EQ(got.Walls, want.Walls) << x << "," << y;
      EXPECT_EQ(got.Doors, want.Doors) << x << "," << y;
      EXPECT_EQ(got.Flags, want.Flags) << x << "," << y;
    }
  }
  // A square set by an '=' line reports that line as its own.
  EXPECT_EQ(p.where.LineOf(7, 7), p.where.OverrideLines.at({7, 7}));
}

TEST(QeldataMazeMap, ToleratesMissingTrailingSpacesAndWindowsLineEnds) {
  MapRows map;
  map.Put(19, 4, 'e', '|');
  std::string text;
  for (std::string row : map.rows) {
    while (row.back() == ' ') row.pop_back();
    text += row + "\r\n";
  }
  const Parsed p = Parse(text);
  ASSERT_TRUE(p.problems.empty()) << p.Messages();
  EXPECT_EQ(p.At(19, 4).Walls, kEast);
}

struct BadMap {
  const char* what;
  std::string text;
  std::string expected;  // part of one message, with its line
};

std::vector<BadMap> BadMaps() {
  std::vector<BadMap> cases;
  {
    MapRows m;
    m.Put(4, 2, 'n', '|');
    cases.push_back(
        {"wrong wall character", m.Text(), "floor03.txt:7: square (4,2): the north side must be"});
  }
  {
    MapRows m;
    m.Put(1, 0, 'e', 'x');
    cases.push_back({"unknown side", m.Text(";\n"),
                     "floor03.txt:3: square (1,0): the east side must be ' ', '|', "
                     "'D' or 'd', not 'x' (column 6)"});
  }
  {
    MapRows m;
    m.rows[30][9] = '#';
    cases.push_back({"broken corner", m.Text(), "floor03.txt:31: square (3,10): a corner must be '+'"});
  }
  {
    MapRows m;
    m.Put(0, 1, 'c', 'G');
    cases.push_back({"bad centre", m.Text(), "floor03.txt:5: square (0,1): the centre must be"});
  }
  {
    MapRows m;
    m.rows.resize(40);
    cases.push_back({"short map", m.Text("; c\n"), "floor03.txt:2: the map needs 60 rows"});
  }
  {
    MapRows m;
    m.rows[0] += "  x";
    cases.push_back({"long row", m.Text(), "floor03.txt:1: the row is longer than 60"});
  }
  {
    MapRows m;
    m.Put(2, 2, 'c', '*');
    cases.push_back(
        {"star without override", m.Text(), "floor03.txt:8: square (2,2) is drawn '*' but has no"});
  }
  cases.push_back(
      {"override outside", MapRows().Text("", "= 20 0 1 2 3\n"), "floor03.txt:61: square (20,0) is outside"});
  cases.push_back({"override too big", MapRows().Text("", "= 1 1 40000 0 0\n"),
                   "floor03.txt:61: walls, doors and flags"});
  cases.push_back({"override twice", MapRows().Text("", "= 1 1 0 0 0\n; x\n= 1 1 2 0 0\n"),
                   "floor03.txt:63: square (1,1) already has an '=' line (line 61)"});
  cases.push_back(
      {"garbage after map", MapRows().Text("", "\nhello\n"), "floor03.txt:62: after the map only"});
  cases.push_back(
      {"malformed override", MapRows().Text("", "= 1 1 0 0\n"), "floor03.txt:61: after the map only"});
  return cases;
}

TEST(QeldataMazeMap, MalformedMapsAreReportedWithTheirLine) {
  for (const BadMap& c : BadMaps()) {
    const Parsed p = Parse(c.text);
    EXPECT_NE(p.Messages().find(c.expected), std::string::npos) << c.what << ":\n" << p.Messages();
  }
}

TEST(QeldataMazeMap, AShiftedMapDoesNotFloodTheReport) {
  MapRows m;
  for (auto& row : m.rows) row = " " + row;
  const Parsed p = Parse(m.Text());
  // A row shifted by one space breaks every square. The report stops at no more than 21 entries
  // and ends with a notice.
  EXPECT_LE(p.problems.size(), 21u);
  EXPECT_NE(p.Messages().find("further problems in this map are not shown"), std::string::npos);
}

}  // namespace
}  // namespace quorvath::qeldata
