#pragma once

#include <QGroupBox>
#include <functional>
#include <optional>

#include "town/tavern.h"
#include "ui/place_panel.h"

class QLabel;
class QListWidget;

namespace quorvath::ui {

// The tavern: fraHobrecht and its menu lstHobrecht. Removing and inspecting
// hand the choice of member to the party panel below.
class TavernPanel : public PlacePanel {
 public:
  TavernPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent = nullptr);

  void Enter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RunLine(int line);
  void Inspect(int position);
  void Settle();

  QGroupBox* fraHobrecht_ = nullptr;
  QListWidget* lstHobrecht_ = nullptr;
};

// fraReorder: the party in order, a line moved up (F) or down (B) at a time,
// the ends wrapping round, and O to take the new order. The maze and the
// battle commands open it over the main window.
class ReorderPanel : public QGroupBox {
 public:
  ReorderPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent);

  // Fills the list from the party and shows the panel over the middle of
  // its parent, the first line highlighted and focused.
  void Open();
  // What closing hands back to the opener (the battle commands take the
  // focus again, or the maze shows its party panel). Without it, the party
  // panel shows as the message label does.
  void SetOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Fill(int row);
  void MoveUp();
  void MoveDown();
  void Accept();
  void Close();

  FrontEnd& frontEnd_;
  QtUi& ui_;
  std::optional<PartyOrder> order_;
  std::function<void()> onClose_;
  QListWidget* lstReorder_ = nullptr;
  QLabel* lblUp_ = nullptr;
  QLabel* lblDown_ = nullptr;
  QLabel* lblOk_ = nullptr;
};

}  // namespace quorvath::ui
