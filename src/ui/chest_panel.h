#pragma once

#include <QGroupBox>
#include <functional>

#include "battle/chest.h"

class QLabel;
class QListWidget;
class QTimer;

namespace quorvath::ui {

// The chest a won fight left (fraTreasure): its list of commands
// (lstTreasure), the trap name a look at it gave (lblTreasure) and the timer
// that takes the name down again (tmrTreasure). It shows what the chest's
// rules say and hands them the player's keys and clicks: I, D, P, O and L
// take their line at once, Enter or a click the lit one, Esc and Backspace
// leave the chest.
class ChestPanel : public QGroupBox {
  Q_OBJECT

 public:
  // `choose` runs a line (its letter), `tick` is the timer's end.
  ChestPanel(QWidget* parent, std::function<void(int letter)> choose, std::function<void()> tick);

  // Shows `chest` as it stands: its lines, the name on show. While a name
  // shows the list rests and the timer runs.
  void Show(const Chest& chest);
  // Takes the panel and the name down.
  void Close();
  QLabel* TrapLabel() const { return lblTreasure_; }
  // The timer could not take the name down yet: it tries again later.
  void RetryTick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Take(int letter);

  std::function<void(int)> choose_;
  std::function<void()> tick_;
  QListWidget* lstTreasure_ = nullptr;
  QLabel* lblTreasure_ = nullptr;
  QTimer* tmrTreasure_ = nullptr;
};

}  // namespace quorvath::ui
