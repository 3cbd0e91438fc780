/*
 * Works out what a character's worn equipment gives and runs the interactive equip walk.
 * SetNakedValues resets AC, Regen, NinjaFlag, Resist 1..24 and both ability masks to the
 * race-and-class base, and AddItemValues layers one item on top. UnequipAll, RecomputeEquipment
 * and WearItem combine the two over the twelve slots, where the kSlotWornMask bits of ItemState
 * hold the category an item is worn in. EquipWalk strips everything, then Advance visits
 * categories 1..7: it puts fixed cursed items back on by itself and otherwise fills lines_ for the
 * caller. Choose wears the picked slot, and Finish redresses from scratch when a hidden power
 * changed race or alignment.
 */
#include "status/equipment.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/classes.h"
#include "core/helpers.h"
#include "core/races.h"
#include "core/saturating.h"

namespace quorvath {
namespace {

// Roster index 0 and item id 0 fail these checks. A slot cleared to ItemId 0 therefore counts as
// empty everywhere below.
bool ValidCharacter(int k) { return k >= 1 && k < kRosterSize; }
bool ValidItem(int id) { return id >= 1 && id < kItemCount; }
bool ValidSlot(int slot) { return slot >= 1 && slot <= 12; }

// What a character's race and class give with nothing worn.
void SetNakedValues(Character& c) {
  c.AC = 10;
  c.NinjaFlag = 0;
  c.Regen = 0;
  // Only elements 1..24 are reset; Resist[0] is left as it was.
  for (std::size_t e = 1; e <= 24; ++e) c.Resist[e] = 0;
  c.AbilityMask1 = 0;
  c.AbilityMask2 = 0;
  // A race that FindRace does not know keeps the AC of 10 set above. The race and class gifts are
  // then applied to that base.
  if (const RaceInfo* row = FindRace(c.Race)) c.AC = row->naturalAC;
  ApplyRaceGifts(c);
  ApplyClassGifts(c);
}

// Adds what a worn item gives to the wearer.
void AddItemValues(Character& c, const Item& item) {
  // AC and Regen add up over the items worn. A protection takes the best single value, not a sum:
  // items with 30 and 50 give 50. Abilities are the union of every worn item's bits.
  c.AC = SaturatingAdd(c.AC, item.ItemAC);
  c.Regen = SaturatingAdd(c.Regen, item.ItemRegen);
  for (std::size_t e = 1; e <= 24; ++e) c.Resist[e] = std::max(c.Resist[e], item.ItemResist[e]);
  c.AbilityMask1 |= item.ItemAbility1;
  c.AbilityMask2 |= item.ItemAbility2;
}

// The weapon hand takes only Kind 1. The other hand takes anything with OffHand set, whatever its
// Kind. Categories 3..7 need Kind equal to the category, so a Kind 4 item fits only category 4.
// Any other category fits nothing.
bool Fits(const Item& item, int category) {
  switch (category) {
    case kWeaponHand: return item.Kind == 1;
    case kOtherHand: return item.OffHand != 0;
    default: return category >= 3 && category <= kEquipCategories && item.Kind == category;
  }
}

// A new race's protections: what the old race was born with goes, what the
// new one is born with comes.
void BecomeRace(Character& c, Integer race) {
  // The loop zeroes every element listed in any race's gifts, not only the old race's. A
  // protection a worn item gave on such an element is lost too, until RecomputeEquipment or a
  // fresh equip walk adds it back.
  for (const RaceInfo& row : RaceTable()) {
    for (const auto& gift : row.gifts) {
      if (gift.first > 0) c.Resist[static_cast<std::size_t>(gift.first)] = 0;
    }
  }
  c.Race = race;
  ApplyRaceGifts(c);
}

}  // namespace

// Only the worn bits are cleared. The cursed mark survives, so the next equip walk can find cursed
// items and put them back on.
void UnequipAll(Game& game, int rosterIndex) {
  if (!ValidCharacter(rosterIndex)) return;
  Character& c = game.Roster[At(rosterIndex)];
  for (std::size_t slot = 1; slot <= 12; ++slot) {
    c.ItemState[slot] = static_cast<Integer>(c.ItemState[slot] & ~kSlotWornMask);
  }
  SetNakedValues(c);
}

// Slots are skipped when their worn value lies outside 1..7 or their id is not a real item, so
// stray state adds nothing. The order of slots does not change the result, because AC and Regen
// are sums, protections are maxima and masks are ORed.
void RecomputeEquipment(Game& game, int rosterIndex) {
  if (!ValidCharacter(rosterIndex)) return;
  Character& c = game.Roster[At(rosterIndex)];
  SetNakedValues(c);
  for (std::size_t slot = 1; slot <= 12; ++slot) {
    const int worn = c.ItemState[slot] & kSlotWornMask;
    if (worn < 1 || worn > kEquipCategories || !ValidItem(c.ItemId[slot])) continue;
    AddItemValues(c, game.Items[At(c.ItemId[slot])]);
  }
}

// Empty slots are left untouched. For every held item, the unusable bit is cleared and whatever
// CanEquip returns for this character is ORed in.
void RefreshUsableMarks(Game& game, int rosterIndex) {
  if (!ValidCharacter(rosterIndex)) return;
  Character& c = game.Roster[At(rosterIndex)];
  for (std::size_t slot = 1; slot <= 12; ++slot) {
    if (!ValidItem(c.ItemId[slot])) continue;
    c.ItemState[slot] = static_cast<Integer>((c.ItemState[slot] & ~kSlotUnusable) |
                                             CanEquip(game, rosterIndex, c.ItemId[slot]));
  }
}

// Nothing here checks Fits, a curse or an existing worn category. The item's values are added on
// top of the current totals, so wearing the same slot twice counts it twice. The callers start
// from UnequipAll for that reason. `category` is ORed in unchecked after the worn bits are
// cleared.
void WearItem(Game& game, int rosterIndex, int slot, int category) {
  if (!ValidCharacter(rosterIndex) || !ValidSlot(slot)) return;
  Character& c = game.Roster[At(rosterIndex)];
  if (!ValidItem(c.ItemId[At(slot)])) return;
  c.ItemState[At(slot)] = static_cast<Integer>((c.ItemState[At(slot)] & ~kSlotWornMask) | category);
  AddItemValues(c, game.Items[At(c.ItemId[At(slot)])]);
}

// Slots come back in ascending order 1..12, and that order becomes the order of the lines the walk
// shows.
std::vector<int> EquipCandidates(const Game& game, int rosterIndex, int category) {
  std::vector<int> slots;
  if (!ValidCharacter(rosterIndex)) return slots;
  const Character& c = game.Roster[At(rosterIndex)];
  for (int slot = 1; slot <= 12; ++slot) {
    const int id = c.ItemId[At(slot)];
    const int state = c.ItemState[At(slot)];
    // An item already on (in the weapon hand, say) is not offered a second
    // time: a weapon that also fits the other hand would be worn twice.
    if (!ValidItem(id) || (state & kSlotUnusable) != 0 || (state & kSlotWornMask) != 0) continue;
    if (Fits(game.Items[At(id)], category)) slots.push_back(slot);
  }
  return slots;
}

// Category 0 and any value above 7 get the default weapon question.
std::string EquipPrompt(int category) {
  switch (category) {
    case 1: return "利き手の装備を選んで下さい";
    case 2: return "補助の手の装備を選んで下さい";
    case 3: return "鎧を選んで下さい";
    case 4: return "小手を選んで下さい";
    case 5: return "靴を選んで下さい";
    case 6: return "兜を選んで下さい";
    case 7: return "アクセサリを選んで下さい";
    default: return "武器はどれを装備しますか？";
  }
}

// Powers 1..6 raise Str, IQ, Piety, Vitality, Agility or Luck by one up to 25: 24 becomes 25, and
// 25 stays. Power 7 lowers Age, never below 15. Only the race and alignment powers return true;
// EquipWalk then redresses the character.
bool ApplyHiddenPower(Game& game, int rosterIndex, int power) {
  if (!ValidCharacter(rosterIndex)) return false;
  Character& c = game.Roster[At(rosterIndex)];
  const std::array<Integer*, 6> stats{&c.Str, &c.IQ, &c.Piety, &c.Vitality, &c.Agility, &c.Luck};
  switch (power) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: {
      Integer& stat = *stats[At(power - 1)];
      if (stat <= 24) ++stat;
      return false;
    }
    case 7:
      if (c.Age >= 16) --c.Age;
      return false;
    case 8:
      // Power 8 heals every party member who is not out of action to full, not just the wearer.
      ForEachMember(game, [](int, Character& m) {
        if ((m.Status & kStatusOutOfAction) == 0) m.HP = m.MaxHP;
      });
      return false;
    // MaxHP grows by 1d5; current HP is left as it was.
    case 9: c.MaxHP = SaturatingAdd(c.MaxHP, game.Roll(1, 5, 0)); return false;
    case 10:
      BecomeRace(c, 256);
      c.Alignment = 1;
      return true;
    case 11:
      BecomeRace(c, 128);
      c.Alignment = 4;
      return true;
    case 12: c.Alignment = 4; return true;
    case 13: c.Alignment = 1; return true;
    case 14: c.Alignment = 2; return true;
    default: break;
  }
  if (power >= 15 && power <= 21) {
    // Powers 15..21 turn the wearer into the first seven races, in order.
    BecomeRace(c, static_cast<Integer>(RaceTable()[At(power - 15)].code));
    return true;
  }
  return false;
}

