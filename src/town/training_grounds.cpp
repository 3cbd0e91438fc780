#include "town/training_grounds.h"

#include <algorithm>
#include <array>

#include "core/data_files.h"
#include "core/helpers.h"
#include "core/menu_keys.h"
#include "core/roster_window.h"
#include "core/save_point.h"
#include "core/scenes.h"
#include "core/string_table.h"
#include "status/equipment.h"
#include "town/creation.h"

namespace quorvath {
namespace {

constexpr std::array<const char*, 7> kMenu{
    "C)キ ャ ラ ク タ ー を 作 る",
    "I)キ ャ ラ ク タ ー を 見 る",
    "D)キ ャ ラ ク タ ー を 消 す",
    "R)並 び 替 え る",
    "N)名 前 を 変 え る",
    "G)職 業 を 変 え る ",
    "L)町 外 れ",
};
constexpr int kLeaveLine = 6;
constexpr int kMaxCharacters = kRosterSize - 1;

int UsedSlots(const Game& game) {
  int used = 0;
  for (int k = 1; k < kRosterSize; ++k) {
    if (game.Roster[static_cast<std::size_t>(k)].Id >= 1) ++used;
  }
  return used;
}

// A slot nobody uses is made blank again before the roster is shown, so that
// no leftover of an old record can surface later.
void BlankEmptySlots(Game& game) {
  for (int k = 1; k < kRosterSize; ++k) {
    Character& c = game.Roster[static_cast<std::size_t>(k)];
    if (c.Id < 1) c = game.Roster[0];
  }
}

// A new class starts with nothing worn, and the "cannot use" mark follows
// the new class both ways, so an item the new class may use is not left
// locked away. Only the slots change here: the armour class and the earlier
// class's gifts are the class change's own business.
void ReassessItems(Game& game, int rosterIndex) {
  Character& c = game.Roster[static_cast<std::size_t>(rosterIndex)];
  for (std::size_t slot = 1; slot <= 12; ++slot) {
    if (c.ItemId[slot] >= 1 && c.ItemId[slot] < kItemCount) c.ItemState[slot] &= ~kSlotWornMask;
  }
  RefreshUsableMarks(game, rosterIndex);
}

// Spell points follow the spells known: as many points at a level as spells
// known there.
void RecountSpellPoints(Character& c) {
  for (int list = 0; list <= 1; ++list) {
    for (int level = 1; level <= 9; ++level) {
      Integer known = 0;
      for (int spell = 1; spell <= 3; ++spell) {
        if (c.Known(list, level, spell) != 0) ++known;
      }
      c.Points(list, level) = known;
      c.MaxPoints(list, level) = known;
    }
  }
}

// A fresh start in a spell-casting class: level-1 points from 知恵, then at
// least one level-1 spell.
void FirstSpellsOfNewClass(Game& game, Character& c, int list) {
  const auto points = static_cast<Integer>(game.Roll(1, c.IQ / 4, 1));
  c.Points(list, 1) = points;
  c.MaxPoints(list, 1) = points;
  LearnFirstSpells(game, c, list);
}

// What each class sets on the attributes it starts from, and its gifts.
void ApplyClassSettings(Game& game, Character& c) {
  const ClassInfo* row = FindClass(c.Class);
  if (row == nullptr) return;
  Attributes values = AttributesOf(c);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (row->changeSets[i] != 0) values[i] = row->changeSets[i];
  }
  SetAttributes(c, values);
  if (row->ninja) c.AC = 8;
  ApplyClassGifts(c);
  // The first spell points come from the character's own 知恵 as the new
  // class leaves it.
  if (row->firstSpells != kNoSpellList) FirstSpellsOfNewClass(game, c, row->firstSpells);
}

}  // namespace

std::vector<ListLine> TrainingMenuLines() {
  std::vector<ListLine> lines;
  for (std::size_t i = 0; i < kMenu.size(); ++i) lines.push_back({kMenu[i], static_cast<int>(i)});
  return lines;
}

int TrainingLineForKey(int key) { return MenuLineForKey(TrainingMenuLines(), key, kLeaveLine); }

