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
  // Asks the party panel which member comes in. The member picked becomes
  // CurChar and its roster index is returned, the panel's highlight cleared.
  // Backing out returns -1 after taking the party back to the castle town;
  // 0 when the place was left some other way while the panel was asking.
  int ChooseCustomer(Place here);

  FrontEnd& frontEnd_;
  QtUi& ui_;
};

}  // namespace quorvath::ui
