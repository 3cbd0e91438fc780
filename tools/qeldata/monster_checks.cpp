#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qeldata/checks.h"
#include "qeldata/toml_fields.h"

namespace quorvath::qeldata {
namespace {

using Problems = std::vector<Problem>;

constexpr int kFastest = 50;  // the initiative passes count down from here

bool MonsterInUse(const Content& c, int no) {
  return no >= 1 && no < kMonsterCount && c.Player->Monsters[static_cast<std::size_t>(no)].MonsterNo > 0;
}

bool ItemInUse(const Content& c, int no) {
  return no >= 1 && no < kItemCount && c.Player->Items[static_cast<std::size_t>(no)].Code >= 1;
}

std::string DiceText(const std::array<Integer, 3>& d) {
  return std::to_string(d[0]) + "d" + std::to_string(d[1]) + (d[2] < 0 ? "" : "+") + std::to_string(d[2]);
}

// The least and the most a roll of the dice can give.
std::pair<long long, long long> DiceRange(const std::array<Integer, 3>& d) {
  const long long n = d[0];
  const long long s = d[1];
  return {n * (s > 0 ? 1 : 0) + d[2], n * s + d[2]};
}

int Cell(const MasterTables& m, int row, int column) {
  return m.EncounterTable[static_cast<std::size_t>(row + kEncounterRows * column)];
}

bool AnyRowGroup(const MasterTables& m, int row) {
  for (int group = 1; group <= 4; ++group) {
    if (Cell(m, row, 2 + group) != 0) return true;
  }
  return false;
}

bool RowInUse(const MasterTables& m, int row) {
  for (int col = 1; col < kEncounterColumns; ++col) {
    if (Cell(m, row, col) != 0) return true;
  }
  return false;
}

void CheckMonster(const Content& c, int no, Problems& out) {
  const TableSource& src = c.Sources.Monsters;
  const Monster& mon = c.Player->Monsters[static_cast<std::size_t>(no)];
  if (mon.MonsterNo != no) {
    out.push_back(src.At(no, "MonsterNo",
                         "MonsterNo is " + std::to_string(mon.MonsterNo) +
                             "; it must equal the index, which the encounter rows name"));
  }
  if (mon.Name.Cp932().empty()) out.push_back(src.At(no, "Name", "the monster has no Name"));
  if (mon.UnidentifiedName.Cp932().empty()) {
    out.push_back(
        src.At(no, "UnidentifiedName", "the monster has no UnidentifiedName (shown until it is identified)"));
  }
  const auto [fewest, most] = DiceRange(mon.GroupDice);
  if (mon.GroupDice[0] < 0 || mon.GroupDice[1] < 0 || fewest < 1 || most > 9) {
    out.push_back(src.At(no, "GroupDice",
                         "GroupDice " + DiceText(mon.GroupDice) + " gives " + std::to_string(fewest) + ".." +
                             std::to_string(most) + " in a group; a group is 1..9 monsters"));
  }
  const auto [leastHP, mostHP] = DiceRange(mon.HPDice);
  if (mon.HPDice[0] < 0 || mon.HPDice[1] < 0 || leastHP < 1 || mostHP > INT32_MAX) {
    out.push_back(src.At(no, "HPDice",
                         "HPDice " + DiceText(mon.HPDice) + " gives " + std::to_string(leastHP) +
                             " hit points at worst; every monster needs at least 1"));
  }
  if (mon.Agility < 1 || mon.Agility > kFastest) {
    out.push_back(src.At(
        no, "Agility",
        "Agility (speed) is " + std::to_string(mon.Agility) + "; it must be 1.." + std::to_string(kFastest)));
  }
  for (const auto& [field, item] :
       {std::pair{"CommonItem", mon.CommonItem}, std::pair{"RareItem", mon.RareItem}}) {
    if (item != 0 && !ItemInUse(c, item)) {
      out.push_back(src.At(
          no, field,
          std::string(field) + " " + std::to_string(item) + " is not an item in use (0 carries nothing)"));
    }
  }
  std::vector<std::pair<std::string, int>> chances = {
      {"SpellChance", mon.SpellChance}, {"BreathChance", mon.BreathChance}, {"FleeChance", mon.FleeChance},
      {"HelpChance", mon.HelpChance},   {"FateChance", mon.FateChance},
  };
  for (std::size_t i = 0; i < mon.ExtraAttack.size(); ++i)
    chances.emplace_back("ExtraAttack[" + std::to_string(i) + "]", mon.ExtraAttack[i]);
  for (const auto& [field, value] : chances) {
    if (value < 0 || value > 100) {
      const std::string name = field.substr(0, field.find('['));
      out.push_back(
          src.At(no, name, field + " is " + std::to_string(value) + "; it is a percentage, 0..100"));
    }
  }
  // A breath names its element in the word the message uses: fire, cold or
  // lightning.
  if (mon.BreathChance > 0 && (mon.Unknown5 < 2 || mon.Unknown5 > 4)) {
    out.push_back(src.At(no, "Unknown5",
                         "the monster breathes (BreathChance " + std::to_string(mon.BreathChance) +
                             "), but its breath attribute Unknown5 is " + std::to_string(mon.Unknown5) +
                             "; it must be 2 (fire), 3 (cold) or 4 (lightning)"));
  }
}

}  // namespace

// Each monster in use can take its place in a battle: named, with a group
// of 1..9, hit points, a speed the rounds reach, loot that exists.
void CheckMonsters(const Content& c, Problems& out) {
  for (int no = 1; no < kMonsterCount; ++no) {
    if (MonsterInUse(c, no)) CheckMonster(c, no, out);
  }
}

// The rows as the battle reads them: a random encounter draws a number
// from its floor's rows and reads the row of that number, an event battle
// is looked up by its number the same way (the event checks hold each
// group an event or the engine's meeting fights to its row).
void CheckEncounterRows(const Content& c, Problems& out) {
  const MasterTables& m = *c.Master;
  const TableSource& src = c.Sources.Encounters;
  std::array<bool, kFloors> floorHasRows{};
  for (int row = 1; row < kEncounterRows; ++row) {
    if (!RowInUse(m, row)) continue;
    const int number = Cell(m, row, 1);
    const int floor = Cell(m, row, 2);
    if (number != row) {
      out.push_back(src.At(row, "columns",
                           "the encounter number (column 1) is " + std::to_string(number) +
                               "; it must equal the row's index, which is the row the battle reads"));
    }
    if (floor < 0 || floor >= kFloors) {
      out.push_back(
          src.At(row, "columns", "the floor (column 2) is " + std::to_string(floor) + "; it must be 0..15"));
    }
    if (!AnyRowGroup(m, row)) {
      out.push_back(src.At(row, "columns", "the row names no monster in groups 1..4"));
    } else if (floor > 0 && floor < kFloors) {
      floorHasRows[static_cast<std::size_t>(floor)] = true;
    }
  }
  bool anyMonster = false;
  for (int no = 1; no < kMonsterCount && !anyMonster; ++no) anyMonster = MonsterInUse(c, no);
  if (!anyMonster) return;  // no bestiary yet: the game has no battles then

  for (int floor = 1; floor < kFloors; ++floor) {
    if (!floorHasRows[static_cast<std::size_t>(floor)]) {
      out.push_back({src.File, 0, "floor " + std::to_string(floor) + " has no random encounter rows"});
    }
  }
}

}  // namespace quorvath::qeldata
