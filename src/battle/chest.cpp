/*
 * Runs a treasure chest after a won fight as a list of lettered commands, each done by a chosen
 * party member, until the chest is opened or left. Choose filters the key, asks the Ui for a
 * member and dispatches the command. Inspect and CastSpell only put a trap name, true or random,
 * into label_, which blocks further keys until TimerTick clears it. Disarm and every sprung trap
 * end in Open, which fires the trap, hands out treasure and saves, rolling back to a SavePoint if
 * saving throws.
 */
#include "battle/chest.h"

#include <algorithm>

#include "battle/battle_rules.h"
#include "battle/chest_traps.h"
#include "core/codec.h"
#include "core/data_files.h"
#include "core/helpers.h"
#include "core/party.h"
#include "core/save_point.h"
#include "core/typed_answer.h"
#include "maze/expedition.h"
#include "maze/maze.h"

namespace quorvath {

using namespace battle_rules;

namespace {

// CastSpell takes the first spell in the table whose EffectType equals this value.
constexpr int kChestSpellEffect = 18;
// Thieves, bards and ninja know chests; everybody else is guessing.
constexpr int kChestClasses = kClassThief | kClassBard | kClassNinja;

}  // namespace

Chest::Chest(Game& game, Ui& ui, const ChestContents& contents, bool eventBattle)
    : game_(game), ui_(ui), contents_(contents), eventBattle_(eventBattle) {
  lines_ = {{"I)調べる", kChestInspect},
            {"D)ＤＩＳＢＡ", kChestSpell},
            {"P)罠を外す", kChestDisarm},
            {"O)開ける", kChestOpen},
            {"L)立ち去る", kChestLeave}};
}

bool Chest::Has(int letter) const {
  return std::any_of(lines_.begin(), lines_.end(), [letter](const ListLine& l) { return l.data == letter; });
}

std::string Chest::RandomTrapName(int entries) {
  // The clamp keeps the index inside the trap table and skips entry 0. With 15 entries only the
  // first fifteen names can come up, and the real trap's name can be drawn as well.
  const int entry = std::clamp(static_cast<int>(game_.Roll(1, entries, 0)), 1, kChestTrapCount - 1);
  return game_.ChestTraps[At(entry)].TrapName.Utf8();
}

void Chest::Choose(int letter) {
  if (closed_ || Waiting() || !Has(letter)) return;
  if (letter == kChestLeave) {
    closed_ = true;
    return;
  }
  const int k = ui_.ChoosePartyMember();
  if (!ValidRoster(k)) return;
  // CurChar is set before the status check because SpringChestTrap treats it as the member
  // handling the chest.
  game_.CurChar = static_cast<Integer>(k);
  if ((game_.Roster[At(k)].Status & kStatusOutOfAction) != 0) {
    Say(ui_, StringText(1003));
    return;
  }
  switch (letter) {
    case kChestInspect: Inspect(k); break;
    case kChestSpell: CastSpell(k); break;
    case kChestDisarm: Disarm(k); break;
    case kChestOpen: Open(true); break;
    default: break;
  }
}

void Chest::Inspect(int k) {
  // The line is removed before any roll, so an inspection that springs the trap still cannot be
  // repeated.
  std::erase_if(lines_, [](const ListLine& l) { return l.data == kChestInspect; });
  const Character& c = game_.Roster[At(k)];
  // r is 1..Agility. A thief or bard reads the trap unless r is 1, and a ninja needs r of 3 or
  // more. Anyone else needs r above 16, so with Agility 16 or less they never read it. A failed
  // read springs the trap 1 time in 50, 20 or 8 respectively.
  const Long r = game_.Roll(1, c.Agility, 0);
  bool sure = false;
  int springOneIn = 0;  // the die whose 1 springs the trap instead
  if (c.Class == kClassThief || c.Class == kClassBard) {
    sure = r != 1;
    springOneIn = 50;
  } else if (c.Class == kClassNinja) {
    sure = r >= 3;
    springOneIn = 20;
  } else {
    sure = r > 16;
    springOneIn = 8;
  }
  if (sure) {
    ShowName(contents_.trap.TrapName.Utf8());
  } else if (game_.Roll(1, springOneIn, 0) < 2) {
    Open(true);
  } else {
    ShowName(RandomTrapName(kChestTrapCount - 1));
  }
}

void Chest::Disarm(int k) {
  const std::string typed = ui_.Message("罠を外す", "罠を入力して下さい", MessageMode::kInput, "");
  // Nothing typed (or the box cancelled) is the player thinking better of it.
  if (typed.empty()) return;
  if (!SameAnswer(typed, contents_.trap.TrapName.Utf8())) {
    Open(true);
    return;
  }
  const Character& c = game_.Roster[At(k)];
  // w is 1..chestLevel+50. A 1 springs the trap, and w at or above Agility+Level fails. Example:
  // chestLevel 10, Agility 15, Level 5: 20..60 fail and only 2..19 go on.
  const Long w = game_.Roll(1, contents_.chestLevel + 50, 0);
  if (w == 1) {
    Open(true);
    return;
  }
  if (w >= static_cast<Long>(c.Agility) + c.Level) {
    Say(ui_, "罠を外すことができなかった");
    return;
  }
  // A member whose Class shares no bit with kChestClasses also needs a luck roll of 13 or more.
  // With Luck 12 or less, that member always springs the trap.
  if ((c.Class & kChestClasses) == 0 && game_.Roll(1, c.Luck, 0) < 13) {
    Open(true);
    return;
  }
  Say(ui_, "罠を外した");
  Open(false);
}

void Chest::CastSpell(int k) {
  Character& c = game_.Roster[At(k)];
  const Spell* spell = nullptr;
  for (int s = 1; s < kSpellCount && spell == nullptr; ++s) {
    if (game_.Spells[At(s)].EffectType == kChestSpellEffect) spell = &game_.Spells[At(s)];
  }
  const Integer* known = spell != nullptr ? KnownEntry(c, *spell) : nullptr;
  Integer* points = spell != nullptr ? PointsEntry(c, *spell) : nullptr;
  if (known == nullptr || *known == 0 || points == nullptr || *points < 1) {
    Say(ui_, "唱える力がありません");
    return;
  }
  try {
    // The point is spent and saved before the reading. If the save fails, no name is shown.
    ChangeAndSave(game_, ui_, [&] { --*points; });
  } catch (const DataFileError& e) {
    TellSaveFailed(ui_, e);
    return;
  }
  // Now and then the spell reads the chest wrong.
  if (game_.Roll(1, 20, 0) == 1) {
    ShowName(RandomTrapName(15));
  } else {
    ShowName(contents_.trap.TrapName.Utf8());
  }
}

void Chest::Open(bool trapSprung) {
  // The snapshot is taken before anything below runs, so a DataFileError from the trap, the
  // treasure or the save undoes all of it.
  const SavePoint before(game_);
  try {
    if (trapSprung) {
      Say(ui_, "罠に引っかかった！");
      const bool moved = SpringChestTrap(game_, ui_, contents_.trap.TrapKind, eventBattle_);
      // A teleport into rock or a party that is all down ends the chest with no treasure.
      if ((moved && CheckInRock(game_, ui_)) || IsPartyDown(game_, game_.CurrentPartyNo)) {
        label_.clear();
        closed_ = true;
        wiped_ = true;
        game_.BattleState = 0;
        // Those who fell stay where they fell; the bodies are found again.
        PartyWiped(game_, ui_);
        return;
      }
    }
    RefreshParty(game_, ui_);
    HandOutTreasure(game_, ui_, contents_.chestLevel);
    SaveGameData(game_);
    label_.clear();
    closed_ = true;
  } catch (const DataFileError& e) {
    // The flags are reset so the chest stays usable for another try, and the party and maze are
    // redrawn from the restored state.
    before.Restore(game_);
    closed_ = false;
    wiped_ = false;
    ui_.PartyChanged();
    ui_.RedrawMaze();
    TellSaveFailed(ui_, e);
  }
}

}  // namespace quorvath
