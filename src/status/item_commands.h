#pragma once

#include <optional>
#include <string>

#include "core/game.h"
#include "core/ui.h"
#include "status/camp_magic.h"

namespace quorvath {

// The commands of the sheet that act on one line of the item list.
enum class ItemCommand { kGive, kDrop, kUse, kIdentify, kAppraise };

// The message panel's title and question while the command waits for a line.
const char* ItemCommandTitle(ItemCommand command);
const char* ItemCommandPrompt(ItemCommand command);

// True when the character at `rosterIndex` carries at least one item.
bool HoldsItems(const Game& game, int rosterIndex);

enum class GiveResult {
  kGiven,    // the item moved
  kRefused,  // cursed, worn, or not an item at all: nothing moved
  kFull,     // the recipient has no room: nothing moved
};

// Hands the item of `slot` from `giver` to `recipient`. It arrives in the
// recipient's first free slot, still unidentified if it was, marked unusable
// when the recipient cannot use it.
GiveResult GiveItem(Game& game, Ui& ui, int giver, int slot, int recipient);

// Throws away the item of `slot`. Returns what the message panel says about
// it ("  短剣を捨てました"), built from the item list's line `lineText`, or
// nullopt when the item cannot be thrown away (the reason has been said).
std::optional<std::string> DropItem(Game& game, Ui& ui, int rosterIndex, int slot,
                                    const std::string& lineText);

// Pools the whole party's gold with the character at `rosterIndex`.
void CollectGold(Game& game, Ui& ui, int rosterIndex);

enum class IdentifyResult { kIdentified, kFailed, kFrightened, kRefused };

// A Sage's or Onmyoji's try at naming an unidentified item: 1d(level) + 1
// must beat the item's level, or a 1 on a d50 does it anyway. A poor try may
// frighten the identifier.
IdentifyResult IdentifyItem(Game& game, Ui& ui, int rosterIndex, int slot);

// A Sage's appraisal of an identified item, which needs a level at least the
// item's own. Returns the item whose catalogue page to show, 0 for none.
int AppraiseItem(Game& game, Ui& ui, int rosterIndex, int slot);

// What using an item leads to.
struct UseOutcome {
  int itemPage = 0;     // the catalogue page of this item
  int monsterPage = 0;  // the catalogue page of this monster
  CampCast cast;        // what the item's spell asks of the camp window
};

// Uses the item of `slot`: a catalogue is used up and opens a random page of
// what the party has met; any other item casts its spell through the camp
// rules (no spell points, but it may break). Changes the game, does not save.
UseOutcome UseItem(Game& game, Ui& ui, int rosterIndex, int slot);

}  // namespace quorvath
