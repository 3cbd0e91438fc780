#include "ui/game_app.h"

#include <QApplication>
#include <QTime>
#include <random>

#include "core/codec.h"
#include "core/data_files.h"
#include "maze/events.h"
#include "ui/battle_panel.h"
#include "ui/places.h"
#include "ui/style.h"

namespace quorvath::ui {

GameApp::GameApp(StartOptions options, MusicPlayer& player)
    : options_(std::move(options)), game_(std::make_unique<Game>()), music_(player) {
  game_->DataDir = options_.dataDir;
  game_->MasterDir = options_.masterDir;
  // A fixed seed repeats a run exactly; otherwise every run rolls its own.
  game_->dice.Seed(options_.seed ? *options_.seed : std::random_device{}());
  settings_ = std::make_unique<SettingsStore>(options_.settingsFile);
  frontEnd_.reset(new FrontEnd{*game_, music_, *settings_, Hooks{}});
  ui_ = std::make_unique<QtUi>(*frontEnd_);
  frontEnd_->hooks.save = [this] { ui_->Guarded([this] { SaveGameData(*game_); }); };
  frontEnd_->hooks.checkMusic = [this] { music_.CheckBGM(); };
  // The maze's encounters start fights; the maze keys rest while one is up.
  // A won event battle goes on with its event's aftermath.
  InstallBattles(*game_, battles_);
  InstallEvents(*game_);
}

GameApp::~GameApp() {
  if (title_) delete title_.data();
}

bool GameApp::Start() {
  // Lets the window system put the title up before the loading holds the
  // thread.
  if (ShowTitle()) QApplication::processEvents();
  return Load();
}

bool GameApp::ShowTitle() {
  if (options_.skipTitle || title_) return false;
  title_ = new TitleWindow(frontEnd_->hooks, [this] { return EnterTown(); });
  title_->SetVersion(
      QStringLiteral("Ver.%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
  title_->show();
  title_->repaint();
  return true;
}

bool GameApp::Load() {
  music_.LoadBGMSettings(options_.dataDir, options_.masterDir);
  music_.PlayBGM(kSceneTitle);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    LoadGameData(*game_);
    if (DataVersionDiffers(*settings_)) {
      UpgradeGameData(*game_, *settings_);
      upgraded_ = true;
    }
  } catch (const DataFileError& e) {
    return Refuse(e.what());
  } catch (const std::exception& e) {
    // Anything else a damaged file can set off still ends start-up with a
    // message, before anything was written.
    return Refuse(std::string("内部エラー: ") + e.what());
  }
  main_ = std::make_unique<MainWindow>(*frontEnd_, *ui_);
  ui_->SetMainWindow(main_.get());
  AddPlaces(*main_, *frontEnd_, *ui_);
  main_->AddBattlePanel(new BattlePanel(*frontEnd_, *ui_, battles_));
  main_->LoadPlacement();
  game_->Floor = -1;
  game_->PlayStartSeconds = static_cast<Long>(QTime::currentTime().msecsSinceStartOfDay() / 1000);
  if (title_) title_->SetStatus(QStringLiteral("Quorvath Start"));
  QApplication::restoreOverrideCursor();
  if (options_.skipTitle) EnterTown();
  return true;
}

bool GameApp::Refuse(const std::string& error) {
  QApplication::restoreOverrideCursor();
  error_ = error;
  music_.PlayBGM(0);
  if (title_) title_->hide();
  return false;
}

bool GameApp::EnterTown() {
  if (!main_) return false;  // still loading: the click waits for the data
  main_->show();
  if (title_) {
    title_->hide();
    title_->deleteLater();
  }
  music_.PlayBGM(0);
  music_.PlayBGM(2);
  main_->RefreshPartyPanel();
  main_->ShowPlace(Place::kCastleTown);
  main_->activateWindow();
  return true;
}

}  // namespace quorvath::ui
