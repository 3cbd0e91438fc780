// The rules of the maze as the party walks it: the named squares of
// event_squares.toml sit on open ground the party can reach, facing the way
// their events need; stairs, gates, the chute and teleports land on open
// squares; and every open square of a floor can be reached from where the
// party arrives on it.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "qeldata/checks.h"
#include "qeldata/event_squares.h"
#include "qeldata/maze_map.h"

namespace quorvath::qeldata {
namespace {

using Problems = std::vector<Problem>;

constexpr int kStartFloor = 1;  // a new expedition starts at floor 1 (0,0), facing south
constexpr int kStartFacing = 2;

// Facing -> side bit and step.
constexpr std::array<int, 4> kSideBit = {kNorth, kEast, kSouth, kWest};
constexpr std::array<int, 4> kStepX = {0, 1, 0, -1};
constexpr std::array<int, 4> kStepY = {-1, 0, 1, 0};

std::string Where(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

bool Passable(const Square& s, int bit) { return (s.Walls & bit) == 0 || (s.Doors & bit) != 0; }

bool IsOpen(const Square& s) {
  return Passable(s, kNorth) || Passable(s, kEast) || Passable(s, kSouth) || Passable(s, kWest);
}

// What the game calls being in rock after a teleport: no door bit at all and
// all four walls.
bool IsSolid(const Square& s) { return s.Doors == 0 && s.Walls == 15; }

bool IsBuilt(const Content& c, int floor) {
  for (int y = 0; y < kFloorSide; ++y) {
    for (int x = 0; x < kFloorSide; ++x) {
      if (SquareAt(*c.Master, floor, x, y).Walls != 0) return true;
    }
  }
  return false;
}

std::string Describe(const EventSquare& e) {
  std::string text =
      "floor " + std::to_string(e.Floor) + " " + Where(e.X, e.Y) + " " + std::string(KindName(e.Kind));
  if (e.Facings != kAnyFacing) text += " (facing " + FacingText(e.Facings) + ")";
  return text;
}

std::string TargetText(const EventSquare& e) {
  return "floor " + std::to_string(e.TargetFloor) + " " + Where(e.TargetX, e.TargetY);
}

// Where the party can be, square by square and facing by facing. Events
// fire when the party steps onto a square or turns on it; a party standing
// on a square has its event behind it (it arrived there by stairs or a
// teleport, or the event has run).
class Walk {
 public:
  Walk(const Content& c, const EventSquares& events) : c_(c) {
    for (const EventSquare& e : events.Squares) at_[{e.Floor, e.X, e.Y}].push_back(&e);
  }

  void Stand(int f, int x, int y, int g) {
    std::uint8_t& bits = stood_[Index(f, x, y)];
    if ((bits & (1 << g)) != 0) return;
    bits = static_cast<std::uint8_t>(bits | (1 << g));
    todo_.push_back({f, x, y, g});
  }

  void Run() {
    while (!todo_.empty()) {
      const auto [f, x, y, g] = todo_.back();
      todo_.pop_back();
      for (int turn = 1; turn < 4; ++turn) Arrive(f, x, y, (g + turn) % 4);
      if (Passable(SquareAt(*c_.Master, f, x, y), kSideBit[static_cast<std::size_t>(g)])) {
        Arrive(f, Wrap(x + kStepX[static_cast<std::size_t>(g)]),
               Wrap(y + kStepY[static_cast<std::size_t>(g)]), g);
      }
    }
  }

  // The facings in which the party steps or turns onto the square.
  int Arrivals(int f, int x, int y) const { return arrived_[Index(f, x, y)]; }
  bool Reached(int f, int x, int y) const { return (arrived_[Index(f, x, y)] | stood_[Index(f, x, y)]) != 0; }

 private:
  static int Wrap(int v) { return (v + kFloorSide) % kFloorSide; }
  static std::size_t Index(int f, int x, int y) {
    return static_cast<std::size_t>((f * kFloorSide + y) * kFloorSide + x);
  }

  void Arrive(int f, int x, int y, int g) {
    std::uint8_t& bits = arrived_[Index(f, x, y)];
    if ((bits & (1 << g)) != 0) return;
    bits = static_cast<std::uint8_t>(bits | (1 << g));
    std::vector<const EventSquare*> firing;
    if (const auto it = at_.find({f, x, y}); it != at_.end()) {
      for (const EventSquare* e : it->second) {
        if ((e->Facings & (1 << g)) != 0) firing.push_back(e);
      }
    }
    bool sent = false;
    bool spun = false;
    for (const EventSquare* e : firing) {
      // Stairs, gates and the chute ask first, so the party may also stay;
      // a teleport does not ask. The facing goes along.
      if (HasTarget(e->Kind)) Stand(e->TargetFloor, e->TargetX, e->TargetY, g);
      sent = sent || e->Kind == EventKind::kTeleport;
      spun = spun || e->Kind == EventKind::kSpinner;
    }
    if (sent) return;
    for (int h = 0; h < 4; ++h) {
      if (h == g || spun) Stand(f, x, y, h);
    }
  }

  const Content& c_;
  std::map<std::tuple<int, int, int>, std::vector<const EventSquare*>> at_;
  std::array<std::uint8_t, kFloors * kFloorSide * kFloorSide> arrived_{};
  std::array<std::uint8_t, kFloors * kFloorSide * kFloorSide> stood_{};
  std::vector<std::tuple<int, int, int, int>> todo_;
};

EventSquares LoadQuietly(const Content& c) {
  Problems ignored;  // CheckEventSquares reports them
  return LoadEventSquares(ContentFolder(c), ignored);
}

// The walk from the start of an expedition, when floor 1 is built.
bool WalkFromStart(const Content& c, Walk& walk) {
  if (!IsBuilt(c, kStartFloor) || IsSolid(SquareAt(*c.Master, kStartFloor, 0, 0))) return false;
  walk.Stand(kStartFloor, 0, 0, kStartFacing);
  walk.Run();
  return true;
}

// The squares of `floor` the party arrives on from elsewhere: the start, and
// the targets of stairs, gates, the chute and teleports of other floors.
std::vector<std::pair<int, int>> Entries(const EventSquares& events, int floor) {
  std::vector<std::pair<int, int>> entries;
  if (floor == kStartFloor) entries.emplace_back(0, 0);
  for (const EventSquare& e : events.Squares) {
    if (!HasTarget(e.Kind) || e.TargetFloor != floor || e.Floor == floor) continue;
    const std::pair<int, int> at{e.TargetX, e.TargetY};
    bool known = false;
    for (const auto& entry : entries) known = known || entry == at;
    if (!known) entries.push_back(at);
  }
  return entries;
}

std::string ListSquares(const std::vector<std::pair<int, int>>& squares, std::size_t most) {
  std::string text;
  for (std::size_t i = 0; i < squares.size() && i < most; ++i) {
    text += (i == 0 ? "" : ", ") + Where(squares[i].first, squares[i].second);
  }
  if (squares.size() > most) text += ", ...";
  return text;
}

}  // namespace

void CheckEventSquares(const Content& c, std::vector<Problem>& out) {
  const EventSquares events = LoadEventSquares(ContentFolder(c), out);
  if (events.Squares.empty()) return;
  Walk walk(c, events);
  const bool started = WalkFromStart(c, walk);
  if (!started) {
    const FloorSource& where = c.Sources.Floors[kStartFloor];
    out.push_back({where.File, where.LineOf(0, 0),
                   "the party starts at (0,0) of floor 1, which is " +
                       std::string(IsBuilt(c, kStartFloor) ? "solid rock" : "not drawn") +
                       ": no event square can be reached"});
  }
  auto fail = [&](const EventSquare& e, const std::string& message) {
    out.push_back({events.File, e.Line, Describe(e) + ": " + message});
  };
  for (const EventSquare& e : events.Squares) {
    if (!IsBuilt(c, e.Floor)) {
      fail(e, "floor " + std::to_string(e.Floor) + " has no map, so the square is not there");
      continue;
    }
    const Square here = SquareAt(*c.Master, e.Floor, e.X, e.Y);
    if (HasTarget(e.Kind)) {
      if (!IsBuilt(c, e.TargetFloor)) {
        fail(e, "its target " + TargetText(e) + " is on a floor with no map");
      } else if (IsSolid(SquareAt(*c.Master, e.TargetFloor, e.TargetX, e.TargetY))) {
        fail(e, "its target " + TargetText(e) + " is solid rock: the party would be lost in it");
      }
    }
    if (IsSolid(here)) {
      fail(e, "the square is solid rock (four walls and no door)");
      continue;
    }
    if (HangsOnWall(e.Kind) && e.Facings != kAnyFacing) {
      for (int g = 0; g < 4; ++g) {
        if ((e.Facings & (1 << g)) != 0 && (here.Walls & kSideBit[static_cast<std::size_t>(g)]) == 0 &&
            (here.Doors & kSideBit[static_cast<std::size_t>(g)]) == 0) {
          fail(e, "it is read off the " + FacingText(1 << g) + " side, which has no wall");
        }
      }
    }
    if (started && (walk.Arrivals(e.Floor, e.X, e.Y) & e.Facings) == 0) {
      fail(e, walk.Reached(e.Floor, e.X, e.Y)
                  ? "the party reaches the square but never faces " + FacingText(e.Facings) + " there"
                  : "the party cannot reach the square from the start at floor 1 (0,0)");
    }
  }
  // The script runs the first event whose square and facing match; a second
  // event of another kind on the same square and facing would never run.
  for (std::size_t i = 0; i < events.Squares.size(); ++i) {
    const EventSquare& a = events.Squares[i];
    for (std::size_t j = 0; j < i; ++j) {
      const EventSquare& b = events.Squares[j];
      if (a.Floor == b.Floor && a.X == b.X && a.Y == b.Y && a.Kind != b.Kind &&
          (a.Facings & b.Facings) != 0) {
        fail(a, "the square is also a " + std::string(KindName(b.Kind)) + " (line " + std::to_string(b.Line) +
                    ") for the same facing; only one of the two can run");
      }
    }
  }
}

// Every open square of a built floor can be walked to from where the party
// arrives: floor 1 from the start, the others from their stairs, gates,
// chute and teleports (following them as the party would). A floor that no
// listed way reaches is walked from its listed entries, or, with none, from
// its first open square. A side is passed when its wall bit is clear or its
// door bit set; only the side of the square the party stands on counts, and
// the floor wraps.
void CheckReachability(const Content& c, std::vector<Problem>& out) {
  const EventSquares events = LoadQuietly(c);
  Walk play(c, events);
  const bool started = events.Present && WalkFromStart(c, play);
  for (int f = 1; f < kFloors; ++f) {
    if (!IsBuilt(c, f)) continue;
    const FloorSource& where = c.Sources.Floors[static_cast<std::size_t>(f)];
    bool any = false;
    for (int i = 0; i < kFloorSide * kFloorSide && !any; ++i)
      any = play.Reached(f, i % kFloorSide, i / kFloorSide);
    const Walk* walk = &play;
    Walk alone(c, events);
    std::vector<std::pair<int, int>> from = Entries(events, f);
    if (!any) {
      if (started) {
        out.push_back(
            {where.File, where.GridLine,
             "no stairs, gate, chute or teleport the party can reach from the start leads to floor " +
                 std::to_string(f)});
      }
      if (from.empty() || f == kStartFloor) {
        from.clear();
        for (int i = 0; i < kFloorSide * kFloorSide && from.empty(); ++i) {
          if (IsOpen(SquareAt(*c.Master, f, i % kFloorSide, i / kFloorSide)))
            from.emplace_back(i % kFloorSide, i / kFloorSide);
        }
      }
      if (from.empty()) {
        out.push_back({where.File, where.GridLine, "every square of the floor is closed on all four sides"});
        continue;
      }
      for (const auto& [x, y] : from) {
        for (int g = 0; g < 4; ++g) alone.Stand(f, x, y, g);
      }
      alone.Run();
      walk = &alone;
    }
    std::vector<std::pair<int, int>> lost;
    for (int y = 0; y < kFloorSide; ++y) {
      for (int x = 0; x < kFloorSide; ++x) {
        if (!walk->Reached(f, x, y) && IsOpen(SquareAt(*c.Master, f, x, y))) lost.emplace_back(x, y);
      }
    }
    if (lost.empty()) continue;
    out.push_back({where.File, where.LineOf(lost[0].first, lost[0].second),
                   std::to_string(lost.size()) + " open square" + (lost.size() == 1 ? "" : "s") +
                       " cannot be reached from " + ListSquares(from, 8) + ": " + ListSquares(lost, 6)});
  }
}

}  // namespace quorvath::qeldata
