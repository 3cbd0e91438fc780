#include "ui/maze_panel.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <cmath>

#include "maze/maze.h"
#include "ui/battle_panel.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"
#include "ui/style.h"
#include "ui/tavern_panel.h"

namespace quorvath::ui {
namespace {

constexpr int kArrowMilliseconds = 300;

// The view's keys by their classic codes; 0 for a key the maze leaves alone.
int MazeKeyCode(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyEnter;
    default: break;
  }
  if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) return 'A' + (event.key() - Qt::Key_A);
  if (event.key() >= Qt::Key_1 && event.key() <= Qt::Key_6) return '1' + (event.key() - Qt::Key_1);
  return 0;
}

}  // namespace

void PaintMazeView(QPainter& painter, const QRect& area, const std::vector<DrawOp>& ops) {
  // Points are rounded to whole pixels and lines kept one pixel wide, so the
  // wire stays sharp at any window size.
  const double sx = area.width() / static_cast<double>(kViewUnits);
  const double sy = area.height() / static_cast<double>(kViewUnits);
  const auto px = [&](float x) { return area.left() + static_cast<int>(std::lround(x * sx)); };
  const auto py = [&](float y) { return area.top() + static_cast<int>(std::lround(y * sy)); };
  painter.save();
  painter.setClipRect(area);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 0));
  for (const DrawOp& op : ops) {
    const QColor colour = op.Colour == DrawColour::kWhite ? Qt::white : Qt::black;
    switch (op.Kind) {
      case DrawKind::kFill:
        painter.fillRect(QRect(QPoint(px(op.X1), py(op.Y1)), QPoint(px(op.X2), py(op.Y2))).normalized(),
                         colour);
        break;
      case DrawKind::kOutline: {
        painter.setPen(QPen(colour, 0));
        const QRect r = QRect(QPoint(px(op.X1), py(op.Y1)), QPoint(px(op.X2), py(op.Y2))).normalized();
        painter.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
        break;
      }
      case DrawKind::kLine:
        painter.setPen(QPen(colour, 0));
        painter.drawLine(px(op.X1), py(op.Y1), px(op.X2), py(op.Y2));
        break;
      case DrawKind::kText: {
        painter.setPen(QPen(colour, 0));
        const QString text = Q(op.Text);
        const QFontMetrics metrics = painter.fontMetrics();
        const int left = px(op.X1) - metrics.horizontalAdvance(text) / 2;
        const int top = py(op.Y1) - 2 * metrics.height();
        painter.drawText(left, top + metrics.ascent(), text);
        break;
      }
    }
  }
  painter.restore();
}

MazePanel::MazePanel(FrontEnd& frontEnd, QtUi& ui, QWidget* parent) : PlacePanel(frontEnd, ui, parent) {
  setObjectName(QStringLiteral("fraMaze"));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  tmrMove_ = new QTimer(this);
  tmrMove_->setObjectName(QStringLiteral("tmrMove"));
  tmrMove_->setInterval(kArrowMilliseconds);
  tmrMove_->setSingleShot(true);
  connect(tmrMove_, &QTimer::timeout, this, [this] {
    if (QLabel* arrow = MoveLabel()) arrow->hide();
  });
}

QLabel* MazePanel::MessageLabel() const {
  auto* main = qobject_cast<MainWindow*>(window());
  return main != nullptr ? main->MessageLabel() : nullptr;
}

QLabel* MazePanel::MoveLabel() const {
  auto* main = qobject_cast<MainWindow*>(window());
  return main != nullptr ? main->MoveLabel() : nullptr;
}

QWidget* MazePanel::PartyFrame() const { return window()->findChild<QGroupBox*>(QStringLiteral("fraParty")); }

void MazePanel::Enter() {
  if (QWidget* party = PartyFrame()) party->show();
  if (QLabel* label = MessageLabel()) label->show();
  PlaceMessageLabel();
  Redraw();
  setFocus();
}

void MazePanel::Redraw() {
  ops_ = MazeViewOps(frontEnd_.game);
  if (QLabel* label = MessageLabel()) label->setText(Q(MazeStatusLine(frontEnd_.game)));
  update();
}

