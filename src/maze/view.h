#pragma once

#include <string_view>
#include <vector>

#include "core/game.h"

namespace quorvath {

// The first-person view is drawn in a square of 220 x 220 view units, the
// middle at (110, 110); the window stretches it over the whole view area.
inline constexpr float kViewUnits = 220.0F;

// One piece of the wire drawing. Rectangles and lines run from (X1, Y1) to
// (X2, Y2). Text is centred across X1, with its top two text heights above Y1.
enum class DrawKind { kFill, kOutline, kLine, kText };
enum class DrawColour { kBlack, kWhite };
struct DrawOp {
  DrawKind Kind = DrawKind::kFill;
  DrawColour Colour = DrawColour::kBlack;
  float X1 = 0;
  float Y1 = 0;
  float X2 = 0;
  float Y2 = 0;
  std::string_view Text;

  bool operator==(const DrawOp&) const = default;
};

// What the party sees from where it stands: the walls and doors up to three
// squares ahead and two to each side, far to near, each piece blacked out
// before it is outlined so that it hides what lies behind it. Standing in
// the dark, only the darkness text.
std::vector<DrawOp> MazeViewOps(const Game& game);

// The 16 squares the view looks at, 1..16: 1..5 three ahead (left to right),
// 6..10 two ahead, 11..13 one ahead, 14..16 the party's own row (15 is the
// party's square). The square of `slot` on the current floor, wrapped.
struct SlotSquare {
  int X = 0;
  int Y = 0;
};
SlotSquare ViewSlotSquare(const Game& game, int slot);

// A square's side mask turned to the party's point of view: 1 front, 2
// right, 4 near, 8 left. 15 stays 15.
int TurnMask(int mask, int facing);

inline constexpr std::string_view kDarknessText = "≪まっくらやみだ≫";

}  // namespace quorvath
