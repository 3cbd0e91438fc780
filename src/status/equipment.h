#pragma once

#include <string>
#include <vector>

#include "core/game.h"
#include "core/helpers.h"
#include "core/ui.h"

namespace quorvath {

// The seven places an item is worn, in the order the equip walk visits them.
inline constexpr int kEquipCategories = 7;
inline constexpr int kWeaponHand = 1;
inline constexpr int kOtherHand = 2;

// Takes everything off the character at `rosterIndex` (the worn category of
// all twelve slots is cleared, the curse, identify and usability marks stay)
// and sets AC, Regen, NinjaFlag, Resist 1..24 and AbilityMask1/2 back to what
// the character's race and class give with nothing worn.
void UnequipAll(Game& game, int rosterIndex);

// The same race-and-class base, with every worn item (category 1..7 in its
// slot) added on top in slot order. Call it whenever race, alignment or class
// changed under a character who keeps wearing things: the armour class,
// regeneration, protections and abilities then match what is worn again.
void RecomputeEquipment(Game& game, int rosterIndex);

// Marks every slot the character can no longer use (0x40) and clears the mark
// from slots it now can: after a change of race or alignment.
void RefreshUsableMarks(Game& game, int rosterIndex);

// Wears the item of `slot` in `category`: the category goes into the slot's
// flags and the item's AC, regeneration, protections and abilities count for
// the character.
void WearItem(Game& game, int rosterIndex, int slot, int category);

// The slots that may be worn in `category`: held, usable, not worn yet and of
// the right sort (a weapon for the weapon hand, an off-hand item for the other
// hand, armour, gauntlets, boots, helm or accessory for 3..7).
std::vector<int> EquipCandidates(const Game& game, int rosterIndex, int category);

// What the character is told to choose for each category.
std::string EquipPrompt(int category);

// Releases hidden power `power` (1..21) of an item for the character at
// `rosterIndex`. Returns true when it changed race or alignment (10 and up).
// Any other number does nothing.
bool ApplyHiddenPower(Game& game, int rosterIndex, int power);

// The equip walk: everything comes off, then each category 1..7 in turn asks
// what to wear there. Cursed items that were fixed on go back on without a
// question; a two-handed weapon leaves no room for the other hand; an item
// with a hidden power may release it, and may break doing so.
class EquipWalk {
 public:
  EquipWalk(Game& game, Ui& ui, int rosterIndex);

  // Takes everything off and moves to the first category that has a choice.
  // A character with nothing to wear ends the walk at once.
  void Start();
  bool Active() const { return category_ >= 1 && category_ <= kEquipCategories; }
  int Category() const { return category_; }
  // The question of the current category, and its lines: one per slot that
  // fits (the slot number as data), then "なにもつけない" (data 0).
  std::string Caption() const { return EquipPrompt(category_); }
  const std::vector<ListLine>& Lines() const { return lines_; }

  // The player's answer for the current category: a slot from Lines(), or 0
  // for nothing. An answer that is not one of the lines counts as nothing.
  void Choose(int slot);
  // Leaves the walk early: every remaining category is passed over, except
  // that cursed items still go back on.
  void Abandon();

 private:
  void Advance(bool skipOtherHand);
  void Finish();
  std::vector<int> Offered(int category) const;

  Game& game_;
  Ui& ui_;
  int rosterIndex_;
  int category_ = 0;
  bool raceChanged_ = false;
  bool abandoning_ = false;
  std::vector<ListLine> lines_;
};

}  // namespace quorvath
