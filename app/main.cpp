// Quorvath: starts the game. Until the windows exist this loads the data
// files, applies the data corrections when the version changed, and prints
// what it found.
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/codec.h"
#include "core/data_files.h"
#include "core/game.h"
#include "core/ini.h"

namespace {

using quorvath::Game;

struct Options {
  std::filesystem::path dataDir;
  std::optional<std::uint64_t> seed;
  bool help = false;
  bool version = false;
  bool skipTitle = false;  // a plain argument skips the title screen
};

constexpr const char* kUsage =
    "使い方: quorvath [--data-dir DIR] [--seed N] [--help] [--version] [ARG]\n"
    "  --data-dir DIR  QEL1.DAT, QEL2.DAT, QEL.ini のあるフォルダ（既定: プログラムのフォルダ）\n"
    "  --seed N        乱数の種を N に固定する（同じ種なら同じサイコロ）\n"
    "  --help          この説明を表示する\n"
    "  --version       バージョンを表示する\n"
    "  ARG             何か引数があればタイトル画面を飛ばす\n";

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

// Returns an error message, or nullopt when the command line is good.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)name;
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      opt.help = true;
    } else if (arg == "--version") {
      opt.version = true;
    } else if (arg == "--data-dir") {
      const auto v = value("--data-dir");
      if (!v || v->empty()) return "--data-dir にはフォルダを指定してください";
      opt.dataDir = *v;
    } else if (arg == "--seed") {
      const auto v = value("--seed");
      std::uint64_t seed = 0;
      if (!v) return "--seed には数を指定してください";
      const auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
      if (ec != std::errc() || ptr != v->data() + v->size() || v->empty()) {
        return "--seed には 0 以上の整数を指定してください: " + *v;
      }
      opt.seed = seed;
    } else if (arg.starts_with("--")) {
      return "知らないオプションです: " + arg;
    } else {
      opt.skipTitle = true;
    }
  }
  return std::nullopt;
}

void PrintSummary(const Game& game) {
  int characters = 0;
  int inMaze = 0;
  for (int k = 1; k < quorvath::kRosterSize; ++k) {
    if (game.Roster[k].Id <= 0) continue;
    ++characters;
    if (game.Roster[k].MazeFloor > 0) ++inMaze;
  }
  int items = 0;
  while (items + 1 < quorvath::kItemCount && game.Items[items + 1].Code >= 1) ++items;
  int monsters = 0;
  for (int k = 1; k < quorvath::kMonsterCount; ++k) monsters += game.Monsters[k].MonsterNo > 0 ? 1 : 0;
  int spells = 0;
  for (const auto& s : game.Spells) spells += s.Name.Empty() ? 0 : 1;
  int traps = 0;
  for (const auto& t : game.ChestTraps) traps += t.TrapKind != 0 ? 1 : 0;
  int encounterRows = 0;
  for (int row = 0; row < quorvath::kEncounterRows; ++row) {
    Game& g = const_cast<Game&>(game);
    encounterRows += g.Encounter(row, 1) != 0 ? 1 : 0;
  }
  int floors = 0;
  for (int f = 1; f < quorvath::kFloors; ++f) {
    bool any = false;
    for (int x = 0; x < quorvath::kFloorSide && !any; ++x) {
      for (int y = 0; y < quorvath::kFloorSide && !any; ++y) {
        any = const_cast<Game&>(game).WallsAt(f, x, y) != 0;
      }
    }
    floors += any ? 1 : 0;
  }
  std::cout << "データフォルダ: " << game.DataDir.string() << "\n"
            << "キャラクター: " << characters << " 人（うち洞窟の中 " << inMaze << " 人）\n"
            << "アイテム: " << items << " 種\n"
            << "モンスター: " << monsters << " 種\n"
            << "呪文: " << spells << "\n"
            << "宝箱の罠: " << traps << "\n"
            << "遭遇表: " << encounterRows << " 行\n"
            << "迷宮: " << floors << " 階\n";
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (const auto error = ParseOptions(argc, argv, opt)) {
    std::cerr << "quorvath: " << *error << "\n" << kUsage;
    return 2;
  }
  if (opt.help) {
    std::cout << kUsage;
    return 0;
  }
  if (opt.version) {
    std::cout << "Quorvath Ver." << quorvath::kVersionMajor << "." << quorvath::kVersionMinor << "."
              << quorvath::kVersionRevision << "\n";
    return 0;
  }

  auto game = std::make_unique<Game>();
  game->DataDir = opt.dataDir.empty() ? ProgramFolder() : opt.dataDir;
  if (opt.seed) game->dice.Seed(*opt.seed);
  try {
    quorvath::SettingsStore settings(quorvath::SettingsStore::DefaultPath());
    quorvath::LoadGameData(*game);
    if (quorvath::DataVersionDiffers(settings)) quorvath::UpgradeGameData(*game, settings);
    game->Floor = -1;
  } catch (const quorvath::DataFileError& e) {
    std::cerr << "quorvath: " << e.what() << "\n";
    return 1;
  }
  std::cout << "Quorvath Ver." << quorvath::kVersionMajor << "." << quorvath::kVersionMinor << "."
            << quorvath::kVersionRevision << "\n";
  PrintSummary(*game);
  return 0;
}
