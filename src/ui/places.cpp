#include "ui/places.h"

#include "ui/main_window.h"
#include "ui/qt_ui.h"

namespace quorvath::ui {

void AddPlaces(MainWindow& main, FrontEnd& frontEnd, QtUi& ui) {
  // One line per place: main.AddPlace(Place::kX, new XPanel(frontEnd, ui));
  (void)main;
  (void)frontEnd;
  (void)ui;
}

}  // namespace quorvath::ui
