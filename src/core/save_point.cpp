/*
 * Snapshots the player tables and play state, and restores them when a save throws, before the
 * exception goes on.
 */
#include "core/save_point.h"

#include <string>

namespace quorvath {

// Copies only the PlayerTables and PlayState bases of game.
SavePoint::SavePoint(const Game& game)
    : tables_(std::make_unique<PlayerTables>(static_cast<const PlayerTables&>(game))),
      play_(static_cast<const PlayState&>(game)) {}

void SavePoint::Restore(Game& game) const {
  static_cast<PlayerTables&>(game) = *tables_;
  static_cast<PlayState&>(game) = play_;
}

void SaveOrUndo(Game& game, Ui& ui, const SavePoint& before) {
  try {
    SaveGameData(game);
  } catch (...) {
    before.Restore(game);
    ui.PartyChanged();
    throw;
  }
}

void TellSaveFailed(Ui& ui, const std::exception& error) {
  Say(ui, std::string("データを保存できませんでした。\n") + error.what(), "エラー");
}

}  // namespace quorvath
