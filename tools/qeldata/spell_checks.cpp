#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "qeldata/checks.h"
#include "qeldata/toml_fields.h"

namespace quorvath::qeldata {
namespace {

using Problems = std::vector<Problem>;

// Target kinds as bits of a mask: 0 the caster's side (nothing to choose),
// 1 one monster, 2 a monster group, 3 every monster, 4 one party member.
constexpr unsigned kSide = 1U << 0;
constexpr unsigned kMonsters = 1U << 1 | 1U << 2 | 1U << 3;
constexpr unsigned kOneGroup = 1U << 1 | 1U << 2;
constexpr unsigned kMember = 1U << 4;
constexpr int kLastTargetKind = 4;

// Typing a name in battle and a monster's choice look at entries 1..54 only.
constexpr int kCastableSpells = 54;

// The attribute numbers index the characters' and monsters' resistance tables.
constexpr int kResistCount = static_cast<int>(std::tuple_size_v<decltype(Monster::MonResist)>);

enum class Amount {
  kNone,   // the dice are not read
  kDice,   // rolled: at least one die with at least one side
  kFixed,  // the AC spells: the count is the amount
};

// What the game does with each effect code: where it has a rule (the party
// in battle, camp, a monster's turn), which targets make sense for it, and
// what it reads from the dice. Codes missing here do nothing anywhere.
struct EffectRule {
  const char* What;
  bool Battle;
  bool Camp;
  bool Monsters;
  unsigned Targets;
  Amount Dice;
};

constexpr int kLastEffect = 29;
constexpr int kChestSpellEffect = 18;
constexpr int kProtectionEffect = 5;

// Battle reads its member from the party list only for kind 4, and takes a
// group from the monster list only for kinds 1 and 2.
const std::array<std::optional<EffectRule>, kLastEffect + 1>& EffectRules() {
  static const std::array<std::optional<EffectRule>, kLastEffect + 1> rules = [] {
    std::array<std::optional<EffectRule>, kLastEffect + 1> r{};
    r[1] = EffectRule{"raise the dead", true, true, false, kMember, Amount::kNone};
    r[2] = EffectRule{"damage", true, false, true, kMonsters, Amount::kDice};
    r[3] = EffectRule{"location", false, true, false, kSide, Amount::kNone};
    r[4] = EffectRule{"enemy AC up", true, false, true, kOneGroup, Amount::kFixed};
    r[5] = EffectRule{"protection", true, true, true, kSide | kMember, Amount::kFixed};
    r[6] = EffectRule{"levitation", false, true, false, kSide, Amount::kNone};
    r[7] = EffectRule{"healing", true, true, true, kMember, Amount::kDice};
    r[8] = EffectRule{"locate a character", false, true, false, kSide, Amount::kNone};
    r[9] = EffectRule{"resurrection", true, true, false, kMember, Amount::kNone};
    r[10] = EffectRule{"cure paralysis", true, true, false, kMember, Amount::kNone};
    r[11] = EffectRule{"identify", true, true, false, kOneGroup, Amount::kNone};
    r[12] = EffectRule{"fear", true, false, true, kMonsters, Amount::kNone};
    r[13] = EffectRule{"sleep", true, false, true, kMonsters, Amount::kNone};
    r[14] = EffectRule{"escape to the castle", false, true, false, kSide, Amount::kNone};
    r[15] = EffectRule{"full cure", true, true, true, kMember, Amount::kNone};
    r[16] = EffectRule{"silence", true, false, true, kMonsters, Amount::kNone};
    r[17] = EffectRule{"confusion", true, false, true, kMonsters, Amount::kNone};
    r[18] = EffectRule{"the chest spell", false, false, false, kSide, Amount::kNone};
    r[19] = EffectRule{"death", true, false, true, kMonsters, Amount::kNone};
    r[20] = EffectRule{"cure poison", true, true, false, kMember, Amount::kNone};
    r[21] = EffectRule{"coordinate teleport", false, true, false, kSide, Amount::kNone};
    r[22] = EffectRule{"appraisal", false, true, false, kSide, Amount::kNone};
    r[23] = EffectRule{"magic shield", true, false, true, kSide, Amount::kNone};
    r[24] = EffectRule{"breath shield", true, false, true, kSide, Amount::kNone};
    r[25] = EffectRule{"cancel the enemy's shields", true, false, true, kSide, Amount::kNone};
    r[26] = EffectRule{"compass", false, true, false, kSide, Amount::kNone};
    r[27] = EffectRule{"drain", true, false, false, kOneGroup, Amount::kDice};
    r[28] = EffectRule{"turn undead", true, false, false, kOneGroup, Amount::kNone};
    r[29] = EffectRule{"party healing", true, true, false, kSide, Amount::kDice};
    return r;
  }();
  return rules;
}

std::string TargetKinds(unsigned mask) {
  std::string text;
  for (int kind = 0; kind <= kLastTargetKind; ++kind) {
    if ((mask & 1U << kind) != 0) text += (text.empty() ? "" : " or ") + std::to_string(kind);
  }
  return text;
}

std::string Dice(const Spell& s) {
  return "[" + std::to_string(s.EffectDice[0]) + ", " + std::to_string(s.EffectDice[1]) + ", " +
         std::to_string(s.EffectDice[2]) + "]";
}

// Everything the game reads of one spell's effect fits together.
void CheckSpellEffect(const Spell& s, int i, const TableSource& src, Problems& out) {
  const auto& rules = EffectRules();
  if (s.EffectType < 1 || s.EffectType > kLastEffect || !rules[static_cast<std::size_t>(s.EffectType)]) {
    out.push_back(src.At(i, "EffectType",
                         "EffectType " + std::to_string(s.EffectType) + " is no effect the game knows (1.." +
                             std::to_string(kLastEffect) + ")"));
    return;
  }
  const EffectRule& rule = *rules[static_cast<std::size_t>(s.EffectType)];
  const std::string effect = "EffectType " + std::to_string(s.EffectType) + " (" + rule.What + ")";

  if (s.TargetKind < 0 || s.TargetKind > kLastTargetKind || (rule.Targets & 1U << s.TargetKind) == 0) {
    out.push_back(src.At(i, "TargetKind",
                         "TargetKind is " + std::to_string(s.TargetKind) + "; " + effect + " takes " +
                             TargetKinds(rule.Targets)));
  }

  if ((s.SpellFlags & ~7) != 0) {
    out.push_back(src.At(i, "SpellFlags",
                         "SpellFlags is " + std::to_string(s.SpellFlags) +
                             "; only 1 (battle), 2 (camp) and 4 (monsters) mean anything"));
  }
  struct Use {
    int Flag;
    bool Allowed;
    const char* Where;
  };
  for (const Use& use : {Use{1, rule.Battle, "in battle"}, Use{2, rule.Camp, "in camp"},
                         Use{4, rule.Monsters, "on a monster's turn"}}) {
    if ((s.SpellFlags & use.Flag) != 0 && !use.Allowed) {
      out.push_back(src.At(
          i, "SpellFlags",
          "SpellFlags has " + std::to_string(use.Flag) + ", but " + effect + " does nothing " + use.Where));
    }
  }

  if (rule.Dice == Amount::kDice && (s.EffectDice[0] < 1 || s.EffectDice[1] < 1)) {
    out.push_back(src.At(i, "EffectDice",
                         "EffectDice " + Dice(s) + " roll nothing; " + effect + " needs at least one die"));
  }
  if (rule.Dice == Amount::kFixed && s.EffectDice[0] < 1) {
    out.push_back(src.At(i, "EffectDice",
                         "EffectDice " + Dice(s) + ": " + effect + " takes its amount from the count"));
  }
  // Camp protection raises one of the two party shields, which the status
  // sheet shows as AC - 3 and AC - 5 whatever the spell said.
  if (s.EffectType == kProtectionEffect && (s.SpellFlags & 2) != 0 && s.EffectDice[0] != 3 &&
      s.EffectDice[0] != 5) {
    out.push_back(
        src.At(i, "EffectDice",
               "a protection spell cast in camp gives 3 or 5, not " + std::to_string(s.EffectDice[0])));
  }

  if (s.Attribute < 0 || s.Attribute >= kResistCount) {
    out.push_back(src.At(i, "Attribute",
                         "Attribute " + std::to_string(s.Attribute) +
                             " is outside the resistance tables (0.." + std::to_string(kResistCount - 1) +
                             ")"));
  }
}

}  // namespace

// A mistyped name leaves the empty entry 0 as the current spell, so it must
// stay empty. The player types names and an item names its spell by SpellNo:
// a second spell with the same name or number would never be reached. Every
// cell of the spell book (school, level 1..9, slot 1..3) can be learnt, so
// each needs a spell among the entries battle looks at.
void CheckSpellBook(const Content& c, Problems& out) {
  const TableSource& src = c.Sources.Spells;
  const auto& spells = c.Master->Spells;
  if (!IsBlank(spells[0])) out.push_back(src.At(0, "", "entry 0 is the empty spell and must stay blank"));
  std::map<std::string, int> names;
  std::map<int, int> numbers;
  std::array<std::array<std::array<bool, 4>, 10>, 2> cells{};  // [school][level][slot]
  bool any = false;
  for (int i = 1; i < kSpellCount; ++i) {
    const Spell& s = spells[static_cast<std::size_t>(i)];
    if (IsBlank(s)) continue;
    any = true;
    if (i <= kCastableSpells && (s.School == 0 || s.School == 1) && s.SpellLevel >= 1 && s.SpellLevel <= 9 &&
        s.KnowSlot >= 1 && s.KnowSlot <= 3) {
      cells[static_cast<std::size_t>(s.School)][static_cast<std::size_t>(s.SpellLevel)]
           [static_cast<std::size_t>(s.KnowSlot)] = true;
    }
    if (!s.Name.Cp932().empty()) {
      const auto [it, fresh] = names.emplace(s.Name.Cp932(), i);
      if (!fresh) {
        out.push_back(
            src.At(i, "Name", "Name '" + s.Name.Utf8() + "' is already spell " + std::to_string(it->second)));
      }
    }
    if (s.SpellNo <= 0) {
      out.push_back(src.At(i, "SpellNo", "SpellNo is " + std::to_string(s.SpellNo) + "; it must be above 0"));
      continue;
    }
    const auto [it, fresh] = numbers.emplace(s.SpellNo, i);
    if (!fresh) {
      out.push_back(
          src.At(i, "SpellNo",
                 "SpellNo " + std::to_string(s.SpellNo) + " is already spell " + std::to_string(it->second)));
    }
  }
  if (!any) return;  // not written yet
  std::string missing;
  int count = 0;
  for (int school = 0; school <= 1; ++school) {
    for (int level = 1; level <= 9; ++level) {
      for (int slot = 1; slot <= 3; ++slot) {
        if (cells[static_cast<std::size_t>(school)][static_cast<std::size_t>(level)]
                 [static_cast<std::size_t>(slot)])
          continue;
        if (count++ < 6) {
          missing += std::string(count == 1 ? "" : ", ") + (school == 0 ? "mage" : "priest") + " level " +
                     std::to_string(level) + " slot " + std::to_string(slot);
        }
      }
    }
  }
  if (count > 6) missing += " and " + std::to_string(count - 6) + " more";
  if (count > 0) {
    out.push_back({src.File, 0,
                   "spell-book cells without a spell among entries 1.." + std::to_string(kCastableSpells) +
                       ": " + missing});
  }
}

// Each spell's effect fits what the game does with its code. The chest menu
// casts the first spell whose effect is the chest spell: there is one, and a
// second would never be cast.
void CheckSpellEffects(const Content& c, Problems& out) {
  const TableSource& src = c.Sources.Spells;
  int chestSpell = 0;
  bool any = false;
  for (int i = 1; i < kSpellCount; ++i) {
    const Spell& s = c.Master->Spells[static_cast<std::size_t>(i)];
    if (IsBlank(s)) continue;
    any = true;
    CheckSpellEffect(s, i, src, out);
    if (s.EffectType != kChestSpellEffect) continue;
    if (chestSpell == 0) {
      chestSpell = i;
    } else {
      out.push_back(src.At(i, "EffectType",
                           "spell " + std::to_string(chestSpell) +
                               " is already the chest spell; the chest menu never casts this one"));
    }
  }
  if (any && chestSpell == 0) {
    out.push_back({src.File, 0, "no spell has EffectType 18: the chest menu has no spell to cast"});
  }
}

// Inspecting shows a trap's name and disarming asks for it: two traps with
// one name could not be told apart.
void CheckChestTrapNames(const Content& c, Problems& out) {
  const TableSource& src = c.Sources.ChestTraps;
  std::map<std::string, int> names;
  for (int i = 1; i < kChestTrapCount; ++i) {
    const ChestTrap& t = c.Master->ChestTraps[static_cast<std::size_t>(i)];
    if (t.TrapName.Cp932().empty()) continue;
    const auto [it, fresh] = names.emplace(t.TrapName.Cp932(), i);
    if (!fresh) {
      out.push_back(
          src.At(i, "TrapName",
                 "TrapName '" + t.TrapName.Utf8() + "' is already trap " + std::to_string(it->second)));
    }
  }
}

}  // namespace quorvath::qeldata
