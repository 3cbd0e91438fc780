#pragma once

#include <QWidget>

#include "core/ui.h"

namespace quorvath::ui {

class QtUi;
struct FrontEnd;

// One place of the main window (the tavern, the inn, the maze, ...): a panel
// shown above the party panel while the party is there. The main window shows
// one place at a time and calls Enter each time the place comes into view.
class PlacePanel : public QWidget {
 public:
  PlacePanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent = nullptr)
      : QWidget(parent), frontEnd_(frontEnd), ui_(ui) {}

  // The place has just been shown: refill its lists and take the focus.
  virtual void Enter() = 0;

 protected:
  FrontEnd& frontEnd_;
  QtUi& ui_;
};

}  // namespace quorvath::ui
