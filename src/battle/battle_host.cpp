/*
 * Owns the running fight: it starts a new one for each encounter and drops it once it is over.
 */
#include "battle/battle_host.h"

namespace quorvath {

void BattleHost::Start(Game& game, Ui& ui, int number) {
  // A fight never starts inside another.
  if (battle_ != nullptr && !battle_->Over()) return;
  // The ended fight is parked in retired_, so it stays alive while its own last step may still be
  // calling Start.
  retired_ = std::move(battle_);
  battle_ = std::make_unique<Battle>(game, ui);
  battle_->Start(number);
  Tidy();
}

void BattleHost::Tidy() {
  if (battle_ != nullptr && battle_->Over()) battle_.reset();
}

void InstallBattles(Game& game, BattleHost& host) {
  game.StartEncounter = [&host](Game& g, Ui& ui, int number) { host.Start(g, ui, number); };
}

}  // namespace quorvath
