/*
 * Shows who needs the temple and lets the party pay for a treatment. Rebuild asks TemplePatients
 * for the current list and keeps it in patients_, whose order matches the list rows; Treat reads
 * the chosen patient by row, asks the party panel for a payer and calls TreatPatient. When the
 * list is empty, on entering or after a treatment, BackToTown clears the party selection and
 * returns to the castle town.
 */
#include "ui/temple_panel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "core/scenes.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {

TemplePanel::TemplePanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent) : PlacePanel(frontEnd, ui, parent) {
  setObjectName(QStringLiteral("temple"));
  auto* centre = new QGridLayout(this);
  lblMsg_ = MakeLabel(this, "lblTempleMsg");
  lblMsg_->setAlignment(Qt::AlignCenter);
  lstTemple_ = MakeList(this, "lstTemple");
  lstTemple_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lstTemple_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  centre->addWidget(lblMsg_, 0, 1, Qt::AlignBottom | Qt::AlignHCenter);
  centre->addWidget(lstTemple_, 1, 1);
  centre->setColumnStretch(0, 1);
  centre->setColumnStretch(2, 1);
  centre->setRowStretch(1, 1);
  lstTemple_->installEventFilter(this);
  lstTemple_->viewport()->installEventFilter(this);
}

bool TemplePanel::Rebuild() {
  patients_ = TemplePatients(frontEnd_.game);
  lstTemple_->clear();
  int width = 0;
  for (const TemplePatient& p : patients_) {
    auto* item = new QListWidgetItem(Q(p.line.text), lstTemple_);
    item->setData(Qt::UserRole, p.line.data);
    width = std::max(width, lstTemple_->fontMetrics().horizontalAdvance(item->text()));
  }
  // The list is at least as wide as its widest line, both frame edges and 32 pixels more, since
  // the horizontal scroll bar is off.
  lstTemple_->setMinimumWidth(width + 2 * lstTemple_->frameWidth() + 32);
  return !patients_.empty();
}

void TemplePanel::Enter() {
  if (!Rebuild()) {
    // Nobody to help: the player is told so and stays in the castle town
    // (after the castle town's own call has finished).
    lstTemple_->hide();
    lblMsg_->clear();
    // A zero timer lets Enter return before the message box opens and the place changes.
    QTimer::singleShot(0, this, [this] {
      ui_.Message("", kTempleEmpty, MessageMode::kMessage, "");
      BackToTown();
    });
    return;
  }
  lstTemple_->show();
  lstTemple_->setEnabled(true);
  lstTemple_->setCurrentRow(0);
  lstTemple_->setFocus();
  lblMsg_->setText(Q(TempleLabel()));
}

void TemplePanel::BackToTown() {
  lblMsg_->clear();
  lstTemple_->hide();
  if (auto* party = window()->findChild<QListWidget*>(QStringLiteral("lstParty"))) {
    party->setCurrentRow(-1);
    party->clearSelection();
  }
  ui_.ShowPlace(Place::kCastleTown);
  ui_.PlayScene(kSceneCastleTown);
}

void TemplePanel::Treat(int row) {
  if (row < 0 || row >= static_cast<int>(patients_.size())) return;
  const TemplePatient patient = patients_[static_cast<std::size_t>(row)];
  lblMsg_->setText(Q(TemplePayerPrompt()));
  lstTemple_->setEnabled(false);
  // A poor payer leaves the choice open for another member.
  bool treated = false;
  while (!treated) {
    const int payer = ui_.ChoosePartyMember();
    // A result below 1 means no payer was chosen, and the loop ends untreated.
    if (payer < 1) break;
    // The payer becomes the current character before TreatPatient runs.
    frontEnd_.game.CurChar = static_cast<Integer>(payer);
    ui_.Guarded([&] { treated = TreatPatient(frontEnd_.game, ui_, patient.line.data, payer, patient.fee); });
  }
  if (treated && !Rebuild()) {
    BackToTown();
    return;
  }
  lstTemple_->setEnabled(true);
  // After a treatment the list may have shrunk, so the highlight goes back to the first row; after
  // a cancel it stays on the chosen row.
  lstTemple_->setCurrentRow(treated ? 0 : row);
  lstTemple_->setFocus();
  lblMsg_->setText(Q(TempleLabel()));
}

bool TemplePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstTemple_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // currentRow is -1 when nothing is current; Treat ignores any row outside patients_.
      Treat(lstTemple_->currentRow());
      return true;
    }
    const int code = VirtualKeyCode(key->key());
    if (code == 27 || code == 8) {
      BackToTown();
      return true;
    }
  } else if (watched == lstTemple_->viewport() && event->type() == QEvent::MouseButtonPress) {
    if (auto* item = lstTemple_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      lstTemple_->setCurrentItem(item);
      Treat(lstTemple_->row(item));
    }
    return true;
  }
  return PlacePanel::eventFilter(watched, event);
}

}  // namespace quorvath::ui
