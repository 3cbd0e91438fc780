#pragma once

#include <QDialog>

#include "core/ui.h"
#include "ui/hooks.h"

class QLabel;
class QListWidget;

namespace quorvath::ui {

// The ranking and collection list of the star-reading house: a long list to
// scroll through, put away with Enter, Esc or Backspace.
class RankDialog : public QDialog {
  Q_OBJECT

 public:
  explicit RankDialog(const Hooks& hooks, QWidget* parent = nullptr);

  void Run(const RankingView& view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  static bool ClosesList(int key);

  QListWidget* lstRanking_;
  QLabel* lbl_;
  QLabel* lblCount_;
};

}  // namespace quorvath::ui
