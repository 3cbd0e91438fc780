/*
 * Converts one floor of the master tables to and from a text grid. In it, every square is its own
 * 3x3 block of corners, sides and a centre, and '=' lines after the grid carry squares whose
 * fields do not fit one hex digit. FloorToText writes that form and FloorFromText reads it back.
 * The reader reports faults through a MapReporter that caps their number per map, and writes the
 * squares with SetSquare. SquareAt and SetSquare are the accessors both directions share.
 */
#include "qeldata/maze_map.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace quorvath::qeldata {
namespace {

// Indexed by a value 0..15 to get its digit; the reader searches it to turn a centre character
// back into a value.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// A faulty map tends to be faulty everywhere (a shifted column breaks every
// square after it); the first few problems say enough.
constexpr int kMaxProblemsPerMap = 20;

// Holds references to the file name and the problem list, so both must outlive it. It counts every
// fault: the first kMaxProblemsPerMap are stored, the next becomes one notice, and later ones are
// dropped.
class MapReporter {
 public:
  MapReporter(const std::string& file, std::vector<Problem>& problems) : file_(file), problems_(problems) {}

  void Fail(int line, const std::string& message) {
    ++count_;
    if (count_ <= kMaxProblemsPerMap) {
      problems_.push_back({file_, line, message});
    } else if (count_ == kMaxProblemsPerMap + 1) {
      problems_.push_back({file_, line, "further problems in this map are not shown"});
    }
  }

 private:
  const std::string& file_;
  std::vector<Problem>& problems_;
  int count_ = 0;
};

// Only a value of four bits can be drawn, as one hex digit or one set of side bits.
bool FitsMap(Integer v) { return v >= 0 && v <= 15; }

// The inverse of ReadSide: both bits give 'D', the door bit alone 'd', and the wall bit alone the
// side's wall character.
char SideChar(int walls, int doors, int bit, char wall) {
  const bool w = (walls & bit) != 0;
  const bool d = (doors & bit) != 0;
  if (w && d) return 'D';
  if (d) return 'd';
  return w ? wall : ' ';
}

// Printable ASCII is shown quoted; anything else, such as a tab, is shown by its hex value.
std::string Shown(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
  char buf[16];
  std::snprintf(buf, sizeof buf, "byte 0x%02X", u);
  return buf;
}

std::string Where(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct Line {
  int Number;
  std::string_view Text;
};

// Numbers lines from 1 and drops one trailing carriage return, so CRLF files read the same. A
// final newline adds no empty last line, and empty text gives no lines.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({number++, line});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Reads the wall and door bits of one side from its character.
void ReadSide(char c, int bit, char wall, const char* side, int x, int y, int line, int column, Square& sq,
              MapReporter& rep) {
  // Bits are ORed into a square that starts at zero, so each side only adds its own bit.
  if (c == ' ') return;
  if (c == wall) {
    sq.Walls = static_cast<Integer>(sq.Walls | bit);
  } else if (c == 'D') {
    sq.Walls = static_cast<Integer>(sq.Walls | bit);
    sq.Doors = static_cast<Integer>(sq.Doors | bit);
  } else if (c == 'd') {
    sq.Doors = static_cast<Integer>(sq.Doors | bit);
  } else {
    rep.Fail(line, "square " + Where(x, y) + ": the " + side + " side must be ' ', '" + wall +
                       "', 'D' or 'd', not " + Shown(c) + " (column " + std::to_string(column + 1) + ")");
  }
}

// One "= x y walls doors flags" line; false when it is not one.
bool ParseOverride(std::string_view text, std::array<long, 5>& values) {
  // Exactly five whole numbers must follow, each ended by a space, a tab or the end: "= 3 4 15 0
  // 1" parses, but "= 3 4 15 0" and "= 3 4 15x 0 1" do not.
  text.remove_prefix(1);  // the '='
  for (long& v : values) {
    text = Trim(text);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || (end != text.data() + text.size() && *end != ' ' && *end != '\t')) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  }
  return Trim(text).empty();
}

}  // namespace

Square SquareAt(const MasterTables& tables, int floor, int x, int y) {
  auto& t = const_cast<MasterTables&>(tables);  // the accessors only index
  return {t.WallsAt(floor, x, y), t.DoorsAt(floor, x, y), t.CellFlagsAt(floor, x, y)};
}

void SetSquare(MasterTables& tables, int floor, int x, int y, const Square& square) {
  tables.WallsAt(floor, x, y) = square.Walls;
  tables.DoorsAt(floor, x, y) = square.Doors;
  tables.CellFlagsAt(floor, x, y) = square.Flags;
}

