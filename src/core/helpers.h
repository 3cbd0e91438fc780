#pragma once

#include <string>
#include <vector>

#include "core/game.h"

namespace quorvath {

// Total experience at which level n + 1 is reached by a character of the
// given class bit. 0 for level 0 and for class bits without a table column.
Long ExpForLevel(int n, int classBit);

// The die a character's class rolls for the hit points of one level (gained
// or lost), and the hit points that roll `r` of it stands for.
int HitDieSize(const Character& c);
Long HitPointsForRoll(Game& game, Long r);

// Level loss: `n` levels go, with the hit points and attributes they brought.
void DrainLevels(Game& game, Character& c, int n);

// The word for the worst status bit set, or "" when none is.
std::string StatusWord(int status);
// "Ｈｕｍ" and so on; "" for a value that is not one race bit.
std::string RaceAbbrev(int race);
// Alignment prefix ("Ｌ－", "Ｎ－", "Ｃ－") followed by the class abbreviation.
std::string ClassAbbrev(int alignment, int classBit);
// The word for an item kind; "その他" for any kind without one.
std::string KindWord(int kind);

// 0 when the character at roster index `rosterIndex` may use item `itemIndex`
// (its class, sex, alignment and race masks all match), 64 when not.
Integer CanEquip(const Game& game, int rosterIndex, int itemIndex);

// ItemState bits of an item slot.
inline constexpr Integer kSlotWornMask = 0x0F;  // the category the item is worn in, 0 = not worn
inline constexpr Integer kSlotCursed = 0x10;    // cursed and fixed: it stays on
inline constexpr Integer kSlotUnidentified = 0x20;
inline constexpr Integer kSlotUnusable = 0x40;

// The first empty item slot (1..12) of `c`; 0 when every slot holds an item.
int FirstFreeSlot(const Character& c);

// Puts `item` into `slot` of the character at roster index `rosterIndex` as
// something found: unidentified, and marked unusable when it cannot use it.
void PutFoundItem(Game& game, int rosterIndex, int slot, int item);

// 2 OR-ed with the alignment of every party member.
int PartyAlignment(const Game& game);

// True when every roster character of party `partyNo` is out of action (lost,
// ashes, dead, stoned or paralysed), or when the party has nobody at all.
bool IsPartyDown(const Game& game, int partyNo);

// Closes the gaps in the item slots of game.CurChar, keeping their order.
void CompactItems(Game& game);

// Gathers the party being played (characters with PartyNo = CurrentPartyNo
// standing on Floor) into Party and PartyCount, members who can act first,
// and numbers their PartySlot 1, 2, ... in that order.
void GatherParty(Game& game);

// The roster index of each party member, in party order. A position past
// six, or one naming no roster slot, is passed over: a damaged party never
// reaches the blank template in slot 0.
std::vector<int> MemberIndices(const Game& game);

// Calls f(position, member) for each party member, as MemberIndices lists
// them. The list is taken before the first call, so `f` may change the
// party's order.
template <class F>
void ForEachMember(Game& game, F&& f) {
  int position = 0;
  for (const int k : MemberIndices(game)) {
    ++position;
    f(position, game.Roster[static_cast<std::size_t>(k)]);
  }
}

// A character's SpellKnown and SpellPoints entries for a spell record; null
// for a record whose school, level or slot is off the tables (a damaged one).
Integer* KnownEntry(Character& c, const Spell& s);
Integer* PointsEntry(Character& c, const Spell& s);

}  // namespace quorvath
