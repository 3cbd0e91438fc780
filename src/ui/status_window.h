#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/game.h"
#include "status/status_screen.h"
#include "ui/hooks.h"

class QGroupBox;
class QLabel;
class QListWidget;

namespace quorvath::ui {

class QtUi;
class MovePanel;
class InspectFrame;
class MonsterFrame;

// dfrmStatus: one character's sheet, the command menu, the item list, the
// equip list, the message panel and the spell book. Everything it shows comes
// from the StatusScreen rules; it only passes on the player's keys and clicks.
class StatusWindow : public QDialog {
  Q_OBJECT

 public:
  StatusWindow(Game& game, QtUi& ui, const Hooks& hooks, QWidget* parent = nullptr);
  ~StatusWindow() override;

  // Shows the sheet of game.CurChar, opened from `context`, until the player
  // leaves.
  void Run(int context);

  // The window manager's close button leaves like L)戻る.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildSheet();
  void BuildSpellBook();
  // Runs one rules step, then shows whatever it changed.
  void Act(const std::function<void()>& step);
  void Refresh();
  void FillCommands();
  void FillItems();
  void ApplyFontSize();
  void FitCommandList();

  bool CommandKey(int key);
  bool ItemKey(int key);
  bool EquipKey(int key);
  bool PanelKey(int key);

  Game& game_;
  QtUi& ui_;
  Hooks hooks_;
  std::unique_ptr<StatusScreen> screen_;
  StatusMode shownMode_ = StatusMode::kClosed;

  QGroupBox* fraStatus_ = nullptr;
  std::vector<QLabel*> lbl_;
  std::vector<QLabel*> lblStatu_;
  std::array<QGroupBox*, 3> fra_{};  // 0 equip list, 1 command list, 2 item list
  QListWidget* lstEQ_ = nullptr;
  QListWidget* lstCommand_ = nullptr;
  QListWidget* lstItem_ = nullptr;
  QWidget* side_ = nullptr;  // holds the equip list and the message panel
  QGroupBox* fraTitle_ = nullptr;
  QLabel* lblMsg1_ = nullptr;
  QLabel* lblMsg2_ = nullptr;
  QGroupBox* fraSpell_ = nullptr;
  std::vector<QLabel*> lblWiz_;  // in the order of SpellBook(): 11, 12, 13, 21, ...
  std::vector<QLabel*> lblCur_;
  MovePanel* fraMove_ = nullptr;
  InspectFrame* fraInspect_ = nullptr;
  MonsterFrame* fraMonster_ = nullptr;
};

}  // namespace quorvath::ui
