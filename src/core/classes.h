#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/records.h"

namespace quorvath {

// The six attributes in the order the bonus screen lists them:
// 0 力, 1 知恵, 2 信仰心, 3 生命力, 4 素早さ, 5 運.
using Attributes = std::array<Integer, 6>;
inline constexpr int kAttributeCount = 6;

// The class codes: one bit each, so that an item's class mask can test them.
inline constexpr Integer kClassFighter = 1;
inline constexpr Integer kClassWizard = 2;
inline constexpr Integer kClassCleric = 4;
inline constexpr Integer kClassThief = 8;
inline constexpr Integer kClassSage = 16;
inline constexpr Integer kClassBard = 32;
inline constexpr Integer kClassValkyrie = 128;
inline constexpr Integer kClassSamurai = 256;
inline constexpr Integer kClassLord = 512;
inline constexpr Integer kClassNinja = 1024;
inline constexpr Integer kClassOnmyoji = 8192;
inline constexpr Integer kClassKunoichi = 16384;

// An admission rule open to every alignment or both sexes.
inline constexpr int kAnyCode = -1;

// The spell lists.
inline constexpr int kNoSpellList = -1;
inline constexpr int kMageList = 0;
inline constexpr int kPriestList = 1;

// Everything the game knows about one class, in one row.
struct ClassInfo {
  Integer code = 0;
  const char* abbrev = "";  // "Ｆｉｇ" and so on; "" for the codes without one
  int nameText = 0;         // string-table text of the name the lists show; 0 for none
  bool offered = false;     // creation and the class change list it
  // Who is admitted: every attribute at least its minimum, and the alignment
  // and sex in these sets.
  Attributes minimum{};
  int alignments = kAnyCode;
  int sexes = kAnyCode;
  // What the class change sets (0 leaves the attribute as it was).
  Attributes changeSets{};
  // The die of one level's hit points, gained or lost:
  // 生命力 * dieTimes / dieOver + dieAdd sides.
  int dieTimes = 1;
  int dieOver = 1;
  int dieAdd = 2;
  // A new character's hit points: 1d(生命力 / startOver) + startBonus.
  int startOver = 1;
  int startBonus = 5;
  // Swings per round: Level / swingEvery + swingBase, at most swingMost;
  // a class without a row swings 0 times.
  int swingEvery = 0;
  int swingBase = 0;
  int swingMost = 0;
  // The list a new member of the class learns its first spells from.
  int firstSpells = kNoSpellList;
  bool mayHide = false;
  Long dispelAbove = INT32_MAX;  // dispels above this level
  bool mayIdentify = false;
  bool mayAppraise = false;
  // A gift the class keeps whatever it wears: full resistance to this
  // attribute (0 none), the ninja's bare-handed flag.
  int resists = 0;
  bool ninja = false;
};

// The fifteen class rows: the twelve offered, in the order the class lists
// show them, then the three codes that only other rules know (64, 2048, 4096).
const std::array<ClassInfo, 15>& ClassTable();

// The row of a class code; nullptr for a value that is not one class bit.
const ClassInfo* FindClass(int code);

// The class's name as the lists show it ("戦士", ...); "" for a code
// without one.
std::string ClassName(int code);

// Swings per round of melee for a class at a level; 0 for an unknown class.
int SwingsPerRound(int code, Long level);

// Whether the class may hide, or dispel at this level.
bool MayHide(int code);
bool MayDispel(int code, Long level);

// The gifts the class gives whatever is worn (see ClassInfo::resists, ninja).
void ApplyClassGifts(Character& c);

}  // namespace quorvath
