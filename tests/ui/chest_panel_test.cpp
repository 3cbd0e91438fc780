// A won fight leaves a chest: the chest panel comes up in the battle area, a
// thief looks at it (the trap's name shows for two seconds), then opens it,
// and the treasure is in the player file. Set QUORVATH_SHOTS=DIR to keep
// pictures of the chest panel and of the treasure message.
#include "ui/chest_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "../core/temp_dir.h"
#include "battle/battle_host.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "core/party.h"
#include "game_folder.h"
#include "maze/maze.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/main_window.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

constexpr int kSlime = 1;
constexpr int kCandle = 40;
constexpr int kThief = 8;

// Runs `onVictory` when the victory tune starts: the dice of the chest are
// scripted at that moment, whatever the fight before it rolled.
class VictoryTune final : public MusicPlayer {
 public:
  void Stop() override {}
  void Close() override {}
  bool Open(const std::string& path) override {
    if (std::filesystem::path(path).stem() == "scene16" && onVictory) onVictory();
    return true;
  }
  void Play() override {}
  void PlayFromStart() override {}
  bool IsStopped() const override { return false; }
  std::function<void()> onVictory;
};

// Answers every message box with Enter, keeping its text; the first box
// whose text holds `shootOn` is kept as a picture over the main window.
class Answerer {
 public:
  explicit Answerer(QWidget* main) : main_(main) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerOne(); });
    timer_.start(5);
  }
  std::vector<std::string> said;
  std::string shootOn;

 private:
  void AnswerOne() {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->objectName().startsWith("dlgInpBox") || !box->isVisible()) return;
    said.push_back(S(box->findChild<QLabel*>("lblMsg")->text()));
    if (!shootOn.empty() && said.back().find(shootOn) != std::string::npos) {
      shootOn.clear();
      ShotOverMain(
          main_, box,
          "chest_treasure_message_" + std::to_string(main_->width()) + "x" + std::to_string(main_->height()));
    }
    Press(*box, Qt::Key_Return);
  }

  QWidget* main_;
  QTimer timer_;
};

class ChestPanelTest : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    auto player = std::make_unique<PlayerTables>();
    Character& c = player->Roster[1];
    c.Id = 1;
    c.Name = "ルパン";
    c.Level = 3;
    c.Class = kThief;
    c.Alignment = 2;
    c.Race = 1;
    c.Sex = 1;
    c.HP = c.MaxHP = 60;
    c.Str = c.IQ = c.Piety = c.Vitality = c.Agility = c.Luck = 15;
    c.AC = c.BattleAC = 5;
    c.Status = kStatusHiding;  // the ambush always lands
    c.ItemId[1] = 33;          // something already in the pack
    Item& candle = player->Items[kCandle];
    candle.Code = kCandle;
    candle.Name = "ろうそく";
    candle.UnidentifiedName = "？ろうそく";
    candle.Kind = 8;
    candle.ItemLevel = 1;
    candle.ClassMask = candle.SexMask = candle.AlignMask = candle.RaceMask = -1;
    Monster& m = player->Monsters[kSlime];
    m.MonsterNo = kSlime;
    m.MonLevel = 1;
    m.Name = "スライム";
    m.UnidentifiedName = "ねばねば";
    m.GroupDice = {0, 0, 1};
    m.HPDice = {0, 0, 1};
    m.AC = 10;
    m.Str = 3;
    m.Agility = 5;
    m.Luck = 1;
    m.Attacks = 1;
    m.Exp = 80;
    m.MonGold = 40;
    WriteFileAtomically(dir_ / "QEL1.DAT", EncodePlayerTables(*player));
    auto master = std::make_unique<MasterTables>();
    master->WallsAt(1, 0, 0) = kSideNorth | kSideWest | kSideEast;
    master->WallsAt(1, 0, 1) = kSideWest | kSideEast;
    master->WallsAt(1, 0, 2) = kSideWest | kSideEast | kSideSouth;
    master->Encounter(1, 1) = 7;
    master->Encounter(1, 2) = 1;
    master->Encounter(1, 3) = kSlime;
    const char* names[] = {"ゲンコツ", "ドクバリ", "クラヤミ", "オモリ", "アクウン"};
    for (int entry = 1; entry <= 20; ++entry) {
      ChestTrap& t = master->ChestTraps[static_cast<std::size_t>(entry)];
      t.TrapKind = static_cast<Integer>(entry);
      t.TrapName = entry <= 5 ? names[entry - 1] : "ワナ";
    }
    WriteFileAtomically(dir_ / "QEL2.DAT", EncodeMasterTables(*master));
    WriteSceneMusic(dir_.Path());
  }

  TempDir dir_;
  VictoryTune player_;
};

