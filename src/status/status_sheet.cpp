/*
 * Builds what the status window shows for one roster character: the sheet's value strings, the
 * item list lines and the labels of both spell books. DrawSheet and ItemListLines change the game
 * as they read it. The first stores BattleAC and the second closes up the item slots, so both take
 * a mutable Game, while SpellBook only reads. An index outside the roster gives an empty sheet or
 * list, but SpellBook still lists all 27 spells, each marked unknown.
 */
#include "status/status_sheet.h"

#include "core/helpers.h"
#include "core/party.h"
#include "core/text.h"

namespace quorvath {
namespace {

// Roster index 0 never counts as a character here; the accepted range is 1..kRosterSize-1.
bool ValidCharacter(int k) { return k >= 1 && k < kRosterSize; }

constexpr std::array<const char*, 27> kWizardSpells{
    "HYDE",   "GLAY",     "MAPKIT",     "GLAYLA",    "DIL",        "DAMDO",     "MOLIGAN",
    "GLAYGA", "FELS",     "BENOM",      "GLAYDA",    "LYBNA",      "MAMOLIGAN", "RESMETAL",
    "DAWELS", "ZILFIS",   "GALATU",     "DETHMETAL", "HEBYMETAL",  "LOCKCALL",  "DIRKIT",
    "EDEN",   "HOBRECHT", "DALNIFOLSE", "ALUMAGE",   "DALNIFOLTO", "YHVH"};
constexpr std::array<const char*, 27> kClericSpells{
    "BRES",    "FEARERS",  "MAC",      "DISBA",   "SEIRENS", "AM",     "IDENT",   "POISORES",   "LABRES",
    "SARCHES", "PARABRES", "CONERS",   "DABRES",  "FLDLOCK", "HUMU",   "DALYBNA", "GALIANHUMU", "ANTILOCK",
    "INSPER",  "WARLOCK",  "CELEBRES", "ALLBRES", "RES",     "ADEOSU", "ULUTEMA", "DETH",       "BRESTEAL"};

// Nine spell levels' points of one list, "3 / 0 / 0 / ...".
std::string PointsRow(Character& c, int list) {
  std::string row;
  for (int level = 1; level <= 9; ++level) {
    // The separator goes before every level but the first, so the row never ends in a slash.
    if (level > 1) row += " / ";
    row += std::to_string(c.Points(list, level));
  }
  return row;
}

}  // namespace

StatusSheet DrawSheet(Game& game, int rosterIndex) {
  StatusSheet sheet;
  if (!ValidCharacter(rosterIndex)) return sheet;
  Character& c = game.Roster[At(rosterIndex)];
  // The 0x80 bit is tested first, so with both bits set the larger cut wins: AC 4 becomes BattleAC
  // -1, not 1.
  if ((game.PartyEffects & 0x80) != 0) {
    c.BattleAC = c.AC - 5;
  } else if ((game.PartyEffects & 0x40) != 0) {
    c.BattleAC = c.AC - 3;
  } else {
    c.BattleAC = c.AC;
  }
  sheet.windowCaption = c.Name.Utf8();
  sheet.frameCaption = ((c.EventMarks & 0x10) != 0 ? "  〈Ψ〉" : "") + c.Name.Utf8();
  auto& v = sheet.values;
  v[kSheetStatus] = StatusWord(c.Status);
  v[kSheetMarks] = std::to_string(c.Marks);
  v[kSheetAC] = std::to_string(c.AC);
  v[kSheetRip] = std::to_string(c.Rip);
  v[kSheetAge] = std::to_string(c.Age);
  v[kSheetGold] = std::to_string(c.Gold);
  v[kSheetExp] = std::to_string(c.Exp);
  // Any Sex value other than 1 shows as 女.
  v[kSheetSex] = c.Sex == 1 ? "男" : "女";
  v[kSheetRace] = RaceAbbrev(c.Race);
  v[kSheetClass] = ClassAbbrev(c.Alignment, c.Class);
  v[kSheetLevel] = std::to_string(c.Level);
  v[kSheetLuck] = std::to_string(c.Luck);
  v[kSheetAgility] = std::to_string(c.Agility);
  v[kSheetStr] = std::to_string(c.Str);
  v[kSheetIQ] = std::to_string(c.IQ);
  v[kSheetPiety] = std::to_string(c.Piety);
  v[kSheetVitality] = std::to_string(c.Vitality);
  v[kSheetWizardPoints] = PointsRow(c, 0);
  v[kSheetClericPoints] = PointsRow(c, 1);
  v[kSheetHP] = "ＨＰ" + FormatNumberMask(c.HP, "@@@@@@@@") + " /" + FormatNumberMask(c.MaxHP, "@@@@@@@@");
  return sheet;
}

std::vector<ListLine> ItemListLines(Game& game, int rosterIndex) {
  std::vector<ListLine> lines;
  if (!ValidCharacter(rosterIndex)) return lines;
  // CompactItems works on game.CurChar, so the asked-for character is swapped in for the call and
  // the shown one is put back at once.
  const Integer keep = game.CurChar;
  game.CurChar = static_cast<Integer>(rosterIndex);
  CompactItems(game);
  game.CurChar = keep;
  // The belongings panel of the pickers words each slot the same way; the
  // sheet's list only adds which slot a line stands for.
  const std::vector<std::string> texts = BelongingsLines(game, rosterIndex);
  const Character& c = game.Roster[At(rosterIndex)];
  std::size_t line = 0;
  // The n-th text is paired with the n-th slot holding a valid id; slots without one take no text,
  // and the loop stops early if the texts run out.
  for (int slot = 1; slot <= 12 && line < texts.size(); ++slot) {
    const int id = c.ItemId[At(slot)];
    if (id <= 0 || id >= kItemCount) continue;
    lines.push_back({texts[line++], slot});
  }
  return lines;
}

std::vector<SpellLabel> SpellBook(const Game& game, int rosterIndex, int list) {
  std::vector<SpellLabel> labels;
  const auto& names = list == 0 ? kWizardSpells : kClericSpells;
  // Any list other than 0 reads the cleric names and the cleric flags.
  const int t = list == 0 ? 0 : 1;
  for (int level = 1; level <= 9; ++level) {
    for (int number = 1; number <= 3; ++number) {
      // SpellKnown(t, level, number), as Character::Known reads it.
      const bool known = ValidCharacter(rosterIndex) &&
                         game.Roster[At(rosterIndex)].SpellKnown[At(t + 3 * level + 30 * number)] != 0;
      // Worked case for wizard level 2, spell 3: index 23, name entry (2-1)*3+3-1 = 5, and the
      // known flag at 0 + 6 + 90 = 96 (97 for the cleric list).
      labels.push_back({level * 10 + number, names[At((level - 1) * 3 + number - 1)], known});
    }
  }
  return labels;
}

}  // namespace quorvath
