/*
 * Decides which folders a run reads and writes, checks the installed share folder, and makes and
 * fills the player folder from it. ChooseDataFolders is called first, with the environment from
 * HomeEnvironment::FromProcess. Its result then goes to MakePlayerFolder, FillPlayerFolder and
 * ResolveContentPath. The first two return at once in a portable run, where player and shared name
 * the same folder. IsFile and Occupied take error codes, so a path that cannot be examined counts
 * as absent rather than throwing.
 */
#include "core/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "core/codec.h"
#include "core/file_io.h"

namespace quorvath {
namespace {

namespace fs = std::filesystem;

// Copied into the player folder along with QEL1.DAT; QEL2.DAT stays in the share folder.
constexpr const char* kSettingsFileName = "QEL.ini";

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// True when anything at all stands at `path`, a dangling link included: such
// a name is the player's and is left alone.
bool Occupied(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as occupied; an error while
  // looking reads as not occupied.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

std::string ReinstallAdvice() { return "ゲームをインストールし直してください。"; }

}  // namespace

HomeEnvironment HomeEnvironment::FromProcess() {
  HomeEnvironment env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) env.xdgDataHome = xdg;
  // An unset or empty HOME falls back to the account's entry in the password database. An empty
  // XDG_DATA_HOME is kept as empty and ignored later.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    env.home = home;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    env.home = pw->pw_dir;
  }
  return env;
}

std::vector<std::string> ShippedPlayerFiles() { return {std::string(kPlayerFileName), kSettingsFileName}; }

DataFolders ChooseDataFolders(const fs::path& dataDirOption, const fs::path& programDir,
                              const HomeEnvironment& env) {
  // --data-dir wins outright and gives the portable layout, with both roles in that one folder.
  if (!dataDirOption.empty()) return {dataDirOption, dataDirOption, false};
  // QEL2.DAT as a regular file beside the program marks a portable run from that folder.
  if (IsFile(programDir / kMasterFileName)) return {programDir, programDir, false};
  DataFolders folders;
  folders.installed = true;
  // For a program in /usr/bin this is /usr/share/quorvath.
  folders.shared = (programDir.parent_path() / "share" / "quorvath").lexically_normal();
  // A relative XDG_DATA_HOME is to be ignored: it would put the save
  // wherever the game happened to be started from.
  fs::path base;
  // XDG_DATA_HOME=/data/x gives /data/x/quorvath; failing that, HOME=/home/a gives
  // /home/a/.local/share/quorvath.
  if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/') {
    base = env.xdgDataHome;
  } else if (!env.home.empty() && env.home.front() == '/') {
    base = fs::path(env.home) / ".local" / "share";
  } else {
    throw DataFolderError(
        "セーブデータを置くフォルダが決められません（XDG_DATA_HOME も HOME も設定されていません）。\n"
        "HOME を設定するか、--data-dir でフォルダを指定してください。");
  }
  folders.player = base / "quorvath";
  return folders;
}

void MakePlayerFolder(const DataFolders& folders) {
  if (!folders.installed) return;
  std::error_code ec;
  if (!fs::is_directory(folders.shared, ec)) {
    throw DataFolderError("ゲームのデータフォルダがありません（" + folders.shared.string() + "）。\n" +
                          ReinstallAdvice());
  }
  for (const std::string& name :
       {std::string(kMasterFileName), std::string(kPlayerFileName), std::string(kSettingsFileName)}) {
    const fs::path file = folders.shared / name;
    // access with R_OK checks that the running user can read the file, not just that it exists.
    if (!IsFile(file) || ::access(file.c_str(), R_OK) != 0) {
      throw DataFolderError("ゲームのデータフォルダに " + name + " がないか、読めません（" +
                            folders.shared.string() + "）。\n" + ReinstallAdvice());
    }
  }
  fs::create_directories(folders.player, ec);
  // When ec is clear but no folder stands there, a file of that name is given as the reason.
  if (ec || !fs::is_directory(folders.player)) {
    const std::string reason = ec ? ec.message() : "同じ名前のファイルがあります";
    throw DataFolderError("セーブデータのフォルダを作れません（" + folders.player.string() + ": " + reason +
                          "）。\n" +
                          "ホームフォルダに書き込めるか、XDG_DATA_HOME の指すフォルダを確かめてください。");
  }
}

std::vector<std::string> FillPlayerFolder(const DataFolders& folders) {
  std::vector<std::string> copied;
  if (!folders.installed) return copied;
  for (const std::string& name : ShippedPlayerFiles()) {
    const fs::path to = folders.player / name;
    // Anything already there, whether damaged or a dangling link, belongs to the player and is
    // kept.
    if (Occupied(to)) continue;
    try {
      // ReadWholeFile is called here without a size argument. A DataFileError from the read or the
      // write becomes a DataFolderError naming the player folder.
      WriteFileAtomically(to, ReadWholeFile(folders.shared / name));
    } catch (const DataFileError& e) {
      throw DataFolderError("セーブデータのフォルダに " + name + " を用意できません（" +
                            folders.player.string() + "）。\n" + e.what() +
                            "\nフォルダに書き込めるか確かめてください。");
    }
    copied.push_back(name);
  }
  return copied;
}

fs::path ResolveContentPath(const std::string& text, const DataFolders& folders) {
  const fs::path path(text);
  // An empty text comes back as an empty path.
  if (text.empty() || path.is_absolute()) return path;
  const fs::path own = folders.player / path;
  // In a portable run shared equals player, so the player path is returned without a second look.
  if (Occupied(own) || folders.shared.empty() || folders.shared == folders.player) return own;
  const fs::path shipped = folders.shared / path;
  return Occupied(shipped) ? shipped : own;
}

}  // namespace quorvath
