#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

namespace quorvath::ui {

// What every window of the game may need from the game itself, without
// knowing the game: the Ctrl key saves the player data, and a one-second
// timer keeps the tune looping (it restarts a tune that reached its end).
struct Hooks {
  std::function<void()> save;        // save the player data (errors shown by the callee)
  std::function<void()> checkMusic;  // restart the tune when it has stopped
};

// Gives `window` its one-second music timer, named "tmr".
inline QTimer* AddMusicTimer(QWidget* window, const Hooks& hooks) {
  auto* timer = new QTimer(window);
  timer->setObjectName(QStringLiteral("tmr"));
  timer->setInterval(1000);
  QObject::connect(timer, &QTimer::timeout, window, [check = hooks.checkMusic] {
    if (check) check();
  });
  timer->start();
  return timer;
}

}  // namespace quorvath::ui
