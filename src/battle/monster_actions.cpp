/*
 * Implements monster turns and a party member's breath inside a battle. A monster can strike a
 * party member, strike another group while confused, breathe on the party, call for help to refill
 * a dead slot, or make a fate attack. A member's breath hits a chosen group. Each method rolls its
 * own hits and resistances through game_.Roll, changes the struck side's HP and status directly
 * and reports through Say. Resistance above 100 absorbs breath and heals, and a negative
 * resistance can turn a blow or a member's breath back on its maker. The methods share battle
 * state such as shownNames_, groupLines_, breathUses_, the two breath shields and actions_.
 */
#include <algorithm>
#include <cmath>

#include "battle/battle.h"
#include "battle/battle_rules.h"
#include "core/helpers.h"

namespace quorvath {

using namespace battle_rules;

namespace {

// If every reachable member is skipped, the attack ends after this many draws with no blow.
constexpr int kTargetTries = 50;
// A monster with no reach can only pick from the first three party positions.
constexpr int kFrontRows = 3;
// A fate attack loses any target whose Luck is below this.
constexpr int kFateLuck = 19;
// A member may breathe at most min(Level, this) times per battle.
constexpr int kMaxBreaths = 10;
// Caps the die size that a breather's HP/2 gives.
constexpr int kPartyBreathCap = 150;

// The extra attacks of a monster's blow, in the order they strike: the
// chance's index in ExtraAttack, the resistance it meets, the status, and
// the text.
struct ExtraAttack {
  int index;
  int attribute;
  int bits;
  int textId;  // 0: "は\n" + text
  const char* text;
};
// Effects are applied in this table's order, so stone at index 6 is tried before silence and
// confusion.
constexpr ExtraAttack kExtraAttacks[] = {
    {0, 12, kStatusAfraid, 1069, ""},        {1, 13, kStatusAsleep, 1070, ""},
    {2, 14, kStatusPoisoned, 1067, ""},      {3, 15, kStatusParalysed, 1068, ""},
    {6, 18, kStatusStoned, 1071, ""},        {4, 16, kStatusSilenced, 0, "沈黙した"},
    {5, 17, kStatusConfused, 0, "混乱した"},
};
constexpr int kDrainIndex = 8;
constexpr int kDrainResist = 20;
constexpr int kBeheadIndex = 9;
constexpr int kBeheadResist = 21;
constexpr int kAshesIndex = 10;
constexpr int kAshesResist = 22;

// The breath a monster breathes: fire unless its record says cold or
// lightning. The record keeps it in the field right after BreathChance.
int BreathAttribute(const Monster& m) { return m.Unknown5 == 3 || m.Unknown5 == 4 ? m.Unknown5 : 2; }
const char* BreathWord(int attribute) {
  switch (attribute) {
    case 3: return "吹雪の";
    case 4: return "稲妻の";
    default: return "炎の";
  }
}

// std::nearbyint uses the current rounding mode, which defaults to round-half-even: 2.5 becomes 2
// and 3.5 becomes 4.
Long RoundHalfEven(double v) { return static_cast<Long>(std::nearbyint(v)); }

}  // namespace

void Battle::MonsterAttack(int group, int member) {
  Monster& mon = Mon(group, member);
  // A non-zero Reach lets the monster pick from the whole party; otherwise it picks from the first
  // min(PartyCount, 3) positions.
  const int reach = mon.Reach != 0 ? game_.PartyCount : std::min<int>(game_.PartyCount, kFrontRows);
  Character* target = nullptr;
  for (int tries = 0; tries < kTargetTries && target == nullptr && reach >= 1; ++tries) {
    Character* c = MemberAt(static_cast<int>(game_.Roll(1, reach, 0)));
    // A member is skipped if its AbilityMask1 shares a bit with the monster's MonsterType, if it
    // is gone, or if it is hiding.
    if (c == nullptr || (c->AbilityMask1 & mon.MonsterType) != 0 ||
        (c->Status & (kGoneMask | kStatusHiding)) != 0)
      continue;
    target = c;
  }
  if (target == nullptr) return;
  Character& t = *target;
  const std::string name = ShownName(group, member);
  const std::string who = t.Name.Utf8();
  const std::string header = name + StringText(1064);
  const int physical = ResistOf(t.Resist, kAttrPhysical);
  // If a d100 roll comes in below the physical resistance, the whole blow fails.
  if (game_.Roll(1, 100, 0) < physical) {
    Say(ui_, header + "\n" + who + StringText(3012));
    return;
  }
  // The blow swings 1..Attacks times, and each swing rolls DmgDice.
  const int swings = static_cast<int>(game_.Roll(1, mon.Attacks, 0));
  Long damage = 0;
  for (int i = 0; i < swings; ++i) damage += RollDice(game_, mon.DmgDice);
  // A negative resistance turns the damage back on the monster. Its BattleHP is clamped to 0 and
  // marked dead when it goes negative.
  if (physical < 0) {
    mon.BattleHP -= damage;
    Say(ui_, header + "\n" + who + StringText(3010) + "\n" + name + "は" + Number(swings) + "あたり" +
                 Number(damage) + "のダメージ");
    if (mon.BattleHP < 0) {
      mon.BattleHP = 0;
      SetBits(mon.BattleStatus, kStatusDead);
    }
    return;
  }
  if (physical > 100) {
    t.HP = std::min(SaturatingAdd(t.HP, damage), std::max(t.HP, t.MaxHP));
    Say(ui_, header + "\n" + who + StringText(3011) + "\n" + About(who, Number(damage) + StringText(1025)));
    return;
  }
  if ((t.Status & kStatusAsleep) != 0) damage *= 2;
  // A lower BattleAC raises the threshold. Example: MonLevel 5, StatBonus 0, BattleAC -3 gives 48,
  // so rolls 3..47 miss. A roll of exactly 100 always lands.
  int threshold = 50 - static_cast<int>(mon.MonLevel) - StatBonus(mon.Str) - static_cast<int>(t.BattleAC);
  if (ActsAsParry(t)) threshold += kParryBonus;
  const Long roll = game_.Roll(1, 100, 1);
  if (roll != 100 && roll < 3) {
    Say(ui_, header + "\n" + name + "は　攻撃してこなかった");
    return;
  }
  if (roll != 100 && roll < threshold) {
    Say(ui_, header + "\n" + who + "に ダメージをあたえられない！");
    return;
  }
  t.HP -= damage;
  // A hit wakes the target and ends its confusion.
  ClearBits(t.Status, kStatusAsleep | kStatusConfused);
  if (t.HP < 1) SetBits(t.Status, kStatusDead);
  Say(ui_, header + "\n" + who + StringText(3014) + Number(swings) + StringText(3013) + Number(damage) +
               StringText(1065));
  // An effect needs a chance above 1 and a d100 under that chance. It then lands only if the
  // target's resistance is below a second d100 roll.
  auto strikes = [&](int index, int attribute) {
    const int chance = mon.ExtraAttack[At(index)];
    return chance > 1 && game_.Roll(1, 100, 0) < chance &&
           ResistOf(t.Resist, attribute) < game_.Roll(1, 100, 0);
  };
  for (const ExtraAttack& e : kExtraAttacks) {
    if (!strikes(e.index, e.attribute)) continue;
    SetBits(t.Status, e.bits);
    Say(ui_, e.textId != 0 ? who + StringText(e.textId) : About(who, e.text));
  }
  // A drain takes away as many levels as there were swings, but only when that is fewer than the
  // target's level.
  if (swings < t.Level && strikes(kDrainIndex, kDrainResist)) {
    DrainLevels(game_, t, swings);
    Say(ui_, About(who, "レベルを" + Number(swings) + "下げられた！"));
  }
  if (strikes(kBeheadIndex, kBeheadResist)) {
    SetBits(t.Status, kStatusDead);
    Say(ui_, who + StringText(1072));
  }
  if (strikes(kAshesIndex, kAshesResist)) {
    SetBits(t.Status, kStatusDead | kStatusAshes);
    t.HP = 0;
    Say(ui_, About(who, "灰燼と化した！"));
  }
  if (t.HP < 1 || (t.Status & kStatusDead) != 0) Say(ui_, CharacterKilled(t));
}

void Battle::ConfusedMonsterAttack(int group, int member) {
  if (groupLines_.empty()) return;
  const int lines = static_cast<int>(groupLines_.size());
  // The target group is drawn from groupLines_ and can be the attacker's own group. The first
  // living member of that group takes the blow.
  const int line = std::clamp(static_cast<int>(game_.Roll(1, lines, 0)), 1, lines);
  const int tg = groupLines_[At(line - 1)].data;
  const int tm = FirstLiving(tg);
  if (tm == 0) return;
  Monster& mon = Mon(group, member);
  Monster& target = Mon(tg, tm);
  // The physical resistance here only blocks the blow; it neither reflects nor absorbs.
  if (game_.Roll(1, 100, 0) < ResistOf(target.MonResist, kAttrPhysical)) return;
  const std::string name = ShownName(group, member);
  const std::string who = ShownName(tg, tm);
  const std::string header = name + StringText(1064);
  const int swings = static_cast<int>(game_.Roll(1, mon.Attacks, 0));
  Long damage = 0;
  for (int i = 0; i < swings; ++i) damage += RollDice(game_, mon.DmgDice);
  const int threshold = 50 - static_cast<int>(mon.MonLevel) - StatBonus(mon.Str) - target.AC;
  const Long roll = game_.Roll(1, 100, 1);
  if (roll != 100 && roll < 3) {
    Say(ui_, header + "\n" + name + "は　ころんだ・・・");
    return;
  }
  if (roll != 100 && roll < threshold) {
    Say(ui_, header + "\n" + who + "に ダメージをあたえられない！");
    return;
  }
  target.BattleHP -= damage;
  std::string text = header + "\n" + who + StringText(3014) + Number(swings) + StringText(3013) +
                     Number(damage) + StringText(1065);
  // Struck down by its own kind: gone, and nobody earned it.
  if (target.BattleHP <= 0) {
    target.BattleHP = 0;
    target.BattleStatus = kMonsterGone;
    text += "\n" + who + StringText(1066);
  }
  Say(ui_, text);
}

void Battle::MonsterBreath(int group, int member) {
  Monster& mon = Mon(group, member);
  const int attribute = BreathAttribute(mon);
  const std::string opening =
      About(ShownName(group, member), std::string(BreathWord(attribute)) + "ブレスを吐いた");
  // At most the first six positions are breathed on.
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
    Character* member = MemberAt(i);
    if (member == nullptr || (member->Status & kGoneMask) != 0) continue;
    Character& t = *member;
    const std::string who = t.Name.Utf8();
    const int element = ResistOf(t.Resist, attribute);
    const int breath = ResistOf(t.Resist, kAttrBreath);
    // The damage is half of the monster's current BattleHP, less 5% for each party breath shield.
    // Example: BattleHP 41 with shield 2 gives 20.5 × 0.9 = 18.45, rounded to 18.
    const Long damage0 = RoundHalfEven(mon.BattleHP / 2.0 * (1.0 - 0.05 * partyShields_.breath));
    // Absorbing heals by the full damage but never above the larger of HP and MaxHP.
    if (element > 100 || breath > 100) {
      t.HP = std::min(SaturatingAdd(t.HP, damage0), std::max(t.HP, t.MaxHP));
      Say(ui_, opening + "\n" + About(who, "ブレスを吸収した"));
      continue;
    }
    // The breath misses if a d100 is below the breath resistance, or if Luck is 17 or more and a
    // luck roll exceeds 16, or if a d100 is below the element resistance.
    const bool missed = game_.Roll(1, 100, 0) < breath || (t.Luck >= 17 && game_.Roll(1, t.Luck, 0) > 16) ||
                        game_.Roll(1, 100, 0) < element;
    if (missed) {
      Say(ui_, opening + "\n" + About(who, "ダメージをうけなかった"));
      continue;
    }
    Long damage = damage0;
    // The two halvings can stack: 18 becomes 9, then 4.
    if ((t.Class == kClassNinja || t.Class == kClassThief) && game_.Roll(1, t.Agility, 0) > 10) damage /= 2;
    if (game_.Roll(1, t.Luck, 0) >= 11) damage /= 2;
    t.HP -= damage;
    std::string text = opening + "\n" + About(who, Number(damage) + "のダメージをうけた");
    if (t.HP <= 0) text += "\n" + CharacterKilled(t);
    Say(ui_, text);
  }
}

