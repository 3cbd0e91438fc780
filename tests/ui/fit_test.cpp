// Every place and dialog of the game, visited at the smallest window and at
// a large one, with the shipped content and a party of six whose names are
// as long as names get: every text shows whole, every widget inside its
// parent. Set QUORVATH_SHOTS=DIR to keep a picture of every screen.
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
#include "core/codec.h"
#include "core/file_io.h"
#include "core/party.h"
#include "fit_check.h"
#include "game_folder.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/message_box.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

const QSize kLarge(1280, 960);

// Twelve characters, the longest name the roster takes, in the widest
// letters; one name holds what Qt would read as markup or a shortcut.
const char* const kNames[] = {"ＷＷＷＷＷＷＷＷＷＷＷＷ", "<b>&%s",         "ＭＭＭＭＭＭＭＭＭＭＭＭ",
                              "龍龍龍龍龍龍龍龍龍龍龍龍", "ＡＢＣ＆ＤＥＦ", "ワルキュリアの娘ですよ"};

class FitTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    WriteContentGame(dir_.Path());
    app_ = std::make_unique<GameApp>(TestStartOptions(dir_.Path()), player_);
    ASSERT_TRUE(app_->Start()) << app_->Error();
    main_ = app_->Main();
    main_->resize(GetParam() ? kLarge : main_->MinimumPixels());
    QApplication::setActiveWindow(main_);
    RefreshParty(app_->GetGame(), app_->Ui());
    QApplication::processEvents();
  }
  void TearDown() override {
    if (main_ != nullptr) main_->close();
  }

  std::string Size() const { return GetParam() ? "large" : "minimum"; }
  // The screen in view shows all of its text; its picture is kept.
  void Fits(QWidget* window, const std::string& name) {
    const auto problems = FitProblems(window);
    EXPECT_TRUE(problems.empty()) << name << " at the " << Size() << " size:" << Joined(problems);
    Shot(window, (name + "_" + Size()).c_str());
  }
  // The same for a dialog opened by `keys`, closed again with Esc.
  void DialogFits(QListWidget* list, std::initializer_list<Qt::Key> keys, const std::string& name) {
    auto closed = WhenShown([this, name](QDialog& d) {
      Fits(&d, name);
      Press(d, Qt::Key_Escape);
    });
    for (Qt::Key key : keys) QTest::keyClick(list, key);
    EXPECT_TRUE(*closed) << name;
    QApplication::setActiveWindow(main_);
  }
  // The party panel answers the next "who?" with the first member.
  // The party panel, which a place has just set to ask "who?", answers.
  void PartyAnswers(Qt::Key key = Qt::Key_1) {
    QTimer::singleShot(
        0, [this, key] { QTimer::singleShot(0, [this, key] { QTest::keyClick(List("lstParty"), key); }); });
    QApplication::processEvents();
  }
  QListWidget* List(const char* name) {
    auto* list = main_->findChild<QListWidget*>(QString::fromLatin1(name));
    EXPECT_NE(list, nullptr) << name;
    return list;
  }

  TempDir dir_;
  SilentPlayer player_;
  std::unique_ptr<GameApp> app_;
  MainWindow* main_ = nullptr;
};

TEST_P(FitTest, TownMenusAndTheirDialogs) {
  Fits(main_, "castle_town");
  QTest::keyClick(List("lstVerandil"), Qt::Key_I);
  Fits(main_, "star_reading");
  DialogFits(List("lstRank"), {Qt::Key_L}, "ranking");
  DialogFits(List("lstRank"), {Qt::Key_G}, "item_list");
  QTest::keyClick(List("lstRank"), Qt::Key_C);
  QTest::keyClick(List("lstVerandil"), Qt::Key_E);
  Fits(main_, "edge_of_town");
  QTest::keyClick(List("lstEdgeOfTown"), Qt::Key_T);
  Fits(main_, "training_grounds");
  DialogFits(List("lstProvingGrounds"), {Qt::Key_I}, "roster_window");
}

TEST_P(FitTest, CreationScreens) {
  QTest::keyClick(List("lstVerandil"), Qt::Key_E);
  QTest::keyClick(List("lstEdgeOfTown"), Qt::Key_T);
  auto named = WhenShown([this](QDialog& d) {
    Fits(&d, "name_prompt");
    Commit(Child<QLineEdit>(d, "txtMsg"), QStringLiteral("ＮＥＷＮＡＭＥ"));
    Press(d, Qt::Key_Return);
  });
  QTest::keyClick(List("lstProvingGrounds"), Qt::Key_C);
  ASSERT_TRUE(*named);
  QApplication::setActiveWindow(main_);
  Fits(main_, "creation_race");
  QTest::keyClick(List("lstMaking"), Qt::Key_Return);  // 人間
  QTest::keyClick(List("lstMaking"), Qt::Key_Return);  // 秩序
  app_->GetGame().dice.Script({60});                   // the most points there are
  QTest::keyClick(List("lstMaking"), Qt::Key_Return);  // 男
  Fits(main_, "bonus_points");
}

