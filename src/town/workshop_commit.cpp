/*
 * Copies the player tables before `change`, then restores that copy and rethrows if either the
 * change or the save throws anything.
 */
#include "town/workshop_commit.h"

#include <memory>

#include "core/data_files.h"

namespace quorvath {

void CommitWorkshopChange(Game& game, const std::function<void()>& change) {
  auto before = std::make_unique<PlayerTables>(static_cast<const PlayerTables&>(game));
  try {
    change();
    SaveGameData(game);
  } catch (...) {
    static_cast<PlayerTables&>(game) = std::move(*before);
    throw;
  }
}

}  // namespace quorvath
