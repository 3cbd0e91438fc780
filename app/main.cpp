// Quorvath: the game's entry point. Reads the command line, makes sure only
// one game runs on a data folder, and hands over to the windows.
#include <QApplication>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "core/data_files.h"
#include "core/ini.h"
#include "core/instance_lock.h"
#include "sound/fluid_player.h"
#include "ui/game_app.h"
#include "ui/message_box.h"
#include "ui/stop_signals.h"
#include "ui/style.h"

namespace {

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

// An error message, or nullopt when the command line is good.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      opt.help = true;
    } else if (arg == "--version") {
      opt.version = true;
    } else if (arg == "--data-dir") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return "--data-dir にはフォルダを指定してください";
      opt.dataDir = argv[++i];
    } else if (arg == "--seed") {
      if (i + 1 >= argc) return "--seed には数を指定してください";
      const std::string v = argv[++i];
      std::uint64_t seed = 0;
      const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (v.empty() || ec != std::errc() || ptr != v.data() + v.size()) {
        return "--seed には 0 以上の整数を指定してください: " + v;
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
  const std::filesystem::path dataDir = opt.dataDir.empty() ? ProgramFolder() : opt.dataDir;

  // A second game on the same data folder leaves before it reads or writes
  // anything.
  quorvath::InstanceLock lock(dataDir);
  if (lock.Busy()) {
    std::cerr << "quorvath: このフォルダのゲームは既に起動しています（" << dataDir.string() << "）\n";
    return 1;
  }

  // From here on a stop from the system waits for the game to save.
  quorvath::ui::StopSignals::Install();

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvath"));
  quorvath::ui::ApplyClassicLook(app);

  quorvath::FluidPlayer player;
  quorvath::ui::StartOptions start;
  start.dataDir = dataDir;
  start.settingsFile = quorvath::SettingsStore::DefaultPath();
  start.seed = opt.seed;
  start.skipTitle = opt.skipTitle;
  auto game = std::make_unique<quorvath::ui::GameApp>(start, player);
  if (!game->Start()) {
    std::cerr << "quorvath: " << game->Error() << "\n";
    quorvath::ui::MessageBox box(false, quorvath::ui::Hooks{});
    box.Run(QStringLiteral("起動できません"), quorvath::ui::Q(game->Error()), quorvath::MessageMode::kMessage,
            QString());
    return 1;
  }
  quorvath::ui::StopSignals stop([&game] {
    if (quorvath::ui::MainWindow* main = game->Main()) main->Stop();
  });
  const int rc = QApplication::exec();
  game.reset();
  return rc;
}