void Battle::PartyBreath(int position) {
  Character* member = MemberAt(position);
  const int group = actions_[At(position)].target;
  if (member == nullptr) return;
  Character& c = *member;
  const int k = game_.Party[At(position)];
  // Uses are counted per roster index, so the count follows the character. Once it reaches
  // min(Level, 10), the breath silently does nothing.
  int& uses = breathUses_[At(k)];
  if (uses >= std::min<Long>(c.Level, kMaxBreaths)) return;
  ++uses;
  const std::string name = c.Name.Utf8();
  const std::string opening = About(name, "炎のブレスを吐いた");
  for (auto [g, m] : MonstersOfKind(2, group)) {
    Monster& mon = Mon(g, m);
    const std::string who = ShownName(g, m);
    const int cap = static_cast<int>(std::clamp<Long>(c.HP / 2, 0, kPartyBreathCap));
    // uses was just incremented, so the first breath divides by 2 and the next by 3. Example: roll
    // 30 plus Vitality 14, monster breath shield 1: 44/2 × 0.95 = 20.9, rounded to 21.
    const Long damage = RoundHalfEven(static_cast<double>(game_.Roll(1, cap, 0) + c.Vitality) / (uses + 1) *
                                      (1.0 - 0.05 * monsterShields_.breath));
    const int fire = ResistOf(mon.MonResist, kAttrFire);
    const int breath = ResistOf(mon.MonResist, kAttrBreath);
    // Reflected breath hurts the breather. The rest of the group is skipped once the breather is
    // gone.
    if (fire < 0 || breath < 0) {
      c.HP -= damage;
      std::string text = opening + "\n" + About(who, "ブレスを反射した") + "\n" +
                         About(name, Number(damage) + "のダメージをうけた");
      if (c.HP <= 0) text += "\n" + CharacterKilled(c);
      Say(ui_, text);
      if ((c.Status & kGoneMask) != 0) return;
      continue;
    }
    if (fire > 100 || breath > 100) {
      mon.BattleHP = std::min(SaturatingAdd(mon.BattleHP, damage), std::max(mon.BattleHP, mon.BattleMaxHP));
      Say(ui_, opening + "\n" + About(who, "ブレスを吸収した"));
      continue;
    }
    const bool missed = game_.Roll(1, 100, 0) < breath ||
                        (mon.Luck >= 17 && game_.Roll(1, mon.Luck, 0) > 16) || game_.Roll(1, 100, 0) < fire;
    if (missed) {
      Say(ui_, opening + "\n" + About(who, "ダメージをうけなかった"));
      continue;
    }
    Long dealt = damage;
    if (game_.Roll(1, mon.Luck, 0) > 10) dealt /= 2;
    mon.BattleHP -= dealt;
    std::string text = opening + "\n" + About(who, Number(dealt) + "のダメージをうけた");
    if (mon.BattleHP <= 0) {
      mon.BattleHP = 0;
      mon.BattleStatus = kMonsterGone;
      text += "\n" + who + StringText(1066);
    }
    Say(ui_, text);
  }
}