TEST_P(FitTest, TavernInnShopAndTemple) {
  QTest::keyClick(List("lstVerandil"), Qt::Key_K);
  Fits(main_, "tavern");
  DialogFits(List("lstHobrecht"), {Qt::Key_A}, "tavern_add");
  auto sheet = WhenShown([this](QDialog& d) {
    Fits(&d, "status_sheet");
    Press(d, Qt::Key_L);
  });
  QTest::keyClick(List("lstHobrecht"), Qt::Key_1);
  EXPECT_TRUE(*sheet);
  QApplication::setActiveWindow(main_);
  QTest::keyClick(List("lstHobrecht"), Qt::Key_C);

  QTest::keyClick(List("lstVerandil"), Qt::Key_J);
  PartyAnswers();
  Fits(main_, "inn");
  QTest::keyClick(List("lstINN"), Qt::Key_Escape);
  PartyAnswers(Qt::Key_Escape);

  QTest::keyClick(List("lstVerandil"), Qt::Key_T);
  PartyAnswers();
  Fits(main_, "shop_menu");
  QTest::keyClick(List("lstShop"), Qt::Key_B);
  Fits(main_, "shop_kinds");
  QTest::keyClick(List("lstBuy"), Qt::Key_W);
  ASSERT_TRUE(List("lstShopItem")->isVisible());
  Fits(main_, "shop_goods");
  QTest::keyClick(List("lstShopItem"), Qt::Key_Escape);
  QTest::keyClick(List("lstBuy"), Qt::Key_L);
  QTest::keyClick(List("lstShop"), Qt::Key_S);
  Fits(main_, "shop_selling");
  QTest::keyClick(List("lstShopItem"), Qt::Key_Escape);
  QTest::keyClick(List("lstShop"), Qt::Key_L);
  PartyAnswers(Qt::Key_Escape);

  app_->GetGame().Roster[2].Status = kStatusDead;
  QTest::keyClick(List("lstVerandil"), Qt::Key_A);
  QApplication::processEvents();
  Fits(main_, "temple");
}

TEST_P(FitTest, MazeWithItsKeyLineAndReorder) {
  QTest::keyClick(List("lstVerandil"), Qt::Key_E);
  QTest::keyClick(List("lstEdgeOfTown"), Qt::Key_D);
  ASSERT_EQ(main_->CurrentPlace(), Place::kMaze);
  Fits(main_, "maze");
  QWidget* maze = main_->findChild<QWidget*>(QStringLiteral("fraMaze"));
  QTest::keyClick(maze, Qt::Key_E);
  Fits(main_, "maze_reorder");
}

// The battle panels go where the battle lays them, relative to the window's
// inner size: at the smallest window, the monster lines and the command list
// still fit above the party panel.
TEST_P(FitTest, RoomForTheBattlePanels) {
  QWidget* inner = main_->centralWidget();
  QWidget* party = main_->findChild<QGroupBox*>(QStringLiteral("fraParty"));
  const int h = inner->height();
  const int w = inner->width();
  const QFontMetrics fm(TextFont(main_->TextSize()));
  // Four group lines of 24 full-width characters in fraMonster, from 0.02 H.
  const int monsterLines = 4 * (fm.height() + 2) + 3 * fm.height();
  EXPECT_LE(0.02 * h + monsterLines, 0.25 * h) << "fraMonster runs into fraBattleCommand";
  EXPECT_LE(fm.horizontalAdvance(QString(24, QChar(0xFF37))), 0.9 * w - 24) << "a monster line is cut";
  // Nine command lines from 0.25 H, above the party panel.
  const int commandLines = 9 * (fm.height() + 2) + 3 * fm.height();
  EXPECT_LE(0.25 * h + commandLines, party->mapTo(inner, QPoint(0, 0)).y()) << "the commands hide the party";
  EXPECT_LE(fm.horizontalAdvance(QStringLiteral("Ｆ）戦　う　ＷＷＷＷＷ")), 0.39 * w - 24);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? std::string("Large") : std::string("Minimum");
});

// Message boxes fit their text at every text size the main window may use:
// several lines, a first line left empty, the question asked on closing.
TEST(MessageBoxFit, EveryModeAtEveryTextSize) {
  const struct {
    MessageMode mode;
    const char* text;
  } cases[] = {
      {MessageMode::kMessage, "\n上る階段がある"},
      {MessageMode::kYesNo, "データを保存できませんでした。\n保存せずに終了しますか？"},
      {MessageMode::kMessage,
       "ハッピーバースデー\n＼(^o^)／\nＷＷＷＷＷＷＷＷＷＷＷＷは\n誕生日を迎えました"},
      {MessageMode::kInput, "何週間泊まりますか？"},
      {MessageMode::kYesNo,
       "ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ"},
  };
  for (int size = 8; size <= 20; size += 2) {
    int n = 0;
    for (const auto& c : cases) {
      const std::string shot = "message_" + std::to_string(n++) + "_" + std::to_string(size) + "pt";
      MessageBox box(false, Hooks{});
      box.SetTextSize(size);
      auto shown = WhenShown([&](QDialog& d) {
        const auto problems = FitProblems(&d);
        EXPECT_TRUE(problems.empty()) << c.text << " at " << size << "pt:" << Joined(problems);
        if (size == 8 || size == 20) Shot(&d, shot.c_str());
        Press(d, Qt::Key_Escape);
      });
      box.Run(QStringLiteral("終了"), QString::fromUtf8(c.text), c.mode, {});
      EXPECT_TRUE(*shown);
    }
  }
}

}  // namespace
}  // namespace quorvath::ui
