/*
 * A chest frame listing what the party may do, each line carrying its letter as data; Enter, a
 * letter key or a click passes that letter to the choose callback through Take. While the chest
 * waits, the trap label shows, the list is disabled and a timer calls the tick callback once after
 * the delay. The label is made on the parent widget, so the parent places it beside the frame.
 * RetryTick starts the timer again when the tick cannot go yet; Close stops it and empties
 * everything.
 */
#include "ui/chest_panel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/style.h"

namespace quorvath::ui {
namespace {

// Milliseconds the trap label stays up before the tick callback runs.
constexpr int kNameShownMs = 2000;

// A null item gives 0, which Take ignores.
int Letter(const QListWidgetItem* item) { return item != nullptr ? item->data(Qt::UserRole).toInt() : 0; }

}  // namespace

ChestPanel::ChestPanel(QWidget* parent, std::function<void(int)> choose, std::function<void()> tick)
    : QGroupBox(parent), choose_(std::move(choose)), tick_(std::move(tick)) {
  setObjectName(QStringLiteral("fraTreasure"));
  setTitle(QStringLiteral("宝箱"));
  auto* layout = new QVBoxLayout(this);
  lstTreasure_ = MakeList(this, "lstTreasure");
  lstTreasure_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstTreasure_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(lstTreasure_);
  // The name stands beside the list, where the battle panel puts it.
  lblTreasure_ = MakeLabel(parent, "lblTreasure");
  lblTreasure_->hide();
  tmrTreasure_ = new QTimer(this);
  tmrTreasure_->setObjectName(QStringLiteral("tmrTreasure"));
  tmrTreasure_->setInterval(kNameShownMs);
  connect(tmrTreasure_, &QTimer::timeout, this, [this] {
    // Stopped at once, so each start gives exactly one tick; the next start comes from Show while
    // the chest still waits, or from RetryTick.
    tmrTreasure_->stop();
    tick_();
  });
  lstTreasure_->installEventFilter(this);
  lstTreasure_->viewport()->installEventFilter(this);
  hide();
}

void ChestPanel::Show(const Chest& chest) {
  const std::vector<ListLine>& lines = chest.Lines();
  bool same = lstTreasure_->count() == static_cast<int>(lines.size());
  for (int r = 0; same && r < lstTreasure_->count(); ++r) {
    same = Letter(lstTreasure_->item(r)) == lines[static_cast<std::size_t>(r)].data;
  }
  // Rebuilt only when the letters change, so an unchanged chest keeps its lit line.
  if (!same) {
    const QSignalBlocker quiet(lstTreasure_);
    lstTreasure_->clear();
    for (const ListLine& line : lines) {
      auto* item = new QListWidgetItem(Q(line.text), lstTreasure_);
      item->setData(Qt::UserRole, line.data);
    }
    lstTreasure_->setCurrentRow(0);
  }
  // As tall as its lines: the frame never shows empty rows below them.
  const int row = lstTreasure_->fontMetrics().height() + 4;
  for (int r = 0; r < lstTreasure_->count(); ++r) lstTreasure_->item(r)->setSizeHint(QSize(10, row));
  lstTreasure_->setFixedHeight(row * std::max(1, lstTreasure_->count()) + 2 * lstTreasure_->frameWidth());
  const bool waiting = chest.Waiting();
  lblTreasure_->setText(Q(chest.Label()));
  lblTreasure_->setVisible(waiting);
  if (waiting) {
    lblTreasure_->raise();
    // Started only when idle, so repeated Show calls during the wait do not push the tick back.
    if (!tmrTreasure_->isActive()) tmrTreasure_->start();
  } else {
    tmrTreasure_->stop();
  }
  // While waiting, the frame and list take no keys or clicks.
  setEnabled(!waiting);
  lstTreasure_->setEnabled(!waiting);
  show();
  raise();
  if (!waiting) {
    if (lstTreasure_->currentRow() < 0) lstTreasure_->setCurrentRow(0);
    lstTreasure_->setFocus();
  }
}

void ChestPanel::Close() {
  tmrTreasure_->stop();
  lblTreasure_->hide();
  lblTreasure_->clear();
  lstTreasure_->clear();
  hide();
}

void ChestPanel::RetryTick() { tmrTreasure_->start(); }

void ChestPanel::Take(int letter) {
  if (letter == 0) return;
  // The party panel answers who is to do it; the chest rests meanwhile.
  if (letter != kChestLeave) setEnabled(false);
  choose_(letter);
}

bool ChestPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == lstTreasure_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Control) return false;  // saving goes on up to the window
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Take(Letter(lstTreasure_->currentItem()));
      return true;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Backspace) {
      Take(kChestLeave);
      return true;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
      // Key codes run A to Z in order, so Key_C gives 'A' + 2, the letter 'C', matched against
      // each line's data.
      const int letter = 'A' + (key - Qt::Key_A);
      for (int row = 0; row < lstTreasure_->count(); ++row) {
        if (Letter(lstTreasure_->item(row)) != letter) continue;
        lstTreasure_->setCurrentRow(row);  // the line stays lit while it runs
        Take(letter);
        break;
      }
      // A letter with no line is still swallowed.
      return true;
    }
    return false;  // the arrows move along the list
  }
  if (event->type() == QEvent::MouseButtonPress && watched == lstTreasure_->viewport()) {
    const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (QListWidgetItem* item = lstTreasure_->itemAt(pos)) {
      lstTreasure_->setCurrentItem(item);
      Take(Letter(item));
    }
    // Clicks are always swallowed, even on empty space.
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace quorvath::ui
