// The GUI tests need one QApplication for the whole run; without a display
// they draw offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/style.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform's own screen is 800 x 600, smaller than the large
  // windows the tests open; a player's desktop holds them whole, and the
  // tests' screen does too, so that a window placed over the main window is
  // not pushed aside by a screen edge no player has.
  QTemporaryDir configDir;
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && configDir.isValid()) {
    QFile config(configDir.filePath(QStringLiteral("screen.json")));
    if (config.open(QIODevice::WriteOnly)) {
      config.write(R"({ "screens": [ { "name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
      config.close();
      qputenv("QT_QPA_PLATFORM",
              "offscreen:configfile=" + QDir::toNativeSeparators(config.fileName()).toLocal8Bit());
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  quorvath::ui::ApplyClassicLook(app);
  return RUN_ALL_TESTS();
}
