#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QStackedWidget>
#include <array>
#include <functional>

#include "core/game.h"
#include "core/ini.h"
#include "core/ui.h"
#include "sound/scene_music.h"
#include "town/town_menus.h"
#include "ui/hooks.h"

namespace quorvath::ui {

class QtUi;

// Everything the windows share: the game, its music, the settings store and
// the hooks every window gets.
struct FrontEnd {
  Game& game;
  SceneMusic& music;
  SettingsStore& settings;
  Hooks hooks;
};

// frmMain: every town place, the party panel, the maze view and the battle
// screen as frames, one place shown at a time above the party panel.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(FrontEnd& frontEnd, QtUi& ui);

  // The window's own start-up: the first menu line, the placement stored
  // under the window's caption.
  void LoadPlacement();
  // Shows a place: its frame, its caption and its focus.
  void ShowPlace(Place place);
  Place CurrentPlace() const { return place_; }
  // Refills the party panel from the current party.
  void RefreshPartyPanel();
  // Set while the battle commands are being entered: the window cannot be
  // closed then.
  void SetBattleCommandsShown(bool shown) { battleCommands_ = shown; }

  static constexpr const char* kTownCaption = "dodezi";
  static constexpr const char* kMazeCaption = "Ｑｕｏｒｖａｔｈ　－Vevezevu－";

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Menu {
    TownMenu menu;
    QGroupBox* frame = nullptr;
    QListWidget* list = nullptr;
  };

  void BuildTown();
  void BuildPartyPanel();
  void FillMenu(Menu& menu);
  void RunMenuLine(Menu& menu, int line);
  Menu* MenuOf(QObject* list);
  void StorePlacement();
  void ApplyFontSize();

  FrontEnd& frontEnd_;
  QtUi& ui_;
  Place place_ = Place::kCastleTown;
  bool battleCommands_ = false;
  bool closing_ = false;

  std::array<Menu, 3> menus_{};
  QGroupBox* fraParty_ = nullptr;
  QListWidget* lstParty_ = nullptr;
  std::array<QLabel*, 6> lblClass_{};
  std::array<QLabel*, 6> lblAC_{};
  std::array<QLabel*, 6> lblHP_{};
  std::array<QLabel*, 6> lblState_{};
  QLabel* lblMsg_ = nullptr;
  QLabel* lblMove_ = nullptr;
  QStackedWidget* placeArea_ = nullptr;
};

}  // namespace quorvath::ui
