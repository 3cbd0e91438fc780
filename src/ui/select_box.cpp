/*
 * Runs a modal picker over a SelectBoxView. Run fills the list, storing each line's data in its
 * item, and blocks in exec until HandleKey, a click or reject calls Finish; Run then returns that
 * value. When the view asks for it, each change of selection calls ShowItemsOf, which fills the
 * side panel from the view's callbacks using the selected line's data.
 */
#include "ui/select_box.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/style.h"

namespace quorvath::ui {

namespace {

// The picker alone, and the picker with the belongings panel beside it.
constexpr int kNarrowTwips = 3915;
// These sizes are in twips and are turned into pixels at the screen's dpi in Run.
constexpr int kWideTwips = 8175;
constexpr int kHeightTwips = 4500;
constexpr int kMargin = 8;

}  // namespace

SelectBox::SelectBox(const Hooks& hooks, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSelectBox"));
  setModal(true);

  lblMsg_ = MakeLabel(this, "lblMsg");
  lblMsg_->setWordWrap(true);
  lblMsg_->setTextFormat(Qt::PlainText);
  lst_ = MakeList(this, "lst");
  lblmsgItem_ = MakeLabel(this, "lblmsgItem");
  lblmsgItem_->setTextFormat(Qt::PlainText);
  lstItem_ = MakeList(this, "lstItem");
  // The belongings only show; the keys stay with the list being chosen from.
  lstItem_->setFocusPolicy(Qt::NoFocus);
  lstItem_->setSelectionMode(QAbstractItemView::NoSelection);

  auto* left = new QVBoxLayout;
  left->addWidget(lblMsg_);
  left->addWidget(lst_, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(lblmsgItem_);
  right->addWidget(lstItem_, 1);
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  columns->setSpacing(kMargin);
  columns->addLayout(left);
  columns->addLayout(right, 1);

  lst_->installEventFilter(this);
  lst_->viewport()->installEventFilter(this);
  connect(lst_, &QListWidget::currentRowChanged, this, &SelectBox::ShowItemsOf);

  AddMusicTimer(this, hooks);
}

int SelectBox::Run(const SelectBoxView& view) {
  view_ = &view;
  result_ = -1;

  const double dpi = ScreenDpi(this);
  const int narrow = TwipsToPixels(kNarrowTwips, dpi);
  // The picker column keeps its width whether or not the panel shows.
  lst_->setFixedWidth(narrow - 2 * kMargin);
  lblMsg_->setFixedWidth(narrow - 2 * kMargin);
  lblmsgItem_->setVisible(view.showItems);
  lstItem_->setVisible(view.showItems);
  setFixedSize(TwipsToPixels(view.showItems ? kWideTwips : kNarrowTwips, dpi),
               TwipsToPixels(kHeightTwips, dpi));

  lblMsg_->setText(Q(view.prompt));
  {
    // Filling the list must not ask for the belongings of every line on the way.
    const QSignalBlocker quiet(lst_);
    lst_->clear();
    for (const ListLine& line : view.lines) {
      auto* item = new QListWidgetItem(Q(line.text), lst_);
      item->setData(Qt::UserRole, line.data);
    }
  }
  lst_->setCurrentRow(view.lines.empty() ? -1 : 0);
  // On an empty list setCurrentRow(-1) changes nothing and emits no signal, so this call is what
  // clears the panel left over from the last run.
  ShowItemsOf(lst_->currentRow());
  lst_->setFocus();
  CentreOver(this, parentWidget());

  exec();
  view_ = nullptr;
  return result_;
}

void SelectBox::ShowItemsOf(int row) {
  if (view_ == nullptr || !view_->showItems) return;
  lstItem_->clear();
  lblmsgItem_->clear();
  if (row < 0) return;
  // The view's callbacks are keyed by the line's data, not by its row.
  const int data = lst_->item(row)->data(Qt::UserRole).toInt();
  if (view_->itemsHeading) lblmsgItem_->setText(Q(view_->itemsHeading(data)));
  if (view_->itemLines) {
    for (const std::string& line : view_->itemLines(data)) lstItem_->addItem(Q(line));
  }
}

void SelectBox::Pick() {
  const QListWidgetItem* item = lst_->currentItem();
  Finish(item != nullptr ? item->data(Qt::UserRole).toInt() : -1);
}

void SelectBox::Finish(int result) {
  result_ = result;
  // The dialog always ends as accepted; result_ alone carries the answer, which is -1 for backing
  // out.
  QDialog::done(QDialog::Accepted);
}

// Closing the dialog, including through CloseDialogs, comes here and backs out.
void SelectBox::reject() { Finish(-1); }

bool SelectBox::HandleKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Pick(); return true;
    case Qt::Key_Escape:
    case Qt::Key_Backspace: Finish(-1); return true;
    default: return false;
  }
}

bool SelectBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lst_ && event->type() == QEvent::KeyPress) {
    // Other keys return false, so the list can still move its selection with them.
    return HandleKey(static_cast<QKeyEvent*>(event)->key());
  }
  if (watched == lst_->viewport() && event->type() == QEvent::MouseButtonPress) {
    // A press takes the line under the pointer at once; a press below the
    // last line takes the line already selected.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int row = lst_->indexAt(mouse->position().toPoint()).row();
    if (row >= 0) lst_->setCurrentRow(row);
    // On an empty list there is no current item, and the click returns -1.
    Pick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SelectBox::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event->key())) QDialog::keyPressEvent(event);
}

}  // namespace quorvath::ui
