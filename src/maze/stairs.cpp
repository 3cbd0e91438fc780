/*
 * Moves the party to another square, with a question first (OfferStairs) or without one
 * (TeleportParty). Both use PlaceParty, which writes the new position to the party and to each
 * member's record, and a floor change reloads the floor before the view is redrawn.
 */
#include "maze/stairs.h"

#include "core/helpers.h"
#include "maze/maze.h"

namespace quorvath {
namespace {

// Puts the party, and every member's record, on (x, y) of `floor`.
void PlaceParty(Game& game, int floor, int x, int y) {
  game.PosX = static_cast<Integer>(x);
  game.PosY = static_cast<Integer>(y);
  game.PrevX = static_cast<Integer>(x);
  game.PrevY = static_cast<Integer>(y);
  game.Floor = static_cast<Integer>(floor);
  ForEachMember(game, [&](int, Character& c) {
    c.MazeFloor = static_cast<Integer>(floor);
    c.MazeX = static_cast<Integer>(x);
    c.MazeY = static_cast<Integer>(y);
  });
}

}  // namespace

bool OfferStairs(Game& game, Ui& ui, int floor, bool up, int x, int y) {
  Say(ui, up ? "\n上る階段がある" : "\n下る階段がある");
  if (!Ask(ui, up ? "上がりますか？" : "下がりますか？")) return false;
  PlaceParty(game, floor, x, y);
  // LoadFloor reads game.Floor, so PlaceParty must set it first.
  LoadFloor(game);
  ui.RedrawMaze();
  return true;
}

void TeleportParty(Game& game, Ui& ui, int floor, int x, int y) {
  // Taken before PlaceParty overwrites game.Floor, after which the two would always match.
  const bool newFloor = floor != game.Floor;
  PlaceParty(game, floor, x, y);
  if (newFloor) LoadFloor(game);
  ui.RedrawMaze();
}

}  // namespace quorvath
