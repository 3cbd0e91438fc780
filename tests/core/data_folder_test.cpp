/*
 * Tests how the program chooses and prepares its data folders. ChooseDataFolders picks either one
 * portable folder or an installed layout, which splits into a shared folder and a per-player
 * folder. MakePlayerFolder and then FillPlayerFolder copy the shipped player files into the player
 * folder on a first start and leave names that already exist alone. ResolveContentPath looks in
 * the player folder before the shared one. Faults arrive as DataFolderError, and the message names
 * the folder or file at fault.
 */
#include "core/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/file_io.h"
#include "temp_dir.h"

namespace quorvath {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Three outcomes are checked. An explicit folder is used as it is. A QEL2.DAT beside the program
// keeps a single folder. Otherwise the shared folder is found from the program folder's parent
// (usr/bin gives usr/share/quorvath), and the player folder comes from the home environment.
TEST(ChooseDataFolders, PortableOrInstalled) {
  TempDir dir;
  const fs::path build = dir / "build";
  const fs::path bin = dir / "usr" / "bin";
  fs::create_directories(build);
  fs::create_directories(bin);
  WriteFileAtomically(build / "QEL2.DAT", "x");
  // Going by the expected paths, the first field acts as XDG_DATA_HOME and the second as HOME.
  const HomeEnvironment env{"/xdg/data", "/home/p"};

  // The explicit folder serves as both player and shared folder, even though bin holds no
  // QEL2.DAT.
  const DataFolders option = ChooseDataFolders("/games/q", bin, env);
  EXPECT_FALSE(option.installed);
  EXPECT_EQ(option.player, "/games/q");
  EXPECT_EQ(option.shared, "/games/q");

  const DataFolders buildFolder = ChooseDataFolders({}, build, env);
  EXPECT_FALSE(buildFolder.installed) << "the master data beside the program keeps one folder";
  EXPECT_EQ(buildFolder.player, build);

  const DataFolders installed = ChooseDataFolders({}, bin, env);
  EXPECT_TRUE(installed.installed);
  EXPECT_EQ(installed.shared, dir / "usr" / "share" / "quorvath");
  EXPECT_EQ(installed.player, "/xdg/data/quorvath");

  // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
  for (const std::string xdg : {"", "relative/data"}) {
    EXPECT_EQ(ChooseDataFolders({}, bin, {xdg, "/home/p"}).player, "/home/p/.local/share/quorvath") << xdg;
  }
  // With neither an absolute XDG_DATA_HOME nor a HOME there is no player folder to choose, so the
  // choice throws instead of falling back to a relative path.
  EXPECT_THROW(ChooseDataFolders({}, bin, {"", ""}), DataFolderError);
}

class PlayerFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folders_.shared);
    WriteFileAtomically(folders_.shared / "QEL1.DAT", "player");
    WriteFileAtomically(folders_.shared / "QEL2.DAT", "master");
    WriteFileAtomically(folders_.shared / "QEL.ini", "[ＢＧＭ]\n");
  }
  // Runs both steps in the order the program uses them and returns the error text. It returns "(no
  // error)" instead, so a fault that never came shows up in the failing assertion's message.
  static std::string Message(const DataFolders& f) {
    try {
      MakePlayerFolder(f);
      FillPlayerFolder(f);
    } catch (const DataFolderError& e) {
      return e.what();
    }
    return "(no error)";
  }

  TempDir dir_;
  // Fields in order: player folder, shared folder, installed flag.
  DataFolders folders_{dir_ / "home" / ".local" / "share" / "quorvath", dir_ / "share" / "quorvath", true};
};

TEST_F(PlayerFolderTest, FirstStartCopiesTheShippedFilesAndLaterStartsKeepThePlayers) {
  MakePlayerFolder(folders_);
  // The expected list names only the copied files, QEL1.DAT then QEL.ini.
  EXPECT_EQ(FillPlayerFolder(folders_), (std::vector<std::string>{"QEL1.DAT", "QEL.ini"}));
  EXPECT_EQ(ReadWholeFile(folders_.player / "QEL1.DAT"), "player");
  EXPECT_FALSE(fs::exists(folders_.player / "QEL2.DAT")) << "the master data is read from the share folder";

  WriteFileAtomically(folders_.player / "QEL1.DAT", "saved game");
  MakePlayerFolder(folders_);
  // An empty list on the second start shows that the saved game was not overwritten.
  EXPECT_TRUE(FillPlayerFolder(folders_).empty());
  EXPECT_EQ(ReadWholeFile(folders_.player / "QEL1.DAT"), "saved game");
}

