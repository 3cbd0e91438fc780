#pragma once

#include <filesystem>

#include "core/game.h"
#include "core/ini.h"

namespace quorvath {

// The program's own data version, 1.02.0002.
inline constexpr long kVersionMajor = 1;
inline constexpr long kVersionMinor = 2;
inline constexpr long kVersionRevision = 2;

// Reads QEL1.DAT and QEL2.DAT from game.DataDir into the tables. Both files
// are read whole and checked before anything changes; on a fault it throws
// DataFileError and the game is left exactly as it was. Roster element 0 is
// the built-in blank template and is never replaced by the file's.
void LoadGameData(Game& game);

// Writes the player tables to game.DataDir/QEL1.DAT, atomically. QEL2.DAT is
// never written.
void SaveGameData(const Game& game);

// True when the data version in the settings store (a missing key reads as 0)
// differs from the program's own.
bool DataVersionDiffers(const SettingsStore& settings);

// Stores the program's version in the settings store, applies the fixed data
// corrections in their order and saves. A settings file that cannot be
// written is not fatal: the corrections are safe to apply again.
void UpgradeGameData(Game& game, SettingsStore& settings);

// The corrections alone, for the upgrade and its tests.
void ApplyDataCorrections(Game& game);

}  // namespace quorvath
