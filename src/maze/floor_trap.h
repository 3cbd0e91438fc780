#pragma once

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// A trap square underfoot. A levitating party floats over it; otherwise each
// member still standing is hurt by 1d50 unless the trap misses (a d20 not
// below the member's luck), and may die of it. The party panel is refreshed;
// whether the party can still go on is the step's own test, and the step
// saves.
void FloorTrap(Game& game, Ui& ui);

}  // namespace quorvath
