#pragma once

// The one way the balance run plays a fight (data/README.md, "The balance
// run"), for every driver that plays whole fights by the game's own rules
// with nobody at the keys: the balance run and the tests that walk the story.

#include "battle/battle.h"
#include "core/game.h"

namespace quorvath::qeldata {

// Gives each member still without a command for this round one by the fixed
// policy, until the start-battle lines are up or the fight has left the
// command phase: fighters fight the first group, casters cast the spell that
// reaches the most monsters (never at a group that turns or drinks it), the
// priest list heals whoever is below half first, the thief hides and then
// ambushes, and a member the policy cannot serve parries. A spell for one
// member asks the party panel: `panelChoice` is set to the member the policy
// picked just before, for the caller's Ui to answer the panel with.
void ChooseCommands(Game& game, Battle& battle, int& panelChoice);

}  // namespace quorvath::qeldata
