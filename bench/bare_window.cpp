// The yardstick for the game's start-up: the least a Qt Widgets program can
// do to put a window on the screen. Shows one window with a label and leaves
// as soon as the event loop runs, just as `quorvath --check-start` does once
// its first window is up; time both as whole processes and compare.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(640, 480);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("Quorvath"), &window));
  window.show();
  window.repaint();
  QTimer::singleShot(0, &app, &QApplication::quit);
  return QApplication::exec();
}
