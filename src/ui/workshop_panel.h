#pragma once

#include "ui/place_panel.h"

class QLabel;
class QListWidget;

namespace quorvath::ui {

// The star-reading house's workshop: the list lstItem in place of the
// house's menu, with the prompt above it. For arms fusion it lists the
// recipes; for an artificial human the party panel first asks whose item it
// is, then the list shows that member's items.
class WorkshopPanel : public PlacePanel {
 public:
  WorkshopPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent = nullptr);

  void Enter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChooseMember();
  void Act(int data);
  void Leave();
  void Fill(const std::vector<ListLine>& lines);
  void Highlighted();

  bool making_ = false;  // an artificial human, not arms fusion
  int member_ = 0;       // whose items the list shows while making one
  QLabel* lblMsg_ = nullptr;
  QListWidget* lstItem_ = nullptr;
};

}  // namespace quorvath::ui
