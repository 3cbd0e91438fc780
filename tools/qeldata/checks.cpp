#include "qeldata/checks.h"

#include <array>
#include <map>
#include <tuple>
#include <type_traits>

#include "core/cp932.h"
#include "qeldata/maze_map.h"
#include "qeldata/toml_fields.h"

namespace quorvath::qeldata {
namespace {

using Problems = std::vector<Problem>;

std::string Where(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// Texts whose bytes are not CP932 at all: the game would show them as
// replacement marks.
template <class Rec, std::size_t N>
void CheckTableTexts(const std::array<Rec, N>& table, const TableSource& src, Problems& out) {
  for (std::size_t i = 0; i < N; ++i) {
    const_cast<Rec&>(table[i]).Fields([&](const char* name, const auto& field) {  // only reads
      if constexpr (std::is_same_v<std::decay_t<decltype(field)>, DataString>) {
        if (!IsValidCp932(field.Cp932())) {
          out.push_back(
              src.At(static_cast<int>(i), name,
                     std::string(name) + " holds bytes that are not CP932 (the game shows \uFFFD)"));
        }
      }
    });
  }
}

void CheckTexts(const Content& c, Problems& out) {
  CheckTableTexts(c.Player->Roster, c.Sources.Roster, out);
  CheckTableTexts(c.Player->Monsters, c.Sources.Monsters, out);
  CheckTableTexts(c.Player->Items, c.Sources.Items, out);
  CheckTableTexts(c.Master->Spells, c.Sources.Spells, out);
  CheckTableTexts(c.Master->ChestTraps, c.Sources.ChestTraps, out);
}

// The shop and the catalogue walk the items from 1 up to the first unused
// one, and look an item up by its Code: the items in use must run from 1
// without gaps, each at the index its Code names.
void CheckItemCodes(const Content& c, Problems& out) {
  const auto& items = c.Player->Items;
  const TableSource& src = c.Sources.Items;
  int last = 0;
  for (int i = 0; i < kItemCount; ++i) {
    const Item& item = items[static_cast<std::size_t>(i)];
    if (IsBlank(item)) continue;
    last = i;
    if (item.Code != i) {
      out.push_back(src.At(i, "Code", "Code is " + std::to_string(item.Code) + "; it must equal the index"));
    }
  }
  for (int i = 1; i < last; ++i) {
    if (!IsBlank(items[static_cast<std::size_t>(i)])) continue;
    int end = i;
    while (end + 1 < last && IsBlank(items[static_cast<std::size_t>(end) + 1])) ++end;
    const std::string gap = i == end ? "item " + std::to_string(i) + " is"
                                     : "items " + std::to_string(i) + ".." + std::to_string(end) + " are";
    out.push_back({src.File, src.LineOf(end + 1),
                   gap + " missing, but item " + std::to_string(end + 1) +
                       " is in use: the items in use must run from 1 without gaps"});
    i = end;
  }
}

bool IsSpellName(const std::string& bytes) {
  if (bytes.empty()) return false;
  for (const char ch : bytes) {
    if (ch < 'A' || ch > 'Z') return false;
  }
  return true;
}

// The player types a spell's name to cast it, and SpellKnown keeps one flag
// per (school, level, slot): each spell needs its own.
void CheckSpells(const Content& c, Problems& out) {
  const TableSource& src = c.Sources.Spells;
  std::map<std::tuple<int, int, int>, int> taken;
  for (int i = 0; i < kSpellCount; ++i) {
    const Spell& s = c.Master->Spells[static_cast<std::size_t>(i)];
    if (IsBlank(s)) continue;
    if (!IsSpellName(s.Name.Cp932())) {
      out.push_back(src.At(i, "Name",
                           s.Name.Cp932().empty()
                               ? "the spell has no Name"
                               : "Name '" + s.Name.Utf8() + "' must be capital Latin letters A-Z only"));
    }
    bool placed = true;
    if (s.School != 0 && s.School != 1) {
      out.push_back(src.At(i, "School",
                           "School is " + std::to_string(s.School) + "; it must be 0 (mage) or 1 (priest)"));
      placed = false;
    }
    if (s.SpellLevel < 1 || s.SpellLevel > 9) {
      out.push_back(
          src.At(i, "SpellLevel", "SpellLevel is " + std::to_string(s.SpellLevel) + "; it must be 1..9"));
      placed = false;
    }
    if (s.KnowSlot < 0 || s.KnowSlot > 3) {
      out.push_back(src.At(i, "KnowSlot", "KnowSlot is " + std::to_string(s.KnowSlot) + "; it must be 0..3"));
      placed = false;
    }
    if (!placed) continue;
    const auto [it, fresh] = taken.emplace(std::tuple{s.School, s.SpellLevel, s.KnowSlot}, i);
    if (!fresh) {
      out.push_back(src.At(i, "KnowSlot",
                           "School " + std::to_string(s.School) + ", level " + std::to_string(s.SpellLevel) +
                               ", slot " + std::to_string(s.KnowSlot) + " is already spell " +
                               std::to_string(it->second)));
    }
  }
}

// A chest draws one of entries 1..20, and each trap kind's effect belongs to
// exactly one of them; the name is what the player types to disarm it.
void CheckChestTraps(const Content& c, Problems& out) {
  const TableSource& src = c.Sources.ChestTraps;
  const auto& traps = c.Master->ChestTraps;
  bool any = false;
  for (int i = 1; i < kChestTrapCount; ++i) any = any || !IsBlank(traps[static_cast<std::size_t>(i)]);
  if (!any) return;  // not written yet; the game has no chests then
  std::array<int, kChestTrapCount> owner{};
  for (int i = 1; i < kChestTrapCount; ++i) {
    const ChestTrap& t = traps[static_cast<std::size_t>(i)];
    if (t.TrapKind < 1 || t.TrapKind > 20) {
      out.push_back(
          src.At(i, "TrapKind", "TrapKind is " + std::to_string(t.TrapKind) + "; it must be 1..20"));
    } else if (owner[static_cast<std::size_t>(t.TrapKind)] != 0) {
      out.push_back(src.At(i, "TrapKind",
                           "TrapKind " + std::to_string(t.TrapKind) + " is already trap " +
                               std::to_string(owner[static_cast<std::size_t>(t.TrapKind)])));
    } else {
      owner[static_cast<std::size_t>(t.TrapKind)] = i;
    }
    if (t.TrapName.Cp932().empty()) out.push_back(src.At(i, "TrapName", "the trap has no TrapName"));
  }
  std::string missing;
  for (int kind = 1; kind <= 20; ++kind) {
    if (owner[static_cast<std::size_t>(kind)] == 0)
      missing += (missing.empty() ? "" : ", ") + std::to_string(kind);
  }
  if (!missing.empty()) out.push_back({src.File, 0, "no trap among entries 1..20 has TrapKind " + missing});
}

// Each group of an encounter is a monster that exists (how many of it come
// is the monster's own business, checked with the monster).
void CheckEncounters(const Content& c, Problems& out) {
  auto& m = *c.Master;
  const auto& monsters = c.Player->Monsters;
  for (int row = 0; row < kEncounterRows; ++row) {
    for (int group = 1; group <= 4; ++group) {
      const int no = m.Encounter(row, 2 + group);
      if (no == 0) continue;
      if (no < 0 || no >= kMonsterCount || monsters[static_cast<std::size_t>(no)].MonsterNo <= 0) {
        out.push_back(c.Sources.Encounters.At(row, "columns",
                                              "group " + std::to_string(group) + " is monster " +
                                                  std::to_string(no) + ", which does not exist"));
      }
    }
  }
}

// Walls and doors are four side bits; of the cell flags the game reads
// darkness (1) and teleport-proof (2) only.
void CheckMazeValues(const Content& c, Problems& out) {
  struct Layer {
    const char* Name;
    Integer Square::*Value;
    int Allowed;
    const char* Meaning;
  };
  static constexpr std::array<Layer, 3> kLayers = {{
      {"walls", &Square::Walls, 15, "is not a set of the four side bits (0..15)"},
      {"doors", &Square::Doors, 15, "is not a set of the four side bits (0..15)"},
      {"flags", &Square::Flags, 3, "holds more than darkness (1) and teleport-proof (2)"},
  }};
  for (int f = 0; f < kFloors; ++f) {
    const FloorSource& where = c.Sources.Floors[static_cast<std::size_t>(f)];
    for (const Layer& layer : kLayers) {
      int count = 0;
      int firstX = 0;
      int firstY = 0;
      Integer firstValue = 0;
      for (int y = 0; y < kFloorSide; ++y) {
        for (int x = 0; x < kFloorSide; ++x) {
          const Integer v = SquareAt(*c.Master, f, x, y).*layer.Value;
          if ((v & ~layer.Allowed) == 0) continue;
          if (count++ == 0) {
            firstX = x;
            firstY = y;
            firstValue = v;
          }
        }
      }
      if (count == 0) continue;
      std::string message = "square " + Where(firstX, firstY) + ": " + layer.Name + " value " +
                            std::to_string(firstValue) + " " + layer.Meaning;
      if (count > 1) message += " (and so do " + std::to_string(count - 1) + " more squares of this floor)";
      out.push_back({where.File, where.LineOf(firstX, firstY), message});
    }
  }
}

using ContentCheck = void (*)(const Content&, Problems&);

// Every rule, in the order its problems are listed.
constexpr std::array<ContentCheck, 18> kContentChecks = {
    &CheckTexts,           &CheckItemCodes,     &CheckSpells,       &CheckChestTraps,     &CheckEncounters,
    &CheckEncounterRows,   &CheckMonsters,      &CheckMazeValues,   &CheckReachability,   &CheckEventSquares,
    &CheckEventReferences, &CheckSpellBook,     &CheckSpellEffects, &CheckChestTrapNames, &CheckNamedItems,
    &CheckItemFields,      &CheckFusionRecipes, &CheckStringTable,
};

}  // namespace

std::vector<Problem> CheckContent(const Content& content) {
  Problems problems;
  for (const ContentCheck check : kContentChecks) check(content, problems);
  return problems;
}

}  // namespace quorvath::qeldata
