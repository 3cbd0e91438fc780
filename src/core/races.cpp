/*
 * Keeps the fixed race table and finds rows in it by race code. ApplyRaceGifts uses FindRace to
 * copy a race's born protections into the character's resistance entries.
 */
#include "core/races.h"

namespace quorvath {

const std::array<RaceInfo, 10>& RaceTable() {
  // A function-local static is built on the first call and lives for the whole program, so the
  // pointers FindRace returns stay valid. Each code is a single bit, so a combined value such as 3
  // matches no row and yields nullptr.
  static const std::array<RaceInfo, 10> table{{
      {1, "人間", {8, 8, 6, 8, 9, 7}, 10, {{{10, 0}}}},
      {2, "エルフ", {6, 10, 10, 6, 9, 8}, 12, {{{10, 3}}}},
      {4, "ドワーフ", {10, 5, 9, 10, 6, 6}, 10, {{{10, 1}}}},
      {8, "ノーム", {7, 7, 10, 8, 8, 8}, 10, {{{10, 1}}}},
      {16, "ホビット", {5, 7, 6, 7, 10, 15}, 9, {{{10, 0}}}},
      {32, "フェアリー", {2, 11, 11, 2, 10, 10}, 6, {{{10, 5}}}},
      {64, "ドラゴン", {10, 7, 6, 7, 10, 6}, 10, {{{10, 1}}}},
      {128, "悪魔", {9, 9, 5, 10, 7, 7}, 10, {{{9, 100}}}},
      {256, "天使", {8, 7, 9, 8, 7, 10}, 9, {{{10, 100}, {8, 100}}}},
      {512, "", {10, 10, 10, 10, 10, 10}, 10, {{{12, 100}, {13, 100}, {17, 100}}}},
  }};
  return table;
}

const RaceInfo* FindRace(int code) {
  for (const RaceInfo& row : RaceTable()) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

void ApplyRaceGifts(Character& c) {
  const RaceInfo* row = FindRace(c.Race);
  if (row == nullptr) return;
  // Pairs whose entry is 0 are skipped. A value of 0 still overwrites, so the first row sets
  // Resist[10] to 0.
  for (const auto& [entry, value] : row->gifts) {
    if (entry > 0) c.Resist[static_cast<std::size_t>(entry)] = value;
  }
}

}  // namespace quorvath