bool FloorIsEmpty(const MasterTables& tables, int floor) {
  for (int x = 0; x < kFloorSide; ++x) {
    for (int y = 0; y < kFloorSide; ++y) {
      const Square s = SquareAt(tables, floor, x, y);
      if (s.Walls != 0 || s.Doors != 0 || s.Flags != 0) return false;
    }
  }
  return true;
}

std::string FloorToText(const MasterTables& tables, int floor) {
  std::string out =
      "; Floor " + std::to_string(floor) +
      ". Each square is a 3x3 block of its own four sides:\n"
      ";   +n+   n, s: ' ' open, '-' wall, 'D' door, 'd' door bit without wall (hidden door)\n"
      ";   wce   w, e: ' ' open, '|' wall, 'D' door, 'd' hidden door\n"
      ";   +s+   c: '.' plain, else hex flags (1 dark, 2 teleport-proof); '*' see its '=' line\n"
      "; x runs west to east, y north to south, 0..19; the floor wraps at its edges.\n"
      "; '= x y walls doors flags' after the map gives a square's raw values.\n";
  // Each square draws all four of its own sides, so a side between two squares appears in both
  // blocks, and the two may differ.
  std::vector<std::string> rows(kMapSide, std::string(kMapSide, ' '));
  std::string overrides;
  for (int y = 0; y < kFloorSide; ++y) {
    for (int x = 0; x < kFloorSide; ++x) {
      const Square s = SquareAt(tables, floor, x, y);
      const bool fits = FitsMap(s.Walls) && FitsMap(s.Doors) && FitsMap(s.Flags);
      // Only the low four bits reach the drawn sides. For a square that does not fit, its '=' line
      // carries the full values and replaces the whole square when read back.
      const int w = s.Walls & 15;
      const int d = s.Doors & 15;
      const std::size_t r = 3 * static_cast<std::size_t>(y);
      std::string& top = rows[r];
      std::string& mid = rows[r + 1];
      std::string& bottom = rows[r + 2];
      const std::size_t c = 3 * static_cast<std::size_t>(x);
      top[c] = top[c + 2] = bottom[c] = bottom[c + 2] = '+';
      top[c + 1] = SideChar(w, d, kNorth, '-');
      bottom[c + 1] = SideChar(w, d, kSouth, '-');
      mid[c] = SideChar(w, d, kWest, '|');
      mid[c + 2] = SideChar(w, d, kEast, '|');
      // Flags 0 is drawn as '.', flags 3 as '3' and flags 10 as 'A'.
      mid[c + 1] = !fits ? '*' : s.Flags == 0 ? '.' : kHexDigits[s.Flags];
      if (!fits) {
        overrides += "= " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(s.Walls) +
                     " " + std::to_string(s.Doors) + " " + std::to_string(s.Flags) + "\n";
      }
    }
  }
  // Trailing spaces are cut, so rows may end short; the reader pads them back to kMapSide.
  for (std::string& row : rows) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row;
    out += '\n';
  }
  out += overrides;
  return out;
}

