#pragma once

// The designers' picture of one floor (`qeldata map N`): the squares on a
// shared grid, each side drawn once where both squares agree and as a
// one-way arrow where only one of them has the wall, with darkness,
// teleport-proof squares and the squares of the floor's events
// (events/floorNN.toml) marked, and a legend underneath.

#include <string>
#include <vector>

#include "core/game.h"
#include "maze/event_script.h"

namespace quorvath::qeldata {

std::string FloorPicture(const MasterTables& tables, int floor, const EventBook& events);

}  // namespace quorvath::qeldata
