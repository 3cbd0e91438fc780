/*
 * Builds the first-person view as a list of draw operations. ViewSlotSquare turns each of 16 slots
 * into a floor square for the party's facing, TurnMask turns that square's masks to the party's
 * point of view, and Geometry gives each slot's near and far faces. MazeViewOps draws far rows
 * before near ones, filling each piece black before outlining it, so nearer pieces cover farther
 * ones.
 */
#include "maze/view.h"

#include "maze/maze.h"

namespace quorvath {
namespace {

// The arrays below hold kSlots + 1 entries so that a slot number indexes them directly; entry 0 is
// never used.
constexpr int kSlots = 16;

// Where each slot's square lies for a party facing north: dx to the right,
// dy ahead (negative).
constexpr std::array<int, kSlots + 1> kDx{0, -2, -1, 0, 1, 2, -2, -1, 0, 1, 2, -1, 0, 1, -1, 0, 1};
constexpr std::array<int, kSlots + 1> kDy{0, -3, -3, -3, -3, -3, -2, -2, -2, -2, -2, -1, -1, -1, 0, 0, 0};

// The square between its near face and its far face, in view units.
struct SlotGeometry {
  float NearLeft, NearRight, FarLeft, FarRight;  // x
  float NearTop, NearBottom, FarTop, FarBottom;  // y
};

// Each row of slots shares one depth, and a row's faces step right by their own width. Slot 3 has
// a near face of 90..130 and a far face of 100..120, centred on 110. Slot 15's near face fills the
// whole 220-unit square.
constexpr SlotGeometry Geometry(int slot) {
  if (slot <= 5) {
    const float nL = 10.0F + 40.0F * static_cast<float>(slot - 1);
    const float fL = 60.0F + 20.0F * static_cast<float>(slot - 1);
    return {nL, nL + 40, fL, fL + 20, 90, 130, 100, 120};
  }
  if (slot <= 10) {
    const float nL = -90.0F + 80.0F * static_cast<float>(slot - 6);
    const float fL = 10.0F + 40.0F * static_cast<float>(slot - 6);
    return {nL, nL + 80, fL, fL + 40, 70, 150, 90, 130};
  }
  if (slot <= 13) {
    const float nL = -100.0F + 140.0F * static_cast<float>(slot - 11);
    const float fL = -10.0F + 80.0F * static_cast<float>(slot - 11);
    return {nL, nL + 140, fL, fL + 80, 40, 180, 70, 150};
  }
  const float nL = -220.0F + 220.0F * static_cast<float>(slot - 14);
  const float fL = -100.0F + 140.0F * static_cast<float>(slot - 14);
  return {nL, nL + 220, fL, fL + 140, 0, 220, 40, 180};
}

// The rows far to near: first and last slot, the centre slot, and how far
// a door in the front face sits inside its wall.
struct Row {
  int First, Last, Centre;
  float DoorInset;
};
constexpr std::array<Row, 4> kRows{{{1, 5, 3, 5}, {6, 10, 8, 10}, {11, 13, 12, 20}, {14, 16, 15, 32}}};

struct SlotView {
  int Walls = 0;
  int Doors = 0;
  bool Dark = false;
};

class Painter {
 public:
  // Holds the caller's vector by reference, so that vector must outlive the painter. Fills are
  // black and every other piece is white.
  explicit Painter(std::vector<DrawOp>& ops) : ops_(ops) {}

  void Fill(float x1, float y1, float x2, float y2) {
    ops_.push_back({DrawKind::kFill, DrawColour::kBlack, x1, y1, x2, y2, {}});
  }
  void Outline(float x1, float y1, float x2, float y2) {
    ops_.push_back({DrawKind::kOutline, DrawColour::kWhite, x1, y1, x2, y2, {}});
  }
  void Line(float x1, float y1, float x2, float y2) {
    ops_.push_back({DrawKind::kLine, DrawColour::kWhite, x1, y1, x2, y2, {}});
  }
  void Text(float x, float y, std::string_view text) {
    ops_.push_back({DrawKind::kText, DrawColour::kWhite, x, y, x, y, text});
  }
  // A closed four-sided figure, corner to corner.
  void Quad(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
    Line(ax, ay, bx, by);
    Line(bx, by, cx, cy);
    Line(cx, cy, dx, dy);
    Line(dx, dy, ax, ay);
  }

