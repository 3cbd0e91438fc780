#include "ui/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace quorvath::ui {
namespace {

// The pipe between the handler and the event loop: [0] read, [1] write. A
// signal handler can reach nothing else, so this one pair lives here.
int stopPipe[2] = {-1, -1};

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void OnStopSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  // A full pipe already holds a stop; nothing more to say.
  [[maybe_unused]] const ssize_t written = write(stopPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

bool StopSignals::Install() {
  if (stopPipe[0] >= 0) return true;
  if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
  return true;
}

StopSignals::StopSignals(std::function<void()> stop, QObject* parent)
    : QObject(parent), stop_(std::move(stop)) {
  if (stopPipe[0] < 0) return;
  notifier_ = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::Drain);
}

void StopSignals::Drain() {
  char bytes[16];
  bool caught = false;
  while (read(stopPipe[0], bytes, sizeof bytes) > 0) caught = true;
  if (caught && stop_) stop_();
}

}  // namespace quorvath::ui
