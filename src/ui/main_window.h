#pragma once

#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <array>
#include <functional>
#include <map>

#include "core/game.h"
#include "core/ini.h"
#include "core/ui.h"
#include "sound/scene_music.h"
#include "town/town_menus.h"
#include "ui/hooks.h"

namespace quorvath::ui {

class PlacePanel;
class QtUi;

// Everything the windows share: the game, its music, the settings store and
// the hooks every window gets.
struct FrontEnd {
  Game& game;
  SceneMusic& music;
  SettingsStore& settings;
  Hooks hooks;
};

// Where the focus goes when a dialog closes: back to the widget that had it
// when the dialog opened, when that is still in view and enabled, otherwise
// to the place the main window shows. Keys typed right after the dialog
// closes land there.
class FocusKeeper {
 public:
  explicit FocusKeeper(class MainWindow* main);
  ~FocusKeeper();
  FocusKeeper(const FocusKeeper&) = delete;
  FocusKeeper& operator=(const FocusKeeper&) = delete;

 private:
  QPointer<class MainWindow> main_;
  QPointer<QWidget> before_;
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
  // Adds a place's panel; ShowPlace(place) brings it into view.
  void AddPlace(Place place, PlacePanel* panel);
  // Enables and focuses the party panel until the player picks a member
  // (roster index) or backs out (-1); the panel is disabled again after.
  int ChoosePartyMember();
  // Gives the focus back to the place in view: the list or view the player
  // uses there.
  void FocusPlace();
  // The point size the window's text is drawn at; it follows the window size.
  int TextSize() const { return fontSize_; }
  // The smallest size at which every place and the party panel of six show
  // all of their text at the default text size.
  QSize MinimumPixels() const;
  // The text under the maze view / the place's message line.
  QLabel* MessageLabel() { return lblMsg_; }
  QLabel* MoveLabel() { return lblMove_; }
  // Set while the battle commands are being entered: the window cannot be
  // closed then.
  void SetBattleCommandsShown(bool shown) { battleCommands_ = shown; }
  // The battle screen: added once, shown in place of the maze while a fight
  // is up (the maze comes back through ShowPlace).
  void AddBattlePanel(QWidget* panel);
  void ShowBattlePanel();
  bool BattlePanelShown() const;
  // The system asks the game to stop (logout, shutdown): a close that is
  // never refused and never asks, with the usual closing order.
  void Stop();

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
  void DeferClose();
  void ApplyFontSize();
  bool BlockedWhileChoosing(QObject* watched, QEvent* event);

  FrontEnd& frontEnd_;
  QtUi& ui_;
  Place place_ = Place::kCastleTown;
  bool battleCommands_ = false;
  bool closing_ = false;
  bool stopping_ = false;
  bool closeRetry_ = false;  // a deferred close is on its way
  int fontSize_ = 0;         // point size the style sheet was last set for

  std::array<Menu, 3> menus_{};
  std::map<Place, PlacePanel*> places_;
  QEventLoop* choosing_ = nullptr;  // running while the party panel answers
  int chosen_ = -1;
  bool forwarding_ = false;  // a key is on its way to the party panel
  QGroupBox* fraParty_ = nullptr;
  QListWidget* lstParty_ = nullptr;
  std::array<QLabel*, 6> lblClass_{};
  std::array<QLabel*, 6> lblAC_{};
  std::array<QLabel*, 6> lblHP_{};
  std::array<QLabel*, 6> lblState_{};
  QLabel* lblMsg_ = nullptr;
  QLabel* lblMove_ = nullptr;
  QStackedWidget* placeArea_ = nullptr;
  QWidget* battlePanel_ = nullptr;
};

}  // namespace quorvath::ui
