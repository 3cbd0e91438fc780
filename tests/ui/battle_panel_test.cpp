// A whole fight as a player has it: a step on floor 1 meets three groups, the
// party chooses with keys (fight, a typed spell, an item on a member, start),
// the rounds play out in message boxes, and the player file holds the
// spoils. Set QUORVATH_SHOTS=DIR to keep pictures of the battle screen.
#include "ui/battle_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "../core/temp_dir.h"
#include "battle/battle_host.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "core/party.h"
#include "core/text.h"
#include "game_folder.h"
#include "maze/maze.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/message_box.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

constexpr int kSlime = 1;
constexpr int kKobold = 2;
constexpr int kOrc = 3;
constexpr int kSword = 30;
constexpr int kSalve = 33;
constexpr int kGlay = 2;
constexpr int kDios = 5;
constexpr int kSlimeExp = 90;
constexpr int kKoboldExp = 120;
constexpr int kSlimeGold = 30;
constexpr int kKoboldGold = 60;
constexpr int kOrcExp = 60;
constexpr int kOrcGold = 33;

// Remembers every tune opened, so the order of the scenes can be read back.
class TunePlayer final : public MusicPlayer {
 public:
  void Stop() override {}
  void Close() override {}
  bool Open(const std::string& path) override {
    opened.push_back(std::filesystem::path(path).stem().string());
    return true;
  }
  void Play() override {}
  void PlayFromStart() override {}
  bool IsStopped() const override { return false; }
  std::vector<std::string> opened;
};

// Answers every message box with Enter as it comes up, keeping its text,
// and on request a picture of a battle message over the main window.
class MessageAnswerer {
 public:
  explicit MessageAnswerer(QWidget* main) : main_(main) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerOne(); });
    timer_.start(5);
  }
  std::vector<std::string> said;
  std::vector<std::string> boxes;  // the box each message came in
  // The next battle message is kept as a picture.
  void ShootNext() { shoot_ = true; }

 private:
  void AnswerOne() {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->objectName().startsWith("dlgInpBox") || !box->isVisible()) return;
    said.push_back(S(box->findChild<QLabel*>("lblMsg")->text()));
    boxes.push_back(S(box->objectName()));
    if (box->objectName() == "dlgInpBox2" && shoot_) {
      shoot_ = false;
      ShotWithBox(box, "battle_round_message");
    }
    Press(*box, Qt::Key_Return);
  }

  void ShotWithBox(QDialog* box, const char* name) {
    ShotOverMain(
        main_, box,
        std::string(name) + "_" + std::to_string(main_->width()) + "x" + std::to_string(main_->height()));
  }

  QWidget* main_;
  QTimer timer_;
  bool shoot_ = false;
};

// A picture of the main window, named with its size.
void ShotAtSize(QWidget* main, const std::string& name) {
  Shot(main, (name + "_" + std::to_string(main->width()) + "x" + std::to_string(main->height())).c_str());
}

