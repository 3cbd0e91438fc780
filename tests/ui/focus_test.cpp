// Where the keys go after a dialog, the party panel's question or a nested
// message: typed with no pause, they land on the list or view the player was
// using, and nothing else of the window runs while a question waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "../core/temp_dir.h"
#include "content_game.h"
#include "core/party.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteContentGame(dir_.Path());
    app_ = std::make_unique<GameApp>(TestStartOptions(dir_.Path()), player_);
    ASSERT_TRUE(app_->Start()) << app_->Error();
    app_->GetGame().Events = &WayHomeEvents();
    main_ = app_->Main();
    main_->resize(1024, 768);
    QApplication::setActiveWindow(main_);
    RefreshParty(app_->GetGame(), app_->Ui());
  }
  void TearDown() override {
    if (main_ != nullptr) main_->close();
  }
  QListWidget* List(const char* name) { return main_->findChild<QListWidget*>(QString::fromLatin1(name)); }
  QWidget* Maze() { return main_->findChild<QWidget*>(QStringLiteral("fraMaze")); }
  // A key as the window system delivers it: to whatever has the focus in the
  // main window at that moment.
  void Type(Qt::Key key) { QTest::keyClick(main_->windowHandle(), key); }
  std::string FocusName() {
    QWidget* focus = main_->focusWidget();
    return focus != nullptr ? S(focus->objectName()) : "(none)";
  }
  void Dive() {
    QTest::keyClick(List("lstVerandil"), Qt::Key_E);
    QTest::keyClick(List("lstEdgeOfTown"), Qt::Key_D);
    ASSERT_EQ(main_->CurrentPlace(), Place::kMaze);
  }

  TempDir dir_;
  SilentPlayer player_;
  std::unique_ptr<GameApp> app_;
  MainWindow* main_ = nullptr;
};

// (what opens the dialog, how it is closed) -> the widget with the focus
// after it, which the very next key reaches.
TEST_F(FocusTest, EachDialogHandsTheFocusBack) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Qt::Key>> walk;  // the keys that lead to the place
    std::function<void()> open;                         // opens the dialog there
    Qt::Key close;
    const char* focus;
  };
  const auto key = [this](const char* list, Qt::Key k) {
    return [this, list, k] { QTest::keyClick(List(list), k); };
  };
  const Case cases[] = {
      {"a message over the castle town",
       {},
       [this] { app_->Ui().Message("", "メッセージ", MessageMode::kMessage, ""); },
       Qt::Key_Return,
       "lstVerandil"},
      {"a member's sheet in the tavern",
       {{"lstVerandil", Qt::Key_K}},
       key("lstHobrecht", Qt::Key_1),
       Qt::Key_L,
       "lstHobrecht"},
      {"the ranking list",
       {{"lstHobrecht", Qt::Key_C}, {"lstVerandil", Qt::Key_I}},
       key("lstRank", Qt::Key_L),
       Qt::Key_Escape,
       "lstRank"},
      {"the roster window",
       {{"lstRank", Qt::Key_C}, {"lstVerandil", Qt::Key_E}, {"lstEdgeOfTown", Qt::Key_T}},
       key("lstProvingGrounds", Qt::Key_I),
       Qt::Key_Escape,
       "lstProvingGrounds"},
  };
  for (const Case& c : cases) {
    for (const auto& [list, k] : c.walk) QTest::keyClick(List(list), k);
    auto closed = WhenShown([c](QDialog& d) { Press(d, c.close); });
    c.open();
    EXPECT_TRUE(*closed) << c.what;
    EXPECT_EQ(FocusName(), c.focus) << c.what;
    // The next key, typed at once, moves the highlight of that list.
    auto* list = qobject_cast<QListWidget*>(main_->focusWidget());
    ASSERT_NE(list, nullptr) << c.what;
    const int row = list->currentRow();
    Type(Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), row + 1) << c.what;
    Type(Qt::Key_Up);
  }
}

// In the maze a message (the search with a full party) and the camp's sheet
// both give the keys back to the view: the next turn happens.
TEST_F(FocusTest, TheMazeViewGetsItsKeysBack) {
  Dive();
  Game& game = app_->GetGame();
  auto said = WhenShown([](QDialog& d) { Press(d, Qt::Key_Return); });
  Type(Qt::Key_S);
  EXPECT_TRUE(*said);
  EXPECT_EQ(FocusName(), "fraMaze");
  // The party stands on the way up: turning there asks again whether to
  // leave. After No, the very next key turns the party once more.
  for (int turn = 0; turn < 2; ++turn) {
    const int facing = game.Facing;
    auto asked = WhenShown([](QDialog& d) { Press(d, Qt::Key_N); });
    Type(Qt::Key_Right);
    EXPECT_TRUE(*asked);
    EXPECT_EQ(FocusName(), "fraMaze");
    EXPECT_NE(game.Facing, facing) << "turn " << turn << " was lost";
  }

  auto sheet = WhenShown([](QDialog& d) { Press(d, Qt::Key_L); });
  Type(Qt::Key_1);
  EXPECT_TRUE(*sheet);
  EXPECT_EQ(FocusName(), "fraMaze");
}

