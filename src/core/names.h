#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/game.h"

namespace quorvath {

// Longest name the roster can show in its name column.
inline constexpr std::size_t kNameMaxChars = 12;

// The one rule for a name the player gives a character (creation, renaming,
// the artificial human): why it cannot be one, or nullopt when it can. An
// empty answer is the player backing out and is the caller's to handle.
// Refused: control characters (a tab, a line break, ESC, DEL...: a line break
// would split the roster line), names of spaces alone (ASCII or full-width),
// more than twelve characters, and characters the data file cannot store.
std::optional<std::string> NameRefusal(std::string_view name);

// The roster slot 1..50 in use whose character already bears `name` as the data
// file would store it (look-alikes that CP932 folds into one code are one
// name), or 0 when nobody does.
int RosterSlotNamed(const Game& game, std::string_view name);

}  // namespace quorvath
