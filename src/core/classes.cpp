/*
 * Builds the table of class rows once, on first use, and answers class questions from it.
 * BuildTable lists each class with its admission rules, then overwrites the ClassInfo defaults for
 * hit dice, starting HP, swings and gifts row by row. FindClass scans that table by code. The
 * other functions read one field of the found row and answer 0, false, empty or nothing for a code
 * that is not in the table.
 */
#include "core/classes.h"

#include <algorithm>

#include "core/string_table.h"

namespace quorvath {
namespace {

// Short names for the rows below.
constexpr int kAny = kAnyCode;
constexpr int kMage = kMageList;
constexpr int kPriest = kPriestList;
// Lower than any other level, so a row with this dispelAbove passes MayDispel at every level but
// this one.
constexpr Long kAlways = INT32_MIN;
// The three codes only other rules know; no list names them.
constexpr Integer kCode64 = 64;
constexpr Integer kCode2048 = 2048;
constexpr Integer kCode4096 = 4096;

// A row is offered exactly when it has a name text, which keeps the three unnamed codes out of
// creation and class change.
ClassInfo Row(Integer code, const char* abbrev, int nameText, Attributes minimum, int alignments, int sexes,
              Attributes changeSets) {
  ClassInfo row;
  row.code = code;
  row.abbrev = abbrev;
  row.nameText = nameText;
  row.offered = nameText != 0;
  row.minimum = minimum;
  row.alignments = alignments;
  row.sexes = sexes;
  row.changeSets = changeSets;
  return row;
}

ClassInfo& Die(ClassInfo& row, int times, int over, int add) {
  row.dieTimes = times;
  row.dieOver = over;
  row.dieAdd = add;
  return row;
}

std::array<ClassInfo, 15> BuildTable() {
  // The three unnamed codes get all-zero minimums and change sets and accept any alignment or sex.
  std::array<ClassInfo, 15> t{
      Row(kClassFighter, "Ｆｉｇ", 1100, {12, 0, 0, 0, 0, 0}, kAny, kAny, {12, 0, 0, 0, 0, 0}),
      Row(kClassWizard, "Ｗｉｚ", 1101, {0, 12, 0, 0, 0, 0}, kAny, kAny, {0, 12, 0, 0, 0, 0}),
      Row(kClassCleric, "Ｃｌｅ", 1102, {0, 0, 12, 0, 0, 0}, 1 | 4, kAny, {0, 0, 12, 0, 0, 0}),
      Row(kClassThief, "Ｔｈｉ", 1103, {0, 0, 0, 0, 12, 0}, 2 | 4, kAny, {0, 0, 0, 0, 12, 0}),
      Row(kClassSage, "Ｓａｇ", 1105, {0, 12, 12, 0, 0, 0}, 1 | 4, kAny, {0, 12, 12, 0, 0, 0}),
      Row(kClassValkyrie, "Ｖａｌ", 1104, {11, 0, 12, 11, 12, 0}, 2, 2, {11, 0, 12, 11, 12, 0}),
      Row(kClassSamurai, "Ｓａｍ", 1106, {14, 12, 0, 14, 12, 0}, 1 | 2, kAny, {14, 12, 0, 14, 12, 0}),
      Row(kClassLord, "Ｌｏｒ", 1107, {15, 11, 15, 12, 13, 13}, 1, kAny, {15, 11, 15, 12, 13, 13}),
      Row(kClassNinja, "Ｎｉｎ", 1108, {15, 15, 15, 15, 15, 15}, 4, kAny, {15, 15, 15, 15, 15, 15}),
      Row(kClassBard, "Ｂａｒ", 3017, {0, 12, 0, 0, 12, 10}, 1 | 2, kAny, {0, 12, 0, 0, 12, 12}),
      Row(kClassOnmyoji, "Ｙｉｎ", 3018, {0, 0, 12, 0, 12, 10}, 2 | 4, kAny, {0, 0, 12, 0, 12, 12}),
      Row(kClassKunoichi, "Ｋｕｎ", 3019, {16, 0, 0, 0, 16, 0}, 1 | 4, kAny, {16, 0, 0, 0, 16, 0}),
      Row(kCode64, "", 0, {}, kAny, kAny, {}),
      Row(kCode2048, "", 0, {}, kAny, kAny, {}),
      Row(kCode4096, "", 0, {}, kAny, kAny, {}),
  };
  auto row = [&t](int code) -> ClassInfo& {
    std::size_t i = 0;
    while (i + 1 < t.size() && t[i].code != code) ++i;
    return t[i];
  };
  // Level hit-point dice.
  Die(row(kClassFighter), 1, 1, 3);
  // Example with 生命力 15: Fighter gets 15 * 1 / 1 + 3 = 18 sides and Wizard 15 * 2 / 3 + 0 = 10.
  // Cleric, Valkyrie, Samurai and Lord keep the default 15 + 2 = 17.
  Die(row(kCode2048), 1, 1, 3);
  Die(row(kClassWizard), 2, 3, 0);
  Die(row(kClassSage), 2, 3, 0);
  for (int code : {kClassThief, kClassNinja, kClassKunoichi}) Die(row(code), 1, 1, 0);
  for (int code : {kClassBard, kCode64, kCode4096, kClassOnmyoji}) Die(row(code), 1, 1, 1);
  // A new character's hit points.
  for (int code : {kClassWizard, kClassSage, kCode64}) {
    // Example with 生命力 16: 1d(16 / 2) + 1 = 1d8 + 1, while a row left at the defaults starts at
    // 1d16 + 5.
    row(code).startOver = 2;
    row(code).startBonus = 1;
  }
  for (int code : {kClassThief, kClassBard, kClassNinja, kClassOnmyoji}) row(code).startBonus = 1;
  for (int code : {kClassSamurai, kCode2048, kClassKunoichi}) row(code).startBonus = 10;
  // Swings per round.
  auto swings = [&row](int code, int every, int base, int most) {
    row(code).swingEvery = every;
    row(code).swingBase = base;
    row(code).swingMost = most;
  };
  // Example for these rows: level 12 gives 12 / 5 + 1 = 3 swings, and level 45 or more reaches the
  // cap of 10.
  for (int code : {kClassFighter, kClassThief, kClassValkyrie, kClassLord, kClassKunoichi})
    swings(code, 5, 1, 10);
  for (int code : {kClassWizard, kClassSage}) swings(code, 7, 1, 6);
  for (int code : {kClassCleric, kClassBard, kClassOnmyoji}) swings(code, 6, 1, 7);
  // The three unnamed codes get no swing rule, so SwingsPerRound answers 0 for them.
  swings(kClassSamurai, 5, 1, 12);
  // The ninja starts one swing ahead: level 12 gives 4.
  swings(kClassNinja, 5, 2, 12);
  // Magic and the other gifts.
  row(kClassWizard).firstSpells = kMage;
  row(kClassSage).firstSpells = kMage;
  row(kClassCleric).firstSpells = kPriest;
  for (int code : {kClassThief, kClassBard, kClassNinja}) row(code).mayHide = true;
  // Lord and Valkyrie dispel from level 10; every other row keeps the header's INT32_MAX limit.
  row(kClassCleric).dispelAbove = kAlways;
  row(kClassLord).dispelAbove = 9;
  row(kClassValkyrie).dispelAbove = 9;
  row(kClassSage).mayIdentify = true;
  row(kClassOnmyoji).mayIdentify = true;
  row(kClassSage).mayAppraise = true;
  // ApplyClassGifts turns this into Resist[12] = 100 for a samurai.
  row(kClassSamurai).resists = 12;
  row(kClassNinja).ninja = true;
  return t;
}

}  // namespace

const std::array<ClassInfo, 15>& ClassTable() {
  // Built on the first call and kept for the program's lifetime; every pointer FindClass returns
  // points into it.
  static const std::array<ClassInfo, 15> table = BuildTable();
  return table;
}

const ClassInfo* FindClass(int code) {
  for (const ClassInfo& row : ClassTable()) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

std::string ClassName(int code) {
  const ClassInfo* row = FindClass(code);
  return row != nullptr && row->nameText != 0 ? StringText(row->nameText) : std::string();
}

int SwingsPerRound(int code, Long level) {
  const ClassInfo* row = FindClass(code);
  if (row == nullptr || row->swingEvery == 0) return 0;
  // Division truncates before the cap: a Samurai at level 23 gets 23 / 5 + 1 = 5.
  return static_cast<int>(std::min<Long>(level / row->swingEvery + row->swingBase, row->swingMost));
}

bool MayHide(int code) {
  const ClassInfo* row = FindClass(code);
  return row != nullptr && row->mayHide;
}

bool MayDispel(int code, Long level) {
  const ClassInfo* row = FindClass(code);
  // The comparison is strict: a Lord at level 9 cannot dispel, and at level 10 can.
  return row != nullptr && level > row->dispelAbove;
}

void ApplyClassGifts(Character& c) {
  const ClassInfo* row = FindClass(c.Class);
  if (row == nullptr) return;
  // Writes straight into the character's resistances and flag; a row without gifts leaves both
  // untouched.
  if (row->resists != 0) c.Resist[static_cast<std::size_t>(row->resists)] = 100;
  if (row->ninja) c.NinjaFlag = -1;
}

}  // namespace quorvath
