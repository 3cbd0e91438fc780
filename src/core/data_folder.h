#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvath {

// Where one run of the game keeps its files.
//
// Portable (started from the build folder, or with --data-dir): one folder
// holds everything, as it always has. Installed: the master data and the
// shipped files are read from the install's share folder, which the game
// never writes, and the player's own files live in a folder under the home
// folder, filled from the shipped copies on the first start.
struct DataFolders {
  // QEL1.DAT, QEL.ini and the lock: the only folder the game writes to.
  std::filesystem::path player;
  // QEL2.DAT and the shipped tunes and pictures; only ever read.
  std::filesystem::path shared;
  bool installed = false;
};

// A folder the game cannot start from; what() is a message for the player
// that names the folder and says what to do.
class DataFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The environment the player folder is found from.
struct HomeEnvironment {
  std::string xdgDataHome;  // $XDG_DATA_HOME
  std::string home;         // $HOME, else the account's home folder
  static HomeEnvironment FromProcess();
};

// The files a first start copies from the share folder to the player folder.
std::vector<std::string> ShippedPlayerFiles();

// Picks the folders: `dataDirOption` (from --data-dir) when given; else the
// program's own folder when the master data lies beside the program (a
// build folder, an unpacked archive); else the installed layout, with the
// share folder at programDir/../share/quorvath and the player folder at
// $XDG_DATA_HOME/quorvath (default ~/.local/share/quorvath). Throws
// DataFolderError when no player folder can be named (no home at all).
DataFolders ChooseDataFolders(const std::filesystem::path& dataDirOption,
                              const std::filesystem::path& programDir, const HomeEnvironment& env);

// Installed only: checks that the share folder holds every shipped file and
// makes the player folder. Throws DataFolderError naming the folder when the
// share folder is missing or incomplete, or when the player folder cannot
// be made (a read-only home, a file of that name). Nothing is written to the
// share folder. Portable: does nothing.
void MakePlayerFolder(const DataFolders& folders);

// Installed only, with the game's lock held: copies each shipped file the
// player folder lacks, each under a temporary name first and then renamed,
// so a start that dies part way leaves whole files only and the next start
// copies what is still missing. A file already there is the player's and is
// never replaced, even when damaged (loading then reports it). Returns the
// names copied. Throws DataFolderError naming the folder on a failed copy.
std::vector<std::string> FillPlayerFolder(const DataFolders& folders);

// Where a file named in QEL.ini is looked for: an absolute path as it is, a
// relative one in the player folder first (the player's own files win),
// then in the share folder. The player-folder path when neither has it.
std::filesystem::path ResolveContentPath(const std::string& text, const DataFolders& folders);

}  // namespace quorvath