 private:
  std::vector<DrawOp>& ops_;
};

// A side drawn at all: a wall, a door, or a door with no wall (which looks
// like a plain wall and is passed only with Space or Enter).
bool Solid(const SlotView& v, int bit) { return ((v.Walls | v.Doors) & bit) != 0; }
// A door that shows as a door: its wall bit and its door bit.
bool MarkedDoor(const SlotView& v, int bit) { return (v.Walls & bit) != 0 && (v.Doors & bit) != 0; }

// The far face is filled even on a dark square, so it still hides what lies behind it; only its
// outline and door are skipped. The door's bottom is the face's own bottom, so it stands on the
// floor.
void Front(Painter& p, const SlotView& v, const SlotGeometry& g, float inset) {
  if (!Solid(v, 1)) return;
  p.Fill(g.FarLeft, g.FarTop, g.FarRight, g.FarBottom);
  if (v.Dark) return;
  p.Outline(g.FarLeft, g.FarTop, g.FarRight, g.FarBottom);
  if (MarkedDoor(v, 1)) p.Outline(g.FarLeft + inset, g.FarTop + inset, g.FarRight - inset, g.FarBottom);
}

void RightWall(Painter& p, const SlotView& v, const SlotGeometry& g) {
  if (!Solid(v, 2)) return;
  // Fills the rectangle around the wall's trapezoid, from its far edge to its near edge, hiding
  // farther pieces.
  p.Fill(g.FarRight, g.NearTop, g.NearRight, g.NearBottom);
  if (v.Dark) return;
  p.Quad(g.FarRight, g.FarTop, g.NearRight, g.NearTop, g.NearRight, g.NearBottom, g.FarRight, g.FarBottom);
  if (!MarkedDoor(v, 2)) return;
  // The door spans the middle half of the wall's depth. Its bottom corners lie on the wall's base
  // line, a quarter and three quarters of the way from far to near.
  const float dx = (g.NearRight - g.FarRight) / 4;
  p.Quad(g.FarRight + dx, g.FarTop + (g.FarBottom - g.FarTop) / 4, g.NearRight - dx,
         g.NearTop + (g.NearBottom - g.NearTop) / 4, g.NearRight - dx,
         g.NearBottom - (g.NearBottom - g.FarBottom) / 4, g.FarRight + dx,
         g.FarBottom + (g.NearBottom - g.FarBottom) / 4);
}

void LeftWall(Painter& p, const SlotView& v, const SlotGeometry& g) {
  if (!Solid(v, 8)) return;
  p.Fill(g.NearLeft, g.NearTop, g.FarLeft, g.NearBottom);
  if (v.Dark) return;
  p.Quad(g.NearLeft, g.NearTop, g.FarLeft, g.FarTop, g.FarLeft, g.FarBottom, g.NearLeft, g.NearBottom);
  if (!MarkedDoor(v, 8)) return;
  const float dx = (g.FarLeft - g.NearLeft) / 4;
  p.Quad(g.FarLeft - dx, g.FarTop + (g.FarBottom - g.FarTop) / 4, g.NearLeft + dx,
         g.NearTop + (g.NearBottom - g.NearTop) / 4, g.NearLeft + dx,
         g.NearBottom - (g.NearBottom - g.FarBottom) / 4, g.FarLeft - dx,
         g.FarBottom + (g.NearBottom - g.FarBottom) / 4);
}

}  // namespace

// Multiplying a 4-bit mask by 2^k modulo 15 rotates its bits, because 16 % 15 = 1. Facing east
// multiplies by 8, so an east wall (mask 2) becomes 16 % 15 = 1, the front.
int TurnMask(int mask, int facing) {
  static constexpr int kTurn[4] = {1, 8, 4, 2};
  // Any multiple of 15 is 0 modulo 15, so a square walled on all sides would otherwise lose every
  // wall.
  if (mask == kAllSides) return mask;
  return (mask * kTurn[((facing % 4) + 4) % 4]) % 15;
}

SlotSquare ViewSlotSquare(const Game& game, int slot) {
  const int dx = kDx.at(static_cast<std::size_t>(slot));
  const int dy = kDy.at(static_cast<std::size_t>(slot));
  int x = game.PosX + dx;
  int y = game.PosY + dy;
  // Rotates the north-facing offsets to the facing. Facing east, slot 13 (dx 1, dy -1) lands on
  // (PosX+1, PosY+1), one step east and one to the south, which is the party's right.
  switch (Facing4(game)) {
    case 1:
      x = game.PosX - dy;
      y = game.PosY + dx;
      break;
    case 2:
      x = game.PosX - dx;
      y = game.PosY - dy;
      break;
    case 3:
      x = game.PosX + dy;
      y = game.PosY - dx;
      break;
    default: break;
  }
  return {WrapCoordinate(x), WrapCoordinate(y)};
}

std::vector<DrawOp> MazeViewOps(const Game& game) {
  std::array<SlotView, kSlots + 1> view{};
  for (int slot = 1; slot <= kSlots; ++slot) {
    const SlotSquare sq = ViewSlotSquare(game, slot);
    SlotView& v = view[static_cast<std::size_t>(slot)];
    v.Walls = TurnMask(FloorWallsAt(game, sq.X, sq.Y), game.Facing);
    v.Doors = TurnMask(FloorDoorsAt(game, sq.X, sq.Y), game.Facing);
    v.Dark = (CellFlags(game, game.Floor, sq.X, sq.Y) & kCellDark) != 0;
  }

  std::vector<DrawOp> ops;
  ops.reserve(160);
  Painter p(ops);
  p.Fill(0, 0, kViewUnits, kViewUnits);
  // Slot 15 is the party's own square.
  if (view[15].Dark) {
    p.Text(kViewUnits / 2, kViewUnits / 2, kDarknessText);
    return ops;
  }
  // Within a row, front faces come first. Side walls follow from the outer edge inward, so the
  // walls nearer the centre line cover the outer ones.
  for (const Row& row : kRows) {
    for (int s = row.First; s <= row.Last; ++s) {
      Front(p, view[static_cast<std::size_t>(s)], Geometry(s), row.DoorInset);
    }
    for (int s = row.Last; s >= row.Centre; --s) RightWall(p, view[static_cast<std::size_t>(s)], Geometry(s));
    for (int s = row.First; s <= row.Centre; ++s) LeftWall(p, view[static_cast<std::size_t>(s)], Geometry(s));
  }
  return ops;
}

}  // namespace quorvath
