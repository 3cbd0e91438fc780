// Quorvath: the game's entry point. Reads the command line, makes sure only
// one game runs on a data folder, and hands over to the windows.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <charconv>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/data_files.h"
#include "core/data_folder.h"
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
  bool skipTitle = false;        // a plain argument skips the title screen
  bool checkStart = false;       // start, show the first window, leave
  bool firstWindowOnly = false;  // ...as soon as the first window is painted
};

constexpr const char* kUsage =
    "使い方: quorvath [--data-dir DIR] [--seed N] [--check-start] [--help] [--version] [ARG]\n"
    "  --data-dir DIR  QEL1.DAT, QEL2.DAT, QEL.ini をすべてこのフォルダに置いて遊ぶ\n"
    "                  （既定: プログラムのフォルダに QEL2.DAT があればそこ、\n"
    "                  なければ ~/.local/share/quorvath/）\n"
    "  --seed N        乱数の種を N に固定する（同じ種なら同じサイコロ）\n"
    "  --check-start   起動して最初の画面を表示したら終了する（起動の確認用）\n"
    "  --check-start=first-window\n"
    "                  最初の画面を描いたところで終了する（起動時間の測定用）\n"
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
    } else if (arg == "--check-start") {
      opt.checkStart = true;
    } else if (arg == "--check-start=first-window") {
      opt.checkStart = opt.firstWindowOnly = true;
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

// Start-up stops here: the reason goes to standard error and into a box,
// since a player who started the game from a desktop menu never sees the
// former. A start check has no player to wait for.
int RefuseStart(const std::string& message, bool checkStart) {
  std::cerr << "quorvath: " << message << "\n";
  if (checkStart) return 1;
  quorvath::ui::MessageBox box(false, quorvath::ui::Hooks{});
  box.Run(QStringLiteral("起動できません"), quorvath::ui::Q(message), quorvath::MessageMode::kMessage,
          QString());
  return 1;
}

// Without the lock two games could run on one folder and overwrite each
// other's saves, so a folder where it cannot be taken is not played on.
std::string LockRefusal(const quorvath::InstanceLock& lock) {
  const std::string where = lock.File().string() + ": " + lock.Error();
  return "このフォルダにロックファイルを作れないため起動できません（" + where + "）。\n" +
         "フォルダに書き込めないとゲームを保存できません。" +
         "フォルダに書き込めるか、同じ名前のフォルダなどがないか確かめてください。";
}

// Runs `then` once the first window has been painted, after that paint and
// everything queued before it: the window is on the screen by then. A
// window system that does not show the window at all (one started on a
// hidden desktop) still gets `then` after `patience`.
class AfterFirstPaint final : public QObject {
 public:
  void Arm(std::function<void()> then, int patienceMs) {
    then_ = std::move(then);
    qApp->installEventFilter(this);
    QTimer::singleShot(patienceMs, this, [this] { Fire(); });
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      QTimer::singleShot(0, this, [this] { Fire(); });
      qApp->removeEventFilter(this);
    }
    return false;
  }

 private:
  void Fire() {
    qApp->removeEventFilter(this);
    if (then_) std::exchange(then_, nullptr)();
  }
  std::function<void()> then_;
};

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
  // Where the files are; an installed game also makes the player's folder
  // here, before the lock that lives in it.
  quorvath::DataFolders folders;
  std::string folderError;
  try {
    folders =
        quorvath::ChooseDataFolders(opt.dataDir, ProgramFolder(), quorvath::HomeEnvironment::FromProcess());
    quorvath::MakePlayerFolder(folders);
  } catch (const quorvath::DataFolderError& e) {
    folderError = e.what();
  }

  // A second game on the same data folder leaves before it reads or writes
  // anything.
  std::optional<quorvath::InstanceLock> lock;
  if (folderError.empty()) {
    lock.emplace(folders.player);
    if (lock->Busy()) {
      std::cerr << "quorvath: このフォルダのゲームは既に起動しています（" << folders.player.string()
                << "）\n";
      return 1;
    }
  }

  // From here on a stop from the system waits for the game to save.
  quorvath::ui::StopSignals::Install();

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvath"));
  QApplication::setDesktopFileName(QStringLiteral("org.quorvath.Quorvath"));
  quorvath::ui::ApplyClassicLook(app);
  if (!folderError.empty()) return RefuseStart(folderError, opt.checkStart);
  if (!lock->Held()) return RefuseStart(LockRefusal(*lock), opt.checkStart);
  try {
    // Under the lock: two first starts at once cannot copy over each other.
    quorvath::FillPlayerFolder(folders);
  } catch (const quorvath::DataFolderError& e) {
    return RefuseStart(e.what(), opt.checkStart);
  }

  quorvath::FluidPlayer player;
  quorvath::ui::StartOptions start;
  start.dataDir = folders.player;
  if (folders.installed) start.masterDir = folders.shared;
  start.settingsFile = quorvath::SettingsStore::DefaultPath();
  start.seed = opt.seed;
  start.skipTitle = opt.skipTitle;
  auto game = std::make_unique<quorvath::ui::GameApp>(start, player);
  // A stop that comes before the data is read waits for it, then closes the
  // usual way: the town party is broken up and saved like any other close.
  bool stopWaiting = false;
  const auto load = [&] {
    if (!game->Load()) {
      // An installed game's files are out of sight: say where they are.
      const std::string where = folders.installed ? "\n（フォルダ: " + folders.player.string() + "）" : "";
      QApplication::exit(RefuseStart(game->Error() + where, opt.checkStart));
      return;
    }
    // The first window is up and the data loaded: a start check is done.
    // The game leaves without saving, as nothing was played.
    if (opt.checkStart && !opt.firstWindowOnly) QTimer::singleShot(0, &app, &QApplication::quit);
    if (stopWaiting) {
      if (quorvath::ui::MainWindow* main = game->Main()) main->Stop();
    }
  };
  // The title goes up before anything slow, and the rest of the start
  // waits until it is on the screen. Timing the start ends at the first
  // window's first paint: the title's, or the main window's without one.
  AfterFirstPaint firstPaint;
  if (opt.firstWindowOnly) firstPaint.Arm(&QApplication::quit, 10000);
  if (!game->ShowTitle()) {
    QTimer::singleShot(0, &app, load);
  } else if (!opt.firstWindowOnly) {
    firstPaint.Arm(load, 500);
  }
  quorvath::ui::StopSignals stop([&game, &stopWaiting] {
    if (quorvath::ui::MainWindow* main = game->Main()) {
      main->Stop();
    } else {
      stopWaiting = true;
    }
  });
  const int rc = QApplication::exec();
  game.reset();
  return rc;
}
