/*
 * Lays out the title screen, with the game name, its subtitle, a status line and a version line
 * stacked between stretches of 3, 2 and 1, and starts the music timer from the hooks. Any mouse
 * press or key calls Start, which hands control to onStart_ until it reports success.
 */
#include "ui/title_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/style.h"

namespace quorvath::ui {

TitleWindow::TitleWindow(const Hooks& hooks, std::function<bool()> onStart) : onStart_(std::move(onStart)) {
  setObjectName(QStringLiteral("frmTitle"));
  setWindowTitle(QStringLiteral("Quorvath"));
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->addStretch(3);
  auto* title = new QLabel(QStringLiteral("Ｑｕｏｒｖａｔｈ"), this);
  title->setObjectName(QStringLiteral("lblTitle"));
  title->setFont(ArrowFont(40));
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  auto* sub = new QLabel(QStringLiteral("－ 十五層の迷宮 －"), this);
  sub->setFont(TextFont(14));
  sub->setAlignment(Qt::AlignCenter);
  layout->addWidget(sub);
  layout->addStretch(2);
  status_ = MakeLabel(this, "lbl", QStringLiteral("Loading..."));
  status_->setFont(TextFont(14));
  status_->setAlignment(Qt::AlignCenter);
  layout->addWidget(status_);
  layout->addStretch(1);
  version_ = MakeLabel(this, "Label1");
  version_->setFont(TextFont(11));
  version_->setAlignment(Qt::AlignRight);
  layout->addWidget(version_);
  AddMusicTimer(this, hooks);
}

void TitleWindow::SetVersion(const QString& text) { version_->setText(text); }
void TitleWindow::SetStatus(const QString& text) { status_->setText(text); }

void TitleWindow::mousePressEvent(QMouseEvent* /*event*/) { Start(); }
void TitleWindow::keyPressEvent(QKeyEvent* /*event*/) { Start(); }

void TitleWindow::Start() {
  // A false from onStart_ leaves started_ unset, so a later press tries again; after one true,
  // presses do nothing.
  if (started_ || !onStart_) return;
  started_ = onStart_();
}

void TitleWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // A thin double frame around the title, in the wire style of the maze.
  QPainter p(this);
  p.setPen(QPen(Qt::white, 1));
  // QRect's right edge is width - 1 and a one-pixel outline reaches one pixel past it, so the
  // extra 1 keeps the margins equal: across 640 pixels the outline runs from 10 to 629.
  p.drawRect(rect().adjusted(10, 10, -11, -11));
  p.drawRect(rect().adjusted(14, 14, -15, -15));
}

}  // namespace quorvath::ui
