#pragma once

// One maze floor as a text map. Every square is drawn as a 3x3 block of its
// own four sides, so a wall that only one of two neighbours has (the game
// only ever looks at the side of the square the party stands on) is as
// plain to see as a shared one:
//
//   +-+     corners '+'; north and south sides ' ', '-', 'D' or 'd'
//   | 1     west and east sides ' ', '|', 'D' or 'd'; centre '.' or flags
//   +D+
//
// 'D' is a door (wall and door bit), 'd' a door bit without the wall bit.
// Values the blocks cannot show go to "= x y walls doors flags" lines after
// the map.

#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "qeldata/content.h"

namespace quorvath::qeldata {

inline constexpr int kMapSide = 3 * kFloorSide;  // characters per row and rows per map

// Side bits, indexed by facing: 1 north, 2 east, 4 south, 8 west.
inline constexpr int kNorth = 1;
inline constexpr int kEast = 2;
inline constexpr int kSouth = 4;
inline constexpr int kWest = 8;

// The three layer values of one square.
struct Square {
  Integer Walls = 0;
  Integer Doors = 0;
  Integer Flags = 0;
};

Square SquareAt(const MasterTables& tables, int floor, int x, int y);
void SetSquare(MasterTables& tables, int floor, int x, int y, const Square& square);

// True when no square of the floor holds anything.
bool FloorIsEmpty(const MasterTables& tables, int floor);

// The text map of one floor, with a short legend as comment lines on top.
std::string FloorToText(const MasterTables& tables, int floor);

// Reads a text map into floor `floor` of `tables`, recording where the map
// and its '=' lines sit. Problems name `where.File` and the line.
void FloorFromText(std::string_view text, int floor, MasterTables& tables, FloorSource& where,
                   std::vector<Problem>& problems);

}  // namespace quorvath::qeldata