// The walk holds references, so the Game and Ui must outlive it.
EquipWalk::EquipWalk(Game& game, Ui& ui, int rosterIndex) : game_(game), ui_(ui), rosterIndex_(rosterIndex) {}

// The flags are reset so one walk object can run again. With an invalid roster index, category_
// stays 0 and Active() is false from the start.
void EquipWalk::Start() {
  category_ = 0;
  raceChanged_ = false;
  abandoning_ = false;
  lines_.clear();
  if (!ValidCharacter(rosterIndex_)) return;
  UnequipAll(game_, rosterIndex_);
  Advance(false);
}

// Only the weapon hand is filtered. The other-hand candidates still include a cursed item at this
// point, because category 2 is visited after category 1 and nothing has put it back on yet.
std::vector<int> EquipWalk::Offered(int category) const {
  std::vector<int> slots = EquipCandidates(game_, rosterIndex_, category);
  if (category != kWeaponHand) return slots;
  // A cursed item fixed to the other hand goes back on there; a two-handed
  // weapon would leave it no room and so is not offered.
  const Character& c = game_.Roster[At(rosterIndex_)];
  bool cursedOtherHand = false;
  for (const int slot : EquipCandidates(game_, rosterIndex_, kOtherHand)) {
    if ((c.ItemState[At(slot)] & kSlotCursed) != 0) cursedOtherHand = true;
  }
  if (cursedOtherHand) {
    std::erase_if(slots, [&](int slot) { return game_.Items[At(c.ItemId[At(slot)])].TwoHanded != 0; });
  }
  return slots;
}

