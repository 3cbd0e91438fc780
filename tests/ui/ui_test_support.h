#pragma once

// Driving modal windows from a test: input is queued before exec() and runs
// once the window is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace quorvath::ui {

// Runs `input` on the next modal window once exec() has shown it. The
// returned flag says whether that input closed the window; a window the input
// left open is closed here so that a test never hangs on it.
inline std::shared_ptr<bool> WhenShown(std::function<void(QDialog&)> input) {
  auto closed = std::make_shared<bool>(false);
  QTimer::singleShot(0, [input = std::move(input), closed] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ADD_FAILURE() << "no modal window is showing";
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* open = qobject_cast<QDialog*>(top); open != nullptr && open->isVisible()) open->done(0);
      }
      return;
    }
    input(*dialog);
    *closed = !dialog->isVisible();
    if (!*closed) dialog->done(QDialog::Rejected);
  });
  return closed;
}

// A key as the player presses it: it goes to whatever has the focus.
inline void Press(QDialog& dialog, Qt::Key key) {
  QWidget* focus = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
  QTest::keyClick(focus, key);
}

// Japanese arrives through the input method, never as key events.
inline void Commit(QWidget* target, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(target, &event);
}

template <typename T>
T* Child(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Keeps a picture of `w` as DIR/name.png when QUORVATH_SHOTS=DIR is set, so a
// run of the tests leaves a picture of every screen it visits.
inline void Shot(QWidget* w, const char* name) {
  const QByteArray dir = qgetenv("QUORVATH_SHOTS");
  if (dir.isEmpty() || w == nullptr) return;
  QApplication::processEvents();
  QDir().mkpath(QString::fromLocal8Bit(dir));
  w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// The main window with the message box drawn where it stands on the screen,
// on a canvas large enough for both should the box stray outside.
inline void ShotOverMain(QWidget* main, QDialog* box, const std::string& name) {
  const QByteArray dir = qgetenv("QUORVATH_SHOTS");
  if (dir.isEmpty()) return;
  QApplication::processEvents();
  const QRect mainRect = main->frameGeometry();
  const QRect boxRect = box->frameGeometry();
  const QRect all = mainRect.united(boxRect);
  QPixmap canvas(all.size());
  canvas.fill(Qt::darkGray);
  QPainter painter(&canvas);
  painter.drawPixmap(main->geometry().topLeft() - all.topLeft(), main->grab());
  painter.drawPixmap(box->geometry().topLeft() - all.topLeft(), box->grab());
  painter.end();
  QDir().mkpath(QString::fromLocal8Bit(dir));
  canvas.save(QString::fromLocal8Bit(dir) + "/" + QString::fromStdString(name) + ".png");
}

// Presses the keys on the party panel one at a time, whenever it asks and no
// message box is in front; `pressed` learns of each key once it is pressed.
class PartyKeys {
 public:
  PartyKeys(QListWidget* party, std::deque<Qt::Key> keys, std::function<void(Qt::Key)> pressed = {})
      : party_(party), keys_(std::move(keys)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this, pressed = std::move(pressed)] {
      if (keys_.empty() || !party_->isEnabled() || QApplication::activeModalWidget() != nullptr) return;
      const Qt::Key key = keys_.front();
      keys_.pop_front();
      QTest::keyClick(party_, key);
      if (pressed) pressed(key);
    });
    timer_.start();
  }
  std::size_t Left() const { return keys_.size(); }

 private:
  QListWidget* party_;
  std::deque<Qt::Key> keys_;
  QTimer timer_;
};

}  // namespace quorvath::ui
