#pragma once

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// D at the edge of town: the town party goes down to floor 1 at (0, 0),
// facing south, as a party with a number nobody else carries. Refused for no
// party, and for a party of which nobody can stand.
void DiveIntoMaze(Game& game, Ui& ui);

// O at the edge of town: the player picks a character left in the maze, and
// the whole party it was left with on that floor is taken up again where it
// stood, facing north. The town party breaks up first.
void ResumeAdventure(Game& game, Ui& ui);

// The party, placed on its floor, square and facing, steps into the maze:
// the floor is loaded, the view drawn, the maze tune played and the game
// saved.
void EnterMaze(Game& game, Ui& ui);

// The state side of a party leaving the maze without its members: each stays
// on the party's square (to be resumed or found again) and the player goes
// back to town. True when a goal item came home with it (see
// BringPartyToTown). The caller saves.
bool LeavePartyStanding(Game& game);

// The end of a party that can no longer stand: the bodies stay where the
// party was, to be found again, and the player goes back to town.
void PartyWiped(Game& game, Ui& ui);

// The smallest party number 1..50 that no roster character carries.
int NewPartyNumber(const Game& game);

}  // namespace quorvath
