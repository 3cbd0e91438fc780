/*
 * Runs the workshop list for either arms fusion or making an artificial human, chosen on entry
 * from the main window's current place. For fusion the list holds the recipes, and each highlight
 * shows its label above; Enter fuses the chosen one. For an artificial human the list stays empty
 * and disabled until ChooseMember gets a party member with materials, stores them in member_ and
 * fills the list with them; Enter then tries to make one from the chosen item.
 */
#include "ui/workshop_panel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "core/string_table.h"
#include "town/arms_fusion.h"
#include "town/artificial_human.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {

WorkshopPanel::WorkshopPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent)
    : PlacePanel(frontEnd, ui, parent) {
  setObjectName(QStringLiteral("workshop"));
  auto* centre = new QGridLayout(this);
  lblMsg_ = MakeLabel(this, "lblWorkshopMsg");
  lblMsg_->setAlignment(Qt::AlignCenter);
  lblMsg_->setTextFormat(Qt::PlainText);
  lstItem_ = MakeList(this, "lstItem");
  lstItem_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lstItem_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  centre->addWidget(lblMsg_, 0, 1, Qt::AlignBottom | Qt::AlignHCenter);
  centre->addWidget(lstItem_, 1, 1);
  centre->setColumnStretch(0, 1);
  centre->setColumnStretch(2, 1);
  centre->setRowStretch(1, 1);
  lstItem_->installEventFilter(this);
  lstItem_->viewport()->installEventFilter(this);
  connect(lstItem_, &QListWidget::currentRowChanged, this, [this] { Highlighted(); });
}

void WorkshopPanel::Fill(const std::vector<ListLine>& lines) {
  // Blocking signals keeps clear and the new rows from calling Highlighted while the list is half
  // built.
  const QSignalBlocker quiet(lstItem_);
  lstItem_->clear();
  int width = 0;
  for (const ListLine& line : lines) {
    auto* item = new QListWidgetItem(Q(line.text), lstItem_);
    item->setData(Qt::UserRole, line.data);
    width = std::max(width, lstItem_->fontMetrics().horizontalAdvance(item->text()));
  }
  // Widest line plus both frame edges plus 32 pixels, as the horizontal scroll bar is off.
  lstItem_->setMinimumWidth(width + 2 * lstItem_->frameWidth() + 32);
}

void WorkshopPanel::Enter() {
  auto* main = qobject_cast<MainWindow*>(window());
  making_ = main != nullptr && main->CurrentPlace() == Place::kArtificialHuman;
  member_ = 0;
  if (!making_) {
    Fill(FusionLines(frontEnd_.game));
    lstItem_->setEnabled(true);
    lstItem_->setCurrentRow(0);
    Highlighted();
    lstItem_->setFocus();
    return;
  }
  Fill({});
  lstItem_->setEnabled(false);
  lblMsg_->setText(QStringLiteral("誰のアイテムと合体させますか？"));
  // Deferred so that Enter returns before the party panel starts asking.
  QTimer::singleShot(0, this, [this] { ChooseMember(); });
}

void WorkshopPanel::ChooseMember() {
  auto* main = qobject_cast<MainWindow*>(window());
  // The loop stops once the place changes or the panel is hidden, since the deferred call can
  // arrive after either.
  while (main != nullptr && main->CurrentPlace() == Place::kArtificialHuman && isVisible()) {
    const int k = ui_.ChoosePartyMember();
    if (main->CurrentPlace() != Place::kArtificialHuman) return;
    // Below 1, or at kRosterSize and above, no usable member was chosen, and the panel leaves for
    // the house's menu.
    if (k < 1 || k >= kRosterSize) {
      Leave();
      return;
    }
    const auto materials = ArtificialHumanMaterials(frontEnd_.game, k);
    if (materials.empty()) {
      Say(ui_, "合体できるアイテムを持ってませんよ");
      // A member with nothing to fuse is told so, and the question is asked again.
      continue;
    }
    if (auto* party = main->findChild<QListWidget*>(QStringLiteral("lstParty"))) {
      party->setCurrentRow(-1);
      party->clearSelection();
    }
    member_ = k;
    Fill(materials);
    lblMsg_->setText(QStringLiteral("合体させるアイテムを選んで下さい") + Q(StringText(3025)));
    lstItem_->setEnabled(true);
    lstItem_->setCurrentRow(0);
    lstItem_->setFocus();
    return;
  }
}

void WorkshopPanel::Highlighted() {
  if (making_) return;
  const auto* item = lstItem_->currentItem();
  // With no item highlighted, the placeholder's label is shown.
  lblMsg_->setText(Q(FusionLabel(item != nullptr ? item->data(Qt::UserRole).toInt() : kFusionPlaceholder)));
}

void WorkshopPanel::Act(int data) {
  Game& game = frontEnd_.game;
  if (!making_) {
    ui_.Guarded([&] { FuseRecipe(game, ui_, data); });
    // PartyChanged runs after every fusion attempt, whatever its result.
    ui_.PartyChanged();
    lstItem_->setFocus();
    return;
  }
  bool made = false;
  if (!ui_.Guarded([&] { made = MakeArtificialHuman(game, ui_, member_, data); })) {
    // The save failed and everything was put back: out to the house's menu.
    Leave();
    return;
  }
  // When nothing was made, the list takes the focus again for another try.
  if (!made) lstItem_->setFocus();
}

void WorkshopPanel::Leave() {
  lblMsg_->clear();
  ui_.ShowPlace(Place::kStarReading);
}

bool WorkshopPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstItem_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = VirtualKeyCode(key->key());
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (auto* item = lstItem_->currentItem()) Act(item->data(Qt::UserRole).toInt());
      return true;
    }
    if (code == 27 || code == 8) {
      Leave();
      return true;
    }
    // The Control key calls the save hook, if one is set.
    if (key->key() == Qt::Key_Control) {
      if (frontEnd_.hooks.save) frontEnd_.hooks.save();
      return true;
    }
  }
  return PlacePanel::eventFilter(watched, event);
}

}  // namespace quorvath::ui
