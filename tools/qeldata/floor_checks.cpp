// The rules of the maze as the party walks it: the events of
// events/floorNN.toml sit on open ground the party can reach, facing the way
// they need; stairs, gates, the chute and teleports land on open squares; no
// event hides behind an earlier one; and every open square of a floor can be
// reached from where the party arrives on it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "qeldata/checks.h"
#include "qeldata/maze_events.h"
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

// What the walk needs of one event.
struct Fired {
  const MazeEvent* Event;
  std::vector<EventTarget> Targets;
  bool Spins = false;
  bool SendsAway = false;  // when it runs
  bool Always = false;
};

// Where the party can be, square by square and facing by facing. Events
// fire when the party steps onto a square or turns on it; a party standing
// on a square has its event behind it (it arrived there by stairs or a
// teleport, or the event has run). Of a square's events the first whose
// facing and `when` hold runs; the walk does not know the party's items and
// flags, so every event up to the first without a `when` may be the one.
class Walk {
 public:
  explicit Walk(const Content& c) : c_(c) {
    for (int f = 1; f < kFloors; ++f) {
      for (const MazeEvent& e : c.Events.Book.Floors[static_cast<std::size_t>(f)]) {
        Fired info{&e, Targets(e)};
        ForEachStep(e.Do, [&](const EventStep& s) { info.Spins = info.Spins || s.Op == StepOp::kSpin; });
        info.SendsAway = TeleportsAtOnce(e);
        info.Always = Unconditional(e);
        events_[static_cast<std::size_t>(f)].push_back(std::move(info));
      }
    }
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
  bool SetFootOn(int f) const {
    for (int i = 0; i < kFloorSide * kFloorSide; ++i) {
      if (Reached(f, i % kFloorSide, i / kFloorSide)) return true;
    }
    return false;
  }

 private:
  static int Wrap(int v) { return (v + kFloorSide) % kFloorSide; }
  static std::size_t Index(int f, int x, int y) {
    return static_cast<std::size_t>((f * kFloorSide + y) * kFloorSide + x);
  }

  void Arrive(int f, int x, int y, int g) {
    std::uint8_t& bits = arrived_[Index(f, x, y)];
    if ((bits & (1 << g)) != 0) return;
    bits = static_cast<std::uint8_t>(bits | (1 << g));
    // The party stays unless an event surely runs and every event that may
    // be the one sends it away.
    bool sent = false;
    bool sending = true;
    bool spun = false;
    for (const Fired& e : events_[static_cast<std::size_t>(f)]) {
      const MazeEvent& m = *e.Event;
      if ((!m.Anywhere && (m.X != x || m.Y != y)) || (m.Facings & (1 << g)) == 0) continue;
      // Stairs, gates and the chute ask first, so the party may also stay;
      // a teleport does not ask. The facing goes along.
      for (const EventTarget& t : e.Targets) Stand(t.To.Floor, t.To.X, t.To.Y, g);
      sending = sending && e.SendsAway;
      spun = spun || e.Spins;
      if (e.Always) {
        sent = sending;
        break;
      }
    }
    if (sent) return;
    for (int h = 0; h < 4; ++h) {
      if (h == g || spun) Stand(f, x, y, h);
    }
  }

  const Content& c_;
  std::array<std::vector<Fired>, kFloors> events_;
  std::array<std::uint8_t, kFloors * kFloorSide * kFloorSide> arrived_{};
  std::array<std::uint8_t, kFloors * kFloorSide * kFloorSide> stood_{};
  std::vector<std::tuple<int, int, int, int>> todo_;
};

// The walk from the start of an expedition, and whether its verdicts hold:
// they do once every drawn floor has its events file. Until then a floor's
// stairs and teleports may be unwritten (a file may also be there before
// all of its floor's events are), so what lies beyond them is not judged.
struct Exploration {
  explicit Exploration(const Content& c) : Party(c) {
    Started = IsBuilt(c, kStartFloor) && !IsSolid(SquareAt(*c.Master, kStartFloor, 0, 0));
    if (Started) {
      Party.Stand(kStartFloor, 0, 0, kStartFacing);
      Party.Run();
    }
    for (int f = 1; f < kFloors; ++f) {
      if (IsBuilt(c, f) && !HasEvents(c, f)) Known = false;
    }
  }
  Walk Party;
  bool Started = false;
  bool Known = true;
};

// The squares of `floor` the party arrives on from elsewhere: the start, and
// the targets of stairs, gates, the chute and teleports of other floors.
std::vector<std::pair<int, int>> Entries(const Content& c, int floor) {
  std::vector<std::pair<int, int>> entries;
  if (floor == kStartFloor) entries.emplace_back(0, 0);
  for (int f = 1; f < kFloors; ++f) {
    if (f == floor) continue;
    for (const MazeEvent& e : c.Events.Book.Floors[static_cast<std::size_t>(f)]) {
      for (const EventTarget& t : Targets(e)) {
        if (t.To.Floor != floor) continue;
        const std::pair<int, int> at{t.To.X, t.To.Y};
        if (std::find(entries.begin(), entries.end(), at) == entries.end()) entries.push_back(at);
      }
    }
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
  bool any = false;
  for (const auto& floor : c.Events.Book.Floors) any = any || !floor.empty();
  if (!any) return;
  const Exploration walk(c);
  if (!walk.Started) {
    const FloorSource& where = c.Sources.Floors[kStartFloor];
    out.push_back({where.File, where.LineOf(0, 0),
                   "the party starts at (0,0) of floor 1, which is " +
                       std::string(IsBuilt(c, kStartFloor) ? "solid rock" : "not drawn") +
                       ": no event can be reached"});
  }
  for (int f = 1; f < kFloors; ++f) {
    const std::vector<MazeEvent>& events = c.Events.Book.Floors[static_cast<std::size_t>(f)];
    const std::string& file = c.Events.Files[static_cast<std::size_t>(f)];
    for (std::size_t i = 0; i < events.size(); ++i) {
      const MazeEvent& e = events[i];
      auto fail = [&](int line, const std::string& message) {
        out.push_back({file, line, Describe(e) + ": " + message});
      };
      if (!IsBuilt(c, f)) {
        fail(e.Line, "floor " + std::to_string(f) + " has no map, so the square is not there");
        continue;
      }
      for (const EventTarget& t : Targets(e)) {
        if (!IsBuilt(c, t.To.Floor)) {
          fail(t.Line, "its target " + SquareText(t.To) + " is on a floor with no map");
        } else if (IsSolid(SquareAt(*c.Master, t.To.Floor, t.To.X, t.To.Y))) {
          fail(t.Line, "its target " + SquareText(t.To) + " is solid rock: the party would be lost in it");
        }
      }
      if (e.Anywhere) continue;
      const Square here = SquareAt(*c.Master, f, e.X, e.Y);
      if (IsSolid(here)) {
        fail(e.Line, "the square is solid rock (four walls and no door)");
        continue;
      }
      if (HangsOnWall(e) && e.Facings != kAnyFacing) {
        for (int g = 0; g < 4; ++g) {
          const int bit = kSideBit[static_cast<std::size_t>(g)];
          if ((e.Facings & (1 << g)) != 0 && (here.Walls & bit) == 0 && (here.Doors & bit) == 0) {
            fail(e.Line, "it is read off the " + FacingText(1 << g) + " side, which has no wall");
          }
        }
      }
      // The script runs the first event whose square, facing and `when`
      // hold: behind events without a `when` that take all its facings, an
      // event never runs.
      int covered = 0;
      const MazeEvent* first = nullptr;
      for (std::size_t j = 0; j < i; ++j) {
        const MazeEvent& b = events[j];
        if ((!b.Anywhere && (b.X != e.X || b.Y != e.Y)) || !Unconditional(b) || (b.Facings & e.Facings) == 0)
          continue;
        covered |= b.Facings;
        if (first == nullptr) first = &b;
      }
      if (first != nullptr && (e.Facings & ~covered) == 0) {
        fail(e.Line, "it never runs: the " + first->Kind + " of line " + std::to_string(first->Line) +
                         " comes first on this square and facing, and has no `when`");
      }
      // A won event battle runs the `after` of the first event of the
      // square and facing that has one.
      if (!e.After.empty()) {
        for (std::size_t j = 0; j < i; ++j) {
          const MazeEvent& b = events[j];
          if (b.Anywhere || b.X != e.X || b.Y != e.Y || b.After.empty() || (b.Facings & e.Facings) == 0)
            continue;
          fail(e.Line, "its `after` never runs: the " + b.Kind + " of line " + std::to_string(b.Line) +
                           " has one for the same square and facing, and comes first");
          break;
        }
      }
      if (walk.Started && walk.Known && (walk.Party.Arrivals(f, e.X, e.Y) & e.Facings) == 0) {
        fail(e.Line, walk.Party.Reached(f, e.X, e.Y)
                         ? "the party reaches the square but never faces " + FacingText(e.Facings) + " there"
                         : "the party cannot reach the square from the start at floor 1 (0,0)");
      }
    }
  }
}

// Every open square of a built floor can be walked to from where the party
// arrives: floor 1 from the start, the others from their stairs, gates,
// chute and teleports (following them as the party would). A floor that no
// way reaches is walked from its entries, or, with none, from its first
// open square. A side is passed when its wall bit is clear or its door bit
// set; only the side of the square the party stands on counts, and the
// floor wraps. Judged once every drawn floor has its events file.
void CheckReachability(const Content& c, std::vector<Problem>& out) {
  const Exploration walk(c);
  if (!walk.Known) return;
  for (int f = 1; f < kFloors; ++f) {
    if (!IsBuilt(c, f)) continue;
    const FloorSource& where = c.Sources.Floors[static_cast<std::size_t>(f)];
    const Walk* party = &walk.Party;
    Walk alone(c);
    std::vector<std::pair<int, int>> from = Entries(c, f);
    if (!walk.Started || !walk.Party.SetFootOn(f)) {
      if (walk.Started) {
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
      party = &alone;
    }
    std::vector<std::pair<int, int>> lost;
    for (int y = 0; y < kFloorSide; ++y) {
      for (int x = 0; x < kFloorSide; ++x) {
        if (!party->Reached(f, x, y) && IsOpen(SquareAt(*c.Master, f, x, y))) lost.emplace_back(x, y);
      }
    }
    if (lost.empty()) continue;
    out.push_back({where.File, where.LineOf(lost[0].first, lost[0].second),
                   std::to_string(lost.size()) + " open square" + (lost.size() == 1 ? "" : "s") +
                       " cannot be reached from " + ListSquares(from, 8) + ": " + ListSquares(lost, 6)});
  }
}

}  // namespace quorvath::qeldata
