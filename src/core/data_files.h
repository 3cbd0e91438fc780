#pragma once

#include <filesystem>

#include "core/game.h"
#include "core/ini.h"

namespace quorvath {

// The program's own data version, 1.02.0002.
inline constexpr long kVersionMajor = 1;
inline constexpr long kVersionMinor = 2;
inline constexpr long kVersionRevision = 2;

// Reads QEL1.DAT from game.DataDir and QEL2.DAT from game.MasterDir (or
// game.DataDir when that is empty) into the tables. Both files
// are read whole and checked before anything changes; on a fault it throws
// DataFileError and the game is left exactly as it was. Roster element 0 is
// the built-in blank template and is never replaced by the file's. The
// master file's corrections are made on every load, as it is never saved.
void LoadGameData(Game& game);

// Writes the player tables to game.DataDir/QEL1.DAT, atomically. QEL2.DAT is
// never written.
void SaveGameData(const Game& game);

// True when the data version in the settings store (a missing key reads as 0)
// differs from the program's own.
bool DataVersionDiffers(const SettingsStore& settings);

// Applies the fixed corrections to the player tables, saves, and only then
// stores the program's version in the settings store. When the save fails it
// throws DataFileError with the tables as they were and the version not
// stored, so the next start tries again. A settings file that cannot be
// written is not fatal: the corrections are safe to apply again.
void UpgradeGameData(Game& game, SettingsStore& settings);

// The fixed corrections, in their order: those of the player tables (saved
// by the upgrade) and those of the master tables (made on every load).
void ApplyPlayerDataCorrections(PlayerTables& tables);
void ApplyMasterDataCorrections(MasterTables& tables);
void ApplyDataCorrections(Game& game);

}  // namespace quorvath
