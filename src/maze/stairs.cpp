#include "maze/stairs.h"

#include <array>

#include "core/helpers.h"
#include "core/party.h"
#include "maze/maze.h"

namespace quorvath {
namespace {

constexpr int kNorthOrEast = kFacesNorth | kFacesEast;
constexpr int kNorthOrWest = kFacesNorth | kFacesWest;
constexpr int kSouthOrWest = kFacesSouth | kFacesWest;

// Every staircase but the one of floor 10's teleport field, which belongs to
// that field's script.
constexpr std::array<Staircase, 26> kStairs{{
    {1, 19, 0, kFacesAny, false, 2, 19, 0},
    {1, 14, 15, kFacesSouth, false, 2, 14, 15},
    {1, 3, 19, kFacesSouth, false, 6, 19, 0},
    {2, 19, 0, kNorthOrEast, true, 1, 19, 0},
    {2, 14, 15, kFacesAny, true, 1, 14, 15},
    {2, 0, 7, kFacesAny, false, 3, 4, 15},
    {3, 15, 17, kFacesAny, false, 4, 0, 0},
    {3, 4, 15, kFacesAny, true, 2, 0, 7},
    {4, 0, 0, kFacesAny, true, 3, 15, 17},
    {4, 3, 2, kFacesAny, false, 5, 3, 3},
    {4, 11, 0, kNorthOrWest, false, 5, 17, 1},
    {4, 18, 18, kFacesAny, false, 5, 18, 19},
    {4, 0, 18, kSouthOrWest, false, 5, 1, 18},
    {4, 16, 0, kFacesAny, false, 5, 9, 9},
    {4, 0, 19, kFacesAny, false, 6, 0, 9},
    {5, 9, 9, kFacesAny, true, 4, 16, 0},
    {5, 17, 1, kFacesSouth, true, 4, 11, 0},
    {5, 3, 3, kFacesSouth, true, 4, 3, 2},
    {5, 1, 18, kFacesEast, true, 4, 0, 18},
    {5, 18, 19, kFacesWest, true, 4, 18, 18},
    {5, 19, 11, kFacesEast, false, 6, 14, 12},
    {6, 19, 0, kFacesEast, true, 1, 3, 19},
    {6, 0, 9, kFacesNorth, true, 4, 0, 19},
    {6, 14, 12, kFacesWest, true, 5, 19, 11},
    {6, 12, 19, kFacesSouth, false, kByAlignment, 0, 0},
    {11, 9, 17, kFacesSouth, true, 10, 0, 17},
}};

constexpr std::array<CastleExit, 3> kExits{{
    {1, 0, 0, kNorthOrWest, nullptr},
    {15, 9, 19, kFacesSouth, nullptr},
    {11, 9, 11, kFacesSouth, "薄く輝く霧のゲートがそこにあった"},
}};

bool Here(const Game& game, int floor, int x, int y, int facings) {
  const int facing = ((game.Facing % 4) + 4) % 4;
  return game.Floor == floor && game.PosX == x && game.PosY == y && (facings & (1 << facing)) != 0;
}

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

std::span<const Staircase> Stairs() { return kStairs; }
std::span<const CastleExit> CastleExits() { return kExits; }

Square AlignmentStairsTarget(int set) {
  if (set == 1 || set == 3) return {8, 8, 2};
  if (set == 4 || set == 6) return {9, 4, 6};
  return {7, 0, 18};
}

bool OfferStairs(Game& game, Ui& ui, int floor, bool up, int x, int y) {
  Say(ui, up ? "\n上る階段がある" : "\n下る階段がある");
  if (!Ask(ui, up ? "上がりますか？" : "下がりますか？")) return false;
  PlaceParty(game, floor, x, y);
  LoadFloor(game);
  ui.RedrawMaze();
  return true;
}

void TeleportParty(Game& game, Ui& ui, int floor, int x, int y) {
  const bool newFloor = floor != game.Floor;
  PlaceParty(game, floor, x, y);
  if (newFloor) LoadFloor(game);
  ui.RedrawMaze();
}

SquareEventResult RunSquareEvent(Game& game, Ui& ui) {
  for (const Staircase& s : kStairs) {
    if (!Here(game, s.Floor, s.X, s.Y, s.Facings)) continue;
    Square to{s.ToFloor, s.ToX, s.ToY};
    if (s.ToFloor == kByAlignment) to = AlignmentStairsTarget(PartyAlignment(game));
    return {0, OfferStairs(game, ui, to.Floor, s.Up, to.X, to.Y)};
  }
  for (const CastleExit& e : kExits) {
    if (!Here(game, e.Floor, e.X, e.Y, e.Facings)) continue;
    if (e.Sight != nullptr) Say(ui, e.Sight);
    if (!Ask(ui, "城へ戻りますか？")) return {};
    ReturnToTown(game, ui);
    return {0, true};
  }
  if (game.SquareEvent) return {game.SquareEvent(game, ui), false};
  return {};
}

}  // namespace quorvath
