/*
 * Runs the training grounds: a centred menu, a class-change list beside it and a
 * character-creation panel laid over the whole place. A menu line goes to RunTrainingGrounds,
 * whose outcome decides whether creation starts, the class-change list opens or the menu keeps
 * focus. While the class-change list is open the menu frame is disabled and change_ holds the
 * pending ClassChange; choosing a class or Escape closes it again. Creation reports back through
 * its finished callback to BackToMenu.
 */
#include "ui/training_panel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/creation_panel.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {
namespace {

// Puts the list in a new vertical layout on the frame, sized to its rows.
QListWidget* MenuList(QGroupBox* frame, const char* name) {
  auto* list = MakeList(frame, name);
  list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* inner = new QVBoxLayout(frame);
  inner->addWidget(list);
  return list;
}

// Each item keeps its line's data under UserRole, which the event filter passes on instead of the
// row.
void Fill(QListWidget* list, const std::vector<ListLine>& lines) {
  list->clear();
  for (const ListLine& line : lines) {
    auto* item = new QListWidgetItem(Q(line.text), list);
    item->setData(Qt::UserRole, line.data);
  }
}

}  // namespace

TrainingPanel::TrainingPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent)
    : PlacePanel(frontEnd, ui, parent) {
  setObjectName(QStringLiteral("training"));
  auto* centre = new QGridLayout(this);
  fraProvingGrounds_ = MakeFrame(this, "fraProvingGrounds", Q(kTrainingCaption));
  lstProvingGrounds_ = MenuList(fraProvingGrounds_, "lstProvingGrounds");
  Fill(lstProvingGrounds_, TrainingMenuLines());
  fraClassChange_ = MakeFrame(this, "fraClassChange", Q(kClassChangeCaption));
  lstClassChange_ = MenuList(fraClassChange_, "lstClassChange");
  fraClassChange_->hide();
  // Columns 0 and 3 stretch, so the two frames stay side by side in the middle with their tops
  // aligned.
  centre->addWidget(fraProvingGrounds_, 1, 1, Qt::AlignTop);
  centre->addWidget(fraClassChange_, 1, 2, Qt::AlignTop);
  centre->setColumnStretch(0, 1);
  centre->setColumnStretch(3, 1);
  centre->setRowStretch(0, 1);
  centre->setRowStretch(2, 1);
  centre->setHorizontalSpacing(24);

  // Creation is a child of this panel, so resizeEvent can keep it covering the whole place.
  creation_ = new CreationPanel(frontEnd, ui, this);
  creation_->hide();
  creation_->SetFinished([this] { BackToMenu(); });

  for (QListWidget* list : {lstProvingGrounds_, lstClassChange_}) {
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
}

void TrainingPanel::Enter() {
  creation_->hide();
  fraClassChange_->hide();
  // Any class change left open from a previous visit is dropped.
  change_.reset();
  fraProvingGrounds_->setEnabled(true);
  fraProvingGrounds_->show();
  lstProvingGrounds_->setCurrentRow(0);
  lstProvingGrounds_->setFocus();
}

void TrainingPanel::RunLine(int line) {
  if (line < 0) return;
  lstProvingGrounds_->setCurrentRow(line);
  // Starts as kStay, so unless RunTrainingGrounds reports otherwise the menu simply keeps the
  // focus.
  TrainingOutcome outcome = TrainingOutcome::kStay;
  ui_.Guarded([&] { outcome = RunTrainingGrounds(frontEnd_.game, ui_, line); });
  switch (outcome) {
    case TrainingOutcome::kCreate: StartCreation(); break;
    case TrainingOutcome::kClassChange: OpenClassChange(); break;
    case TrainingOutcome::kStay: lstProvingGrounds_->setFocus(); break;
    // kLeft does nothing here; the focus is not reclaimed for the menu.
    case TrainingOutcome::kLeft: break;
  }
}

void TrainingPanel::StartCreation() {
  fraProvingGrounds_->hide();
  creation_->setGeometry(rect());
  creation_->show();
  creation_->raise();
  // A false from Start means creation did not begin, so the menu comes back at once.
  if (!creation_->Start()) BackToMenu();
}

void TrainingPanel::BackToMenu() {
  creation_->hide();
  // A namesake's sheet may have left its words under the view.
  if (auto* main = qobject_cast<MainWindow*>(window())) main->MessageLabel()->clear();
  fraProvingGrounds_->show();
  fraProvingGrounds_->setEnabled(true);
  lstProvingGrounds_->setFocus();
}

void TrainingPanel::OpenClassChange() {
  ui_.Guarded([&] { change_ = BeginClassChange(frontEnd_.game, ui_); });
  // An empty change_ leaves the menu as it was, with the focus.
  if (!change_) {
    lstProvingGrounds_->setFocus();
    return;
  }
  fraProvingGrounds_->setEnabled(false);
  Fill(lstClassChange_, change_->lines);
  fraClassChange_->show();
  lstClassChange_->setCurrentRow(0);
  lstClassChange_->setFocus();
}

void TrainingPanel::ChooseClassChange(int classCode) {
  if (change_) ui_.Guarded([&] { ChooseNewClass(frontEnd_.game, ui_, *change_, classCode); });
  // The list closes whether or not the new class was taken.
  CloseClassChange();
}

void TrainingPanel::CloseClassChange() {
  change_.reset();
  fraClassChange_->hide();
  fraProvingGrounds_->setEnabled(true);
  lstProvingGrounds_->setFocus();
}

bool TrainingPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == lstProvingGrounds_) {
      if (enter) {
        if (auto* item = lstProvingGrounds_->currentItem()) RunLine(item->data(Qt::UserRole).toInt());
        return true;
      }
      const int line = TrainingLineForKey(VirtualKeyCode(key->key()));
      if (line >= 0) {
        RunLine(line);
        return true;
      }
    } else if (watched == lstClassChange_) {
      if (enter) {
        if (auto* item = lstClassChange_->currentItem()) ChooseClassChange(item->data(Qt::UserRole).toInt());
        return true;
      }
      if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Backspace) {
        CloseClassChange();
        return true;
      }
    }
  } else if (event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // Clicks on empty space in either list are swallowed.
    if (watched == lstProvingGrounds_->viewport()) {
      if (auto* item = lstProvingGrounds_->itemAt(at)) RunLine(item->data(Qt::UserRole).toInt());
      return true;
    }
    if (watched == lstClassChange_->viewport()) {
      if (auto* item = lstClassChange_->itemAt(at)) {
        lstClassChange_->setCurrentItem(item);
        ChooseClassChange(item->data(Qt::UserRole).toInt());
      }
      return true;
    }
  }
  return PlacePanel::eventFilter(watched, event);
}

void TrainingPanel::resizeEvent(QResizeEvent* event) {
  PlacePanel::resizeEvent(event);
  // Keeps the creation panel matching the place's size.
  creation_->setGeometry(rect());
}

}  // namespace quorvath::ui
