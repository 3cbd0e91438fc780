#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The sheet's captions (the labels lbl) in their order; lblStatu(i) holds
// the value of lbl(i). Then come the two spell-point rows and the hit points.
inline constexpr std::array<const char*, 19> kSheetCaptions{
    "状態", "Marks",  "Ａ・Ｃ",     "Ｒｉｐ",       "年齢",        "Gold",   "EXP",
    "性別", "種族",   "属性＆職業", "LV",           "運",          "素早さ", "力",
    "知恵", "信仰心", "生命力",     "Ｗｉｚａｒｄ", "Ｃｌｅｒｉｃ"};

// Where each value sits in StatusSheet::values.
enum SheetValue : int {
  kSheetStatus,
  kSheetMarks,
  kSheetAC,
  kSheetRip,
  kSheetAge,
  kSheetGold,
  kSheetExp,
  kSheetSex,
  kSheetRace,
  kSheetClass,
  kSheetLevel,
  kSheetLuck,
  kSheetAgility,
  kSheetStr,
  kSheetIQ,
  kSheetPiety,
  kSheetVitality,
  kSheetWizardPoints,
  kSheetClericPoints,
  kSheetHP,
  kSheetValueCount,
};

// One character's sheet, as its labels show it.
struct StatusSheet {
  std::string windowCaption;  // the name
  std::string frameCaption;   // the name, after the 〈Ψ〉 mark once it is earned
  std::array<std::string, kSheetValueCount> values;
};

// The sheet of the character at `rosterIndex`. Works out BattleAC first (the
// party's shields count in battle), so the party panel shows it too.
StatusSheet DrawSheet(Game& game, int rosterIndex);

// The item list: the slots are closed up first, then one line per item,
// "01:" and the slot's mark and name, the slot number as data.
std::vector<ListLine> ItemListLines(Game& game, int rosterIndex);

// One label of the spell book: its index (level × 10 + number), the spell's
// name and whether the character knows it.
struct SpellLabel {
  int index = 0;
  std::string name;
  bool known = false;
};

// The 27 labels of one list of the spell book: list 0 wizard (lblWiz), list 1
// cleric (lblCur), levels 1..9, spells 1..3 of each level.
std::vector<SpellLabel> SpellBook(const Game& game, int rosterIndex, int list);

}  // namespace quorvath
