/*
 * Builds the tavern's centred menu and the party-reorder panel, and turns their keys and clicks
 * into game calls. TavernPanel fills lstHobrecht from TavernMenuLines; Enter, a shortcut letter or
 * a click runs a line through RunTavern, digits inspect a member, and Settle then clears the party
 * list's selection and gives the menu back its focus. ReorderPanel holds a PartyOrder only while
 * open: Open makes it from the game, F and B rearrange it, and Accept applies it before Close
 * drops it.
 */
#include "ui/tavern_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {
namespace {

// The menu line after which RunLine does not call Settle, so the menu is neither re-enabled nor
// refocused.
constexpr int kBackLine = 4;

}  // namespace

TavernPanel::TavernPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent) : PlacePanel(frontEnd, ui, parent) {
  setObjectName(QStringLiteral("tavern"));
  // Rows and columns 0 and 2 stretch around cell (1,1), so the frame sits in the middle of the
  // panel at its content size.
  auto* centre = new QGridLayout(this);
  fraHobrecht_ = MakeFrame(this, "fraHobrecht", Q(kTavernCaption));
  auto* inner = new QVBoxLayout(fraHobrecht_);
  lstHobrecht_ = MakeList(fraHobrecht_, "lstHobrecht");
  lstHobrecht_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  lstHobrecht_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (const ListLine& line : TavernMenuLines()) {
    auto* item = new QListWidgetItem(Q(line.text), lstHobrecht_);
    // RunLine gets its line from this data and also selects that number as the row, so data and
    // row must agree.
    item->setData(Qt::UserRole, line.data);
  }
  inner->addWidget(lstHobrecht_);
  centre->addWidget(fraHobrecht_, 1, 1);
  centre->setColumnStretch(0, 1);
  centre->setColumnStretch(2, 1);
  centre->setRowStretch(0, 1);
  centre->setRowStretch(2, 1);
  // Keys are watched on the list itself and clicks on its viewport, where mouse presses land.
  lstHobrecht_->installEventFilter(this);
  lstHobrecht_->viewport()->installEventFilter(this);
}

void TavernPanel::Enter() {
  fraHobrecht_->setEnabled(true);
  lstHobrecht_->setCurrentRow(0);
  lstHobrecht_->setFocus();
}

void TavernPanel::RunLine(int line) {
  if (line < 0) return;
  lstHobrecht_->setCurrentRow(line);
  // While the party panel answers which member, the menu waits.
  if (line == 1 || line == kTavernInspectLine) fraHobrecht_->setEnabled(false);
  ui_.Guarded([&] { RunTavern(frontEnd_.game, ui_, line); });
  // Settle runs only after RunTavern returns, so the menu stays disabled for the whole time the
  // party panel is choosing.
  if (line != kBackLine) Settle();
}

void TavernPanel::Inspect(int position) {
  // Keys 1 to 6 give positions 1 to 6; with three members in the party, key 5 gives 5 > 3 and
  // nothing happens.
  if (position > frontEnd_.game.PartyCount) return;
  lstHobrecht_->setCurrentRow(kTavernInspectLine);
  ui_.Guarded([&] { InspectMember(frontEnd_.game, ui_, position); });
  Settle();
}

void TavernPanel::Settle() {
  // The party list is looked up by name across the whole window; if it is not found, only the menu
  // is restored.
  if (auto* party = window()->findChild<QListWidget*>(QStringLiteral("lstParty"))) {
    party->setCurrentRow(-1);
    party->clearSelection();
  }
  fraHobrecht_->setEnabled(true);
  lstHobrecht_->setFocus();
}

bool TavernPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstHobrecht_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (auto* item = lstHobrecht_->currentItem()) RunLine(item->data(Qt::UserRole).toInt());
      return true;
    }
    if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_6) {
      Inspect(key->key() - Qt::Key_0);
      return true;
    }
    const int line = TavernLineForKey(VirtualKeyCode(key->key()));
    if (line >= 0) {
      RunLine(line);
      return true;
    }
  } else if (watched == lstHobrecht_->viewport() && event->type() == QEvent::MouseButtonPress) {
    // A press on empty space is still swallowed, so the list itself never handles it.
    if (auto* item = lstHobrecht_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      RunLine(item->data(Qt::UserRole).toInt());
    }
    return true;
  }
  return PlacePanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------- fraReorder