// Each pass sets category_ before looking, so Category() and Caption() match the lines left in
// lines_. Example: a two-handed weapon chosen in category 1 calls Advance(true), and the walk goes
// from 1 to 3. A cursed two-handed weapon skips category 2 the same way. When every category is
// used up, Finish sets category_ to 0.
void EquipWalk::Advance(bool skipOtherHand) {
  lines_.clear();
  int next = category_ + 1;
  if (skipOtherHand && next == kOtherHand) ++next;
  const Character& c = game_.Roster[At(rosterIndex_)];
  while (next <= kEquipCategories) {
    category_ = next;
    const std::vector<int> fitting = EquipCandidates(game_, rosterIndex_, next);
    // A cursed item that was fixed on goes back on without a question.
    const auto cursed = std::find_if(fitting.begin(), fitting.end(),
                                     [&](int slot) { return (c.ItemState[At(slot)] & kSlotCursed) != 0; });
    if (cursed != fitting.end()) {
      WearItem(game_, rosterIndex_, *cursed, next);
      const bool bothHands = next == kWeaponHand && game_.Items[At(c.ItemId[At(*cursed)])].TwoHanded != 0;
      next += bothHands ? 2 : 1;
      continue;
    }
    // While abandoning, nothing is offered, so only the cursed items above are put back on.
    const std::vector<int> offered = abandoning_ ? std::vector<int>{} : Offered(next);
    if (offered.empty()) {
      ++next;
      continue;
    }
    for (const int slot : offered) {
      const int state = c.ItemState[At(slot)];
      const Item& item = game_.Items[At(c.ItemId[At(slot)])];
      lines_.push_back(
          {(state & kSlotUnidentified) != 0 ? item.UnidentifiedName.Utf8() : item.Name.Utf8(), slot});
    }
    // Data 0 is the "nothing" answer. Choose treats it like any line that was not offered.
    lines_.push_back({"なにもつけない", 0});
    return;
  }
  Finish();
}

