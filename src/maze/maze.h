#pragma once

#include <string>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// Side bits of a square's wall and door masks: 2 to the power of the facing
// that looks at the side.
inline constexpr int kSideNorth = 1;
inline constexpr int kSideEast = 2;
inline constexpr int kSideSouth = 4;
inline constexpr int kSideWest = 8;
inline constexpr int kAllSides = 15;

// MazeCellFlags bits.
inline constexpr int kCellDark = 1;
inline constexpr int kCellTeleportProof = 2;

// PartyEffects bits the maze shows.
inline constexpr Long kEffectIdentify = 0x1;
inline constexpr Long kEffectLevitation = 0x4;
inline constexpr Long kEffectShield = 0x40;
inline constexpr Long kEffectStrongShield = 0x80;
inline constexpr Long kEffectCompass = 0x100;

// PartyMove's moves.
inline constexpr int kMoveStep = 0;
inline constexpr int kMoveRight = 1;
inline constexpr int kMoveAbout = 2;
inline constexpr int kMoveLeft = 3;

// The keys of the main window while the party is in the maze, by their
// classic key codes.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;

// Where a step in `facing` leads: (0,-1), (1,0), (0,1), (-1,0).
inline constexpr int kStepX[4] = {0, 1, 0, -1};
inline constexpr int kStepY[4] = {-1, 0, 1, 0};

// A coordinate brought back onto the floor: every floor wraps at its edges.
inline int WrapCoordinate(int v) { return ((v % kFloorSide) + kFloorSide) % kFloorSide; }

// The way the party faces, 0..3, whatever Facing holds.
inline int Facing4(const Game& game) { return ((game.Facing % 4) + 4) % 4; }

// The working copies of the current floor at (x, y); 0 off the floor.
Integer FloorWallsAt(const Game& game, int x, int y);
Integer FloorDoorsAt(const Game& game, int x, int y);
// MazeCellFlags of (floor, x, y); 0 for a floor or square that does not exist.
Integer CellFlags(const Game& game, int floor, int x, int y);

// Copies floor game.Floor into FloorWalls/FloorDoors, picks the floor's maze
// tune and gathers its encounter numbers. A floor outside 0..15 leaves empty
// copies and no encounters.
void LoadFloor(Game& game);

// One step forward (kMoveStep) or a turn (kMoveRight, kMoveAbout, kMoveLeft),
// with no wall test: callers test first. A step poisons and regenerates; every
// move redraws the view, runs the stairs and the square's event, and rolls
// for a random encounter.
void PartyMove(Game& game, Ui& ui, int move);

// A key pressed in the maze (codes above, letters as their capital ASCII
// code, digits as '1'..'6'). Does nothing outside the maze or during a
// battle. The window's own keys (W, E, N, X, Ctrl) are the window's business.
void MazeKey(Game& game, Ui& ui, int key);

// The line under the view: the key bar, the tags of the party's effects and,
// with the compass, the facing on a second line.
std::string MazeStatusLine(const Game& game);

// S: a character left on this square joins the party, one per search.
void SearchForCharacters(Game& game, Ui& ui);

// Q: the party stays where it stands, to be picked up again from the edge of
// town, and the player goes back to the castle town.
void SuspendAdventure(Game& game, Ui& ui);

// After a teleport: true when the party has been destroyed (in rock, beyond
// the deepest floor, or above ground), in which case the caller ends the
// expedition with PartyWiped.
bool CheckInRock(Game& game, Ui& ui);

// The camp screen for the member with roster index `rosterIndex`; afterwards
// the party is checked for rock, the maze tune starts again and the view is
// drawn again.
void Camp(Game& game, Ui& ui, int rosterIndex);

}  // namespace quorvath
