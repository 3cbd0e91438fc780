/*
 * Resolves the party's melee, hiding, stealing and dispelling actions in a battle. RollBlows works
 * out one hand's hits and damage from class, level and the equipped weapon. AttackMonster and
 * ConfusedAttack both feed that result through a physical-resistance check, a hit threshold and
 * BlowAftermath. AttackMonster strikes the first living member of a target group, and
 * ConfusedAttack strikes a random party member. TryHide, TrySteal and DispelGroup each read the
 * acting member from its position and report their outcome through Say.
 */
#include <algorithm>

#include "battle/battle.h"
#include "battle/battle_rules.h"
#include "core/classes.h"
#include "core/helpers.h"

namespace quorvath {

using namespace battle_rules;

namespace {

// What one round of blows with one hand comes to.
struct Blows {
  int hits = 0;
  Long damage = 0;
  // Zero when bare-handed; the hit threshold adds it to Str before taking StatBonus.
  int modifier = 0;  // the weapon's strength modifier
  // Null when bare-handed, which makes every WeaponChance zero, so bare hands never cause a weapon
  // status or a mortal wound.
  const Item* weapon = nullptr;
};

// Bare-handed, every swing counts as a hit and adds StatBonus(Str) plus a class die: Roll(1, 8)
// for a ninja, Roll(1, Level + 4) for a kunoichi with the sides clamped to 1..10000, and Roll(1,
// 4) for anyone else. Armed, each hit rolls the weapon dice plus StatBonus of Str raised by the
// weapon's ST.
Blows RollBlows(Game& game, const Character& c, int hand) {
  Blows b;
  const int swings = SwingsPerRound(c.Class, c.Level);
  // A slot of 0 takes the bare-handed path.
  const int slot = WeaponSlot(c, hand);
  if (slot == 0) {
    b.hits = swings;
    for (int i = 0; i < b.hits; ++i) {
      Long die = 0;
      if (c.Class == kClassNinja) {
        die = game.Roll(1, 8, 0);
      } else if (c.Class == kClassKunoichi) {
        die = game.Roll(1, static_cast<int>(std::clamp<Long>(c.Level + 4, 1, 10000)), 0);
      } else {
        die = game.Roll(1, 4, 0);
      }
      b.damage += StatBonus(c.Str) + die;
    }
    return b;
  }
  b.weapon = &game.Items[At(c.ItemId[At(slot)])];
  // The weapon's own Swings sets a floor under the rolled hit count.
  b.hits = std::max<int>(static_cast<int>(game.Roll(1, swings, 0)), b.weapon->Swings);
  for (int i = 0; i < b.hits; ++i)
    b.damage += RollDice(game, b.weapon->DmgDice) + StatBonus(c.Str + b.weapon->ST);
  b.modifier = b.weapon->ST;
  return b;
}

// The weapon's chance for one effect index, or zero without a weapon.
int WeaponChance(const Blows& b, int effect) {
  return b.weapon != nullptr ? b.weapon->WeaponEffects[At(effect)] : 0;
}

// The hit line: "<target>に　３あたり１２のダメージ".
std::string HitText(const std::string& target, int hits, Long damage) {
  return target + StringText(3014) + Number(hits) + StringText(3013) + Number(damage) + StringText(1065);
}

// The weapon's fear, sleep, silence and confusion, against the resistances.
struct WeaponStatus {
  int effect;     // index of the weapon's chance
  int attribute;  // the resistance it meets
  int bit;
  const char* text;
};
// These rows are checked in this order after every landed blow, and each takes its own pair of
// rolls, so one blow can inflict several statuses.
constexpr WeaponStatus kWeaponStatus[] = {
    {0, kAttrFear, kStatusAfraid, "恐怖におかされた"},
    {1, kAttrSleep, kStatusAsleep, "眠った"},
    {4, kAttrSilence, kStatusSilenced, "沈黙した"},
    {5, kAttrConfusion, kStatusConfused, "混乱した"},
};

// A blow turned back by a target that reflects it: the striker takes it.
// Returns the message; the caller adds the striker's death when it came.
std::string ReflectedBlow(Character& c, const std::string& header, const std::string& target,
                          const Blows& b) {
  // Only the striker's HP changes; whoever reflected the blow takes nothing.
  c.HP -= b.damage;
  return header + "\n" + target + StringText(3010) + "\n" + c.Name.Utf8() + "は" + Number(b.hits) + "あたり" +
         Number(b.damage) + "のダメージ";
}

// What follows a blow that landed, the same whoever takes it: each weapon
// status the target fails to resist, then the ninja's beheading or the
// weapon's mortal wound. Returns the line of a fatal blow, empty otherwise;
// the caller lays the target down.
template <class Bits>
std::string BlowAftermath(Game& game, Ui& ui, const Character& c, const Blows& b, Long roll,
                          const std::array<Integer, 25>& resist, Bits& status, const std::string& target) {
  // A status lands when one roll beats the target's resistance and a second roll falls below the
  // weapon's chance for it.
  for (const WeaponStatus& s : kWeaponStatus) {
    const bool takes = ResistOf(resist, s.attribute) < game.Roll(1, 100, 0) &&
                       game.Roll(1, 100, 0) < WeaponChance(b, s.effect);
    if (takes) {
      SetBits(status, s.bit);
      Say(ui, About(target, s.text));
    }
  }
  const int critical = ResistOf(resist, kAttrCritical);
  // A high enough critical resistance ends the check before either the beheading or the mortal
  // wound is tried.
  if (critical >= game.Roll(1, 100, 0)) return "";
  if (c.Class == kClassNinja) {
    int equipped = 0;
    // Counts item slots 1..12 whose low four state bits are non-zero; each one shrinks the
    // beheading die.
    for (int k = 1; k <= 12; ++k) equipped += (c.ItemState[At(k)] & 0x0F) != 0 ? 1 : 0;
    // Example: level 40 with 2 such items gives 40 - 6 + 22 = 56 sides, and level 150 with 2 gives
    // 100 - 10 = 90.
    const int sides = c.Level <= 100 ? static_cast<int>(c.Level) - 3 * equipped + 22 : 100 - 5 * equipped;
    // Beheads when the attack's own roll is below this roll, so a low attack roll favours it.
    return roll < game.Roll(1, sides, 1) ? target + "はくびをはねられた！！" : "";
  }
  // Other classes make a second critical-resistance roll and then need a roll under the weapon's
  // effect 9.
  if (critical < game.Roll(1, 100, 0) && game.Roll(1, 100, 0) < WeaponChance(b, 9)) {
    return target + "は致命傷をうけた！";
  }
  return "";
}

}  // namespace

// Example: 12 or less gives 0, 14 gives 1, 17 gives 2 and 20 gives 5.
int StatBonus(int v) {
  if (v <= 12) return 0;
  if (v <= 15) return 1;
  if (v <= 17) return 2;
  return v - 15;
}

// Strikes the first living member of the group named in the attacker's action; nothing happens
// when the slot is empty or the group has no living member.
void Battle::AttackMonster(int position, int hand) {
  Character* attacker = MemberAt(position);
  const int group = actions_[At(position)].target;
  const int member = FirstLiving(group);
  if (attacker == nullptr || member == 0) return;
  Character& c = *attacker;
  Monster& mon = Mon(group, member);
  const std::string& shown = ShownName(group, member);
  std::string header = c.Name.Utf8() + StringText(1064);
  const int physical = ResistOf(mon.MonResist, kAttrPhysical);
  // A physical resistance of 1..100 blocks the blow when the roll falls below it. Values over 100
  // or below 0 never block here; they heal or reflect further down.
  if (game_.Roll(1, 100, 0) < physical && physical <= 100) {
    Say(ui_, header + "\n" + shown + StringText(3012));
    return;
  }
  Blows b = RollBlows(game_, c, hand);
  // A weapon whose ItemAbility2 shares a bit with the monster's type doubles damage and bypasses
  // both healing and reflection. A sleeping target doubles it again, so the two together give four
  // times the damage.
  const bool slays = b.weapon != nullptr && (b.weapon->ItemAbility2 & mon.MonsterType) != 0;
  if (slays) b.damage *= 2;
  if ((mon.BattleStatus & kStatusAsleep) != 0) b.damage *= 2;

  if (!slays && physical > 100) {
    // Adds the damage to the monster's HP as healing, saturating, then capped at its maximum HP.
    mon.BattleHP = std::min(SaturatingAdd(mon.BattleHP, b.damage), mon.BattleMaxHP);
    Say(ui_,
        header + "\n" + shown + StringText(3011) + "\n" + About(shown, Number(b.damage) + StringText(1025)));
  } else if (!slays && physical < 0) {
    std::string text = ReflectedBlow(c, header, shown, b);
    // Only HP below zero kills the striker here.
    if (c.HP < 0) text += "\n" + CharacterKilled(c);
    Say(ui_, text);
  } else {
    // Example: level 10 and Str 16 with a weapon ST of 0 (StatBonus 2) against AC 3 gives 50 - 10
    // - 2 - 3 = 35, so rolls from 3 to 34 miss.
    const int threshold = 50 - static_cast<int>(c.Level) - StatBonus(c.Str + b.modifier) - mon.AC;
    Long roll = 0;
    // A hidden attacker strikes by surprise: hiding ends and the roll is fixed at 100, which skips
    // both the stumble and the miss.
    if ((c.Status & kStatusHiding) != 0) {
      header = c.Name.Utf8() + "の不意打ち！";
      ClearBits(c.Status, kStatusHiding);
      roll = 100;
    } else {
      roll = game_.Roll(1, 100, 1);
    }
    // Rolls below 3 stumble regardless of the threshold.
    if (roll != 100 && roll < 3) {
      Say(ui_, header + "\n" + c.Name.Utf8() + "は　ころんだ・・・");
    } else if (roll != 100 && roll < threshold) {
      Say(ui_, header + "\n" + shown + "に ダメージをあたえられない！");
    } else {
      mon.BattleHP -= b.damage;
      // These are cleared before BlowAftermath, so a weapon status from this same blow can put the
      // monster back to sleep or into confusion.
      ClearBits(mon.BattleStatus, kStatusAsleep | kStatusConfused);
      Say(ui_, header + "\n" + HitText(shown, b.hits, b.damage));
      const std::string fatal = BlowAftermath(game_, ui_, c, b, roll, mon.MonResist, mon.BattleStatus, shown);
      if (!fatal.empty()) {
        // Zeroing HP sends control to the kill report below.
        mon.BattleHP = 0;
        c.Criticals = SaturatingAdd(c.Criticals, 1);
        Say(ui_, fatal);
      }
    }
  }
  // A surviving monster always ends the attacker's hiding.
  if (mon.BattleHP > 0) {
    ClearBits(c.Status, kStatusHiding);
    return;
  }
  Say(ui_, MonsterKilled(group, member, &c));
  // After a kill, the attacker keeps hiding only while Roll(1, Agility) stays at 10 or below.
  if ((c.Status & kStatusHiding) != 0 && game_.Roll(1, c.Agility, 0) > 10) ClearBits(c.Status, kStatusHiding);
}

// The victim is whichever party slot Roll(1, PartyCount) draws, the attacker included. An empty
// slot or a member matching kGoneMask wastes the swing without a message.
void Battle::ConfusedAttack(int position, int hand) {
  Character* attacker = MemberAt(position);
  if (attacker == nullptr) return;
  Character& c = *attacker;
  Character* victim = MemberAt(static_cast<int>(game_.Roll(1, game_.PartyCount, 0)));
  if (victim == nullptr || (victim->Status & kGoneMask) != 0) return;
  Character& t = *victim;
  const int physical = ResistOf(t.Resist, kAttrPhysical);
  // Unlike AttackMonster, there is no upper bound and no healing here: any positive physical
  // resistance can block, and it does so without a message.
  if (game_.Roll(1, 100, 0) < physical) return;
  Blows b = RollBlows(game_, c, hand);
  if ((t.Status & kStatusAsleep) != 0) b.damage *= 2;
  const std::string header = c.Name.Utf8() + StringText(1064);
  const std::string target = t.Name.Utf8();
  if (physical < 0) {
    std::string text = ReflectedBlow(c, header, target, b);
    if (c.HP < 0) text += "\n" + CharacterKilled(c);
    Say(ui_, text);
    return;
  }
  int threshold =
      50 - static_cast<int>(c.Level) - StatBonus(c.Str + b.modifier) - static_cast<int>(t.BattleAC);
  // A parrying victim raises the threshold by kParryBonus, which makes a miss likelier.
  if (ActsAsParry(t)) threshold += kParryBonus;
  const Long roll = game_.Roll(1, 100, 1);
  // Here the stumble is reported as the attacker not attacking.
  if (roll != 100 && roll < 3) {
    Say(ui_, header + "\n" + c.Name.Utf8() + "は　攻撃してこなかった");
    return;
  }
  if (roll != 100 && roll < threshold) {
    Say(ui_, header + "\n" + target + "に ダメージをあたえられない！");
    return;
  }
  t.HP -= b.damage;
  ClearBits(t.Status, kStatusAsleep | kStatusConfused);
  // Death is set as soon as HP drops below 1, before BlowAftermath runs; a fatal result also
  // forces HP to 0.
  if (t.HP < 1) SetBits(t.Status, kStatusDead);
  Say(ui_, header + "\n" + HitText(target, b.hits, b.damage));
  const std::string fatal = BlowAftermath(game_, ui_, c, b, roll, t.Resist, t.Status, target);
  if (!fatal.empty()) {
    t.HP = 0;
    SetBits(t.Status, kStatusDead);
    c.Criticals = SaturatingAdd(c.Criticals, 1);
    Say(ui_, fatal);
  }
}

// Finds the member's party position by comparing roster addresses, checking at most six positions,
// and reports whether that position chose to parry. A character outside the party never counts as
// parrying.
bool Battle::ActsAsParry(const Character& c) const {
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
    if (&game_.Roster[At(game_.Party[At(i)])] == &c) return actions_[At(i)].action == kActParry;
  }
  return false;
}

