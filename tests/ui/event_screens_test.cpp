// The maze's events as the player reads them: the shipped floor 1's
// signboard, riddle and gatekeeper, in the real main window at the smallest
// size and at a large one. Every message box must show its whole text as the
// story file breaks it into lines, sit over the main window, and the riddle's
// question must take the typed answer. Set QUORVATH_SHOTS=DIR to keep a
// picture of every box over the maze (event_<scene>_<width>_<text>.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../core/temp_dir.h"
#include "content_game.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "core/party.h"
#include "core/string_table.h"
#include "fit_check.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/maze_panel.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

constexpr int kSunKey = 53;
constexpr int kSteelSword = 225;

// One message box the event is expected to open: the text it shows, the name
// of its picture, and for the question the answer typed into it.
struct Expected {
  std::string label;
  QString text;
  bool input = false;
  QString typed;
};

Expected Text(int id) { return {std::to_string(id), Q(StringText(id)), false, {}}; }
std::vector<Expected> Texts(int first, int last) {
  std::vector<Expected> out;
  for (int id = first; id <= last; ++id) out.push_back(Text(id));
  return out;
}

std::string Rect(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Reads every message box the game opens while it is installed: checks it
// against the next expected box, keeps its picture, and answers it.
class BoxReader : public QObject {
 public:
  BoxReader(QWidget* main, std::string scene, std::vector<Expected> expected)
      : main_(main), scene_(std::move(scene)), expected_(std::move(expected)) {
    qApp->installEventFilter(this);
  }
  ~BoxReader() override { qApp->removeEventFilter(this); }

  std::size_t Read() const { return read_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("dlgInpBox")) {
      QPointer<QDialog> box = qobject_cast<QDialog*>(watched);
      // Looked at once the box is up and its event loop runs.
      QTimer::singleShot(0, this, [this, box] {
        if (box != nullptr && box->isVisible()) Answer(*box);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Answer(QDialog& box) {
    const std::size_t n = read_++;
    auto* label = box.findChild<QLabel*>(QStringLiteral("lblMsg"));
    auto* input = box.findChild<QLineEdit*>(QStringLiteral("txtMsg"));
    if (label == nullptr || input == nullptr) {
      ADD_FAILURE() << "not a message box";
      box.done(0);
      return;
    }
    if (n >= expected_.size()) {
      ADD_FAILURE() << scene_ << ": an unexpected box \"" << S(label->text()) << "\"";
      box.done(0);
      return;
    }
    const Expected& e = expected_[n];
    const std::string where = scene_ + " at " + std::to_string(main_->width()) + "x" +
                              std::to_string(main_->height()) + ", text " + e.label;
    EXPECT_EQ(S(label->text()), S(e.text)) << where;
    EXPECT_EQ(input->isVisible(), e.input) << where;
    Check(box, *label, where);
    if (e.input) {
      EXPECT_EQ(QApplication::focusWidget(), input) << where << ": the answer goes to the text box";
      Commit(input, e.typed);
      EXPECT_EQ(input->text(), e.typed) << where;
    }
    ShotOverMain(main_, &box, "event_" + scene_ + "_" + std::to_string(main_->width()) + "_" + e.label);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &box, Qt::Key_Return);
    if (box.isVisible()) {
      ADD_FAILURE() << where << ": Enter left the box open";
      box.done(0);
    }
  }

  // Every line of the text whole in the label, the label's lines within the
  // box, the box over the middle of the main window and on the screen.
  void Check(QDialog& box, QLabel& label, const std::string& where) {
    const auto problems = FitProblems(&box);
    EXPECT_TRUE(problems.empty()) << where << ":" << Joined(problems);
    const QFontMetrics fm = label.fontMetrics();
    const QRect room = label.contentsRect();
    const QStringList lines = label.text().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
      EXPECT_LE(fm.horizontalAdvance(line), room.width())
          << where << ": \"" << S(line) << "\" is broken in two (" << fm.horizontalAdvance(line) << " px in "
          << room.width() << ")";
    }
    EXPECT_LE(static_cast<int>(lines.size()) * fm.lineSpacing(), room.height() + fm.leading())
        << where << ": " << lines.size() << " lines in " << room.height() << " px";
    const QRect boxFrame = box.frameGeometry();
    const QRect mainFrame = main_->frameGeometry();
    const std::string geometry = " (box " + Rect(boxFrame) + ", main window " + Rect(mainFrame) + ")";
    const QScreen* screen = main_->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->availableGeometry().contains(boxFrame))
        << where << ": the box leaves the screen" << geometry;
    // Over the middle of the main window, to within the rounding of a window
    // border; a main window larger than the screen (a display smaller than
    // the test's) may push it aside.
    if (!screen->availableGeometry().contains(mainFrame)) return;
    EXPECT_TRUE(mainFrame.contains(boxFrame)) << where << ": the box leaves the main window" << geometry;
    const QPoint off = boxFrame.center() - mainFrame.center();
    EXPECT_TRUE(std::abs(off.x()) <= 3 && std::abs(off.y()) <= 3)
        << where << ": the box is off the middle of the main window" << geometry;
  }

  QWidget* main_;
  std::string scene_;
  std::vector<Expected> expected_;
  std::size_t read_ = 0;
};

class EventScreensTest : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    WriteContentGame(dir_.Path());
    app_ = std::make_unique<GameApp>(TestStartOptions(dir_.Path()), player_);
    ASSERT_TRUE(app_->Start()) << app_->Error();
    main_ = app_->Main();
    main_->resize(GetParam());
    QApplication::setActiveWindow(main_);
    Game& game = app_->GetGame();
    game.Events = nullptr;   // the shipped floors
    game.Roster[3].IQ = 19;  // the one who can read the riddle
    RefreshParty(game, app_->Ui());
    QApplication::processEvents();
    QTest::keyClick(main_->findChild<QListWidget*>(QStringLiteral("lstVerandil")), Qt::Key_E);
    QTest::keyClick(main_->findChild<QListWidget*>(QStringLiteral("lstEdgeOfTown")), Qt::Key_D);
    ASSERT_EQ(main_->CurrentPlace(), Place::kMaze);
    view_ = main_->findChild<MazePanel*>(QStringLiteral("fraMaze"));
    ASSERT_NE(view_, nullptr);
    ASSERT_EQ(main_->size(), GetParam());
    if (GetParam().width() < 1000) {
      EXPECT_EQ(main_->MinimumPixels(), GetParam()) << "the smallest window";
    }
  }
  void TearDown() override {
    if (main_ != nullptr) main_->close();
  }

  // The party stands on floor 1's (x, y) facing `facing` and turns with
  // `turn` onto the event; its boxes are read as `expected`.
  void TurnOnto(const std::string& scene, int x, int y, int facing, Qt::Key turn,
                std::vector<Expected> expected) {
    Game& game = app_->GetGame();
    game.PosX = static_cast<Integer>(x);
    game.PosY = static_cast<Integer>(y);
    game.Facing = static_cast<Integer>(facing);
    view_->Redraw();
    game.dice.Script({1});  // no wandering monster after the event
    const std::size_t count = expected.size();
    {
      BoxReader reader(main_, scene, std::move(expected));
      QTest::keyClick(view_, turn);
      EXPECT_EQ(reader.Read(), count) << scene;
    }
    EXPECT_EQ(game.dice.ScriptLeft(), 0U) << scene;
    EXPECT_EQ(main_->CurrentPlace(), Place::kMaze);
    EXPECT_EQ(main_->focusWidget(), view_) << scene << ": the maze keys go back to the view";
  }

  TempDir dir_;
  SilentPlayer player_;
  std::unique_ptr<GameApp> app_;
  MainWindow* main_ = nullptr;
  MazePanel* view_ = nullptr;
};

