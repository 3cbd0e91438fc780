#pragma once

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

inline constexpr int kChestTrapKinds = 20;

// Fires a chest's trap of `kind` (1..20; any other number does nothing) on
// the party, with game.CurChar as the member who handles the chest: its own
// line first, then every victim's outcome as a message. The teleporter moves
// nobody on the deepest floor or after an event battle. Returns true when it
// moved the party, which the caller must then test for rock.
bool SpringChestTrap(Game& game, Ui& ui, int kind, bool eventBattle);

// The chest's treasure: 1d3 draws among the items of level 1..`chestLevel`,
// each into the first free slot of the party, unidentified. Tells what each
// member found, or that the packs were full.
void HandOutTreasure(Game& game, Ui& ui, int chestLevel);

}  // namespace quorvath