// Any answer not among the offered slots, including 0, leaves the current category empty and moves
// on.
void EquipWalk::Choose(int slot) {
  if (!Active()) return;
  const bool offered = slot != 0 && std::any_of(lines_.begin(), lines_.end(),
                                                [slot](const ListLine& l) { return l.data == slot; });
  if (!offered) {
    Advance(false);
    return;
  }
  Character& c = game_.Roster[At(rosterIndex_)];
  const Item& item = game_.Items[At(c.ItemId[At(slot)])];
  const bool unidentified = (c.ItemState[At(slot)] & kSlotUnidentified) != 0;
  const std::string name = unidentified ? item.UnidentifiedName.Utf8() : item.Name.Utf8();
  if (item.Cursed != 0) {
    Say(ui_, "呪われている！");
    // The cursed mark makes later walks wear this item without asking, and it makes give and drop
    // refuse it.
    c.ItemState[At(slot)] = static_cast<Integer>(c.ItemState[At(slot)] | kSlotCursed);
  }
  if (item.PowerNo >= 1 && Ask(ui_, "あなたは" + name + "の\n真の力を解放しますか？")) {
    if (ApplyHiddenPower(game_, rosterIndex_, item.PowerNo)) raceChanged_ = true;
    // With a 1d100 roll, BreakChance 30 breaks the item on rolls 1..29. The broken item is not
    // worn, and its category stays empty.
    if (game_.Roll(1, 100, 0) < item.BreakChance) {
      Say(ui_, "壊れました");
      const int broken = item.BrokenItem;
      c.ItemId[At(slot)] = static_cast<Integer>(ValidItem(broken) ? broken : 0);
      // What is left is a new thing in the slot; whether this character can
      // use it is worked out as for anything newly obtained.
      c.ItemState[At(slot)] = ValidItem(broken) ? CanEquip(game_, rosterIndex_, broken) : Integer{0};
      Advance(false);
      return;
    }
  }
  WearItem(game_, rosterIndex_, slot, category_);
  // A two-handed weapon worn in the weapon hand skips the other hand.
  Advance(category_ == kWeaponHand && item.TwoHanded != 0);
}

// Advance still finishes through Finish, so a race change made earlier in the walk is still acted
// on.
void EquipWalk::Abandon() {
  if (!Active()) return;
  abandoning_ = true;
  Advance(false);
}

// Setting category_ to 0 is what makes Active() false.
void EquipWalk::Finish() {
  category_ = 0;
  lines_.clear();
  if (!raceChanged_) return;
  raceChanged_ = false;
  // Race and alignment decide what may be worn and what the body itself
  // gives: everything comes off, and the player dresses again.
  UnequipAll(game_, rosterIndex_);
  // Usability is worked out only after everything is off, so the next walk offers what the new
  // race and alignment allow.
  RefreshUsableMarks(game_, rosterIndex_);
  Say(ui_, "種族、属性が変わりました\nもう一度装備をやり直してください");
}

}  // namespace quorvath
