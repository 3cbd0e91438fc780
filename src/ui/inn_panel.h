#pragma once

#include <QGroupBox>

#include "ui/place_panel.h"

class QLabel;
class QListWidget;

namespace quorvath::ui {

// The inn: fraINN and its room list lstINN. The party panel answers who
// comes in; that member then picks rooms until the inn closes for them.
class InnPanel : public PlacePanel {
 public:
  InnPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent = nullptr);

  void Enter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Asks the party panel who comes in (after the current event, so that the
  // place is fully shown first).
  // `row`: the party panel line offered first (-1: its first line).
  void AskWhoComesIn(int row = -1);
  void ChooseMember(int row);
  void RunRoom(int room);
  // The party panel line after the member who just rested (after the last,
  // the first).
  int NextRow() const;
  void SetLabel(const std::string& text);

  QGroupBox* fraINN_ = nullptr;
  QListWidget* lstINN_ = nullptr;
  QLabel* lblMsg_ = nullptr;  // the inn's message line above the rooms
};

}  // namespace quorvath::ui