TEST_P(EventScreensTest, SignboardRiddleAndGatekeeper) {
  Game& game = app_->GetGame();

  // The first signboard, at the south end of the undercroft.
  ASSERT_EQ(game.GameVars[1], 0);
  const Integer stock = game.Items[kSteelSword].ShopStock;
  TurnOnto("signboard", 14, 19, 1, Qt::Key_Left, {Text(990), Text(991), Text(3068)});
  EXPECT_EQ(game.Items[kSteelSword].ShopStock, stock + 10);
  EXPECT_EQ(game.GameVars[1], 1);

  // The altar of the sun key: the riddle, its question, the answer in
  // hiragana.
  ASSERT_FALSE(PartyCarries(game, kSunKey));
  std::vector<Expected> riddle = Texts(360, 365);
  riddle.push_back({"question", QStringLiteral("答えはなに？"), true, QStringLiteral("ひかり")});
  riddle.push_back(Text(1078));
  TurnOnto("riddle", 9, 19, 1, Qt::Key_Right, riddle);
  EXPECT_TRUE(PartyCarries(game, kSunKey));

  // Both are kept: the events saved what they changed.
  {
    auto saved = std::make_unique<PlayerTables>();
    DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
    EXPECT_EQ(saved->Items[kSteelSword].ShopStock, stock + 10);
    EXPECT_EQ(saved->GameVars[1], 1);
    bool keySaved = false;
    for (const Character& c : saved->Roster) {
      for (const Integer item : c.ItemId) keySaved = keySaved || item == kSunKey;
    }
    EXPECT_TRUE(keySaved);
  }

  // The gatekeeper of fate, met without the seven keys: he speaks and lets
  // the party go.
  TurnOnto("boss", 19, 11, 0, Qt::Key_Right, Texts(401, 419));
  EXPECT_EQ(game.FixedEncounter, 0);
  EXPECT_EQ(game.GameVars[3], 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EventScreensTest, ::testing::Values(QSize(640, 560), QSize(1280, 960)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                           return std::to_string(info.param.width()) + "x" +
                                  std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace quorvath::ui
