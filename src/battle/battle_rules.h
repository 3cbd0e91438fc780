#pragma once

// Small pieces the battle's files share; not for use outside src/battle.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/classes.h"
#include "core/game.h"
#include "core/saturating.h"
#include "core/scenes.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quorvath::battle_rules {

// A dead slot of a group: the dead bit alone marks it.
inline constexpr Long kMonsterGone = kStatusDead;
// Lost, ashes or dead.
inline constexpr int kGoneMask = kStatusGone;
// Dead, stoned, paralysed, asleep or afraid, lost and ashes too: no turn.
inline constexpr int kNoTurnMask =
    kGoneMask | kStatusStoned | kStatusParalysed | kStatusAsleep | kStatusAfraid;
// Asleep, paralysed or stoned: a monster that is not able to fight.
inline constexpr int kUnableMask = kStatusAsleep | kStatusParalysed | kStatusStoned;

// Parrying makes a member harder to hit: the blow's threshold rises by this.
inline constexpr int kParryBonus = 20;

inline constexpr int kRaceDragon = 64;
inline constexpr int kRaceDemon = 128;
inline constexpr int kRaceAngel = 256;
inline constexpr int kTypeUndead = 1024;

// Attribute numbers of the resistance tables.
inline constexpr int kAttrPhysical = 1;
inline constexpr int kAttrFire = 2;
inline constexpr int kAttrMagic = 10;
inline constexpr int kAttrFear = 12;
inline constexpr int kAttrSleep = 13;
inline constexpr int kAttrSilence = 16;
inline constexpr int kAttrConfusion = 17;
inline constexpr int kAttrDeath = 19;
inline constexpr int kAttrCritical = 21;
inline constexpr int kAttrBreath = 24;

// A value of a resistance table; a number off the table (a damaged spell or
// monster record) resists nothing.
inline int ResistOf(const std::array<Integer, 25>& table, int attribute) {
  if (attribute < 0 || attribute >= static_cast<int>(table.size())) return 0;
  return table[static_cast<std::size_t>(attribute)];
}

inline bool ValidItem(int id) { return id >= 1 && id < kItemCount; }
inline bool ValidMonster(int id) { return id >= 1 && id < kMonsterCount; }
inline bool ValidRoster(int k) { return k >= 1 && k < kRosterSize; }

inline void SetBits(Integer& status, int bits) { status = static_cast<Integer>(status | bits); }
inline void ClearBits(Integer& status, int bits) { status = static_cast<Integer>(status & ~bits); }
inline void SetBits(Long& status, int bits) { status |= bits; }
inline void ClearBits(Long& status, int bits) { status &= ~static_cast<Long>(bits); }

// "name" + "は\n" + text: how a message names whom it is about.
inline std::string About(const std::string& name, const std::string& text) {
  return name + StringText(1024) + text;
}

inline std::string Number(long long v) { return FullWidthNumber(v); }

// The roll of a dice triple (count, sides, bonus).
inline Long RollDice(Game& game, const std::array<Integer, 3>& dice) {
  return game.Roll(dice[0], dice[1], dice[2]);
}

// The fixed amount of the armour-class spells, written in their dice.
inline int FixedAmount(const Spell& s) { return s.EffectDice[0] + s.EffectDice[2]; }

// The item worn in equip category `hand` (1 main, 2 other hand): its slot,
// 0 for bare hands.
inline int WeaponSlot(const Character& c, int hand) {
  for (int k = 1; k <= 12; ++k) {
    if ((c.ItemState[static_cast<std::size_t>(k)] & 7) == hand &&
        ValidItem(c.ItemId[static_cast<std::size_t>(k)]))
      return k;
  }
  return 0;
}

}  // namespace quorvath::battle_rules
