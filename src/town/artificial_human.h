#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The race of every artificial human.
inline constexpr int kArtificialRace = 512;

// What an artificial human becomes, decided by the item it is made from: the
// class, and the sex and samurai protection some classes bring.
struct ArtificialNature {
  int classCode = 1;
  int sex = 1;
  bool samurai = false;  // Resist(12) = 100
};
ArtificialNature NatureOf(const Item& material);

// The A line: asks whether to make one. True when the player agreed (the
// party panel then asks whose item it is).
bool BeginArtificialHuman(Game& game, Ui& ui);

// The member's items that can become a body: carried, not worn, not cursed,
// identified, and not the spirit orb itself. Each line is the item's name
// with its slot as data.
std::vector<ListLine> ArtificialHumanMaterials(const Game& game, int rosterIndex);

// Enter on material `slot` of the member at `rosterIndex`: asks, then makes
// the artificial human in the first free roster slot from 7 up, names it and
// saves. Returns true when one was made (the star-reading menu is shown
// again); false when the player said no or there was no room.
bool MakeArtificialHuman(Game& game, Ui& ui, int rosterIndex, int slot);

}  // namespace quorvath
