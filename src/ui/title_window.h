#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>

#include "ui/hooks.h"

namespace quorvath::ui {

// frmTitle: the title screen shown while the data loads. A click or any key
// hands over to the main window.
class TitleWindow : public QWidget {
  Q_OBJECT

 public:
  // onStart returns false while the game is not ready to be entered yet.
  TitleWindow(const Hooks& hooks, std::function<bool()> onStart);

  // Label1: "Ver.1.2.2"; lbl: "Loading..." until the data is in.
  void SetVersion(const QString& text);
  void SetStatus(const QString& text);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Start();

  std::function<bool()> onStart_;
  QLabel* version_ = nullptr;
  QLabel* status_ = nullptr;
  bool started_ = false;
};

}  // namespace quorvath::ui
