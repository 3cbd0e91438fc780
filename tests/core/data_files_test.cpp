#include "core/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "core/codec.h"
#include "core/file_io.h"
#include "temp_dir.h"

namespace quorvath {
namespace {

using testing::TempDir;

// A game whose data folder holds a small pair of files.
class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = std::make_unique<Game>();
    game_->DataDir = dir_.Path();
    auto master = std::make_unique<MasterTables>();
    master->Spells[1].Name = "HALITO";
    WriteFileAtomically(dir_ / "QEL2.DAT", EncodeMasterTables(*master));
    auto player = std::make_unique<PlayerTables>();
    player->Roster[0].Name = "ファイルの見本";
    player->Roster[1].Id = 1;
    player->Roster[1].Name = "アルベルト";
    player->GameVars[2] = 42;
    WriteFileAtomically(dir_ / "QEL1.DAT", EncodePlayerTables(*player));
  }

  std::string PlayerBytes() const { return ReadWholeFile(dir_ / "QEL1.DAT"); }

  TempDir dir_;
  std::unique_ptr<Game> game_;
};

TEST_F(DataFilesTest, LoadKeepsTheBuiltInBlankTemplate) {
  game_->Roster[0].Name = "";
  game_->Roster[0].Level = 0;
  LoadGameData(*game_);
  EXPECT_EQ(game_->Roster[0].Name, "");
  EXPECT_EQ(game_->Roster[1].Name, "アルベルト");
  EXPECT_EQ(game_->GameVars[2], 42);
  EXPECT_EQ(game_->Spells[1].Name, "HALITO");
}

TEST_F(DataFilesTest, SavingTwiceGivesTheSameBytesAndLeavesNoTemporaryFile) {
  LoadGameData(*game_);
  SaveGameData(*game_);
  const std::string first = PlayerBytes();
  SaveGameData(*game_);
  EXPECT_EQ(PlayerBytes(), first);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "QEL1.DAT.tmp"));
}

// A shorter name makes a shorter file: the save replaces the file whole, so
// nothing of the old contents is left after the new end.
TEST_F(DataFilesTest, ShortenedNameLoadsBack) {
  LoadGameData(*game_);
  SaveGameData(*game_);
  const auto before = PlayerBytes().size();
  game_->Roster[1].Name = "アル";
  SaveGameData(*game_);
  EXPECT_EQ(PlayerBytes().size(), before - 6);
  auto again = std::make_unique<Game>();
  again->DataDir = dir_.Path();
  LoadGameData(*again);
  EXPECT_EQ(again->Roster[1].Name, "アル");
}

TEST_F(DataFilesTest, MissingOrDamagedFileChangesNothing) {
  LoadGameData(*game_);
  game_->Roster[1].Name = "まだ保存していない";
  const std::string player = PlayerBytes();

  std::string cut = player.substr(0, 100);
  WriteFileAtomically(dir_ / "QEL1.DAT", cut);
  EXPECT_THROW(LoadGameData(*game_), DataFileError);
  EXPECT_EQ(game_->Roster[1].Name, "まだ保存していない");
  EXPECT_EQ(PlayerBytes(), cut) << "a failed load must not write";

  // A sound player file with a damaged master file is refused as a whole.
  WriteFileAtomically(dir_ / "QEL1.DAT", player);
  WriteFileAtomically(dir_ / "QEL2.DAT", "short");
  EXPECT_THROW(LoadGameData(*game_), DataFileError);
  EXPECT_EQ(game_->Roster[1].Name, "まだ保存していない");

  std::filesystem::remove(dir_ / "QEL2.DAT");
  try {
    LoadGameData(*game_);
    ADD_FAILURE() << "loaded without QEL2.DAT";
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.File(), "QEL2.DAT");
  }
  EXPECT_EQ(PlayerBytes(), player);
}

TEST_F(DataFilesTest, SaveIntoAFolderThatIsGoneReportsAnError) {
  LoadGameData(*game_);
  game_->DataDir = dir_ / "no-such-folder";
  EXPECT_THROW(SaveGameData(*game_), DataFileError);
}

// The upgrade runs once: an empty settings store reads as version 0.0.0.
TEST_F(DataFilesTest, UpgradeRunsOnceAndStoresTheVersion) {
  SettingsStore settings(dir_ / "settings" / "settings.ini");
  EXPECT_TRUE(DataVersionDiffers(settings));
  LoadGameData(*game_);
  UpgradeGameData(*game_, settings);
  EXPECT_EQ(game_->Items[12].Name, "シューティングスター");

  SettingsStore reread(dir_ / "settings" / "settings.ini");
  EXPECT_FALSE(DataVersionDiffers(reread));
  EXPECT_EQ(reread.Get("Version", "Minor"), "2");
  auto saved = std::make_unique<Game>();
  saved->DataDir = dir_.Path();
  LoadGameData(*saved);
  EXPECT_EQ(saved->Items[12].Name, "シューティングスター");

  reread.SetNumber("Version", "Revision", 1);
  EXPECT_TRUE(DataVersionDiffers(reread));
}

