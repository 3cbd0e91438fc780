#pragma once

#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "battle/battle_host.h"
#include "core/game.h"
#include "core/ini.h"
#include "sound/music_player.h"
#include "sound/scene_music.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"
#include "ui/title_window.h"

namespace quorvath::ui {

// How the game was started.
struct StartOptions {
  std::filesystem::path dataDir;
  // An installed game's share folder (master data, shipped tunes and
  // pictures); empty when everything lies in dataDir.
  std::filesystem::path masterDir;
  std::filesystem::path settingsFile;  // the per-user settings store
  std::optional<std::uint64_t> seed;
  bool skipTitle = false;  // a plain argument on the command line
};

// The whole game with its windows: start-up in its fixed order, the title,
// the main window.
class GameApp {
 public:
  GameApp(StartOptions options, MusicPlayer& player);
  ~GameApp();

  // Brings the game up: `ShowTitle`, then `Load`. Returns false, with
  // `Error()` set, when it cannot start (a damaged data file); nothing has
  // been written then.
  bool Start();
  // The first half of the start: the title window, shown and painted before
  // anything slow. False when the title is skipped (nothing is shown).
  bool ShowTitle();
  // The rest of the start, in its fixed order: the title tune, the data, the
  // main window (shown at once when the title is skipped). Returns as
  // `Start` does. A game's own start calls this once the title is on the
  // screen, so the player sees the window while the rest loads.
  bool Load();
  const std::string& Error() const { return error_; }
  // True when start-up ran the data corrections of a new version.
  bool Upgraded() const { return upgraded_; }

  // Leaves the title for the castle town (what a click on the title does);
  // false while the data is still loading.
  bool EnterTown();

  Game& GetGame() { return *game_; }
  SceneMusic& Music() { return music_; }
  SettingsStore& Settings() { return *settings_; }
  QtUi& Ui() { return *ui_; }
  TitleWindow* Title() { return title_; }
  MainWindow* Main() { return main_.get(); }
  // The fight that is up, if any.
  BattleHost& Battles() { return battles_; }

 private:
  // Start-up cannot go on: says why, silences the title. Always false.
  bool Refuse(const std::string& error);

  StartOptions options_;
  std::unique_ptr<Game> game_;
  // After the game: a fight holds the game and goes first.
  BattleHost battles_;
  SceneMusic music_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<FrontEnd> frontEnd_;
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<MainWindow> main_;
  QPointer<TitleWindow> title_;
  std::string error_;
  bool upgraded_ = false;
};

}  // namespace quorvath::ui