// The whole fight at the smallest window and at a large one.
class BattlePanelTest : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    auto player = std::make_unique<PlayerTables>();
    MakeParty(*player);
    MakeBestiary(*player);
    WriteFileAtomically(dir_ / "QEL1.DAT", EncodePlayerTables(*player));
    auto master = std::make_unique<MasterTables>();
    MakeMaster(*master);
    WriteFileAtomically(dir_ / "QEL2.DAT", EncodeMasterTables(*master));
    WriteSceneMusic(dir_.Path());
    // A picture for the slimes; the kobolds have none.
    QImage picture(192, 192, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setBrush(Qt::white);
    painter.drawEllipse(20, 60, 152, 110);
    painter.end();
    picture.save(QString::fromStdString((dir_ / "slime.png").string()));
    std::string ini = ReadWholeFile(dir_ / "QEL.ini");
    ini += "[画像]\nスライム=slime.png\n";
    WriteFileAtomically(dir_ / "QEL.ini", ini);
  }

  // The window at the test's size, the three members in the party, down from
  // the edge of town onto floor 1. The floor's own events stay out of the
  // fights' way.
  void DiveWithTheParty(GameApp& app) {
    Game& game = app.GetGame();
    MainWindow* main = app.Main();
    game.Events = &WayHomeEvents();
    main->resize(GetParam());
    for (int k = 1; k <= 3; ++k) game.Roster[static_cast<std::size_t>(k)].MazeFloor = -1;
    RefreshParty(game, app.Ui());
    QTest::keyClick(main->findChild<QListWidget*>("lstVerandil"), Qt::Key_E);
    QTest::keyClick(main->findChild<QListWidget*>("lstEdgeOfTown"), Qt::Key_D);
  }

  static void MakeParty(PlayerTables& p) {
    const char* names[] = {"アリス", "ボルグ", "セシル"};
    const int classes[] = {1, 2, 4};  // fighter, mage, cleric
    for (int k = 1; k <= 3; ++k) {
      Character& c = p.Roster[static_cast<std::size_t>(k)];
      c.Id = k;
      c.Name = names[k - 1];
      c.Level = 3;
      c.Class = static_cast<Integer>(classes[k - 1]);
      c.Alignment = 2;
      c.Race = 1;
      c.Sex = 1;
      c.HP = c.MaxHP = 100;
      c.Str = c.IQ = c.Piety = c.Vitality = c.Agility = c.Luck = 15;
      c.AC = c.BattleAC = 5;
    }
    p.Roster[1].HP = 40;  // the salve has work to do
    p.Roster[1].ItemId[1] = kSword;
    p.Roster[1].ItemState[1] = 1;  // in the main hand
    p.Roster[2].Known(0, 1, 1) = -1;
    p.Roster[2].Points(0, 1) = 2;
    p.Roster[2].MaxPoints(0, 1) = 2;
    p.Roster[3].ItemId[1] = kSalve;
    auto item = [&](int id, const char* name, int kind) -> Item& {
      Item& it = p.Items[static_cast<std::size_t>(id)];
      it.Code = static_cast<Integer>(id);
      it.Name = name;
      it.UnidentifiedName = "？" + std::string(name);
      it.Kind = static_cast<Integer>(kind);
      it.ClassMask = it.SexMask = it.AlignMask = it.RaceMask = -1;
      return it;
    };
    Item& sword = item(kSword, "ロングソード", 1);
    sword.DmgDice = {2, 6, 4};
    sword.Swings = 1;
    sword.Range = 1;
    item(kSalve, "軟膏", 8).UseSpell = kDios;
  }

  // Two harmless kinds: their blows do no damage, so only the party's
  // commands decide the fight.
  static void MakeBestiary(PlayerTables& p) {
    auto monster = [&](int no, const char* name, const char* unknown, int count, int exp, int gold) {
      Monster& m = p.Monsters[static_cast<std::size_t>(no)];
      m.MonsterNo = no;
      m.MonLevel = 1;
      m.Name = name;
      m.UnidentifiedName = unknown;
      m.GroupDice = {0, 0, static_cast<Integer>(count)};
      m.HPDice = {0, 0, 4};
      m.AC = 10;
      m.Str = 3;
      m.Agility = 5;
      m.Luck = 1;
      m.Attacks = 1;
      m.DmgDice = {0, 0, 0};
      m.Exp = exp;
      m.MonGold = gold;
    };
    monster(kSlime, "スライム", "ねばねば", 2, kSlimeExp, kSlimeGold);
    monster(kKobold, "コボルド", "小さな人影", 1, kKoboldExp, kKoboldGold);
    monster(kOrc, "オーク", "大きな人影", 1, kOrcExp, kOrcGold);
  }

  // Floor 1: a corridor south from the castle stairs, and one encounter.
  static void MakeMaster(MasterTables& m) {
    m.WallsAt(1, 0, 0) = kSideNorth | kSideWest | kSideEast;
    m.WallsAt(1, 0, 1) = kSideWest | kSideEast;
    m.WallsAt(1, 0, 2) = kSideWest | kSideEast | kSideSouth;
    m.Encounter(1, 1) = 7;
    m.Encounter(1, 2) = 1;
    m.Encounter(1, 3) = kSlime;
    m.Encounter(1, 4) = kKobold;
    m.Encounter(1, 5) = kOrc;
    auto spell = [&](int index, const char* name, int school, int effect, int target) -> Spell& {
      Spell& s = m.Spells[static_cast<std::size_t>(index)];
      s.SpellNo = static_cast<Integer>(index);
      s.School = static_cast<Integer>(school);
      s.SpellLevel = 1;
      s.KnowSlot = 1;
      s.Name = name;
      s.EffectType = static_cast<Integer>(effect);
      s.TargetKind = static_cast<Integer>(target);
      s.SpellFlags = 5;
      return s;
    };
    spell(kGlay, "GLAY", 0, 2, 1).EffectDice = {0, 0, 30};
    spell(kDios, "DIOS", 1, 7, 4).EffectDice = {0, 0, 8};
  }

  TempDir dir_;
  TunePlayer player_;
};