// While the party panel asks "who?", a click on the maze and an arrow key do
// not walk the party from under the question; a member's number typed
// anywhere in the window still answers it.
TEST_F(FocusTest, NothingElseRunsWhileThePartyPanelAsks) {
  Dive();
  Game& game = app_->GetGame();
  const int x = game.PosX;
  const int y = game.PosY;
  const int facing = game.Facing;
  QTimer::singleShot(0, [this] {
    QTest::mouseClick(Maze(), Qt::LeftButton);
    QTest::keyClick(Maze(), Qt::Key_Up);
    QTest::keyClick(Maze(), Qt::Key_Right);
    QTest::keyClick(List("lstParty"), Qt::Key_Escape);
  });
  EXPECT_EQ(app_->Ui().ChoosePartyMember(), -1);
  EXPECT_EQ(game.PosX, x);
  EXPECT_EQ(game.PosY, y);
  ASSERT_EQ(game.Facing, facing) << "the maze turned while the question was open";

  QTimer::singleShot(0, [this] { QTest::keyClick(Maze(), Qt::Key_2); });
  EXPECT_EQ(app_->Ui().ChoosePartyMember(), game.Party[2]);
  EXPECT_EQ(FocusName(), "fraMaze");
}

// A message raised while a name is being typed (Ctrl saves, and the save
// fails) comes in a box of its own; the name box still answers with what was
// typed, or nothing when it is cancelled.
TEST_F(FocusTest, AMessageOverATextBoxLeavesItsAnswerAlone) {
  // The save cannot write its temporary file.
  std::filesystem::create_directory(dir_ / "QEL1.DAT.tmp");
  std::string error;
  auto typed = WhenShown([&error](QDialog& d) {
    Commit(Child<QLineEdit>(d, "txtMsg"), QStringLiteral("Bob"));
    auto inner = WhenShown([&error](QDialog& box) {
      error = S(Child<QLabel>(box, "lblMsg")->text());
      Press(box, Qt::Key_Return);
    });
    Press(d, Qt::Key_Control);
    EXPECT_TRUE(*inner);
    EXPECT_TRUE(d.isVisible()) << "the error put the name box away";
    EXPECT_TRUE(Child<QLineEdit>(d, "txtMsg")->isVisible());
    Press(d, Qt::Key_Escape);
  });
  EXPECT_EQ(app_->Ui().Message("名前", "名前を入力してください", MessageMode::kInput, ""), "Bob");
  EXPECT_TRUE(*typed);
  EXPECT_NE(error.find("データを保存できませんでした"), std::string::npos) << error;
  std::filesystem::remove(dir_ / "QEL1.DAT.tmp");  // the closing save may write again
}

// In creation Esc steps back a list at a time, and out from the races to the
// training grounds' menu, which takes the keys again.
TEST_F(FocusTest, CreationBackKeys) {
  QTest::keyClick(List("lstVerandil"), Qt::Key_E);
  QTest::keyClick(List("lstEdgeOfTown"), Qt::Key_T);
  auto named = WhenShown([](QDialog& d) {
    Commit(Child<QLineEdit>(d, "txtMsg"), QStringLiteral("リナ"));
    Press(d, Qt::Key_Return);
  });
  QTest::keyClick(List("lstProvingGrounds"), Qt::Key_C);
  ASSERT_TRUE(*named);
  auto* making = main_->findChild<QGroupBox*>(QStringLiteral("fraMaking"));
  QTest::keyClick(List("lstMaking"), Qt::Key_Return);  // 人間
  QTest::keyClick(List("lstMaking"), Qt::Key_Return);  // 秩序
  EXPECT_EQ(making->title(), "性別を選んでください");
  QTest::keyClick(List("lstMaking"), Qt::Key_Backspace);
  EXPECT_EQ(making->title(), "属性を選んでください");
  QTest::keyClick(List("lstMaking"), Qt::Key_Escape);
  EXPECT_EQ(making->title(), "種族を選んでください");
  QTest::keyClick(List("lstMaking"), Qt::Key_Escape);
  EXPECT_FALSE(making->isVisible());
  EXPECT_EQ(FocusName(), "lstProvingGrounds");
}

}  // namespace
}  // namespace quorvath::ui
