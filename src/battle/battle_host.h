#pragma once

#include <memory>

#include "battle/battle.h"

namespace quorvath {

// Holds the fight that is up, if any: created by an encounter, dropped as
// soon as it is over. The windows ask it for the fight to draw and hand the
// fight the player's keys through it.
class BattleHost {
 public:
  // An encounter: `number` 0 rolls from the floor's list.
  void Start(Game& game, Ui& ui, int number);
  // The fight that is up; null when none is.
  Battle* Current() { return battle_.get(); }
  // Drops a fight that has ended. Call after handing it any key.
  void Tidy();

 private:
  std::unique_ptr<Battle> battle_;
  // A won event battle may start the next fight from inside its own last
  // step: it is kept here until that step has returned.
  std::unique_ptr<Battle> retired_;
};

// The maze's encounters start fights held by `host`, which must outlive the
// game's use of the hook.
void InstallBattles(Game& game, BattleHost& host);

}  // namespace quorvath
