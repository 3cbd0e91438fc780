#pragma once

#include <vector>

#include "town/temple.h"
#include "ui/place_panel.h"

class QLabel;
class QListWidget;

namespace quorvath::ui {

// The temple: the patient list lstTemple. Once a patient is chosen the
// party panel answers who pays.
class TemplePanel : public PlacePanel {
 public:
  TemplePanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent = nullptr);

  void Enter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Fills the list again; false when nobody needs the temple any more.
  bool Rebuild();
  void Treat(int row);
  void BackToTown();

  std::vector<TemplePatient> patients_;
  QLabel* lblMsg_ = nullptr;
  QListWidget* lstTemple_ = nullptr;
};

}  // namespace quorvath::ui