TEST_P(ChestPanelTest, AThiefLooksAtTheChestAndOpensIt) {
  GameApp app(TestStartOptions(dir_.Path()), player_);
  ASSERT_TRUE(app.Start()) << app.Error();
  MainWindow* main = app.Main();
  Game& game = app.GetGame();
  main->resize(GetParam());
  game.Roster[1].MazeFloor = -1;
  RefreshParty(game, app.Ui());
  QTest::keyClick(main->findChild<QListWidget*>("lstVerandil"), Qt::Key_E);
  QTest::keyClick(main->findChild<QListWidget*>("lstEdgeOfTown"), Qt::Key_D);
  ASSERT_EQ(main->CurrentPlace(), Place::kMaze);
  auto* view = main->findChild<QWidget*>("fraMaze");
  auto* commands = Child<QListWidget>(*main, "lstBattleCommand");
  auto* monsters = Child<QListWidget>(*main, "lstMonster");
  auto* frame = Child<QGroupBox>(*main, "fraTreasure");
  auto* list = Child<QListWidget>(*main, "lstTreasure");
  auto* name = Child<QLabel>(*main, "lblTreasure");
  auto* timer = main->findChild<QTimer*>("tmrTreasure");
  auto* party = Child<QListWidget>(*main, "lstParty");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 2000);
  EXPECT_FALSE(frame->isVisible());

  // A step meets the slime (the encounter roll, the row, identified, no
  // surprise); the thief ambushes it.
  Answerer answerer(main);
  game.dice.Script({10, 1, 1, 10});
  QTest::keyClick(view, Qt::Key_Up);
  ASSERT_NE(app.Battles().Current(), nullptr);
  // The chest: a d3 of 1 and trap entry 3, the darkness.
  player_.onVictory = [&game] { game.dice.Script({1, 3}); };
  QTest::keyClick(commands, Qt::Key_A);
  QTest::keyClick(monsters, Qt::Key_Return);
  QTest::keyClick(commands, Qt::Key_G);
  Battle* battle = app.Battles().Current();
  ASSERT_NE(battle, nullptr) << "no chest was left";
  ASSERT_EQ(battle->Phase(), BattlePhase::kChest);
  EXPECT_EQ(game.BattleState, 3);
  EXPECT_NE(std::find(answerer.said.begin(), answerer.said.end(), "モンスターは宝箱を持っていた"),
            answerer.said.end());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(monsters->isVisible());
  EXPECT_NEAR(frame->mapTo(main->centralWidget(), QPoint(0, 0)).x(), main->centralWidget()->width() * 0.2, 2);
  ASSERT_EQ(list->count(), 5);
  EXPECT_EQ(list->item(0)->text(), "I)調べる");
  EXPECT_EQ(list->item(4)->text(), "L)立ち去る");
  EXPECT_EQ(main->focusWidget(), list);
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(game.PosY, 1) << "the maze keys rest while the chest is open";

  // I: the party panel asks who; the thief reads the trap's true name.
  game.dice.Script({5});
  QTimer::singleShot(0, [party] {
    EXPECT_TRUE(party->isEnabled());
    QTest::keyClick(party, Qt::Key_1);
  });
  QTest::keyClick(list, Qt::Key_I);
  EXPECT_TRUE(name->isVisible());
  EXPECT_EQ(name->text(), "クラヤミ");
  EXPECT_TRUE(timer->isActive());
  EXPECT_FALSE(frame->isEnabled()) << "the list rests while the name shows";
  EXPECT_EQ(list->count(), 4) << "a chest is looked at once";
  Shot(main,
       ("chest_trap_name_" + std::to_string(main->width()) + "x" + std::to_string(main->height())).c_str());
  QTRY_VERIFY_WITH_TIMEOUT(!name->isVisible(), 4000);
  EXPECT_TRUE(name->text().isEmpty());
  EXPECT_TRUE(frame->isEnabled());
  EXPECT_FALSE(timer->isActive());

  // O: the darkness misses (d100 99, luck 12), then two draws of the candle.
  game.dice.Script({99, 12, 2, 1, 1});
  answerer.shootOn = "を手に入れた";
  QTimer::singleShot(0, [party] { QTest::keyClick(party, Qt::Key_1); });
  QTest::keyClick(list, Qt::Key_O);
  EXPECT_EQ(app.Battles().Current(), nullptr);
  EXPECT_EQ(game.BattleState, 0);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(main->CurrentPlace(), Place::kMaze);
  const auto said = [&](const std::string& text) {
    return std::count(answerer.said.begin(), answerer.said.end(), text);
  };
  EXPECT_EQ(said("罠に引っかかった！"), 1);
  EXPECT_EQ(said("暗闇が襲ってきたっ"), 1);
  EXPECT_EQ(said("ルパンは\nろうそくを手に入れた"), 2);

  PlayerTables saved;
  DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), saved);
  const Character& c = saved.Roster[1];
  EXPECT_EQ(c.ItemId[1], 33);
  EXPECT_EQ(c.ItemId[2], kCandle);
  EXPECT_EQ(c.ItemId[3], kCandle);
  EXPECT_EQ(c.ItemState[2], 0x20);
  EXPECT_EQ(c.Gold, 40);
  EXPECT_EQ(c.Exp, 80);
  EXPECT_EQ(c.Status & kStatusParalysed, 0);
  EXPECT_EQ(saved.Items[kCandle].Obtained, 2);
  EXPECT_EQ(saved.Monsters[kSlime].Defeated, 1);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ChestPanelTest, ::testing::Values(QSize(640, 560), QSize(1280, 960)),
                         [](const ::testing::TestParamInfo<QSize>& size) {
                           return std::to_string(size.param.width()) + "x" +
                                  std::to_string(size.param.height());
                         });

}  // namespace
}  // namespace quorvath::ui
