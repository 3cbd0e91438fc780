#pragma once

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// "There are stairs; take them?" On yes the party stands on (x, y) of
// `floor`, which is loaded and drawn. True when the party took them.
bool OfferStairs(Game& game, Ui& ui, int floor, bool up, int x, int y);

// Moves the party to (x, y) of `floor` at once, facing as it was; the floor
// is loaded when it changes, and the view drawn.
void TeleportParty(Game& game, Ui& ui, int floor, int x, int y);

}  // namespace quorvath
