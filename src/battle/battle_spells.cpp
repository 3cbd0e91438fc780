/*
 * Resolves spells in battle, whether cast by a party member (from memory or from an item) or by a
 * monster. Fighter wraps either a Character or a Monster, so ResistSpell, SpellDamage and
 * StatusSpell serve both sides. A cast first sets currentSpell_, which every effect function
 * reads. CastBattleSpell or MonsterCastSpell then checks and pays the cost, and PartySpellEffect
 * or MonsterSpellEffect dispatches on the spell's EffectType. Magic and breath shields are
 * per-side counters in partyShields_ and monsterShields_, and each magic shield cuts spell damage
 * by 5 percent.
 */
#include <algorithm>
#include <cmath>

#include "battle/battle.h"
#include "battle/battle_rules.h"
#include "core/helpers.h"

namespace quorvath {

using namespace battle_rules;

namespace {

// Each side may hold at most ten shields of each kind; ten magic shields halve damage in Shrink.
constexpr int kMaxShields = 10;
// Monsters choose only among spells 1 to this number.
constexpr int kMonsterSpells = 54;

// The status of a status spell, by its effect type.
struct StatusEffect {
  int type;
  int bit;
  int attribute;  // the resistance that shrugs it off
  const char* text;
};
constexpr StatusEffect kStatusEffects[] = {
    {12, kStatusAfraid, kAttrFear, "恐怖した"},      {13, kStatusAsleep, kAttrSleep, "眠りに落ちた"},
    {16, kStatusSilenced, kAttrSilence, "沈黙した"}, {17, kStatusConfused, kAttrConfusion, "混乱した"},
    {19, kStatusDead, kAttrDeath, "ロストした"},
};
// Types not in the table give null, and StatusSpell then does nothing.
const StatusEffect* StatusEffectOf(int type) {
  for (const StatusEffect& e : kStatusEffects) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

// Each shield takes 5 percent, rounding down: 40 damage through 3 shields is floor(40 × 0.85) =
// 34.
Long Shrink(Long damage, int shields) {
  return static_cast<Long>(std::floor(static_cast<double>(damage) * (1.0 - 0.05 * shields)));
}

}  // namespace

// Exactly one of c and m is set, by MemberFighter or MonsterFighter, and group and member stay 0
// for a character. HP returns a reference, so damage and healing change the real record.
struct Battle::Fighter {
  Character* c = nullptr;
  Monster* m = nullptr;
  int group = 0;
  int member = 0;
  std::string name;

