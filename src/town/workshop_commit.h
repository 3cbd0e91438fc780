#pragma once

#include <functional>

#include "core/game.h"

namespace quorvath {

// Runs `change` on the player tables and saves them. When the save fails the
// tables are put back as they were before the change and the DataFileError
// goes on to the caller, who tells the player: the workshops never leave an
// item half consumed or a character half made in memory that the data file
// does not hold.
void CommitWorkshopChange(Game& game, const std::function<void()>& change);

}  // namespace quorvath
