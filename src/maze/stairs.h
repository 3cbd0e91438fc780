#pragma once

#include <span>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// Facings as bits (1 << facing), for squares whose event hangs on one wall.
inline constexpr int kFacesNorth = 1;
inline constexpr int kFacesEast = 2;
inline constexpr int kFacesSouth = 4;
inline constexpr int kFacesWest = 8;
inline constexpr int kFacesAny = 15;

// The stairs of the maze: standing on the square and facing one of
// `Facings`, the party is offered the way to (ToFloor, ToX, ToY). A ToFloor
// of kByAlignment picks the floor by the party's alignment.
struct Staircase {
  int Floor = 0;
  int X = 0;
  int Y = 0;
  int Facings = kFacesAny;
  bool Up = false;
  int ToFloor = 0;
  int ToX = 0;
  int ToY = 0;
};
inline constexpr int kByAlignment = -1;
std::span<const Staircase> Stairs();

// The ways out of the maze to the castle.
struct CastleExit {
  int Floor = 0;
  int X = 0;
  int Y = 0;
  int Facings = kFacesAny;
  const char* Sight = nullptr;  // what the party sees first, if anything
};
std::span<const CastleExit> CastleExits();

// Where the stairs by alignment lead a party of PartyAlignment() `set`.
struct Square {
  int Floor = 0;
  int X = 0;
  int Y = 0;
  bool operator==(const Square&) const = default;
};
Square AlignmentStairsTarget(int set);

// "There are stairs; take them?" On yes the party stands on (x, y) of
// `floor`, which is loaded and drawn. True when the party took them.
bool OfferStairs(Game& game, Ui& ui, int floor, bool up, int x, int y);

// Moves the party to (x, y) of `floor` at once, facing as it was; the floor
// is loaded when it changes, and the view drawn.
void TeleportParty(Game& game, Ui& ui, int floor, int x, int y);

// What a square did when the party stepped or turned onto it.
struct SquareEventResult {
  int Group = 0;       // the monster group of an event battle, 0 for none
  bool Moved = false;  // the party took the stairs: nothing more happens on this move
};

// The square's event: its stairs or its exit to the castle, else whatever
// game.SquareEvent holds for it (nothing while that is empty).
SquareEventResult RunSquareEvent(Game& game, Ui& ui);

}  // namespace quorvath
