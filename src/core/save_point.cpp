#include "core/save_point.h"

namespace quorvath {

SavePoint::SavePoint(const Game& game)
    : tables_(std::make_unique<PlayerTables>(static_cast<const PlayerTables&>(game))),
      play_(static_cast<const PlayState&>(game)) {}

void SavePoint::Restore(Game& game) const {
  static_cast<PlayerTables&>(game) = *tables_;
  static_cast<PlayState&>(game) = play_;
}

}  // namespace quorvath
