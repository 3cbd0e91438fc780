#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <string_view>

#include "battle/battle.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace quorvath {
class BattleHost;
}

namespace quorvath::ui {

class ChestPanel;
class QtUi;
class ReorderPanel;
struct FrontEnd;

// The battle screen, shown in the main window in place of the maze while a
// fight is up: the monster groups (fraMonster), the command list
// (fraBattleCommand), the item list (fraUseItem), the spell prompt (lblMsg2
// over txtSpell), the party order (fraReorder) and the monster's picture
// (picMonster); under each party member the command it chose; after a win,
// the chest (fraTreasure). Everything it
// shows comes from the fight the host holds; it only hands the fight the
// player's keys and clicks and shows what they changed.
class BattlePanel : public QWidget {
  Q_OBJECT

 public:
  BattlePanel(FrontEnd& frontEnd, QtUi& ui, BattleHost& host, QWidget* parent = nullptr);

  // Shows the fight that is up: its lists, the frame that wants the player's
  // answer, the focus. With no fight up any more, hands the window back to
  // the maze (unless the fight already took the party elsewhere).
  void Sync();
  // The picture of the monster with this true name; "" takes it down.
  void ShowMonster(std::string_view name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Runs one step of the fight with the player's answer, then shows what
  // it changed and lets go of a fight that has ended.
  void Act(const std::function<void(Battle&)>& step);
  void Enter();
  void Leave();
  void Fill(const Battle& battle);
  void ShowFrames(const Battle& battle);
  void ShowStateLabels(Battle& battle);
  void OpenReorder();
  void LayOut();
  void PlacePicture(int top, int bottom);

  bool CommandKey(int key);
  bool GroupKey(Battle& battle, int key);
  bool ItemKey(Battle& battle, int key);
  void BackToFirstTarget();

  FrontEnd& frontEnd_;
  QtUi& ui_;
  BattleHost& host_;
  bool shown_ = false;
  bool busy_ = false;  // a step of the fight is running; the lists wait
  BattlePhase shownPhase_ = BattlePhase::kOver;
  CommandMode shownMode_ = CommandMode::kCommandList;
  int shownMember_ = 0;
  QSize pictureSize_;  // the picture's own size, before any shrinking

  QGroupBox* fraMonster_ = nullptr;
  QListWidget* lstMonster_ = nullptr;
  QGroupBox* fraBattleCommand_ = nullptr;
  QListWidget* lstBattleCommand_ = nullptr;
  QGroupBox* fraUseItem_ = nullptr;
  QListWidget* lstUseItem_ = nullptr;
  QLabel* lblMsg2_ = nullptr;
  QLineEdit* txtSpell_ = nullptr;
  QLabel* picMonster_ = nullptr;
  QPointer<ReorderPanel> reorder_;
  ChestPanel* chest_ = nullptr;  // the chest a won fight left
};

}  // namespace quorvath::ui