  int Resist(int attribute) const { return ResistOf(c != nullptr ? c->Resist : m->MonResist, attribute); }
  int Luck() const { return c != nullptr ? c->Luck : m->Luck; }
  Long& HP() { return c != nullptr ? c->HP : m->BattleHP; }
  Long MaxHP() const { return c != nullptr ? c->MaxHP : m->BattleMaxHP; }
  // A character counts as gone with any lost, ashes or dead bit; a monster only with the dead bit.
  bool Gone() const {
    return c != nullptr ? (c->Status & kGoneMask) != 0 : (m->BattleStatus & kStatusDead) != 0;
  }
  void SetStatus(int bits) {
    if (c != nullptr) {
      SetBits(c->Status, bits);
    } else {
      SetBits(m->BattleStatus, bits);
    }
  }
};

Battle::Fighter Battle::MemberFighter(Character& c) { return Fighter{&c, nullptr, 0, 0, c.Name.Utf8()}; }
Battle::Fighter Battle::MonsterFighter(int group, int member) {
  return Fighter{nullptr, &Mon(group, member), group, member, ShownName(group, member)};
}

// Kind 3 gathers living monsters from every group; any other kind gathers only from `group`, and
// kind 1 stops at the first. Empty and dead slots are skipped, so a dead or empty group gives an
// empty list.
std::vector<std::pair<int, int>> Battle::MonstersOfKind(int kind, int group) const {
  std::vector<std::pair<int, int>> out;
  for (int g = 1; g <= kGroups; ++g) {
    if (kind != 3 && g != group) continue;
    for (int m = 1; m <= kGroupSize; ++m) {
      const Monster& mon = Mon(g, m);
      if (mon.MonsterNo <= 0 || (mon.BattleStatus & kStatusDead) != 0) continue;
      out.emplace_back(g, m);
      if (kind == 1) return out;
    }
  }
  return out;
}

// Returns 3 when the element or magic value is above 100 (absorbed) and 2 when either is negative
// (reflected). Otherwise it returns 1, with a message, when the target avoids, nullifies or
// resists the spell, and 0 when the spell lands. The three checks run in order: a Luck roll of 17
// or more, a roll below the magic value, then a roll below the element value.
int Battle::ResistSpell(const std::string& caster, const std::string& target, int element, int luck,
                        int magic) {
  if (element > 100 || magic > 100) return 3;
  if (element < 0 || magic < 0) return 2;
  const std::string head = CastLine(caster) + "\n" + target + StringText(1024);
  // Luck below 17 can never roll 17.
  if (luck >= 17 && game_.Roll(1, luck, 0) >= 17) {
    Say(ui_, head + "呪文を回避した");
    return 1;
  }
  if (game_.Roll(1, 100, 0) < magic) {
    Say(ui_, head + "呪文を無効化した");
    return 1;
  }
  if (game_.Roll(1, 100, 0) < element) {
    Say(ui_, head + "呪文に抵抗した");
    return 1;
  }
  return 0;
}

// Odd kinds are party casts and even kinds are monster casts: 1 and 2 hit the target, 3 and 4 are
// reflected onto the caster, and 5 and 6 are absorbed by the target. Damage is shrunk by the magic
// shields of the side that is hit.
void Battle::SpellDamage(Fighter& caster, Fighter& target, int kind) {
  const bool reflected = kind == 3 || kind == 4;
  const bool absorbed = kind == 5 || kind == 6;
  Fighter& hit = reflected ? caster : target;
  const BattleShields& shields = hit.c != nullptr ? partyShields_ : monsterShields_;
  const Long damage = Shrink(RollDice(game_, currentSpell_.EffectDice), shields.magic);
  std::string text = CastLine(caster.name) + "\n";
  if (absorbed) {
    // Healing stops at MaxHP but never lowers an HP that is already above it.
    target.HP() = std::min(SaturatingAdd(target.HP(), damage), std::max(target.HP(), target.MaxHP()));
    Say(ui_, text + About(target.name, "呪文を吸収した！") + "\n" +
                 About(target.name, Number(damage) + StringText(1025)));
    return;
  }
  if (reflected) text += About(target.name, "呪文を反射した！") + "\n";
  text += About(hit.name, Number(damage) + "のダメージをうけた");
  hit.HP() -= damage;
  if (hit.HP() <= 0) {
    if (hit.c != nullptr) {
      text += "\n" + CharacterKilled(*hit.c);
    } else {
      // caster.c is null when a monster's own reflected spell kills it.
      text += "\n" + MonsterKilled(hit.group, hit.member, caster.c);
    }
  }
  Say(ui_, text);
}

void Battle::StatusSpell(Fighter& caster, Fighter& target) {
  const StatusEffect* effect = StatusEffectOf(currentSpell_.EffectType);
  if (effect == nullptr || target.Gone()) return;
  const int r = ResistSpell(caster.name, target.name, target.Resist(currentSpell_.Attribute), target.Luck(),
                            target.Resist(kAttrMagic));
  if (r == 1) return;
  const std::string head = CastLine(caster.name) + "\n";
  // A reflect or absorb result counts as a resist here. Otherwise a roll at or below the
  // resistance to the effect's own attribute also shrugs the spell off, on top of the checks in
  // ResistSpell.
  if (r != 0 || game_.Roll(1, 100, 0) <= target.Resist(effect->attribute)) {
    Say(ui_, head + About(target.name, "呪文に抵抗した"));
    return;
  }
  target.SetStatus(effect->bit);
  // The death effect also zeroes HP.
  if (effect->bit == kStatusDead) target.HP() = 0;
  Say(ui_, head + About(target.name, effect->text));
}

void Battle::CastBattleSpell(int position) {
  Character* member = MemberAt(position);
  if (member == nullptr) return;
  Character& c = *member;
  const PartyAction& a = actions_[At(position)];
  const std::string name = c.Name.Utf8();
  if (a.action == kActSpell) {
    // A spell index of 0, left by a typed name that matched nothing, fails here.
    if (a.spell < 1 || a.spell >= kSpellCount) {
      Say(ui_, name + "は呪文に失敗した");
      return;
    }
    currentSpell_ = game_.Spells[At(a.spell)];
    if ((c.Status & kStatusSilenced) != 0) {
      Say(ui_, CastLine(name) + "\nしかし呪文は音にならなかった");
      return;
    }
    // Without bit 1 of SpellFlags the cast has no effect.
    if ((currentSpell_.SpellFlags & 1) == 0) {
      Say(ui_, CastLine(name) + StringText(1062));
      return;
    }
    // The cast needs the spell known and at least one point in the entry PointsEntry finds. The
    // point is spent before the effect, even when the effect then does nothing.
    Integer* known = KnownEntry(c, currentSpell_);
    Integer* points = PointsEntry(c, currentSpell_);
    if (known == nullptr || *known == 0 || points == nullptr || *points < 1) {
      Say(ui_, name + "には\n" + ToFullWidth(currentSpell_.Name.Utf8()) + "を唱える魔力がなかった");
      return;
    }
    --*points;
  } else {
    if (!ValidItem(a.item)) return;
    const Item& item = game_.Items[At(a.item)];
    // An item with no matching spell gets an empty Spell, which fails the flag check.
    currentSpell_ = a.spell >= 1 && a.spell < kSpellCount ? game_.Spells[At(a.spell)] : Spell{};
    if ((currentSpell_.SpellFlags & 1) == 0) {
      Say(ui_, CastLine(name) + StringText(1062));
      return;
    }
    // A roll below UseBreakChance turns the first slot holding the item into BrokenItem, or
    // empties it when that is not a valid item; the cast still goes ahead.
    if (game_.Roll(1, 100, 0) < item.UseBreakChance) {
      for (int k = 1; k <= 12; ++k) {
        if (c.ItemId[At(k)] != a.item) continue;
        const int broken = item.BrokenItem;
        c.ItemId[At(k)] = static_cast<Integer>(ValidItem(broken) ? broken : 0);
        c.ItemState[At(k)] =
            ValidItem(broken) ? CanEquip(game_, game_.Party[At(position)], broken) : Integer{0};
        break;
      }
    }
  }
  PartySpellEffect(position, c);
}

void Battle::PartySpellEffect(int position, Character& c) {
  const PartyAction& a = actions_[At(position)];
  const Spell& s = currentSpell_;
  const std::string name = c.Name.Utf8();
  const std::string cast = CastLine(name);
  // The target is the chosen roster index only while that character is in the party.
  Character* target =
      ValidRoster(a.target) && PositionOf(a.target) != 0 ? &game_.Roster[At(a.target)] : nullptr;
  // A party spell aimed at members never touches an angel; the angel nullifies it with a message.
  auto untouchable = [&](const Character& t) {
    if (t.Race != kRaceAngel) return false;
    Say(ui_, cast + "\n" + About(t.Name.Utf8(), "呪文を無効化した"));
    return true;
  };
  auto nothing = [&] { Say(ui_, cast + StringText(1062)); };
  std::vector<Character*> members;
  // Kind 4 reaches only the target; any other kind reaches every present member.
  if (s.TargetKind == 4) {
    if (target != nullptr) members.push_back(target);
  } else {
    for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
      if (Character* m = MemberAt(i)) members.push_back(m);
    }
  }
  Fighter caster = MemberFighter(c);
  switch (s.EffectType) {
    case 1:
    case 9: {
      if (target == nullptr || untouchable(*target)) return;
      Character& t = *target;
      const bool ashes = (t.Status & kStatusAshes) != 0;
      const bool dead = (t.Status & kStatusDead) != 0;
      // Type 1 raises the dead but not ashes, and type 9 raises the dead or ashes; the lost are
      // beyond both.
      const bool raisable = s.EffectType == 1 ? (dead && !ashes && (t.Status & kStatusLost) == 0)
                                              : ((dead || ashes) && (t.Status & kStatusLost) == 0);
      if (!raisable) {
        nothing();
        return;
      }
      const int limit = s.EffectType == 1 ? 6 : 5;
      const std::string who = t.Name.Utf8();
      // The raise fails on a Vitality roll below 6 for type 1, or below 5 for type 9, so with
      // Vitality 5 type 1 always fails. Failing turns the dead to ashes, and ashes under type 9
      // become lost.
      if (game_.Roll(1, t.Vitality, 0) < limit) {
        if (s.EffectType == 9 && ashes) {
          t.Status = kStatusLost;
          Say(ui_, cast + "\n" + About(who, StringText(1022)));
        } else {
          t.Status = kStatusAshes;
          Say(ui_, cast + "\n" + who + StringText(1021));
        }
        return;
      }
      // Success clears dead and ashes, counts one more in Rip, and gives 1 HP for type 1 or full
      // HP for type 9. It also costs a point of Vitality, never going below 1.
      t.Status = static_cast<Integer>(t.Status & ~(kStatusDead | kStatusAshes));
      t.Rip = SaturatingAdd(t.Rip, 1);
      t.HP = s.EffectType == 1 ? 1 : t.MaxHP;
      if (t.Vitality > 1) --t.Vitality;
      Say(ui_, cast + "\n" + About(who, "生き返った"));
      return;
    }
    case 2: {
      for (auto [g, m] : MonstersOfKind(s.TargetKind, a.target)) {
        // A reflected spell can fell the caster, which stops the remaining targets.
        if ((c.Status & kGoneMask) != 0) break;
        if ((Mon(g, m).BattleStatus & kStatusDead) != 0) continue;
        Fighter t = MonsterFighter(g, m);
        const int r = ResistSpell(name, t.name, t.Resist(s.Attribute), t.Luck(), t.Resist(kAttrMagic));
        if (r == 0) SpellDamage(caster, t, 1);
        if (r == 2) SpellDamage(caster, t, 3);
        if (r == 3) SpellDamage(caster, t, 5);
      }
      return;
    }
    case 4: {
      const int amount = FixedAmount(s);
      for (auto [g, m] : MonstersOfKind(s.TargetKind == 3 ? 3 : 2, a.target)) {
        Fighter t = MonsterFighter(g, m);
        // Any result but 0 skips the monster, reflection and absorption included.
        if (ResistSpell(name, t.name, t.Resist(s.Attribute), t.Luck(), t.Resist(kAttrMagic)) != 0) continue;
        t.m->AC = SaturatingAdd(t.m->AC, amount);
        Say(ui_, cast + "\n" + About(t.name, "ＡＣが" + Number(amount) + "上がった"));
      }
      return;
    }
    case 5: {
      const int amount = FixedAmount(s);
      for (Character* t : members) {
        if (untouchable(*t)) continue;
        // Luck 0 is passed, so a member never dodges by luck; only resistances can turn the spell.
        if (ResistSpell(name, t->Name.Utf8(), ResistOf(t->Resist, s.Attribute), 0,
                        ResistOf(t->Resist, kAttrMagic)) != 0)
          continue;
        t->BattleAC -= amount;
        Say(ui_, cast + "\n" + About(t->Name.Utf8(), "ＡＣが下がった"));
      }
      return;
    }
    case 7:
    case 29:
    case 15: {
      // Types 7 and 15 heal only the chosen member; type 29 heals every present member.
      if (s.EffectType == 7 || s.EffectType == 15) {
        members.clear();
        if (target != nullptr) members.push_back(target);
      }
      for (Character* t : members) {
        if (untouchable(*t)) continue;
        const std::string who = t->Name.Utf8();
        // The dead are beyond a healing spell, the full cure included.
        if ((t->Status & kGoneMask) != 0) {
          Say(ui_, cast + "\n" + About(who, StringText(1062)));
          continue;
        }
        if (s.EffectType == 15) {
          // The full cure raises HP to MaxHP without lowering a higher HP, and clears every listed
          // status, leaving the gone bits.
          t->HP = std::max(t->HP, t->MaxHP);
          ClearBits(t->Status, kStatusAfraid | kStatusAsleep | kStatusPoisoned | kStatusParalysed |
                                   kStatusStoned | kStatusSilenced | kStatusConfused);
          Say(ui_, cast + "\n" + About(who, "全快した"));
          continue;
        }
        const Long amount = RollDice(game_, s.EffectDice);
        t->HP = std::min(SaturatingAdd(t->HP, amount), std::max(t->HP, t->MaxHP));
        Say(ui_, cast + "\n" + About(who, Number(amount) + StringText(1025)));
      }
      return;
    }
    case 10:
    case 20: {
      if (target == nullptr || untouchable(*target)) return;
      ClearBits(target->Status, s.EffectType == 10 ? kStatusParalysed : kStatusPoisoned);
      Say(ui_, cast + "\n" + About(target->Name.Utf8(), StringText(1020)));
      return;
    }
    case 11: {
      // Every slot of the chosen group, slot 0 included, becomes identified when the target is a
      // valid group number; bit 1 of PartyEffects is set either way.
      if (a.target >= 1 && a.target <= kGroups) {
        for (int m = 0; m <= kGroupSize; ++m) Mon(a.target, m).Identified = -1;
      }
      game_.PartyEffects |= 1;
      Say(ui_, cast);
      return;
    }
    case 12:
    case 13:
    case 16:
    case 17:
    case 19: {
      for (auto [g, m] : MonstersOfKind(s.TargetKind, a.target)) {
        Fighter t = MonsterFighter(g, m);
        StatusSpell(caster, t);
      }
      return;
    }
    case 23:
    case 24: {
      // Raising a shield count that is already at ten fails with a message.
      int& count = s.EffectType == 23 ? partyShields_.magic : partyShields_.breath;
      if (count >= kMaxShields) {
        Say(ui_, cast + "しかし効果がなかった");
        return;
      }
      ++count;
      Say(ui_, cast + (s.EffectType == 23 ? "パーティーに魔法のシールドが張られた"
                                          : "パーティーにブレスのシールドが張られた"));
      return;
    }
    case 25:
      monsterShields_ = {};
      Say(ui_, cast + "モンスターのシールドを打ち消した");
      return;
    case 27: {
      // Drains only the first living monster of the target group.
      const auto victims = MonstersOfKind(1, a.target);
      if (victims.empty()) return;
      Fighter t = MonsterFighter(victims.front().first, victims.front().second);
      const int r = ResistSpell(name, t.name, t.Resist(s.Attribute), t.Luck(), t.Resist(kAttrMagic));
      if (r == 2) SpellDamage(caster, t, 3);
      if (r == 3) SpellDamage(caster, t, 5);
      if (r != 0) return;
      // What is drained is what the monster loses: never more than it had.
      const Long before = std::max<Long>(t.HP(), 0);
      const Long damage = Shrink(RollDice(game_, s.EffectDice), monsterShields_.magic);
      const Long drained = std::clamp<Long>(damage, 0, before);
      t.HP() -= damage;
      std::string text = cast + "\n" + About(t.name, Number(damage) + "のダメージをうけた");
      if (t.HP() <= 0) text += "\n" + MonsterKilled(t.group, t.member, &c);
      if (c.Race == kRaceAngel) {
        text += "\n" + About(name, "吸収できなかった");
      } else {
        c.HP = std::min(SaturatingAdd(c.HP, drained), std::max(c.HP, c.MaxHP));
        text += "\n" + About(name, Number(drained) + StringText(1025));
      }
      Say(ui_, text);
      return;
    }
    case 28: {
      for (auto [g, m] : MonstersOfKind(2, a.target)) {
        Monster& mon = Mon(g, m);
        // A tie goes to the monster: the caster must outdo it.
        const Long monsterRoll = game_.Roll(1, static_cast<int>(std::clamp<Long>(mon.MonLevel, 1, 10000)), 0);
        const Long casterRoll = game_.Roll(1, static_cast<int>(std::clamp<Long>(c.Level, 1, 10000)), 0);
        if (casterRoll > monsterRoll) {
          // Success removes the monster at once, marking it the way a flight does.
          mon.BattleStatus = kMonsterGone;
          Say(ui_, cast + "\n" + About(ShownName(g, m), "退魔した"));
        } else {
          Say(ui_, cast + "\n" + About(ShownName(g, m), "退魔できなかった"));
        }
      }
      return;
    }
    default: nothing(); return;
  }
}

void Battle::MonsterCastSpell(int group, int member) {
  Monster& mon = Mon(group, member);
  std::vector<int> candidates;
  // A monster may cast only spells with bit 4 of SpellFlags whose level is within its WizLevel for
  // school 0, or within its CleLevel for any other school.
  for (int i = 1; i <= kMonsterSpells && i < kSpellCount; ++i) {
    const Spell& s = game_.Spells[At(i)];
    const int level = s.School == 0 ? mon.WizLevel : mon.CleLevel;
    if ((s.SpellFlags & 4) != 0 && s.SpellLevel <= level) candidates.push_back(i);
  }
  // A monster that knows no spell fights instead.
  if (candidates.empty()) {
    MonsterAttack(group, member);
    return;
  }
  const int count = static_cast<int>(candidates.size());
  // The pick is clamped to 1..count, and the chosen candidate becomes currentSpell_.
  const int pick = std::clamp(static_cast<int>(game_.Roll(1, count, 0)), 1, count);
  currentSpell_ = game_.Spells[At(candidates[At(pick - 1)])];
  const std::string name = ShownName(group, member);
  // A silenced monster still spends its turn.
  if ((mon.BattleStatus & kStatusSilenced) != 0) {
    Say(ui_, CastLine(name) + "\nしかし呪文は音にならなかった");
    return;
  }
  MonsterSpellEffect(group, member);
}

void Battle::MonsterSpellEffect(int group, int member) {
  const Spell& s = currentSpell_;
  Fighter caster = MonsterFighter(group, member);
  const std::string cast = CastLine(caster.name);
  // The party members a spell reaches: one at random, or all in order.
  std::vector<Character*> members;
  // Spells of target kind 2 or 3, and effect type 4, reach every present member. Any other spell
  // picks one position at random, and reaches nobody if that member is gone or hiding.
  if (s.TargetKind == 2 || s.TargetKind == 3 || s.EffectType == 4) {
    for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
      if (Character* m = MemberAt(i)) members.push_back(m);
    }
  } else if (Character* m = MemberAt(static_cast<int>(game_.Roll(1, game_.PartyCount, 0)))) {
    if ((m->Status & (kGoneMask | kStatusHiding)) == 0) members.push_back(m);
  }
  // Healing and AC spells work on the living monsters of the caster's own group.
  std::vector<std::pair<int, int>> own = MonstersOfKind(2, group);
  switch (s.EffectType) {
    case 2:
      for (Character* m : members) {
        // Stops as soon as a reflected spell has killed the caster.
        if ((caster.m->BattleStatus & kStatusDead) != 0) break;
        if ((m->Status & kGoneMask) != 0) continue;
        Fighter t = MemberFighter(*m);
        const int r = ResistSpell(caster.name, t.name, t.Resist(s.Attribute), t.Luck(), t.Resist(kAttrMagic));
        if (r == 0) SpellDamage(caster, t, 2);
        if (r == 2) SpellDamage(caster, t, 4);
        if (r == 3) SpellDamage(caster, t, 6);
      }
      return;
    case 4:
      for (Character* m : members) {
        if ((m->Status & kGoneMask) != 0) continue;
        Fighter t = MemberFighter(*m);
        if (ResistSpell(caster.name, t.name, t.Resist(s.Attribute), t.Luck(), t.Resist(kAttrMagic)) != 0)
          continue;
        // Here BattleAC rises on members, the reverse of the party's own type 5.
        m->BattleAC += FixedAmount(s);
        Say(ui_, cast + "\n" + About(t.name, "ＡＣが" + Number(FixedAmount(s)) + "上がった"));
      }
      return;
    case 5:
      for (auto [g, m] : own) {
        Mon(g, m).AC = SaturatingAdd(Mon(g, m).AC, -FixedAmount(s));
        Say(ui_, cast + "\n" + About(ShownName(g, m), "ＡＣが下がった"));
      }
      return;
    case 7:
    case 15:
      for (auto [g, m] : own) {
        Monster& t = Mon(g, m);
        // The full cure heals the gap up to BattleMaxHP, and a negative amount counts as 0.
        const Long amount = s.EffectType == 15 ? t.BattleMaxHP - t.BattleHP : RollDice(game_, s.EffectDice);
        t.BattleHP = std::min(SaturatingAdd(t.BattleHP, std::max<Long>(amount, 0)),
                              std::max(t.BattleHP, t.BattleMaxHP));
        Say(ui_, cast + "\n" +
                     About(ShownName(g, m),
                           s.EffectType == 15 ? std::string("全快した") : Number(amount) + StringText(1025)));
      }
      return;
    case 12:
    case 13:
    case 16:
    case 17:
    case 19:
      for (Character* m : members) {
        Fighter t = MemberFighter(*m);
        StatusSpell(caster, t);
      }
      return;
    case 23:
    case 24: {
      int& count = s.EffectType == 23 ? monsterShields_.magic : monsterShields_.breath;
      if (count >= kMaxShields) {
        Say(ui_, cast + "しかし効果がなかった");
        return;
      }
      ++count;
      Say(ui_, cast + (s.EffectType == 23 ? "モンスターに魔法のシールドが張られた"
                                          : "モンスターににブレスのシールドが張られた"));
      return;
    }
    case 25:
      // Dispelling resets every shield count of the party, not only the magic one.
      partyShields_ = {};
      Say(ui_, cast + "パーティーの魔法のシールドを打ち消した");
      return;
    default: Say(ui_, cast + StringText(1062)); return;
  }
}

}  // namespace quorvath