ReorderPanel::ReorderPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent)
    : QGroupBox(Literal(Q(PartyOrder::kCaption)), parent), frontEnd_(frontEnd), ui_(ui) {
  setObjectName(QStringLiteral("fraReorder"));
  auto* layout = new QVBoxLayout(this);
  lstReorder_ = MakeList(this, "lstReorder");
  lstReorder_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(lstReorder_, 1);
  auto* buttons = new QHBoxLayout;
  // The buttons are labels, as the rest of the game's commands are: a click
  // or their letter runs them.
  lblUp_ = MakeLabel(this, "lblUp", QStringLiteral("↑<u>F</u>)前へ"));
  lblDown_ = MakeLabel(this, "lblDown", QStringLiteral("↓<u>B</u>)後ろへ"));
  lblOk_ = MakeLabel(this, "lblOk", QStringLiteral("<u>O</u>)K"));
  for (QLabel* label : {lblUp_, lblDown_, lblOk_}) {
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    buttons->addWidget(label);
  }
  layout->addLayout(buttons);
  lstReorder_->installEventFilter(this);
  hide();
}

void ReorderPanel::Open() {
  order_.emplace(frontEnd_.game);
  Fill(0);
  if (QWidget* over = parentWidget()) {
    const int w = over->width();
    const int h = over->height();
    // Each row is the font's height plus 6; the list is made just tall enough for its rows plus 4,
    // at least one row, so no scroll bar is needed.
    const int rowHeight = lstReorder_->fontMetrics().height() + 6;
    lstReorder_->setFixedHeight(rowHeight * std::max(1, lstReorder_->count()) + 4);
    // The panel takes the middle three fifths of the parent's width: a parent 800 by 600 gives x
    // 160, y 120 and width 480.
    setGeometry(w / 5, h / 5, w * 3 / 5, sizeHint().height());
  }
  show();
  raise();
  lstReorder_->setFocus();
}

void ReorderPanel::paintEvent(QPaintEvent* event) {
  // The panel stands over the maze view: nothing of it shows through.
  QPainter(this).fillRect(rect(), palette().color(QPalette::Window));
  QGroupBox::paintEvent(event);
}

void ReorderPanel::Fill(int row) {
  lstReorder_->clear();
  // Measured in the text size the panel is shown in, not the one it was made in.
  ensurePolished();
  // This height must match the one Open uses to size the list, or the rows would overflow it or
  // leave a gap.
  const int rowHeight = lstReorder_->fontMetrics().height() + 6;
  for (const ListLine& line : order_->Lines()) {
    auto* item = new QListWidgetItem(Q(line.text), lstReorder_);
    item->setData(Qt::UserRole, line.data);
    item->setSizeHint(QSize(10, rowHeight));
  }
  lstReorder_->setCurrentRow(row);
}

void ReorderPanel::MoveUp() {
  // PartyOrder::MoveUp returns the row the moved member now has, and Fill highlights it there.
  if (order_) Fill(order_->MoveUp(lstReorder_->currentRow()));
}

void ReorderPanel::MoveDown() {
  if (order_) Fill(order_->MoveDown(lstReorder_->currentRow()));
}

void ReorderPanel::Accept() {
  // The order is applied before Close resets it.
  if (order_) ui_.Guarded([&] { order_->Apply(frontEnd_.game, ui_); });
  Close();
}

void ReorderPanel::Close() {
  hide();
  order_.reset();
  // Without an opener callback, the party frame is shown only when the main window's message label
  // is visible.
  if (onClose_) {
    onClose_();
  } else if (auto* main = qobject_cast<MainWindow*>(window())) {
    if (auto* party = main->findChild<QGroupBox*>(QStringLiteral("fraParty"))) {
      party->setVisible(main->MessageLabel()->isVisible());
    }
  }
}

bool ReorderPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstReorder_ && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_F: MoveUp(); return true;
      case Qt::Key_B: MoveDown(); return true;
      case Qt::Key_O:
      case Qt::Key_Return:
      case Qt::Key_Enter: Accept(); return true;
      case Qt::Key_Escape:
      case Qt::Key_Backspace: Close(); return true;
      default: break;
    }
  } else if (event->type() == QEvent::MouseButtonPress) {
    if (watched == lblUp_) {
      MoveUp();
      return true;
    }
    if (watched == lblDown_) {
      MoveDown();
      return true;
    }
    if (watched == lblOk_) {
      Accept();
      return true;
    }
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace quorvath::ui