void FloorFromText(std::string_view text, int floor, MasterTables& tables, FloorSource& where,
                   std::vector<Problem>& problems) {
  MapReporter rep(where.File, problems);
  const std::vector<Line> lines = SplitLines(text);
  std::size_t at = 0;
  while (at < lines.size() && (Trim(lines[at].Text).empty() || lines[at].Text.front() == ';')) ++at;
  // Too few rows is reported once, and the floor in the tables is left as it was. Every other
  // fault still lets the squares be written at the end.
  if (lines.size() - at < static_cast<std::size_t>(kMapSide)) {
    rep.Fail(at < lines.size() ? lines[at].Number : static_cast<int>(lines.size()) + 1,
             "the map needs " + std::to_string(kMapSide) + " rows of " + std::to_string(kMapSide) +
                 " characters; found " + std::to_string(lines.size() - at));
    return;
  }
  where.GridLine = lines[at].Number;

  std::array<std::string, kMapSide> rows;
  for (int r = 0; r < kMapSide; ++r) {
    const Line& line = lines[at + static_cast<std::size_t>(r)];
    std::string_view row = line.Text;
    // Extra characters are allowed only if blank. Short rows are padded with spaces, which read as
    // open sides, so a missing corner becomes a fault.
    if (row.size() > static_cast<std::size_t>(kMapSide)) {
      if (!Trim(row.substr(kMapSide)).empty()) {
        rep.Fail(line.Number, "the row is longer than " + std::to_string(kMapSide) + " characters");
      }
      row = row.substr(0, kMapSide);
    }
    rows[r] = std::string(row);
    rows[r].resize(kMapSide, ' ');
  }
  at += kMapSide;

  std::array<std::array<Square, kFloorSide>, kFloorSide> squares{};  // [y][x]
  std::array<std::array<bool, kFloorSide>, kFloorSide> starred{};
  for (int y = 0; y < kFloorSide; ++y) {
    const int topLine = where.GridLine + 3 * y;
    const std::size_t r = 3 * static_cast<std::size_t>(y);
    const std::string& top = rows[r];
    const std::string& mid = rows[r + 1];
    const std::string& bottom = rows[r + 2];
    for (int x = 0; x < kFloorSide; ++x) {
      Square& sq = squares[y][x];
      const int c = 3 * x;
      for (const auto& [row, line] : {std::pair{&top, topLine}, std::pair{&bottom, topLine + 2}}) {
        for (const int col : {c, c + 2}) {
          if ((*row)[col] != '+') {
            rep.Fail(line, "square " + Where(x, y) + ": a corner must be '+', not " + Shown((*row)[col]) +
                               " (column " + std::to_string(col + 1) + ")");
          }
        }
      }
      ReadSide(top[c + 1], kNorth, '-', "north", x, y, topLine, c + 1, sq, rep);
      ReadSide(bottom[c + 1], kSouth, '-', "south", x, y, topLine + 2, c + 1, sq, rep);
      ReadSide(mid[c], kWest, '|', "west", x, y, topLine + 1, c, sq, rep);
      ReadSide(mid[c + 2], kEast, '|', "east", x, y, topLine + 1, c + 2, sq, rep);
      const char centre = mid[c + 1];
      // A '*' centre leaves the flags at zero and demands an '=' line for the square, which is
      // checked once all '=' lines are read.
      if (centre == '*') {
        starred[y][x] = true;
      } else if (centre != '.') {
        // 'A' to 'F' may be upper or lower case, so 'b' and 'B' both give 11; '0' gives flags 0,
        // like '.'.
        int value = -1;
        for (int v = 0; v < 16; ++v) {
          if (centre == kHexDigits[v] || (v >= 10 && centre == kHexDigits[v] - 'A' + 'a')) value = v;
        }
        if (value < 0) {
          rep.Fail(topLine + 1, "square " + Where(x, y) +
                                    ": the centre must be '.', a hex digit or '*', not " + Shown(centre) +
                                    " (column " + std::to_string(c + 2) + ")");
        } else {
          sq.Flags = static_cast<Integer>(value);
        }
      }
    }
  }

  for (; at < lines.size(); ++at) {
    const Line& line = lines[at];
    const std::string_view t = Trim(line.Text);
    if (t.empty() || t.front() == ';') continue;
    std::array<long, 5> v{};
    if (t.front() != '=' || !ParseOverride(t, v)) {
      rep.Fail(line.Number,
               "after the map only '= x y walls doors flags' lines, ';' comments and blank lines may follow");
      continue;
    }
    // Out-of-floor squares, out-of-range values and duplicates are rejected before the square is
    // touched, so a bad line changes nothing.
    if (v[0] < 0 || v[0] >= kFloorSide || v[1] < 0 || v[1] >= kFloorSide) {
      rep.Fail(line.Number, "square (" + std::to_string(v[0]) + "," + std::to_string(v[1]) +
                                ") is outside the floor (x and y run 0.." + std::to_string(kFloorSide - 1) +
                                ")");
      continue;
    }
    bool fits = true;
    for (std::size_t i = 2; i < v.size(); ++i) fits = fits && v[i] >= -32768 && v[i] <= 32767;
    if (!fits) {
      rep.Fail(line.Number, "walls, doors and flags must each fit an Integer (-32768..32767)");
      continue;
    }
    const int x = static_cast<int>(v[0]);
    const int y = static_cast<int>(v[1]);
    // The first '=' line for a square wins, and a second is reported with the first one's line. An
    // '=' line for a square not drawn '*' is also accepted and replaces what its block drew.
    const auto [it, fresh] = where.OverrideLines.emplace(std::pair{x, y}, line.Number);
    if (!fresh) {
      rep.Fail(line.Number, "square " + Where(x, y) + " already has an '=' line (line " +
                                std::to_string(it->second) + ")");
      continue;
    }
    squares[y][x] = {static_cast<Integer>(v[2]), static_cast<Integer>(v[3]), static_cast<Integer>(v[4])};
  }

  for (int y = 0; y < kFloorSide; ++y) {
    for (int x = 0; x < kFloorSide; ++x) {
      // A starred square without an '=' line is reported, but it is still written with only the
      // bits its drawn sides gave.
      if (starred[y][x] && !where.OverrideLines.contains({x, y})) {
        rep.Fail(where.GridLine + 3 * y + 1, "square " + Where(x, y) + " is drawn '*' but has no '= " +
                                                 std::to_string(x) + " " + std::to_string(y) + " ...' line");
      }
      SetSquare(tables, floor, x, y, squares[y][x]);
    }
  }
}

}  // namespace quorvath::qeldata
