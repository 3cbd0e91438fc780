#include "core/data_files.h"

#include <memory>

#include "core/codec.h"
#include "core/file_io.h"

namespace quorvath {

void LoadGameData(Game& game) {
  const std::string player = ReadWholeFile(game.DataDir / kPlayerFileName, MaxPlayerFileSize());
  const std::filesystem::path& masterDir = game.MasterDir.empty() ? game.DataDir : game.MasterDir;
  const std::string master = ReadWholeFile(masterDir / kMasterFileName, MaxMasterFileSize());
  auto playerTables = std::make_unique<PlayerTables>();
  auto masterTables = std::make_unique<MasterTables>();
  DecodePlayerTables(player, *playerTables);
  DecodeMasterTables(master, *masterTables);
  // QEL2.DAT is never written, so its corrections cannot be saved once and
  // for all: they are made again on every load.
  ApplyMasterDataCorrections(*masterTables);
  // Both files are sound: only now does the game take them.
  Character blank = std::move(game.Roster[0]);
  static_cast<PlayerTables&>(game) = std::move(*playerTables);
  static_cast<MasterTables&>(game) = std::move(*masterTables);
  game.Roster[0] = std::move(blank);
}

void SaveGameData(const Game& game) {
  WriteFileAtomically(game.DataDir / kPlayerFileName, EncodePlayerTables(game));
}

bool DataVersionDiffers(const SettingsStore& settings) {
  return settings.GetNumber("Version", "Major", 0) != kVersionMajor ||
         settings.GetNumber("Version", "Minor", 0) != kVersionMinor ||
         settings.GetNumber("Version", "Revision", 0) != kVersionRevision;
}

void ApplyPlayerDataCorrections(PlayerTables& tables) {
  auto& items = tables.Items;
  auto& monsters = tables.Monsters;
  items[119].RaceMask = static_cast<Integer>(items[119].RaceMask & ~0x20);
  for (int i = 120; i <= 122; ++i) items[i].RaceMask = items[119].RaceMask;
  items[119].RaceMask = static_cast<Integer>(items[119].RaceMask | 0x40);
  for (int i = 120; i <= 122; ++i) items[i].RaceMask = items[119].RaceMask;
  items[389].Name = "神器・天叢雲劒";
  items[494].UnidentifiedName = "鎧";
  items[12].Name = "シューティングスター";
  monsters[79].Name = "猛虎";
  monsters[222].Name = "サイクロプス";
  monsters[114].Name = "シェード";
  items[268].ItemLevel = 50;
  items[99].ItemResist[10] = 5;
  items[351].ItemLevel = 29;
  monsters[413].RareItem = 410;
  monsters[384].RareItem = 393;
  monsters[410].RareItem = 392;
  monsters[338].Agility = 49;
  monsters[438].Agility = 49;
}

void ApplyMasterDataCorrections(MasterTables& tables) {
  tables.Encounter(374, 3) = 288;
  tables.Encounter(374, 4) = 288;
  tables.Encounter(353, 5) = 114;
  tables.Encounter(226, 1) = 114;
}

void ApplyDataCorrections(Game& game) {
  ApplyPlayerDataCorrections(game);
  ApplyMasterDataCorrections(game);
}

void UpgradeGameData(Game& game, SettingsStore& settings) {
  // The corrected tables reach the disk before the new version is recorded:
  // recorded first, a failed save or a kill before it would skip the upgrade
  // at every later start. A failed save leaves the tables as they were.
  auto before = std::make_unique<PlayerTables>(static_cast<const PlayerTables&>(game));
  ApplyPlayerDataCorrections(game);
  try {
    SaveGameData(game);
  } catch (...) {
    static_cast<PlayerTables&>(game) = std::move(*before);
    throw;
  }
  settings.SetNumber("Version", "Major", kVersionMajor);
  settings.SetNumber("Version", "Minor", kVersionMinor);
  settings.SetNumber("Version", "Revision", kVersionRevision);
  try {
    settings.Save();
  } catch (const DataFileError&) {
    // Without a writable settings folder the upgrade simply runs again at the
    // next start; every correction sets a fixed value, so that is harmless.
  }
}

}  // namespace quorvath