TEST_P(BattlePanelTest, AWholeFightWithKeys) {
  GameApp app(TestStartOptions(dir_.Path()), player_);
  ASSERT_TRUE(app.Start()) << app.Error();
  MainWindow* main = app.Main();
  Game& game = app.GetGame();
  DiveWithTheParty(app);
  ASSERT_EQ(main->CurrentPlace(), Place::kMaze);
  auto* view = main->findChild<QWidget*>("fraMaze");
  auto* monsters = Child<QListWidget>(*main, "lstMonster");
  auto* commands = Child<QListWidget>(*main, "lstBattleCommand");
  auto* commandFrame = Child<QGroupBox>(*main, "fraBattleCommand");
  auto* spellBox = Child<QLineEdit>(*main, "txtSpell");
  auto* items = Child<QListWidget>(*main, "lstUseItem");
  auto* picture = Child<QLabel>(*main, "picMonster");
  auto* party = Child<QListWidget>(*main, "lstParty");
  const QList<QLabel*> states = main->findChildren<QLabel*>("lblState");
  ASSERT_EQ(states.size(), 6);

  // A step, and the one roll in fifty comes up: the floor's encounter, all
  // three groups known at once, no surprise either way.
  MessageAnswerer answerer(main);
  game.dice.Script({10, 1, 1, 1, 1, 10});
  player_.opened.clear();
  QTest::keyClick(view, Qt::Key_Up);
  Battle* battle = app.Battles().Current();
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(battle->Phase(), BattlePhase::kCommands);
  EXPECT_EQ(answerer.said, std::vector<std::string>{"モンスターが現れた"});
  EXPECT_EQ(player_.opened, (std::vector<std::string>{"scene19", "scene12"}));
  EXPECT_TRUE(main->BattlePanelShown());
  ASSERT_EQ(monsters->count(), 3);
  EXPECT_TRUE(monsters->item(0)->text().contains("スライム"));
  EXPECT_TRUE(monsters->item(0)->text().endsWith("２（２）")) << S(monsters->item(0)->text());
  EXPECT_TRUE(picture->isVisible()) << "the slimes have a picture";
  EXPECT_TRUE(commandFrame->isVisible());
  EXPECT_EQ(commandFrame->title(), "アリスはどうしますか？");
  EXPECT_EQ(main->focusWidget(), commands);
  EXPECT_EQ(commands->item(0)->text(), "F)戦　う");
  EXPECT_EQ(states[0]->text(), "１００");
  EXPECT_FALSE(main->close()) << "no leaving in the middle of a fight";
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(game.PosY, 1) << "the maze keys rest";
  ShotAtSize(main, "battle_commands");

  // E: the party order takes the command list's place; O keeps the order
  // and gives Alice her list back.
  QTest::keyClick(commands, Qt::Key_E);
  auto* reorder = Child<QWidget>(*main, "fraReorder");
  EXPECT_TRUE(reorder->isVisible());
  EXPECT_EQ(reorder->geometry().topLeft(), commandFrame->geometry().topLeft());
  QTest::keyClick(Child<QListWidget>(*main, "lstReorder"), Qt::Key_O);
  EXPECT_FALSE(reorder->isVisible());
  EXPECT_EQ(main->focusWidget(), commands);
  EXPECT_EQ(commandFrame->title(), "アリスはどうしますか？");

  // Alice fights: the monster list takes the keys, its first line lit. Her
  // sword does not reach the third group; Esc takes her back to her list.
  QTest::keyClick(commands, Qt::Key_F);
  EXPECT_FALSE(commandFrame->isVisible());
  EXPECT_EQ(main->focusWidget(), monsters);
  EXPECT_EQ(monsters->currentRow(), 0);
  EXPECT_EQ(states[0]->text(), "戦う");
  ShotAtSize(main, "battle_target");
  QTest::keyClick(monsters, Qt::Key_Down);
  EXPECT_EQ(monsters->currentRow(), 1);
  QTest::keyClick(monsters, Qt::Key_Down);
  EXPECT_EQ(answerer.said.back(), "そこに攻撃は届かない");
  EXPECT_EQ(answerer.boxes.back(), "dlgInpBox2") << "the battle's box while the picture is up";
  EXPECT_EQ(answerer.boxes.front(), "dlgInpBox") << "the monsters appear before their picture";
  EXPECT_EQ(monsters->currentRow(), 0);
  QTest::keyClick(monsters, Qt::Key_Escape);
  EXPECT_EQ(battle->Action(1).action, 0);
  EXPECT_EQ(main->focusWidget(), commands);
  EXPECT_EQ(commandFrame->title(), "アリスはどうしますか？");
  // Then the slimes, for good.
  QTest::keyClick(commands, Qt::Key_F);
  QTest::keyClick(monsters, Qt::Key_Return);
  EXPECT_EQ(battle->Action(1).target, 1);
  EXPECT_EQ(commandFrame->title(), "ボルグはどうしますか？");
  EXPECT_EQ(main->focusWidget(), commands);

  // Bolg types his spell in lower case, aims it at the kobold (second line).
  QTest::keyClick(commands, Qt::Key_S);
  EXPECT_TRUE(spellBox->isVisible());
  EXPECT_EQ(Child<QLabel>(*main, "lblMsg2")->text(), "呪文を入力して下さい");
  EXPECT_EQ(main->focusWidget(), spellBox);
  QTest::keyClicks(spellBox, "glay");
  ShotAtSize(main, "battle_spell");
  QTest::keyClick(spellBox, Qt::Key_Return);
  EXPECT_FALSE(spellBox->isVisible());
  EXPECT_EQ(states[1]->text(), "GLAY");
  EXPECT_EQ(main->focusWidget(), monsters);
  QTest::keyClick(monsters, Qt::Key_Down);
  QTest::keyClick(monsters, Qt::Key_Return);
  EXPECT_EQ(battle->Action(2).spell, kGlay);
  EXPECT_EQ(battle->Action(2).target, 2);

  // Cecil's salve on Alice: the party panel answers with her number.
  QTest::keyClick(commands, Qt::Key_U);
  ASSERT_EQ(items->count(), 1);
  EXPECT_EQ(items->item(0)->text(), "軟膏");
  EXPECT_EQ(main->focusWidget(), items);
  QTimer::singleShot(0, [party] {
    EXPECT_TRUE(party->isEnabled());
    QTest::keyClick(party, Qt::Key_1);
  });
  QTest::keyClick(items, Qt::Key_Return);
  EXPECT_EQ(battle->Action(3).item, kSalve);
  EXPECT_EQ(battle->Action(3).target, 1);
  EXPECT_EQ(states[2]->text(), "アイテム");
  EXPECT_FALSE(party->isEnabled());
  ASSERT_EQ(commands->count(), 3);
  EXPECT_EQ(commands->item(0)->text(), "G)戦　闘　開　始");
  EXPECT_EQ(commandFrame->title(), "");

  // G: the round plays out in battle message boxes. Whatever is left
  // standing gets fought again next round until the fight is won.
  const std::size_t before = answerer.said.size();
  answerer.ShootNext();
  QTest::keyClick(commands, Qt::Key_G);
  for (int round = 0; round < 20 && app.Battles().Current() != nullptr; ++round) {
    battle = app.Battles().Current();
    ASSERT_EQ(battle->Phase(), BattlePhase::kCommands);
    while (battle->CurrentMember() <= game.PartyCount) {
      QTest::keyClick(commands, Qt::Key_F);
      QTest::keyClick(monsters, Qt::Key_Return);
    }
    QTest::keyClick(commands, Qt::Key_G);
  }
  ASSERT_EQ(app.Battles().Current(), nullptr) << "the fight never ended";
  const std::vector<std::string> round(answerer.said.begin() + static_cast<long>(before),
                                       answerer.said.end());
  ASSERT_GE(round.size(), 2U);
  const int exp = (2 * kSlimeExp + kKoboldExp + kOrcExp) / 3;
  const int gold = (2 * kSlimeGold + kKoboldGold + kOrcGold) / 3;
  EXPECT_EQ(round[round.size() - 2],
            "モンスターを倒した\n経験値" + ToFullWidth(std::to_string(exp)) + "ＥＸＰ獲得");
  EXPECT_EQ(round.back(), "パーティーはそれぞれ" + ToFullWidth(std::to_string(gold)) + "Ｇ手に入れた");
  EXPECT_TRUE(std::any_of(round.begin(), round.end(),
                          [](const std::string& s) { return s.find("ＧＬＡＹ") != std::string::npos; }));

  // Back in the maze, its keys alive again, with the maze tune.
  EXPECT_FALSE(main->BattlePanelShown());
  EXPECT_EQ(main->CurrentPlace(), Place::kMaze);
  EXPECT_EQ(main->focusWidget(), view);
  EXPECT_FALSE(picture->isVisible());
  EXPECT_EQ(game.BattleState, 0);
  ASSERT_GE(player_.opened.size(), 4U);
  EXPECT_EQ(player_.opened[player_.opened.size() - 2], "scene16");
  EXPECT_EQ(player_.opened.back(), "scene10");
  EXPECT_EQ(states[0]->text(), "100") << "the party panel's own words again";
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(game.PosY, 2);

  // The player file holds the spoils, the spell spent and the wound healed.
  auto saved = std::make_unique<PlayerTables>();
  DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(saved->Roster[static_cast<std::size_t>(k)].Exp, exp);
    EXPECT_EQ(saved->Roster[static_cast<std::size_t>(k)].Gold, gold);
    EXPECT_EQ(saved->Roster[static_cast<std::size_t>(k)].Status, 0);
  }
  EXPECT_EQ(saved->Roster[2].Points(0, 1), 1);
  EXPECT_EQ(saved->Roster[1].HP, 48) << "forty and the salve's eight";
  EXPECT_EQ(saved->Monsters[kSlime].Defeated, 2);
  EXPECT_EQ(saved->Monsters[kKobold].Defeated, 1);
  EXPECT_EQ(saved->Monsters[kOrc].Defeated, 1);
}

