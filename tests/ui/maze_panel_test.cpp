// The maze as a player meets it: down from the edge of town, along a
// corridor to a door, into the dark, camp, suspend, resume and home by the
// castle exit. Set QUORVATH_SHOTS=DIR to keep pictures of the view.
#include "ui/maze_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <memory>

#include "../core/temp_dir.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "core/party.h"
#include "game_folder.h"
#include "maze/maze.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

bool HasOp(const std::vector<DrawOp>& ops, const DrawOp& op) {
  return std::find(ops.begin(), ops.end(), op) != ops.end();
}

// Floor 1 of this test: from the castle stairs at (0, 0) a corridor runs
// south past a side door and a side passage to a door at the end of (0, 3);
// behind the door
// (0, 4) lies in the dark, its own door leading back north.
void BuildFloor(MasterTables& m) {
  auto set = [&](int x, int y, int walls, int doors = 0, int flags = 0) {
    m.WallsAt(1, x, y) = static_cast<Integer>(walls);
    m.DoorsAt(1, x, y) = static_cast<Integer>(doors);
    m.CellFlagsAt(1, x, y) = static_cast<Integer>(flags);
  };
  set(0, 0, kSideNorth | kSideWest | kSideEast);
  set(0, 1, kSideWest | kSideEast, kSideEast);  // a door in the east wall
  set(0, 2, kSideWest);                         // the side passage opens east
  set(1, 2, kSideNorth | kSideSouth);
  set(2, 2, kSideNorth | kSideSouth | kSideEast, kSideEast);
  set(0, 3, kSideWest | kSideEast | kSideSouth, kSideSouth);
  set(0, 4, 15, kSideNorth, kCellDark);
  for (int x = 1; x < 20; ++x) set(x, 0, kSideNorth | kSideSouth);
}

class MazePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto player = std::make_unique<PlayerTables>();
    const char* names[] = {"アリス", "ボルグ", "セシル"};
    for (int k = 1; k <= 3; ++k) {
      Character& c = player->Roster[k];
      c.Id = k;
      c.Name = names[k - 1];
      c.Level = 3;
      c.Class = 1;
      c.Alignment = 2;
      c.Race = 1;
      c.HP = c.MaxHP = 12;
      c.AC = c.BattleAC = 5;
    }
    WriteFileAtomically(dir_ / "QEL1.DAT", EncodePlayerTables(*player));
    auto master = std::make_unique<MasterTables>();
    BuildFloor(*master);
    WriteFileAtomically(dir_ / "QEL2.DAT", EncodeMasterTables(*master));
    WriteSceneMusic(dir_.Path());
  }

  StartOptions Options() { return TestStartOptions(dir_.Path()); }
  std::string Tune(GameApp& app) const { return std::filesystem::path(app.Music().CurrentTune()).filename(); }

  // The party formed in the tavern.
  void FormParty(GameApp& app) {
    Game& game = app.GetGame();
    for (int k = 1; k <= 3; ++k) game.Roster[k].MazeFloor = -1;
    RefreshParty(game, app.Ui());
  }

  // Presses `key` on the view and answers the message box it opens with `answer`.
  static void PressAndAnswer(QWidget* view, Qt::Key key, Qt::Key answer, QString* text = nullptr) {
    auto closed = WhenShown([&](QDialog& d) {
      if (text != nullptr) *text = d.findChild<QLabel*>("lblMsg")->text();
      Press(d, answer);
    });
    QTest::keyClick(view, key);
    EXPECT_TRUE(*closed);
  }

  TempDir dir_;
  SilentPlayer player_;
};

