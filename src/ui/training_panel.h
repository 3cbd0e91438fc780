#pragma once

#include <optional>

#include "town/training_grounds.h"
#include "ui/place_panel.h"

class QGroupBox;
class QListWidget;

namespace quorvath::ui {

class CreationPanel;

// The training grounds: the menu fraProvingGrounds, the class-change list
// fraClassChange beside it, and character creation over both.
class TrainingPanel : public PlacePanel {
 public:
  TrainingPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent = nullptr);

  void Enter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RunLine(int line);
  void StartCreation();
  void BackToMenu();
  void OpenClassChange();
  void ChooseClassChange(int classCode);
  void CloseClassChange();

  QGroupBox* fraProvingGrounds_ = nullptr;
  QListWidget* lstProvingGrounds_ = nullptr;
  QGroupBox* fraClassChange_ = nullptr;
  QListWidget* lstClassChange_ = nullptr;
  CreationPanel* creation_ = nullptr;
  std::optional<ClassChange> change_;
};

}  // namespace quorvath::ui
