/*
 * Lets a place panel ask the party panel for a customer and make that member the game's current
 * character.
 */
#include "ui/place_panel.h"

#include <QListWidget>

#include "core/scenes.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"

namespace quorvath::ui {

int PlacePanel::ChooseCustomer(Place here) {
  auto* main = qobject_cast<MainWindow*>(window());
  const int k = ui_.ChoosePartyMember();
  // The place is checked only after the question returns, because the player may have left it
  // while the party panel was asking.
  if (main == nullptr || main->CurrentPlace() != here) return 0;
  if (k < 1 || k >= kRosterSize) {
    ui_.ShowPlace(Place::kCastleTown);
    ui_.PlayScene(kSceneCastleTown);
    return -1;
  }
  if (auto* party = main->findChild<QListWidget*>(QStringLiteral("lstParty"))) {
    party->setCurrentRow(-1);
    party->clearSelection();
  }
  frontEnd_.game.CurChar = static_cast<Integer>(k);
  return k;
}

}  // namespace quorvath::ui
