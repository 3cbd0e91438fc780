#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace quorvath::ui {

// Logout, shutdown and a desktop's "quit" send SIGTERM or SIGHUP, a terminal's
// Ctrl+C SIGINT: the game then ends the way closing its window ends it, with
// the party's square saved. A signal handler may do next to nothing, so it
// only writes a byte into a pipe; the event loop reads the pipe and stops the
// game from there.
class StopSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers. Call it once, early: a signal that arrives before
  // the game is up waits in the pipe. False when the pipe cannot be made (the
  // signals then end the program as they always did).
  static bool Install();

  // Calls `stop` from the event loop for every signal caught, those that came
  // before this object was made included.
  explicit StopSignals(std::function<void()> stop, QObject* parent = nullptr);

 private:
  void Drain();

  std::function<void()> stop_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quorvath::ui
