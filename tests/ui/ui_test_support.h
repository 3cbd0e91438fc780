#pragma once

// Driving modal windows from a test: input is queued before exec() and runs
// once the window is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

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

}  // namespace quorvath::ui
