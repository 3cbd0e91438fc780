/*
 * A modal list dialog that shows a RosterWindow's lines and hands the player's picks back to it.
 * Run stores the window, fills the list, runs the dialog and then drops the pointer, so Act and
 * reject do nothing outside a run. Act asks the window to take the current row: if it is done the
 * dialog is accepted, otherwise the list is filled again from the window's new lines. Enter and
 * clicks pick a line; Escape, Backspace and R go back through reject.
 */
#include "ui/character_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {

CharacterList::CharacterList(QWidget* parent, QtUi& ui, const Hooks& hooks) : QDialog(parent), ui_(ui) {
  setObjectName(QStringLiteral("frmCharacterList"));
  setWindowTitle(QStringLiteral("キャラクター"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  list_ = MakeList(this, "lstCharacter");
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
  // As wide as the roster's lines; a long roster scrolls.
  list_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  layout->addWidget(list_);
  AddMusicTimer(this, hooks);
}

void CharacterList::Run(RosterWindow& window) {
  window_ = &window;
  Fill();
  list_->setFocus();
  // Sized and centred only when not yet showing, so a dialog that is already up keeps its place.
  if (!isVisible()) FitAndCentre(this, parentWidget(), QSize(480, 360));
  exec();
  window_ = nullptr;
}

void CharacterList::Fill() {
  list_->clear();
  for (const ListLine& line : window_->Lines()) {
    auto* item = new QListWidgetItem(Q(line.text), list_);
    item->setData(Qt::UserRole, line.data);
  }
  // The window's own selection decides the lit row, not the row lit before the refill.
  list_->setCurrentRow(static_cast<int>(window_->Selected()));
}

void CharacterList::Act() {
  if (window_ == nullptr || list_->currentRow() < 0) return;
  bool closes = true;
  // Choose reports whether the window is finished; when it is not, its lines may have changed,
  // hence the refill below.
  ui_.Guarded([&] { closes = window_->Choose(static_cast<std::size_t>(list_->currentRow())); });
  if (closes) {
    accept();
  } else {
    Fill();
  }
}

void CharacterList::reject() {
  // The window is told of the way back before the dialog closes.
  if (window_ != nullptr) window_->Back();
  QDialog::reject();
}

bool CharacterList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == list_) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: Act(); return true;
      case Qt::Key_Escape:
      case Qt::Key_Backspace:
      case Qt::Key_R: reject(); return true;
      default: break;
    }
  } else if (event->type() == QEvent::MouseButtonPress && watched == list_->viewport()) {
    auto* press = static_cast<QMouseEvent*>(event);
    // A click on empty space is not taken here and falls through to the dialog's own handling.
    if (auto* item = list_->itemAt(press->position().toPoint())) {
      list_->setCurrentItem(item);
      Act();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace quorvath::ui
