/*
 * Runs the making of a new character as a step machine. The steps go from name to race, alignment
 * and sex. Choosing the sex rolls bonus points, which Raise and Lower spread over six attributes
 * above a floor. ChooseClass then picks one of the classes the class table admits for those values
 * and moves to a yes/no confirmation, where yes makes CreateRecord write the character into the
 * first free roster slot and save. The free functions hold the table rules: race bases, sex
 * changes, class admission, bonus sizes, starting hit points and first spells.
 */
#include "town/creation.h"

#include <algorithm>

#include "core/data_files.h"
#include "core/races.h"
#include "core/roster_window.h"
#include "core/save_point.h"
#include "core/string_table.h"

namespace quorvath {
namespace {

// Any other code must share a bit with the allowed mask: alignment 4 passes a mask of 5 but not a
// mask of 3.
bool Matches(int value, int allowed) {
  // "Any" takes even a code no list offers: such a character keeps the
  // classes that ask nothing of it.
  return allowed == kAnyCode || (value & allowed) != 0;
}

}  // namespace

// Without a class row the divisor is 1 and the bonus 5; a row with startOver 2 hands Roll 15 / 2 =
// 7 for vitality 15, since the division truncates.
Long StartingHitPoints(Game& game, int classCode, int vitality) {
  const ClassInfo* row = FindClass(classCode);
  const int over = row != nullptr ? row->startOver : 1;
  const int bonus = row != nullptr ? row->startBonus : 5;
  return game.Roll(1, vitality / over, bonus);
}

// The attribute order used throughout: Str, IQ, Piety, Vitality, Agility, Luck, so index 3 is
// vitality.
Attributes AttributesOf(const Character& c) { return {c.Str, c.IQ, c.Piety, c.Vitality, c.Agility, c.Luck}; }

void SetAttributes(Character& c, const Attributes& values) {
  c.Str = values[0];
  c.IQ = values[1];
  c.Piety = values[2];
  c.Vitality = values[3];
  c.Agility = values[4];
  c.Luck = values[5];
}

std::optional<Attributes> RaceBase(int race) {
  const RaceInfo* row = FindRace(race);
  if (row == nullptr) return std::nullopt;
  return row->base;
}

Attributes WithSex(Attributes values, int sex) {
  // Men gain one Str and one Vitality, women one Agility and one Luck; any other sex code changes
  // nothing.
  if (sex == 1) {
    ++values[0];
    ++values[3];
  } else if (sex == 2) {
    ++values[4];
    ++values[5];
  }
  return values;
}

void SetRaceValues(Character& c) {
  const RaceInfo* row = FindRace(c.Race);
  // An unknown race leaves AC and gifts as they were.
  if (row == nullptr) return;
  c.AC = row->naturalAC;
  ApplyRaceGifts(c);
}

bool ClassAdmits(int classCode, const Attributes& values, int alignment, int sex) {
  // Only the first offered row with this code decides; a code with no offered row is refused.
  for (const ClassInfo& rule : ClassTable()) {
    if (rule.code != classCode || !rule.offered) continue;
    for (int i = 0; i < kAttributeCount; ++i) {
      // A single attribute below its minimum refuses the class before alignment or sex is looked
      // at.
      if (values[static_cast<std::size_t>(i)] < rule.minimum[static_cast<std::size_t>(i)]) return false;
    }
    return Matches(alignment, rule.alignments) && Matches(sex, rule.sexes);
  }
  return false;
}

std::vector<ListLine> AdmittedClasses(const Attributes& values, int alignment, int sex) {
  std::vector<ListLine> lines;
  for (const ClassInfo& rule : ClassTable()) {
    if (ClassAdmits(rule.code, values, alignment, sex)) lines.push_back({ClassName(rule.code), rule.code});
  }
  return lines;
}

int BonusPoints(int roll) {
  // The grant rises with the roll and jumps from 10 to 15 between rolls 42 and 43.
  if (roll <= 19) return 5;
  if (roll <= 25) return 6;
  if (roll <= 29) return 7;
  if (roll <= 34) return 8;
  if (roll <= 38) return 9;
  if (roll <= 42) return 10;
  if (roll <= 44) return 15;
  if (roll <= 46) return 16;
  if (roll <= 48) return 17;
  if (roll <= 50) return 18;
  // Above 50 the grant grows with the roll: a roll of 55 gives 23.
  return roll - 32;
}

int LearnFirstSpells(Game& game, Character& c, int list) {
  int count = 0;
  // A pass is repeated only while nothing was learned, so the result is 1 to 3 and no spell is
  // counted twice.
  while (count < 1) {
    for (int spell = 1; spell <= 3; ++spell) {
      if (game.Roll(1, 10, 0) > 5) {
        // The spell book reads any nonzero mark as known; -1 is the mark written here.
        c.Known(list, 1, spell) = -1;
        ++count;
      }
    }
  }
  return count;
}

bool Creation::AskName() {
  step_ = CreationStep::kName;
  std::string typed;
  for (;;) {
    typed = ui_.Message("名前", "名前を入力してください", MessageMode::kInput, typed);
    // An empty name cancels creation.
    if (typed.empty()) return false;
    const auto refusal = NameRefusal(typed);
    if (!refusal) break;
    // The box comes back with the refused name in it, to be corrected.
    Say(ui_, *refusal);
  }
  // A name already in the roster opens that character's status instead of making a second one.
  if (const int k = RosterSlotNamed(game_, typed); k != 0) {
    game_.CurChar = static_cast<Integer>(k);
    ui_.ShowStatus(1);
    return false;
  }
  // The name is kept as it will read after conversion to the stored string form.
  name_ = DataString(typed).Utf8();
  step_ = CreationStep::kRace;
  return true;
}

std::string Creation::Caption() const {
  switch (step_) {
    case CreationStep::kRace: return "種族を選んでください";
    case CreationStep::kAlignment: return "属性を選んでください";
    case CreationStep::kSex: return "性別を選んでください";
    case CreationStep::kConfirm: return "このキャラクターを使いますか？";
    case CreationStep::kName: break;
  }
  // The name step has no list caption; the input box asks its question.
  return "";
}

std::vector<ListLine> Creation::Lines() const {
  std::vector<ListLine> lines;
  switch (step_) {
    case CreationStep::kRace:
      // Only the first kOfferedRaces rows of the race table are offered.
      for (std::size_t i = 0; i < kOfferedRaces; ++i)
        lines.push_back({RaceTable()[i].name, RaceTable()[i].code});
      break;
    case CreationStep::kAlignment: lines = {{"秩序", 1}, {"中立", 2}, {"混沌", 4}}; break;
    case CreationStep::kSex: lines = {{"男", 1}, {"女", 2}}; break;
    case CreationStep::kConfirm: lines = {{"はい", 1}, {"いいえ", 0}}; break;
    case CreationStep::kName: break;
  }
  return lines;
}

CreationScreen Creation::Choose(int data) {
  const auto lines = Lines();
  // A choice not in the current list changes nothing, except in the name step, which has no list
  // and ends the screen.
  if (std::none_of(lines.begin(), lines.end(), [data](const ListLine& l) { return l.data == data; })) {
    return step_ == CreationStep::kName ? CreationScreen::kDone : CreationScreen::kMaking;
  }
  switch (step_) {
    case CreationStep::kRace:
      race_ = data;
      if (race_ == 128 || race_ == 256) {
        // A demon knows only chaos and an angel only order: no question.
        alignment_ = race_ == 128 ? 4 : 1;
        step_ = CreationStep::kSex;
      } else {
        step_ = CreationStep::kAlignment;
      }
      return CreationScreen::kMaking;
    case CreationStep::kAlignment:
      alignment_ = data;
      step_ = CreationStep::kSex;
      return CreationScreen::kMaking;
    case CreationStep::kSex:
      sex_ = data;
      step_ = CreationStep::kConfirm;
      // The bonus is rolled on leaving the sex step. kBonus tells the window to show the bonus
      // panel, and kConfirm's yes/no lines only come into use after ChooseClass.
      RollBonus();
      return CreationScreen::kBonus;
    case CreationStep::kConfirm:
      // Any other answer ends creation with no record.
      if (data == 1) CreateRecord();
      return CreationScreen::kDone;
    case CreationStep::kName: break;
  }
  return CreationScreen::kDone;
}

void Creation::RollBonus() {
  // A roll of 27, for example, grants 7 points.
  bonusGranted_ = BonusPoints(static_cast<int>(game_.Roll(6, 10, 0)));
  bonusLeft_ = bonusGranted_;
  // An unknown race starts from all zeros, plus the sex changes.
  points_ = WithSex(RaceBase(race_).value_or(Attributes{}), sex_);
  // The floor is the base before any bonus, so Lower can only take back what Raise spent:
  // bonusLeft_ plus the points above the floor stays equal to bonusGranted_.
  floor_ = points_;
}

bool Creation::Lower(int row) {
  if (row < 0 || row >= kAttributeCount) return false;
  const auto i = static_cast<std::size_t>(row);
  if (points_[i] <= floor_[i]) return false;
  --points_[i];
  ++bonusLeft_;
  return true;
}

bool Creation::Raise(int row) {
  if (row < 0 || row >= kAttributeCount) return false;
  const auto i = static_cast<std::size_t>(row);
  // Raising stops at kAttributeCeiling or when no bonus is left, whichever comes first.
  if (points_[i] >= kAttributeCeiling || bonusLeft_ == 0) return false;
  ++points_[i];
  --bonusLeft_;
  return true;
}

std::vector<ListLine> Creation::ClassLines() const { return AdmittedClasses(points_, alignment_, sex_); }

// Back from the confirmation or name step changes nothing and keeps the screen open.
CreationScreen Creation::Back() {
  switch (step_) {
    case CreationStep::kRace: return CreationScreen::kDone;
    case CreationStep::kAlignment: step_ = CreationStep::kRace; break;
    case CreationStep::kSex:
      // A demon or an angel was never asked for an alignment.
      step_ = race_ == 128 || race_ == 256 ? CreationStep::kRace : CreationStep::kAlignment;
      break;
    case CreationStep::kConfirm:
    case CreationStep::kName: break;
  }
  return CreationScreen::kMaking;
}

std::optional<std::string> Creation::WhyNoClass() const {
  // Unspent points are reported before the class check, so every point must be spent before any
  // class is offered.
  if (bonusLeft_ > 0) return "ボーナスポイントが残っています";
  if (ClassLines().empty()) return "選べる職業がありません\n←で能力値を戻して振り直してください";
  return std::nullopt;
}

CreationScreen Creation::ChooseClass(int classCode) {
  if (!ClassOpen()) return CreationScreen::kBonus;
  const auto lines = ClassLines();
  if (std::none_of(lines.begin(), lines.end(),
                   [classCode](const ListLine& l) { return l.data == classCode; })) {
    return CreationScreen::kBonus;
  }
  class_ = classCode;
  // Freezing the floor at the chosen values stops Lower from undoing points, and CreateRecord
  // takes the attributes from floor_.
  floor_ = points_;
  step_ = CreationStep::kConfirm;
  return CreationScreen::kMaking;
}

void Creation::CreateRecord() {
  int slot = 0;
  // The first record from slot 1 with Id below 1 counts as free; slot 0 is never used.
  for (int k = 1; k < kRosterSize && slot == 0; ++k) {
    if (game_.Roster[static_cast<std::size_t>(k)].Id < 1) slot = k;
  }
  if (slot == 0) {
    // Another way in filled the roster meanwhile; the new character has
    // nowhere to go and nothing is overwritten.
    Say(ui_, "これ以上作れませんよ");
    return;
  }
  // A free slot may still hold an old record's leftovers; the new character
  // starts from the blank one.
  Character c = game_.Roster[0];
  c.Id = slot;
  c.Name = name_;
  c.Level = 1;
  c.MaxLevel = 1;
  c.Race = static_cast<Integer>(race_);
  c.Class = static_cast<Integer>(class_);
  c.Sex = static_cast<Integer>(sex_);
  c.Alignment = static_cast<Integer>(alignment_);
  c.Age = static_cast<Integer>(game_.Roll(1, 5, 12));
  c.PartyNo = 0;
  c.PartySlot = 0;
  c.MazeFloor = 0;
  c.Gold = game_.Roll(10, 10, 100);
  // Hit points use the vitality in floor_, which ChooseClass made equal to the final points.
  c.HP = c.MaxHP = StartingHitPoints(game_, class_, floor_[3]);
  SetAttributes(c, floor_);
  // The mark goes to a character granted 20 or more bonus points, which BonusPoints gives for a
  // roll of 52 and up (52 - 32 = 20).
  c.EventMarks = bonusGranted_ >= 20 ? 1 : 0;
  c.ItemId.fill(0);
  SetRaceValues(c);
  // BattleAC starts equal to the race's natural AC set just above, so the race values must come
  // first.
  c.BattleAC = c.AC;
  ApplyClassGifts(c);
  if (const ClassInfo* row = FindClass(class_); row != nullptr && row->firstSpells != kNoSpellList) {
    const int list = row->firstSpells;
    const int count = LearnFirstSpells(game_, c, list);
    // Both lists draw their first points from 知恵.
    const auto points = static_cast<Integer>(std::min<Long>(game_.Roll(1, c.IQ / 4, count), 4));
    c.Points(list, 1) = points;
    c.MaxPoints(list, 1) = points;
  }
  // The record reaches the roster only inside ChangeAndSave, and created_ then names its slot.
  ChangeAndSave(game_, ui_, [&] { game_.Roster[static_cast<std::size_t>(slot)] = std::move(c); });
  created_ = slot;
}

}  // namespace quorvath
