/*
 * Builds the place panels and hands each one, with the place it serves, to the main window.
 */
#include "ui/places.h"

#include "ui/inn_panel.h"
#include "ui/main_window.h"
#include "ui/maze_panel.h"
#include "ui/qt_ui.h"
#include "ui/shop_panel.h"
#include "ui/tavern_panel.h"
#include "ui/temple_panel.h"
#include "ui/training_panel.h"
#include "ui/workshop_panel.h"

namespace quorvath::ui {

void AddPlaces(MainWindow& main, FrontEnd& frontEnd, QtUi& ui) {
  // One line per place: main.AddPlace(Place::kX, new XPanel(frontEnd, ui));
  main.AddPlace(Place::kMaze, new MazePanel(frontEnd, ui));
  main.AddPlace(Place::kInn, new InnPanel(frontEnd, ui));
  main.AddPlace(Place::kShop, new ShopPanel(frontEnd, ui));
  main.AddPlace(Place::kTavern, new TavernPanel(frontEnd, ui));
  main.AddPlace(Place::kTemple, new TemplePanel(frontEnd, ui));
  main.AddPlace(Place::kTrainingGrounds, new TrainingPanel(frontEnd, ui));
  // One workshop panel is made and added under both arms fusion and artificial-human creation, so
  // those two places show the same widget.
  auto* workshop = new WorkshopPanel(frontEnd, ui);
  main.AddPlace(Place::kArmsFusion, workshop);
  main.AddPlace(Place::kArtificialHuman, workshop);
  (void)main;
  (void)frontEnd;
  (void)ui;
}

}  // namespace quorvath::ui
