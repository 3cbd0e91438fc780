#pragma once

#include <QDialog>

#include "core/ui.h"
#include "ui/hooks.h"

class QLabel;
class QListWidget;

namespace quorvath::ui {

// The list picker: a prompt over a list of lines, and, when the lines stand
// for characters, a panel beside it showing what the selected one carries.
class SelectBox : public QDialog {
  Q_OBJECT

 public:
  explicit SelectBox(const Hooks& hooks, QWidget* parent = nullptr);

  // Shows the lines until the player picks one (Enter or a click) or backs
  // out (Esc, Backspace, closing the window). Returns the picked line's data,
  // -1 for backing out or for Enter on an empty list.
  int Run(const SelectBoxView& view);

  // Closing the window backs out.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool HandleKey(int key);
  void ShowItemsOf(int row);
  void Pick();
  void Finish(int result);

  const SelectBoxView* view_ = nullptr;
  int result_ = -1;

  QLabel* lblMsg_;
  QListWidget* lst_;
  QLabel* lblmsgItem_;
  QListWidget* lstItem_;
};

}  // namespace quorvath::ui
