// The yardstick for the game's start-up: the least a Qt Widgets program can
// do to put a window on the screen. Shows one window with a label and leaves
// right after that window's first paint, just as
// `quorvath --check-start=first-window` does after its first window's; time
// both as whole processes and compare.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The same watch as the game's: the first paint of a window ends the run.
class LeaveAfterFirstPaint final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      painted_ = true;
      QTimer::singleShot(0, qApp, &QApplication::quit);
    }
    return false;
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  LeaveAfterFirstPaint firstPaint;
  app.installEventFilter(&firstPaint);
  QWidget window;
  window.resize(640, 480);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("Quorvath"), &window));
  window.show();
  window.repaint();
  return QApplication::exec();
}
