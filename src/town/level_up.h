#pragma once

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The hit points one level brings: r = 1d(die) + 1, with the die set by
// the class and 生命力, read through the gain table.
Long LevelHitPoints(Game& game, const Character& c);

// One level up for roster character `rosterIndex`: the level, the hit
// points, the attributes, the spells and the 忍者's bare-handed armour class,
// each told to the player.
void LevelUp(Game& game, Ui& ui, int rosterIndex);

}  // namespace quorvath