// The two other ways out: running (back to the square before the step, the
// maze tune, the keys alive again) and losing everyone (the town).
TEST_P(BattlePanelTest, RunningAwayAndBeingWiped) {
  GameApp app(TestStartOptions(dir_.Path()), player_);
  ASSERT_TRUE(app.Start()) << app.Error();
  MainWindow* main = app.Main();
  Game& game = app.GetGame();
  DiveWithTheParty(app);
  auto* view = main->findChild<QWidget*>("fraMaze");
  auto* commands = Child<QListWidget>(*main, "lstBattleCommand");
  MessageAnswerer answerer(main);

  // R with a good roll (1d agility + 1 above 4).
  game.dice.Script({10, 1, 1, 1, 1, 10, 9});
  QTest::keyClick(view, Qt::Key_Up);
  ASSERT_NE(app.Battles().Current(), nullptr);
  EXPECT_EQ(game.PosY, 1);
  QTest::keyClick(commands, Qt::Key_R);
  EXPECT_EQ(app.Battles().Current(), nullptr);
  EXPECT_EQ(game.PosY, 0) << "back where the step began";
  EXPECT_FALSE(main->BattlePanelShown());
  EXPECT_EQ(main->CurrentPlace(), Place::kMaze);
  EXPECT_EQ(main->focusWidget(), view);
  EXPECT_FALSE(Child<QLabel>(*main, "picMonster")->isVisible());
  EXPECT_EQ(player_.opened.back(), "scene10");
  EXPECT_EQ(game.dice.ScriptLeft(), 0U);

  // Monsters that kill with every blow and strike first: the party falls,
  // and the town takes over from the battle screen.
  for (int no : {kSlime, kKobold, kOrc}) {
    Monster& m = game.Monsters[static_cast<std::size_t>(no)];
    m.MonLevel = 60;
    m.Str = 18;
    m.Agility = 20;
    m.DmgDice = {0, 0, 500};
  }
  // Nobody drew these: the messages keep the ordinary box.
  WriteSceneMusic(dir_.Path());
  game.dice.Script({10, 1, 1, 1, 1, 1});
  QTest::keyClick(view, Qt::Key_Up);
  for (int round = 0; round < 20 && app.Battles().Current() != nullptr; ++round) {
    Battle* battle = app.Battles().Current();
    while (battle->Phase() == BattlePhase::kCommands && battle->CurrentMember() <= game.PartyCount) {
      QTest::keyClick(commands, Qt::Key_P);
    }
    QTest::keyClick(commands, Qt::Key_G);
  }
  ASSERT_EQ(app.Battles().Current(), nullptr) << "the party never fell";
  EXPECT_EQ(answerer.said.back(), "パーティーは全滅した");
  const auto first = std::find(answerer.said.begin(), answerer.said.end(), "モンスターの先制攻撃");
  ASSERT_NE(first, answerer.said.end());
  EXPECT_EQ(answerer.boxes[static_cast<std::size_t>(first - answerer.said.begin())], "dlgInpBox");
  EXPECT_NE(std::find(player_.opened.begin(), player_.opened.end(), "scene17"), player_.opened.end());
  EXPECT_EQ(main->CurrentPlace(), Place::kCastleTown);
  EXPECT_FALSE(main->BattlePanelShown());
  EXPECT_EQ(main->focusWidget(), main->findChild<QListWidget*>("lstVerandil"));
  EXPECT_TRUE(main->close()) << "the window may close again";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, BattlePanelTest, ::testing::Values(QSize(640, 560), QSize(1280, 960)),
                         [](const ::testing::TestParamInfo<QSize>& size) {
                           return std::to_string(size.param.width()) + "x" +
                                  std::to_string(size.param.height());
                         });

}  // namespace
}  // namespace quorvath::ui