void Battle::CallForHelp(int group, int member) {
  std::string text = About(ShownName(group, member), "助けを呼んだ");
  int slot = 0;
  if (game_.Roll(1, 2, 0) != 1) {
    // Help is looked for only half the time, and it fills the first slot whose status has the dead
    // bit.
    for (int m = 1; m <= kGroupSize && slot == 0; ++m) {
      if ((Mon(group, m).BattleStatus & kStatusDead) != 0) slot = m;
    }
  }
  if (slot == 0) {
    Say(ui_, text + "\nしかし助けは来なかった・・・");
    return;
  }
  // The newcomer is a fresh one of the group's kind: the header's record,
  // with the header's full hit points.
  Monster& header = Mon(group, 0);
  Monster& mon = Mon(group, slot);
  // The header's whole record is copied, then its battle fields are reset, with max HP at least 1.
  mon = header;
  mon.BattleStatus = 0;
  mon.Initiative = 0;
  mon.DeadCount = 0;
  mon.BattleHP = mon.BattleMaxHP = std::max<Long>(header.BattleMaxHP, 1);
  // The newcomer takes the shown name of slot 1.
  shownNames_[At(group)][At(slot)] = ShownName(group, 1);
  Say(ui_, text + "\n仲間が１体あらわれた");
}

void Battle::FateAttack(int group, int member) {
  // Any position can be picked, whatever the member's status.
  Character* target = MemberAt(static_cast<int>(game_.Roll(1, game_.PartyCount, 0)));
  if (target == nullptr) return;
  std::string text = ShownName(group, member) + StringText(3000) + "\n";
  if (target->Luck < kFateLuck) {
    // Status is overwritten rather than OR-ed, which drops every other status bit.
    target->Status = kStatusLost | kStatusDead;
    target->HP = 0;
    text += target->Name.Utf8() + StringText(3002);
  } else {
    text += target->Name.Utf8() + StringText(3001);
  }
  Say(ui_, text);
}

}  // namespace quorvath