void Battle::TryHide(int position) {
  Character* member = MemberAt(position);
  if (member == nullptr) return;
  Character& c = *member;
  const int bonus = c.Class == kClassNinja ? 10 : 0;
  // Example: Agility 15, Level 10 and Luck 12 give a 37-sided roll, plus 10 for a ninja; hiding
  // succeeds when Roll(1, 100) falls below the result.
  const Long chance =
      game_.Roll(1, static_cast<int>(c.Agility + std::clamp<Long>(c.Level, 0, 10000) + c.Luck), 0) + bonus;
  if (game_.Roll(1, 100, 0) < chance) {
    SetBits(c.Status, kStatusHiding);
    Say(ui_, c.Name.Utf8() + "は影に隠れた");
  } else {
    Say(ui_, c.Name.Utf8() + "は隠れることが出来なかった");
  }
}

void Battle::TrySteal(int position) {
  Character* member = MemberAt(position);
  const int group = actions_[At(position)].target;
  if (member == nullptr || FirstLiving(group) == 0) return;
  Character& c = *member;
  std::string text = About(c.Name.Utf8(), ShownName(group, 1) + "の\nふところを探った\n");
  const Monster& header = Mon(group, 0);
  const int freeSlot = FirstFreeSlot(c);
  bool stolen = false;
  // Theft needs the group record's common item to be valid, a free inventory slot, and Roll(1,
  // Agility) above 12.
  if (ValidItem(header.CommonItem) && freeSlot != 0 && game_.Roll(1, c.Agility, 0) > 12) {
    // Only a roll of exactly 2 on Roll(1, 30) picks the rare item.
    const int item = game_.Roll(1, 30, 0) == 2 ? header.RareItem : header.CommonItem;
    // A rare item the record does not really have leaves the thief empty-handed.
    if (ValidItem(item)) {
      PutFoundItem(game_, game_.Party[At(position)], freeSlot, item);
      Item& found = game_.Items[At(item)];
      found.Obtained = SaturatingAdd(found.Obtained, 1);
      stolen = true;
    }
  }
  text += stolen ? "そしてアイテムを盗んだ！" : "しかし何も持っていなかった";
  // Every attempt, successful or not, empties the common and rare items of members 0..kGroupSize,
  // so each group can be searched only once.
  for (int m = 0; m <= kGroupSize; ++m) {
    Mon(group, m).CommonItem = 0;
    Mon(group, m).RareItem = 0;
  }
  // Stealing always ends hiding, whatever the outcome.
  ClearBits(c.Status, kStatusHiding);
  Say(ui_, text);
}

void Battle::DispelGroup(int position, int group) {
  Character* member = MemberAt(position);
  if (member == nullptr || group < 1 || group > kGroups) return;
  Character& c = *member;
  const Monster& header = Mon(group, 0);
  if (FirstLiving(group) == 0) return;
  // The group record must be undead, at or below the dispeller's level, and have Identified equal
  // to -1; otherwise nothing is rolled.
  if (c.Level < header.MonLevel || header.MonsterType != kTypeUndead || header.Identified != -1) {
    Say(ui_, c.Name.Utf8() + "は呪いを解けなかった");
    return;
  }
  int dispelled = 0;
  for (int m = 1; m <= kGroupSize; ++m) {
    Monster& mon = Mon(group, m);
    if (mon.MonsterNo <= 0 || (mon.BattleStatus & kStatusDead) != 0) continue;
    // Each living member rolls separately against Piety; a roll above 6 replaces all of that
    // member's status bits with kMonsterGone.
    if (game_.Roll(1, c.Piety, 1) > 6) {
      mon.BattleStatus = kMonsterGone;
      ++dispelled;
    }
  }
  Say(ui_, About(c.Name.Utf8(), Number(dispelled) + "体のモンスターをディスペルした"));
}

}  // namespace quorvath