TEST_F(MazePanelTest, DiveWalkSuspendResumeAndGoHome) {
  GameApp app(Options(), player_);
  ASSERT_TRUE(app.Start()) << app.Error();
  MainWindow* main = app.Main();
  Game& game = app.GetGame();
  game.Events = &WayHomeEvents();
  main->resize(1024, 768);
  FormParty(app);
  QTest::keyClick(main->findChild<QListWidget*>("lstVerandil"), Qt::Key_E);
  QTest::keyClick(main->findChild<QListWidget*>("lstEdgeOfTown"), Qt::Key_D);

  ASSERT_EQ(main->CurrentPlace(), Place::kMaze);
  auto* view = main->findChild<MazePanel*>("fraMaze");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(main->focusWidget(), view) << "the maze keys go to the view";
  EXPECT_EQ(main->windowTitle(), "Ｑｕｏｒｖａｔｈ　－Vevezevu－");
  EXPECT_EQ(Tune(app), "scene10.mid");
  QLabel* message = main->MessageLabel();
  EXPECT_TRUE(message->isVisible());
  EXPECT_TRUE(message->text().startsWith("Ｅ)再編成"));
  EXPECT_EQ(message->contentsMargins().top() + 8, main->height() / 20) << "a twentieth down the window";
  EXPECT_EQ(game.Facing, 2);
  Shot(main, "maze_corridor");

  // Along the corridor; the arrow shows for a moment after each step.
  QTest::keyClick(view, Qt::Key_Up);
  QLabel* arrow = main->MoveLabel();
  EXPECT_TRUE(arrow->isVisible());
  EXPECT_EQ(arrow->text(), "▲");
  QTest::qWait(450);
  EXPECT_FALSE(arrow->isVisible()) << "tmrMove hides the arrow";
  QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(game.PosY, 3);
  EXPECT_TRUE(HasOp(view->Ops(), {DrawKind::kOutline, DrawColour::kWhite, 72, 72, 148, 180, {}}))
      << "the door's frame straight ahead";
  QTest::qWait(350);
  Shot(main, "maze_door");

  // The arrow key bumps the door; Space opens it, into the dark.
  QString said;
  PressAndAnswer(view, Qt::Key_Up, Qt::Key_Return, &said);
  EXPECT_EQ(said, "いてっ！");
  EXPECT_EQ(game.PosY, 3);
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(game.PosY, 4);
  ASSERT_EQ(view->Ops().size(), 2U);
  EXPECT_EQ(view->Ops()[1].Text, kDarknessText);
  main->resize(1280, 960);
  QTest::qWait(350);
  Shot(main, "maze_dark");

  // Turns show the arrow on its side, pointing the way of the turn.
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_EQ(arrow->text(), "▶");
  Shot(main, "maze_turn");
  QTest::keyClick(view, Qt::Key_Left);
  EXPECT_EQ(arrow->text(), "◀");
  EXPECT_EQ(game.Facing, 2);

  // E: the party order panel over the view; O takes the order and hands the
  // keys back to the view.
  QTest::keyClick(view, Qt::Key_E);
  auto* reorder = main->findChild<QWidget*>("fraReorder");
  ASSERT_NE(reorder, nullptr);
  EXPECT_TRUE(reorder->isVisible());
  QTest::keyClick(main->findChild<QListWidget*>("lstReorder"), Qt::Key_O);
  EXPECT_FALSE(reorder->isVisible());
  EXPECT_EQ(main->focusWidget(), view);

  // Camp for member 1, and back to the maze tune.
  auto camped = WhenShown([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "dfrmStatus");
    d.reject();
  });
  QTest::keyClick(view, Qt::Key_1);
  EXPECT_TRUE(*camped);
  EXPECT_EQ(game.CurChar, 1);
  EXPECT_EQ(Tune(app), "scene10.mid");

  // W hides the party panel and the status line together.
  auto* party = main->findChild<QWidget*>("fraParty");
  QTest::keyClick(view, Qt::Key_W);
  EXPECT_FALSE(party->isVisible());
  EXPECT_FALSE(message->isVisible());
  QTest::keyClick(view, Qt::Key_W);
  EXPECT_TRUE(party->isVisible());

  // Q: the party stays in the dark; the player is back in the castle town.
  QTest::keyClick(view, Qt::Key_Q);
  EXPECT_EQ(main->CurrentPlace(), Place::kCastleTown);
  EXPECT_EQ(main->windowTitle(), "dodezi");
  EXPECT_FALSE(message->isVisible());
  {
    auto saved = std::make_unique<PlayerTables>();
    DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
    EXPECT_EQ(saved->Roster[2].MazeFloor, 1);
    EXPECT_EQ(saved->Roster[2].MazeY, 4);
  }

  // O at the edge of town: the whole party comes back where it stood.
  QTest::keyClick(main->findChild<QListWidget*>("lstVerandil"), Qt::Key_E);
  auto picked = WhenShown([](QDialog& d) { Press(d, Qt::Key_Return); });
  QTest::keyClick(main->findChild<QListWidget*>("lstEdgeOfTown"), Qt::Key_O);
  EXPECT_TRUE(*picked);
  ASSERT_EQ(main->CurrentPlace(), Place::kMaze);
  EXPECT_EQ(game.PartyCount, 3);
  EXPECT_EQ(game.PosY, 4);
  EXPECT_EQ(game.Facing, 0);

  // North through the door and up the corridor to the castle exit.
  QTest::keyClick(view, Qt::Key_Return);
  QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_Up);
  QString asked;
  PressAndAnswer(view, Qt::Key_Up, Qt::Key_Y, &asked);
  EXPECT_EQ(asked, "城へ戻りますか？");
  EXPECT_EQ(main->CurrentPlace(), Place::kCastleTown);
  EXPECT_EQ(Tune(app), "scene2.mid");
  auto saved = std::make_unique<PlayerTables>();
  DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
  EXPECT_EQ(saved->Roster[1].MazeFloor, -1) << "home as the town party";
}

// The shipped floor 1 as a new party first sees it: the dive lands on the
// exit square (0, 0) facing south, on open ground, with walls to draw.
TEST_F(MazePanelTest, ShippedFloorOneFromTheStart) {
  std::filesystem::copy_file(std::filesystem::path(QUORVATH_CONTENT_DIR) / "QEL2.DAT", dir_ / "QEL2.DAT",
                             std::filesystem::copy_options::overwrite_existing);
  GameApp app(Options(), player_);
  ASSERT_TRUE(app.Start()) << app.Error();
  MainWindow* main = app.Main();
  Game& game = app.GetGame();
  main->resize(1024, 768);
  FormParty(app);
  QTest::keyClick(main->findChild<QListWidget*>("lstVerandil"), Qt::Key_E);
  QTest::keyClick(main->findChild<QListWidget*>("lstEdgeOfTown"), Qt::Key_D);
  ASSERT_EQ(main->CurrentPlace(), Place::kMaze);
  EXPECT_EQ(game.Floor, 1);
  EXPECT_EQ(game.PosX, 0);
  EXPECT_EQ(game.PosY, 0);
  EXPECT_EQ(game.Facing, 2);
  EXPECT_FALSE(MazeViewOps(game).empty());
  Shot(main, "shipped_floor1_start");
}

}  // namespace
}  // namespace quorvath::ui