// A first start that died part way left one file and a temporary name: the
// next start copies what is missing and leaves no temporary file.
TEST_F(PlayerFolderTest, AHalfCopiedFolderIsRepaired) {
  fs::create_directories(folders_.player);
  WriteFileAtomically(folders_.player / "QEL1.DAT", "player");
  // A cut-off copy under the temporary name does not count as QEL.ini. It is replaced by a whole
  // copy and removed.
  WriteFileAtomically(folders_.player / "QEL.ini.tmp", "[ＢＧ");
  EXPECT_EQ(FillPlayerFolder(folders_), (std::vector<std::string>{"QEL.ini"}));
  EXPECT_EQ(ReadWholeFile(folders_.player / "QEL.ini"), "[ＢＧＭ]\n");
  EXPECT_FALSE(fs::exists(folders_.player / "QEL.ini.tmp"));
}

// A name the player put there (a link to a save elsewhere, dangling while
// that disk is away) is never replaced by a fresh copy.
TEST_F(PlayerFolderTest, ADanglingLinkIsLeftAlone) {
  fs::create_directories(folders_.player);
  // The link's target is missing, so fs::exists on the name reports false. The fill must still
  // treat the name as taken.
  fs::create_symlink(dir_ / "elsewhere" / "QEL1.DAT", folders_.player / "QEL1.DAT");
  EXPECT_EQ(FillPlayerFolder(folders_), (std::vector<std::string>{"QEL.ini"}));
  EXPECT_TRUE(fs::is_symlink(folders_.player / "QEL1.DAT"));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

TEST_F(PlayerFolderTest, FaultsNameTheFolder) {
  DataFolders noShare = folders_;
  noShare.shared = dir_ / "gone";
  EXPECT_NE(Message(noShare).find((dir_ / "gone").string()), std::string::npos) << Message(noShare);

  fs::remove(folders_.shared / "QEL2.DAT");
  const std::string incomplete = Message(folders_);
  EXPECT_NE(incomplete.find("QEL2.DAT"), std::string::npos) << incomplete;
  EXPECT_NE(incomplete.find(folders_.shared.string()), std::string::npos) << incomplete;
  WriteFileAtomically(folders_.shared / "QEL2.DAT", "master");

  // XDG_DATA_HOME under a file: the player folder cannot be made.
  WriteFileAtomically(dir_ / "file", "x");
  DataFolders blocked = folders_;
  blocked.player = dir_ / "file" / "quorvath";
  // A path under a regular file cannot be created, so making the player folder fails.
  EXPECT_NE(Message(blocked).find(blocked.player.string()), std::string::npos) << Message(blocked);

  // Root is not held back by permission bits, so this case runs only for other users.
  if (::geteuid() != 0) {  // root writes anywhere
    fs::create_directories(dir_ / "readonly");
    fs::permissions(dir_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    DataFolders readOnly = folders_;
    readOnly.player = dir_ / "readonly" / "quorvath";
    EXPECT_NE(Message(readOnly).find(readOnly.player.string()), std::string::npos) << Message(readOnly);
    // Write access is given back so the temporary folder can be removed afterwards.
    fs::permissions(dir_ / "readonly", fs::perms::owner_all);
  }
}

TEST_F(PlayerFolderTest, ContentPathsPreferThePlayersOwnFiles) {
  fs::create_directories(folders_.shared / "music");
  fs::create_directories(folders_.player / "music");
  WriteFileAtomically(folders_.shared / "music" / "title.mid", "shipped");
  WriteFileAtomically(folders_.shared / "music" / "town.mid", "shipped");
  WriteFileAtomically(folders_.player / "music" / "town.mid", "own");
  EXPECT_EQ(ResolveContentPath("music/title.mid", folders_), folders_.shared / "music" / "title.mid");
  EXPECT_EQ(ResolveContentPath("music/town.mid", folders_), folders_.player / "music" / "town.mid");
  // A file found in neither folder still resolves, to the player folder.
  EXPECT_EQ(ResolveContentPath("music/none.mid", folders_), folders_.player / "music" / "none.mid");
  EXPECT_EQ(ResolveContentPath("/abs/x.mid", folders_), "/abs/x.mid");
}

}  // namespace
}  // namespace quorvath