// Recording the version before the save would make a failed first save (or a
// kill before it) skip the upgrade at every later start.
TEST_F(DataFilesTest, AFailedUpgradeSaveRecordsNoVersionAndChangesNothing) {
  SettingsStore settings(dir_ / "settings" / "settings.ini");
  LoadGameData(*game_);
  const std::string fileBefore = PlayerBytes();
  const std::string nameBefore = game_->Items[12].Name;
  // A folder at the temporary name cannot be cleared away: the save fails.
  std::filesystem::create_directories(dir_ / "QEL1.DAT.tmp" / "in-the-way");

  try {
    UpgradeGameData(*game_, settings);
    ADD_FAILURE() << "the save cannot have succeeded";
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.File(), "QEL1.DAT");
  }
  EXPECT_EQ(game_->Items[12].Name, nameBefore) << "the tables are as they were before the upgrade";
  EXPECT_EQ(PlayerBytes(), fileBefore);
  EXPECT_TRUE(DataVersionDiffers(settings));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "settings" / "settings.ini"));

  // Once the save can be made, the next start upgrades.
  std::filesystem::remove_all(dir_ / "QEL1.DAT.tmp");
  UpgradeGameData(*game_, settings);
  EXPECT_FALSE(DataVersionDiffers(SettingsStore(dir_ / "settings" / "settings.ini")));
  auto saved = std::make_unique<Game>();
  saved->DataDir = dir_.Path();
  LoadGameData(*saved);
  EXPECT_EQ(saved->Items[12].Name, "シューティングスター");
}

// QEL2.DAT is never saved, so its corrections must not depend on the start
// that upgraded: every load makes them.
TEST_F(DataFilesTest, MasterCorrectionsAreMadeOnEveryLoad) {
  SettingsStore settings(dir_ / "settings" / "settings.ini");
  LoadGameData(*game_);
  UpgradeGameData(*game_, settings);
  auto later = std::make_unique<Game>();
  later->DataDir = dir_.Path();
  LoadGameData(*later);
  EXPECT_FALSE(DataVersionDiffers(settings));
  EXPECT_EQ(later->Encounter(374, 3), 288);
  EXPECT_EQ(later->Encounter(374, 4), 288);
  EXPECT_EQ(later->Encounter(353, 5), 114);
  EXPECT_EQ(later->Encounter(226, 1), 114);
  EXPECT_EQ(later->Encounter(374, 2), 0) << "nothing else of the table changes";
}

// Anything but a regular file of a size the layout can hold is refused with
// the file's name, at once (a FIFO would otherwise wait for a writer) and
// without taking memory for it (a sparse terabyte).
TEST_F(DataFilesTest, RefusesSpecialAndOversizedFiles) {
  LoadGameData(*game_);
  game_->Roster[1].Name = "まだ保存していない";
  const std::string master = ReadWholeFile(dir_ / "QEL2.DAT");
  const std::string player = PlayerBytes();
  const struct {
    std::string file;
    bool fifo;
    std::uintmax_t size;
  } cases[] = {
      {"QEL1.DAT", true, 0},
      {"QEL1.DAT", false, std::uintmax_t{1} << 40},
      {"QEL1.DAT", false, MaxPlayerFileSize() + 1},
      {"QEL2.DAT", true, 0},
      {"QEL2.DAT", false, MaxMasterFileSize() + 1},
  };
  for (const auto& c : cases) {
    const auto path = dir_ / c.file;
    std::filesystem::remove(path);
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
      WriteFileAtomically(path, "");
      std::filesystem::resize_file(path, c.size);
    }
    try {
      LoadGameData(*game_);
      ADD_FAILURE() << c.file << " loaded";
    } catch (const DataFileError& e) {
      EXPECT_EQ(e.File(), c.file) << e.what();
    }
    EXPECT_EQ(game_->Roster[1].Name, "まだ保存していない");
    std::filesystem::remove(path);
    WriteFileAtomically(path, c.file == "QEL1.DAT" ? player : master);
  }
}

// The largest file the layout can hold: every text at its 65535-byte limit.
TEST(DataFileLimits, MaximumSizesFollowTheLayout) {
  constexpr std::size_t kText = 2 + 65535;
  EXPECT_EQ(MaxPlayerFileSize(),
            51 * (564 - 2 + kText) + 501 * (8 + 2 * kText + 164) + 501 * (4 + 2 * kText + 138) + 51 * 4);
  EXPECT_EQ(MaxMasterFileSize(), 61 * (8 + kText + 14) + 21 * (6 + 2 * kText) + 9814 + 3 * 12800);
}

TEST(DataCorrections, EachCorrectionIsApplied) {
  auto game = std::make_unique<Game>();
  game->Items[119].RaceMask = 0x3F;
  game->Items[120].RaceMask = 1;
  game->Items[99].ItemResist[10] = 1;
  game->Monsters[338].Agility = 3;
  ApplyDataCorrections(*game);
  for (int i = 119; i <= 122; ++i) EXPECT_EQ(game->Items[i].RaceMask, 0x5F) << i;
  EXPECT_EQ(game->Items[389].Name, "神器・天叢雲劒");
  EXPECT_EQ(game->Items[494].UnidentifiedName, "鎧");
  EXPECT_EQ(game->Items[12].Name, "シューティングスター");
  EXPECT_EQ(game->Monsters[79].Name, "猛虎");
  EXPECT_EQ(game->Monsters[222].Name, "サイクロプス");
  EXPECT_EQ(game->Monsters[114].Name, "シェード");
  EXPECT_EQ(game->Encounter(374, 3), 288);
  EXPECT_EQ(game->Encounter(374, 4), 288);
  EXPECT_EQ(game->Encounter(353, 5), 114);
  EXPECT_EQ(game->Encounter(226, 1), 114);
  EXPECT_EQ(game->EncounterTable[226 + 701], 114);
  EXPECT_EQ(game->Items[268].ItemLevel, 50);
  EXPECT_EQ(game->Items[99].ItemResist[10], 5);
  EXPECT_EQ(game->Items[351].ItemLevel, 29);
  EXPECT_EQ(game->Monsters[413].RareItem, 410);
  EXPECT_EQ(game->Monsters[384].RareItem, 393);
  EXPECT_EQ(game->Monsters[410].RareItem, 392);
  EXPECT_EQ(game->Monsters[338].Agility, 49);
  EXPECT_EQ(game->Monsters[438].Agility, 49);
}

}  // namespace
}  // namespace quorvath
