/*
 * Runs the inn screen: a framed room list under a message line, centred in the place area.
 * Entering the inn disables the rooms and asks the party panel, one event later, who comes in; a
 * chosen member enables the rooms and picks them by Enter, letter key or click until the stay's
 * outcome sends the panel back to asking. Each room line carries its room number in Qt::UserRole,
 * and every choice of room goes through RunRoom.
 */
#include "ui/inn_panel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "town/inn.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/qt_ui.h"
#include "ui/style.h"

namespace quorvath::ui {

// Columns and rows 0 and 2 take all the stretch, so the message and the frame stay centred in
// columns 1 and rows 0 to 1.
InnPanel::InnPanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent) : PlacePanel(frontEnd, ui, parent) {
  setObjectName(QStringLiteral("inn"));
  auto* centre = new QGridLayout(this);
  fraINN_ = MakeFrame(this, "fraINN", Q(kInnCaption));
  auto* inner = new QVBoxLayout(fraINN_);
  lstINN_ = MakeList(fraINN_, "lstINN");
  lstINN_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  lstINN_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (const ListLine& line : InnRoomLines()) {
    auto* item = new QListWidgetItem(Q(line.text), lstINN_);
    item->setData(Qt::UserRole, line.data);
  }
  inner->addWidget(lstINN_);
  lblMsg_ = MakeLabel(this, "lblInnMsg");
  lblMsg_->setAlignment(Qt::AlignCenter);
  centre->addWidget(lblMsg_, 0, 1, Qt::AlignBottom | Qt::AlignHCenter);
  centre->addWidget(fraINN_, 1, 1);
  centre->setColumnStretch(0, 1);
  centre->setColumnStretch(2, 1);
  centre->setRowStretch(0, 1);
  centre->setRowStretch(2, 1);
  // Keys reach the list itself, while clicks land on its viewport, so both are filtered.
  lstINN_->installEventFilter(this);
  lstINN_->viewport()->installEventFilter(this);
}

void InnPanel::SetLabel(const std::string& text) { lblMsg_->setText(Q(text)); }

void InnPanel::Enter() { AskWhoComesIn(); }

// The rooms stay disabled while asking, so RunRoom ignores every key and click until a member is
// chosen.
void InnPanel::AskWhoComesIn(int row) {
  fraINN_->setEnabled(false);
  lstINN_->setCurrentRow(-1);
  lstINN_->clearSelection();
  SetLabel(InnWelcomeText());
  QTimer::singleShot(0, this, [this, row] { ChooseMember(row); });
}

void InnPanel::ChooseMember(int row) {
  auto* main = qobject_cast<MainWindow*>(window());
  // The call runs one event later, and by then the player may have left the inn or the window may
  // be gone.
  if (main == nullptr || main->CurrentPlace() != Place::kInn || !isVisible()) return;
  if (row > 0) {
    // The party panel starts at its first line; once it is asking, the
    // highlight moves on to the member offered.
    QTimer::singleShot(0, this, [main, row] {
      auto* party = main->findChild<QListWidget*>(QStringLiteral("lstParty"));
      if (party != nullptr && party->isEnabled() && row < party->count()) party->setCurrentRow(row);
    });
  }
  const int k = ChooseCustomer(Place::kInn);
  // A negative answer clears the message line; zero leaves the welcome text in place.
  if (k < 0) SetLabel("");
  if (k <= 0) return;
  SetLabel(InnRoomPrompt(frontEnd_.game, k));
  fraINN_->setEnabled(true);
  lstINN_->setCurrentRow(0);
  lstINN_->setFocus();
}

int InnPanel::NextRow() const {
  const Game& game = frontEnd_.game;
  // Party is read from index 1. Example: with PartyCount 3 and CurChar at Party[2] (panel row 1),
  // this returns 2; the last member gives 3 % 3 = 0, the first row. An empty party also gives 0.
  for (int i = 1; i <= game.PartyCount; ++i) {
    if (game.Party[static_cast<std::size_t>(i)] == game.CurChar) return i % game.PartyCount;
  }
  return 0;
}

void InnPanel::RunRoom(int room) {
  if (room < 0 || !fraINN_->isEnabled()) return;
  lstINN_->setCurrentRow(room);
  if (room == kInnLeaveLine) {
    AskWhoComesIn();
    return;
  }
  // If the guarded call never sets it, the outcome stays kClosed and the inn asks again.
  InnOutcome outcome = InnOutcome::kClosed;
  ui_.Guarded([&] { outcome = StayAtInn(frontEnd_.game, ui_, room); });
  switch (outcome) {
    case InnOutcome::kStayOpen:
      SetLabel(InnRoomPrompt(frontEnd_.game, frontEnd_.game.CurChar));
      lstINN_->setFocus();
      break;
    case InnOutcome::kClosed: AskWhoComesIn(); break;
    case InnOutcome::kNextMember: AskWhoComesIn(NextRow()); break;
    case InnOutcome::kPartyGone: SetLabel(""); break;
  }
}

bool InnPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstINN_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (auto* item = lstINN_->currentItem()) RunRoom(item->data(Qt::UserRole).toInt());
      return true;
    }
    const int line = InnLineForKey(VirtualKeyCode(key->key()));
    if (line >= 0) {
      RunRoom(line);
      return true;
    }
  } else if (watched == lstINN_->viewport() && event->type() == QEvent::MouseButtonPress) {
    if (auto* item = lstINN_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      RunRoom(item->data(Qt::UserRole).toInt());
    }
    // Every press on the viewport is consumed, even on empty space, so a click never changes the
    // selection without running a room.
    return true;
  }
  return PlacePanel::eventFilter(watched, event);
}

}  // namespace quorvath::ui
