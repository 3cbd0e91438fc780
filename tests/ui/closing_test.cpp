// Ending the game: closing the main window whatever is open on it, and a stop
// from the system (logout, shutdown). Either way the game ends the normal
// way: the party's square saved, the event loop over, the folder unlocked.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "../core/temp_dir.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "core/instance_lock.h"
#include "core/party.h"
#include "game_folder.h"
#include "maze/maze.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/maze_panel.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

// Floor 1's first square is walled in on every side: the first step bumps.
void WriteGame(const std::filesystem::path& dir) {
  auto player = std::make_unique<PlayerTables>();
  Character& c = player->Roster[1];
  c.Id = 1;
  c.Name = "アリス";
  c.Level = c.MaxLevel = 1;
  c.Class = 1;
  c.Alignment = 2;
  c.Race = 1;
  c.Age = 20;
  c.HP = 2;
  c.MaxHP = 12;
  c.Gold = 500;
  c.MazeFloor = -1;  // in the town party
  WriteFileAtomically(dir / "QEL1.DAT", EncodePlayerTables(*player));
  auto master = std::make_unique<MasterTables>();
  master->WallsAt(1, 0, 0) = 15;
  WriteFileAtomically(dir / "QEL2.DAT", EncodeMasterTables(*master));
  WriteSceneMusic(dir);
}

std::unique_ptr<PlayerTables> Saved(const std::filesystem::path& dir) {
  auto saved = std::make_unique<PlayerTables>();
  DecodePlayerTables(ReadWholeFile(dir / "QEL1.DAT"), *saved);
  return saved;
}

// Runs the application's event loop with `play` as its first event. False
// when the loop had not ended after a few seconds: a game left running.
bool PlayUntilTheGameEnds(const std::function<void()>& play) {
  bool stranded = false;
  QTimer::singleShot(0, play);
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&stranded] {
    stranded = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog != nullptr && dialog->isVisible()) dialog->done(0);
    }
    QApplication::exit(1);
  });
  watchdog.start(8000);
  QApplication::exec();
  return !stranded;
}

bool AnyWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) return true;
  }
  return false;
}

class ClosingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteGame(dir_.Path());
    app_ = std::make_unique<GameApp>(TestStartOptions(dir_.Path()), player_);
    ASSERT_TRUE(app_->Start()) << app_->Error();
    main_ = app_->Main();
    RefreshParty(app_->GetGame(), app_->Ui());
  }

  QListWidget* List(const char* name) { return main_->findChild<QListWidget*>(QString::fromLatin1(name)); }

  TempDir dir_;
  SilentPlayer player_;
  std::unique_ptr<GameApp> app_;
  MainWindow* main_ = nullptr;
};

// The bump's message is up when the window closes: the party stays on its
// square and the game ends.
TEST_F(ClosingTest, ClosingOverAMessageInTheMazeEndsTheGame) {
  QTest::keyClick(List("lstVerandil"), Qt::Key_E);
  QTest::keyClick(List("lstEdgeOfTown"), Qt::Key_D);
  ASSERT_EQ(main_->CurrentPlace(), Place::kMaze);
  auto* view = main_->findChild<MazePanel*>("fraMaze");
  QString said;
  const bool ended = PlayUntilTheGameEnds([&] {
    QTimer::singleShot(0, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) said = box->findChild<QLabel*>("lblMsg")->text();
      main_->close();
    });
    QTest::keyClick(view, Qt::Key_Up);
  });
  EXPECT_TRUE(ended) << "the game kept running after its window closed";
  EXPECT_EQ(said, "いてっ！");
  EXPECT_FALSE(AnyWindowShown());
  const auto saved = Saved(dir_.Path());
  EXPECT_EQ(saved->Roster[1].MazeFloor, 1);
  EXPECT_EQ(saved->Roster[1].MazeX, 0);
  EXPECT_EQ(saved->Roster[1].MazeY, 0);
}

// Three weeks typed at the inn, then the window closes: a close is no "yes".
// The stay is not paid for, and the party is broken up as on any close.
TEST_F(ClosingTest, ClosingOverAQuestionBacksOutOfIt) {
  // The player's hands, one step each time the game waits for them.
  int asked = 0;
  bool picked = false;
  bool roomChosen = false;
  QTimer hands;
  QObject::connect(&hands, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (asked++ > 0) return;
      Commit(box->findChild<QLineEdit*>("txtMsg"), QStringLiteral("3"));
      main_->close();
    } else if (!picked && List("lstParty")->isEnabled()) {
      picked = true;
      QTimer::singleShot(0, [&] { QTest::keyClick(List("lstParty"), Qt::Key_1); });
    } else if (picked && !roomChosen && List("lstINN")->isEnabled()) {
      roomChosen = true;
      // The single room: how many weeks? (Its own event: the hands stay free
      // while the question waits.)
      QTimer::singleShot(0, [&] { QTest::keyClick(List("lstINN"), Qt::Key_3); });
    }
  });
  hands.start(0);
  const bool ended = PlayUntilTheGameEnds([&] { QTest::keyClick(List("lstVerandil"), Qt::Key_J); });
  hands.stop();
  EXPECT_TRUE(ended);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(app_->GetGame().Roster[1].Gold, 500);
  const auto saved = Saved(dir_.Path());
  EXPECT_EQ(saved->Roster[1].Gold, 500);
  EXPECT_EQ(saved->Roster[1].AgeDays, 0);
  EXPECT_EQ(saved->Roster[1].MazeFloor, 0);
}

// Whether the game's own process has its handler in place for `signal`.
bool Catches(qint64 pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0) {
      const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
      return ((mask >> (signal - 1)) & 1U) != 0;
    }
  }
  return false;
}

struct StopCase {
  int signal;
  bool title;  // stopped while the title is still up
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << "signal " << c.signal << (c.title ? " at the title" : " in the castle town");
}

class StopSignalTest : public ::testing::TestWithParam<StopCase> {};

// The real game, stopped by the system: it saves the way a close does (the
// town party breaks up) and exits normally, releasing the folder.
TEST_P(StopSignalTest, AStopFromTheSystemSavesAndEnds) {
  const StopCase c = GetParam();
  TempDir dir;
  WriteGame(dir.Path());
  QProcess game;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((dir / "config").string()));
  game.setProcessEnvironment(env);
  QStringList args = {"--data-dir", QString::fromStdString(dir.Path().string())};
  if (!c.title) args << "skip";
  game.start(QStringLiteral(QUORVATH_GAME_BINARY), args);
  ASSERT_TRUE(game.waitForStarted(10000));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Catches(game.processId(), c.signal) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(Catches(game.processId(), c.signal)) << "signal " << c.signal;
  ASSERT_EQ(::kill(static_cast<pid_t>(game.processId()), c.signal), 0);
  ASSERT_TRUE(game.waitForFinished(20000)) << "signal " << c.signal;
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "signal " << c.signal;
  EXPECT_EQ(game.exitCode(), 0) << game.readAllStandardError().toStdString();
  EXPECT_EQ(Saved(dir.Path())->Roster[1].MazeFloor, 0) << "signal " << c.signal;
  InstanceLock again(dir.Path());
  EXPECT_TRUE(again.Held());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{SIGTERM, false}, StopCase{SIGHUP, false},
                                           StopCase{SIGTERM, true}));

}  // namespace
}  // namespace quorvath::ui