TrainingOutcome RunTrainingGrounds(Game& game, Ui& ui, int line) {
  switch (line) {
    case 0:
      if (UsedSlots(game) >= kMaxCharacters) {
        Say(ui, "これ以上作れませんよ");
        return TrainingOutcome::kStay;
      }
      return TrainingOutcome::kCreate;
    case 1:
      BlankEmptySlots(game);
      if (UsedSlots(game) == 0) {
        Say(ui, "キャラクターはいません", "キャラクターを見る");
      } else {
        PickRosterCharacter(game, ui, RosterMode::kStatus);
      }
      return TrainingOutcome::kStay;
    case 2:
      PickRosterCharacter(game, ui, RosterMode::kDelete);
      SaveGameData(game);
      return TrainingOutcome::kStay;
    case 3:
      BlankEmptySlots(game);
      if (UsedSlots(game) < 2) {
        Say(ui, "並び替えるキャラクターがいません", "並び替える");
      } else {
        PickRosterCharacter(game, ui, RosterMode::kMove);
      }
      return TrainingOutcome::kStay;
    case 4:
      PickRosterCharacter(game, ui, RosterMode::kRename);
      SaveGameData(game);
      return TrainingOutcome::kStay;
    case 5: return TrainingOutcome::kClassChange;
    case kLeaveLine:
      ui.ShowPlace(Place::kCastleTown);
      ui.PlayScene(kSceneCastleTown);
      return TrainingOutcome::kLeft;
    default: return TrainingOutcome::kStay;
  }
}

std::optional<ClassChange> BeginClassChange(Game& game, Ui& ui) {
  const bool anyone = std::any_of(game.Roster.begin() + 1, game.Roster.end(), [](const Character& c) {
    return c.Id > 0 && c.MazeFloor == 0 && c.Status == 0;
  });
  if (!anyone) {
    Say(ui, "キャラクターはいません", "職業を変える");
    return std::nullopt;
  }
  const int k = PickRosterCharacter(game, ui, RosterMode::kFree);
  if (k < 1 || k >= kRosterSize) return std::nullopt;
  const Character& c = game.Roster[static_cast<std::size_t>(k)];
  ClassChange change;
  change.rosterIndex = k;
  change.lines = AdmittedClasses(AttributesOf(c), c.Alignment, c.Sex);
  if (change.lines.empty()) {
    Say(ui, "転職できる職業がありません");
    return std::nullopt;
  }
  change.lines.push_back({"止める", 0});
  return change;
}

void ChooseNewClass(Game& game, Ui& ui, const ClassChange& change, int classCode) {
  if (classCode == 0 || change.rosterIndex < 1 || change.rosterIndex >= kRosterSize) return;
  const auto line = std::find_if(change.lines.begin(), change.lines.end(),
                                 [classCode](const ListLine& l) { return l.data == classCode; });
  if (line == change.lines.end()) return;
  const Character& c = game.Roster[static_cast<std::size_t>(change.rosterIndex)];
  if (c.Class == classCode) {
    Say(ui, "同じ職業にはなれませんよ");
    return;
  }
  if (!Ask(ui, c.Name.Utf8() + StringText(1024) + line->text + "に転職しますか？", "転職")) return;
  ChangeAndSave(game, ui, [&] { ChangeClass(game, change.rosterIndex, classCode); });
  Say(ui, line->text + "に転職しました");
}

void ChangeClass(Game& game, int rosterIndex, int newClass) {
  Character& c = game.Roster.at(static_cast<std::size_t>(rosterIndex));
  c.Class = static_cast<Integer>(newClass);
  c.Level = 1;
  c.Age = static_cast<Integer>(std::min<Long>(c.Age + game.Roll(1, 5, 0), INT16_MAX));
  c.Exp = 0;
  c.AC = 10;
  if (const auto base = RaceBase(c.Race)) SetAttributes(c, WithSex(*base, c.Sex));
  SetRaceValues(c);
  ReassessItems(game, rosterIndex);
  RecountSpellPoints(c);
  ApplyClassSettings(game, c);
  // Whatever was worn is off now: the armour class shown and fought with is
  // the new one.
  c.BattleAC = c.AC;
}

}  // namespace quorvath
