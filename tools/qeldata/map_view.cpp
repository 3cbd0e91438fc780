/*
 * Builds the designers' text picture of one floor: a grid of side rows and square rows, then the
 * floor's events, the squares other events send the party to, and a legend. FloorPicture first
 * walks this floor's events to give each event square a mark. It then scans the events of every
 * floor for targets on this one, and finally draws the grid. Squares are read through a wrapping
 * accessor, so the right and bottom edges repeat the left and top ones. PairGlyph decides each
 * shared side from both squares' own view of it, and blocks of solid rock are filled with '.'.
 */
#include "qeldata/map_view.h"

#include <array>
#include <cstdio>
#include <map>
#include <utility>

#include "qeldata/maze_events.h"
#include "qeldata/maze_map.h"

namespace quorvath::qeldata {
namespace {

enum class Side { kOpen, kWall, kDoor, kHidden };

// Both bits make a door, the door bit alone a hidden door, the wall bit alone a wall, and neither
// an open side.
Side SideOf(const Square& s, int bit) {
  const bool wall = (s.Walls & bit) != 0;
  if ((s.Doors & bit) != 0) return wall ? Side::kDoor : Side::kHidden;
  return wall ? Side::kWall : Side::kOpen;
}

// One side as both squares see it: `first` is the side of the square to the
// west (or north), `second` that of the square to the east (or south).
// `wall`, `door`, `hidden`, `forward` (passable only eastward or southward)
// and `back` are the glyphs.
char PairGlyph(Side first, Side second, char wall, char forward, char back) {
  // When both squares agree, the side gets its single glyph. The caller supplies the wall glyph,
  // so the same code serves '-' for north and south sides and '|' for west and east ones.
  if (first == second) {
    switch (first) {
      case Side::kOpen: return ' ';
      case Side::kWall: return wall;
      case Side::kDoor: return 'D';
      case Side::kHidden: return 'd';
    }
  }
  // Only the second square is walled, so the side can be crossed from the first square toward the
  // second: first kOpen with second kWall gives '>' or 'v'. A door on the first square counts as
  // passable here.
  if (second == Side::kWall) return forward;
  if (first == Side::kWall) return back;
  // Passable both ways, a door on at least one side.
  return first == Side::kDoor || second == Side::kDoor ? 'D' : 'd';
}

// Only the low two bits choose the fill, so flags 5 draws like flags 1, as '#'.
char FlagFill(Integer flags) {
  switch (flags & 3) {
    case 1: return '#';
    case 2: return '~';
    case 3: return '%';
    default: return ' ';
  }
}

// Rock: walled on all four sides with no door. Blocks of it are drawn
// filled, without the walls between its squares.
bool IsRock(const Square& s) { return s.Doors == 0 && s.Walls == 15; }
constexpr char kRock = '.';

std::string Where(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// Marks are handed out by index; once the list runs out, every further square shares '?'.
char MarkFor(std::size_t n) {
  // Not 'D' and 'd': they are doors.
  constexpr std::string_view kMarks = "ABCEFGHIJKLMNOPQRSTUVWXYZabcefghijklmnopqrstuvwxyz0123456789";
  return n < kMarks.size() ? kMarks[n] : '?';
}

// "carries 53, 54; not flag 3".
std::string ConditionText(const Condition& w) {
  // Each non-empty list and each non-zero field adds one clause, with items joined by ', ' and
  // clauses by '; '. An empty condition gives an empty string, which the caller reads as no
  // `when`.
  std::vector<std::string> parts;
  const auto list = [](const std::vector<int>& items) {
    std::string text;
    for (const int item : items) text += (text.empty() ? "" : ", ") + std::to_string(item);
    return text;
  };
  if (!w.Carries.empty()) parts.push_back("carries " + list(w.Carries));
  if (!w.Lacks.empty()) parts.push_back("lacks " + list(w.Lacks));
  if (w.Flag != 0) parts.push_back("flag " + std::to_string(w.Flag));
  if (w.NotFlag != 0) parts.push_back("not flag " + std::to_string(w.NotFlag));
  if (w.Race != 0) parts.push_back("race " + std::to_string(w.Race));
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

}  // namespace

std::string FloorPicture(const MasterTables& tables, int floor, const EventBook& events) {
  // Marks: one letter per event square of this floor, in the order the file
  // names them; '@' for a square the party only arrives on.
  std::map<std::pair<int, int>, char> marks;
  std::string eventLines;
  // events.Floors is indexed directly by floor number, so `floor` must be a valid index into it.
  for (const MazeEvent& e : events.Floors[static_cast<std::size_t>(floor)]) {
    std::string line = "  ";
    if (e.Anywhere) {
      line += "* any square " + e.Kind;
    } else {
      // MarkFor sees the count before the insert, so the first square gets 'A' and the second 'B'.
      // A later event on an already marked square keeps that square's first mark, because
      // try_emplace leaves it unchanged.
      const auto [it, fresh] = marks.try_emplace({e.X, e.Y}, MarkFor(marks.size()));
      line +=
          std::string(1, it->second) + " " + Where(e.X, e.Y) + " " + e.Kind + ", " + FacingText(e.Facings);
    }
    if (const std::string when = ConditionText(e.When); !when.empty()) line += ", when " + when;
    std::string ways;
    for (const EventTarget& t : Targets(e)) ways += (ways.empty() ? " -> " : ", ") + SquareText(t.To);
    line += ways;
    if (!e.Note.empty()) line += ": " + e.Note;
    eventLines += line + "\n";
  }
  // Arrivals: each square once, with every way that leads to it.
  std::vector<std::pair<std::pair<int, int>, std::string>> arrivals;
  // Arrival squares keep first-seen order in a vector. A square already marked by an event keeps
  // its letter instead of '@', and a description already present is not appended again.
  auto arrive = [&](int x, int y, const std::string& how) {
    marks.try_emplace({x, y}, '@');
    for (auto& [square, ways] : arrivals) {
      if (square == std::pair{x, y}) {
        if (ways.find(how) == std::string::npos) ways += "; " + how;
        return;
      }
    }
    arrivals.push_back({{x, y}, how});
  };
  // Floor 1's (0,0) goes in before any event target, so it is listed first on that floor.
  if (floor == 1) arrive(0, 0, "the start: every expedition begins here, facing south");
  // Targets come from the events of every floor, this one included, so a teleport within the floor
  // also shows.
  for (const auto& from : events.Floors) {
    for (const MazeEvent& e : from) {
      for (const EventTarget& t : Targets(e)) {
        if (t.To.Floor != floor) continue;
        const std::string where = e.Anywhere ? "" : " " + Where(e.X, e.Y);
        arrive(t.To.X, t.To.Y, "floor " + std::to_string(e.Floor) + where + " " + e.Kind);
      }
    }
  }
  std::string arrivalLines;
  for (const auto& [square, ways] : arrivals) {
    arrivalLines += "  " + std::string(1, marks.at(square)) + " " + Where(square.first, square.second) +
                    " from " + ways + "\n";
  }

  // Wraps one step past either edge into the floor: x = -1 reads the last column and x =
  // kFloorSide reads column 0. The grid loops rely on this at the edges.
  auto at = [&](int x, int y) {
    return SquareAt(tables, floor, (x + kFloorSide) % kFloorSide, (y + kFloorSide) % kFloorSide);
  };
  std::string out =
      "Floor " + std::to_string(floor) +
      ": x runs west to east, y north to south; the floor wraps, so the outer sides on the right "
      "and at the bottom are those on the left and at the top.\n";
  out += "    ";
  for (int x = 0; x < kFloorSide; ++x) {
    char label[8];
    std::snprintf(label, sizeof label, " %2d ", x);
    out += label;
  }
  while (out.back() == ' ') out.pop_back();
  out += "\n";
  // Runs one step past the last row to draw the bottom border. At y = kFloorSide the squares below
  // are row 0 again, so that border repeats the top one.
  for (int y = 0; y <= kFloorSide; ++y) {
    std::string sides = "    ";
    for (int x = 0; x < kFloorSide; ++x) {
      // A side between two rock squares is filled. Its west corner is filled only when the two
      // squares west of it are rock too, so a rock block shows as solid '.'.
      const bool rock = IsRock(at(x, y - 1)) && IsRock(at(x, y));
      const bool rockCorner = rock && IsRock(at(x - 1, y - 1)) && IsRock(at(x - 1, y));
      const char g = PairGlyph(SideOf(at(x, y - 1), kSouth), SideOf(at(x, y), kNorth), '-', 'v', '^');
      sides += rockCorner ? kRock : '+';
      if (rock) {
        sides += std::string(3, kRock);
      } else if (g == 'D' || g == 'd') {
        sides += std::string{'-', g, '-'};
      } else if (g == 'v' || g == '^') {
        sides += std::string{' ', g, ' '};
      } else {
        sides += std::string(3, g);
      }
    }
    // The row's closing corner sits between the last column, reached through x = -1, and column 0.
    const bool rockCorner =
        IsRock(at(-1, y - 1)) && IsRock(at(-1, y)) && IsRock(at(0, y - 1)) && IsRock(at(0, y));
    out += sides + (rockCorner ? kRock : '+') + "\n";
    if (y == kFloorSide) break;
    char label[8];
    std::snprintf(label, sizeof label, " %2d ", y);
    std::string row = label;
    // x runs to kFloorSide so the last square's east side is drawn. Each step draws the side
    // between x-1 and x, then, except on the last step, three cells with the mark in the middle.
    for (int x = 0; x <= kFloorSide; ++x) {
      const bool rock = IsRock(at(x - 1, y)) && IsRock(at(x, y));
      row += rock ? kRock : PairGlyph(SideOf(at(x - 1, y), kEast), SideOf(at(x, y), kWest), '|', '>', '<');
      if (x == kFloorSide) break;
      const char fill = IsRock(at(x, y)) ? kRock : FlagFill(at(x, y).Flags);
      const auto mark = marks.find({x, y});
      row += fill;
      row += mark != marks.end() ? mark->second : fill;
      row += fill;
    }
    out += row + "\n";
  }
  if (!eventLines.empty()) out += "Events:\n" + eventLines;
  if (!arrivalLines.empty()) out += "Arrivals:\n" + arrivalLines;
  out +=
      "Sides: '|' '---' wall, 'D' door, 'd' hidden door (a door bit without a wall), "
      "'>' '<' 'v' '^' one way only, in the arrow's direction (a wall on one side only).\n"
      "Squares: '#' dark, '~' teleport-proof, '%' both; '.' solid rock (four walls, no door).\n";
  return out;
}

}  // namespace quorvath::qeldata