void MazePanel::PlaceMessageLabel() {
  // The status line sits a twentieth of the window's height from its top,
  // centred across it.
  QLabel* label = MessageLabel();
  if (label == nullptr || label->parentWidget() == nullptr) return;
  int above = 0;
  if (const QLayout* layout = label->parentWidget()->layout()) above = layout->contentsMargins().top();
  label->setContentsMargins(0, std::max(0, window()->height() / 20 - above), 0, 0);
}

void MazePanel::ShowMoveArrow(int move) {
  QLabel* arrow = MoveLabel();
  if (arrow == nullptr) return;
  // A turn shows the arrow lying on its side, pointing the way the party
  // turned.
  static const char* const kArrows[4] = {"▲", "▶", "▼", "◀"};
  arrow->setText(Q(kArrows[((move % 4) + 4) % 4]));
  arrow->adjustSize();
  const QPoint centre = mapTo(arrow->parentWidget(), rect().center());
  arrow->move(centre.x() - arrow->width() / 2, centre.y() - arrow->height() / 2);
  arrow->show();
  arrow->raise();
  tmrMove_->start();
}

void MazePanel::ShowMemberHP(int position, const QString& text) {
  const QList<QLabel*> labels = window()->findChildren<QLabel*>(QStringLiteral("lblHP"));
  if (position >= 1 && position <= labels.size()) labels[position - 1]->setText(text);
}

void MazePanel::OpenReorder() {
  if (reorder_.isNull()) {
    reorder_ = new ReorderPanel(frontEnd_, ui_, this);
    reorder_->SetOnClose([this] {
      if (QWidget* party = PartyFrame()) {
        party->setVisible(MessageLabel() == nullptr || MessageLabel()->isVisible());
      }
      setFocus();
    });
  }
  reorder_->Open();
}

void MazePanel::RunKey(int key) {
  Game& game = frontEnd_.game;
  if (game.Floor == -1 || game.BattleState != 0) return;
  switch (key) {
    case 'W': {
      // The party panel and the status line come and go together.
      QWidget* party = PartyFrame();
      const bool show = party != nullptr && !party->isVisible();
      if (party != nullptr) party->setVisible(show);
      if (QLabel* label = MessageLabel()) label->setVisible(show);
      return;
    }
    case 'E': OpenReorder(); return;
    case 'N': window()->showMinimized(); return;
    case 'X': window()->isMaximized() ? window()->showNormal() : window()->showMaximized(); return;
    case 'I':
      if (QWidget* party = PartyFrame()) party->show();
      break;
    default: break;
  }
  ui_.Guarded([&] { MazeKey(game, ui_, key); });
  // A step may have met monsters: the battle screen shows the fight, or
  // gives the maze back when it was over at once (spared, or first strikes
  // that settled it).
  if (auto* battle = window()->findChild<BattlePanel*>()) battle->Sync();
}

void MazePanel::keyPressEvent(QKeyEvent* event) {
  const int key = MazeKeyCode(*event);
  if (key == 0) {
    PlacePanel::keyPressEvent(event);  // Ctrl and the rest go on to the main window
    return;
  }
  RunKey(key);
}

void MazePanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setFont(font());
  PaintMazeView(painter, rect(), ops_);
}

void MazePanel::resizeEvent(QResizeEvent* event) {
  PlacePanel::resizeEvent(event);
  if (isVisible()) PlaceMessageLabel();
}

void MazePanel::hideEvent(QHideEvent* event) {
  PlacePanel::hideEvent(event);
  if (event->spontaneous()) return;  // only the window minimised
  // Out of the maze the status line, the arrow and the party panel go back
  // to how the town keeps them.
  tmrMove_->stop();
  if (QLabel* arrow = MoveLabel()) arrow->hide();
  if (QLabel* label = MessageLabel()) {
    label->hide();
    label->clear();
    label->setContentsMargins(0, 0, 0, 0);
  }
  if (QWidget* party = PartyFrame()) party->show();
  if (reorder_) reorder_->hide();
}

}  // namespace quorvath::ui
