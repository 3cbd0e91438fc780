// The training grounds and the tavern as a player walks them: keys against
// the real panels of the main window, dice scripted. Set QUORVATH_SHOTS=DIR
// to keep a picture of every screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "../core/temp_dir.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "core/party.h"
#include "game_folder.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/style.h"
#include "ui/tavern_panel.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

// Gathers the text of every row, top to bottom, so a whole list can be compared in one check; an
// empty list gives an empty vector.
std::vector<std::string> Texts(QListWidget* list) {
  std::vector<std::string> out;
  for (int r = 0; r < list->count(); ++r) out.push_back(S(list->item(r)->text()));
  return out;
}

// The widget the keys go to while its window is in front.
bool Focused(QWidget* w) { return w->window()->focusWidget() == w; }

// Keys to a list of the main window: they go to the list itself, as they do
// when it has the focus.
void Keys(QListWidget* list, std::initializer_list<Qt::Key> keys) {
  // Each key is pressed and released in order through QTest, synchronously. A key that opens a
  // modal window does not return until that window closes, so any WhenShown answer must be queued
  // before this call.
  for (const Qt::Key key : keys) QTest::keyClick(list, key);
}

// Each test gets a fresh folder. It holds seven roster characters, empty master tables and the
// scene music, and a started GameApp reads it; the main window is sized 1024 x 768 and made
// active.
class TownPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto player = std::make_unique<PlayerTables>();
    const char* names[] = {"アリス", "ボルグ", "セシル", "ダナエ", "エルク", "フィン", "ガルム"};
    const Integer classes[] = {1, 4, 2, 8, 16, 32, 1};
    // Slots 1 to 7 are filled and slot 8 stays empty, which is where the created character lands.
    // Character k gets level k, 8 + k hit points, AC 10 - k and 100 * k gold; for example, k = 6
    // (フィン) has 600 gold, which the tavern's 2100-gold share depends on.
    for (int k = 1; k <= 7; ++k) {
      Character& c = player->Roster[k];
      c.Id = k;
      c.Name = names[k - 1];
      c.Level = k;
      c.Class = classes[k - 1];
      c.Alignment = 2;
      c.Race = 1;
      c.Sex = 1;
      c.HP = c.MaxHP = 8 + k;
      c.AC = c.BattleAC = 10 - k;
      c.Gold = 100 * k;
      c.Str = c.IQ = c.Piety = c.Vitality = c.Agility = c.Luck = 12;
    }
    // The tables are written before GameApp starts, so the app begins from this file; SavedTables
    // later decodes the same file to see what the game wrote back.
    WriteFileAtomically(dir_ / "QEL1.DAT", EncodePlayerTables(*player));
    auto master = std::make_unique<MasterTables>();
    WriteFileAtomically(dir_ / "QEL2.DAT", EncodeMasterTables(*master));
    WriteSceneMusic(dir_.Path());

    const StartOptions o = TestStartOptions(dir_.Path());
    app_ = std::make_unique<GameApp>(o, player_);
    // A fatal failure here ends SetUp and leaves main_ null, which is why TearDown checks it.
    ASSERT_TRUE(app_->Start()) << app_->Error();
    main_ = app_->Main();
    main_->resize(1024, 768);
    // Makes the main window the active one so focusWidget, and therefore Focused, reports what a
    // player in front of it would see.
    QApplication::setActiveWindow(main_);
  }
  void TearDown() override {
    if (main_ != nullptr) main_->close();
  }

  template <typename T>
  T* Find(const char* name) {
    // Searches by object name through all descendants; a missing widget is reported by name as a
    // failure and null is returned.
    T* w = main_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QListWidget* List(const char* name) { return Find<QListWidget>(name); }
  // Only the file name is kept, so checks read "scene9.mid" whatever folder the music was written
  // to.
  std::string Tune() const { return std::filesystem::path(app_->Music().CurrentTune()).filename(); }
  // Decodes QEL1.DAT anew on each call, so it shows what has reached the disk rather than the game
  // in memory.
  std::unique_ptr<PlayerTables> SavedTables() const {
    auto saved = std::make_unique<PlayerTables>();
    DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
    return saved;
  }

  // Members are destroyed in reverse order, so app_ goes before player_ and the folder it was
  // started on.
  TempDir dir_;
  SilentPlayer player_;
  std::unique_ptr<GameApp> app_;
  MainWindow* main_ = nullptr;
};

TEST_F(TownPanelsTest, CreatingACharacterWithTheKeys) {
  Game& game = app_->GetGame();
  Keys(List("lstVerandil"), {Qt::Key_E});
  Keys(List("lstEdgeOfTown"), {Qt::Key_T});
  ASSERT_EQ(main_->CurrentPlace(), Place::kTrainingGrounds);
  EXPECT_EQ(Tune(), "scene9.mid");
  QListWidget* menu = List("lstProvingGrounds");
  EXPECT_TRUE(Focused(menu));
  EXPECT_EQ(Texts(menu).front(), "C)キ ャ ラ ク タ ー を 作 る");
  Shot(main_, "training_grounds");

  // The answer is queued before the key that opens the window, because the key blocks inside
  // exec() until the window closes.
  auto named = WhenShown([](QDialog& d) {
    EXPECT_EQ(Child<QLabel>(d, "lblMsg")->text(), "名前を入力してください");
    Commit(Child<QLineEdit>(d, "txtMsg"), QStringLiteral("リナ"));
    Press(d, Qt::Key_Return);
  });
  Keys(menu, {Qt::Key_C});
  ASSERT_TRUE(*named);
  // Offscreen there is no window manager to hand the activation back once a
  // modal window has gone; the focus rules of the class list need it.
  QApplication::setActiveWindow(main_);
  auto* making = Find<QGroupBox>("fraMaking");
  QListWidget* lstMaking = List("lstMaking");
  ASSERT_TRUE(making->isVisible());
  EXPECT_FALSE(Find<QGroupBox>("fraProvingGrounds")->isVisible());
  EXPECT_EQ(making->title(), "種族を選んでください");
  EXPECT_EQ(Texts(lstMaking).size(), 9U);
  Shot(main_, "creation_race");

  Keys(lstMaking, {Qt::Key_Down, Qt::Key_Return});  // エルフ
  EXPECT_EQ(making->title(), "属性を選んでください");
  Keys(lstMaking, {Qt::Key_Down, Qt::Key_Return});  // 中立
  EXPECT_EQ(making->title(), "性別を選んでください");
  // The roll made once the sex is chosen is scripted, so the bonus points and starting values are
  // the same on every run.
  game.dice.Script({45});                           // 16 points
  Keys(lstMaking, {Qt::Key_Down, Qt::Key_Return});  // 女
  ASSERT_TRUE(Find<QGroupBox>("fraBounas")->isVisible());
  ASSERT_TRUE(Find<QGroupBox>("fraClass")->isVisible());
  EXPECT_FALSE(making->isVisible());
  QListWidget* status = List("lstStatus");
  QListWidget* classes = List("lstClass");
  auto* left = Find<QLabel>("lblBounasPoint");
  // The six labels share one name and come back in creation order; values() reads them in that
  // order.
  const auto points = main_->findChildren<QLabel*>(QStringLiteral("lblPoint"));
  ASSERT_EQ(points.size(), 6);
  auto values = [&] {
    std::vector<std::string> out;
    for (QLabel* p : points) out.push_back(S(p->text()));
    return out;
  };
  EXPECT_EQ(values(), (std::vector<std::string>{"6", "10", "10", "6", "10", "9"}));
  EXPECT_EQ(left->text(), "16");
  EXPECT_TRUE(Focused(status));

  // Points left: Enter says why it goes nowhere, and the class list will not
  // keep the focus.
  std::string why;
  auto told = WhenShown([&why](QDialog& d) {
    why = S(Child<QLabel>(d, "lblMsg")->text());
    Press(d, Qt::Key_Return);
  });
  Keys(status, {Qt::Key_Return});
  EXPECT_TRUE(*told);
  EXPECT_EQ(why, "ボーナスポイントが残っています");
  EXPECT_TRUE(Focused(status));
  classes->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(Focused(status));

  // With every stat at its starting value, Left gives no points back; 16 remain.
  Keys(status, {Qt::Key_Left});  // at the floor already
  EXPECT_EQ(left->text(), "16");
  Keys(status, {Qt::Key_Down});
  // 知恵 goes from 10 to 18 with 8 presses, and the ninth is refused, so 16 - 8 = 8 points are left.
  for (int i = 0; i < 9; ++i) Keys(status, {Qt::Key_Right});  // 知恵 stops at 18
  EXPECT_EQ(points[1]->text(), "18");
  // 素早さ goes from 10 to 12 (8 - 2 = 6 left), and 運 then goes from 9 to 15, using the last 6.
  Keys(status, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right});  // 素早さ 12
  Keys(status, {Qt::Key_Down});
  for (int i = 0; i < 6; ++i) Keys(status, {Qt::Key_Right});  // 運 15
  EXPECT_EQ(values(), (std::vector<std::string>{"6", "18", "10", "6", "12", "15"}));
  EXPECT_EQ(left->text(), "0");
  EXPECT_EQ(Texts(classes), (std::vector<std::string>{"魔導士", "盗賊", "バード"}));
  Shot(main_, "creation_bonus");

  // With no points left, Enter hands the focus to the class list with its first row selected.
  Keys(status, {Qt::Key_Return});
  EXPECT_TRUE(Focused(classes));
  EXPECT_EQ(classes->currentRow(), 0);
  Keys(classes, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});  // バード
  ASSERT_TRUE(making->isVisible());
  EXPECT_FALSE(Find<QGroupBox>("fraBounas")->isVisible());
  EXPECT_EQ(making->title(), "このキャラクターを使いますか？");
  EXPECT_EQ(Texts(lstMaking), (std::vector<std::string>{"はい", "いいえ"}));
  Shot(main_, "creation_confirm");

  // The scripted values are consumed in the order age, gold, hit points; ScriptLeft of 0 below
  // shows all three were used.
  game.dice.Script({14, 130, 5});  // age, gold, hit points
  Keys(lstMaking, {Qt::Key_Return});
  EXPECT_FALSE(making->isVisible());
  EXPECT_TRUE(Find<QGroupBox>("fraProvingGrounds")->isVisible());
  EXPECT_TRUE(Focused(menu));
  EXPECT_EQ(game.dice.ScriptLeft(), 0U);
  const auto saved = SavedTables();
  const Character& made = saved->Roster[8];
  EXPECT_EQ(made.Name, "リナ");
  EXPECT_EQ(made.Id, 8);
  EXPECT_EQ(made.Race, 2);
  EXPECT_EQ(made.Alignment, 2);
  EXPECT_EQ(made.Sex, 2);
  EXPECT_EQ(made.Class, 32);
  EXPECT_EQ(made.Age, 14);
  EXPECT_EQ(made.Gold, 130);
  EXPECT_EQ(made.MaxHP, 5);
  EXPECT_EQ(made.IQ, 18);
  EXPECT_EQ(made.Luck, 15);

  // An empty name goes straight back to the menu; L leaves for the castle town.
  auto empty = WhenShown([](QDialog& d) { Press(d, Qt::Key_Return); });
  Keys(menu, {Qt::Key_C});
  EXPECT_TRUE(*empty);
  EXPECT_TRUE(Find<QGroupBox>("fraProvingGrounds")->isVisible());
  EXPECT_FALSE(making->isVisible());
  Keys(menu, {Qt::Key_L});
  EXPECT_EQ(main_->CurrentPlace(), Place::kCastleTown);
  EXPECT_EQ(Tune(), "scene2.mid");
}

TEST_F(TownPanelsTest, ClassChangeListAndItsKeys) {
  Keys(List("lstVerandil"), {Qt::Key_E});
  Keys(List("lstEdgeOfTown"), {Qt::Key_T});
  QListWidget* menu = List("lstProvingGrounds");
  auto* frame = Find<QGroupBox>("fraClassChange");
  QListWidget* list = List("lstClassChange");

  // The answer is Return on the roster window, which picks the row the cursor starts on (アリス,
  // Roster[1]).
  auto pickFirst = [] { return WhenShown([](QDialog& d) { Press(d, Qt::Key_Return); }); };
  auto picked = pickFirst();
  Keys(menu, {Qt::Key_G});
  ASSERT_TRUE(*picked);
  ASSERT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->title(), "どの職業に就きますか？");
  EXPECT_FALSE(Find<QGroupBox>("fraProvingGrounds")->isEnabled());
  // アリス, a neutral fighter with 12 everywhere.
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"戦士", "魔導士", "盗賊", "バード", "陰陽師", "止める"}));
  EXPECT_EQ(list->currentRow(), 0);
  Shot(main_, "class_change");
  // Escape leaves the list without a change, so Roster[1] keeps class 1 and the menu gets the
  // focus back.
  Keys(list, {Qt::Key_Escape});
  EXPECT_FALSE(frame->isVisible());
  EXPECT_TRUE(Focused(menu));
  EXPECT_EQ(app_->GetGame().Roster[1].Class, 1);

  picked = pickFirst();
  Keys(menu, {Qt::Key_G});
  ASSERT_TRUE(*picked);
  auto asked = WhenShown([](QDialog& d) {
    EXPECT_EQ(Child<QLabel>(d, "lblMsg")->text(), "アリスは\n盗賊に転職しますか？");
    Press(d, Qt::Key_Y);
  });
  app_->GetGame().dice.Script({3});
  // The answer "盗賊に転職しました" waits for a key of its own.
  QTimer::singleShot(0, [] {
    QTimer::singleShot(0, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) Press(*d, Qt::Key_Return);
    });
  });
  Keys(list, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
  EXPECT_TRUE(*asked);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(SavedTables()->Roster[1].Class, 8);
  EXPECT_EQ(SavedTables()->Roster[1].Level, 1);
}

TEST_F(TownPanelsTest, TheTavernWithAPartyOfSix) {
  Game& game = app_->GetGame();
  Keys(List("lstVerandil"), {Qt::Key_K});
  ASSERT_EQ(main_->CurrentPlace(), Place::kTavern);
  EXPECT_EQ(Tune(), "scene5.mid");
  QListWidget* menu = List("lstHobrecht");
  EXPECT_TRUE(Focused(menu));
  EXPECT_EQ(Find<QGroupBox>("fraHobrecht")->title(), "カイーナ の 酒 場");
  EXPECT_EQ(menu->currentRow(), 0);

  // All six presses go to the one roster window; the window is expected to close by itself after
  // the sixth member is added.
  auto added = WhenShown([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "frmCharacterList");
    for (int i = 0; i < 6; ++i) Press(d, Qt::Key_Return);
  });
  Keys(menu, {Qt::Key_A});
  ASSERT_TRUE(*added) << "the sixth member closes the roster window";
  QListWidget* party = List("lstParty");
  ASSERT_EQ(party->count(), 6);
  EXPECT_EQ(S(party->item(5)->text()), "６：フィン");
  EXPECT_TRUE(Focused(menu));
  Shot(main_, "tavern_party_of_six");

  auto full = WhenShown([](QDialog& d) {
    EXPECT_EQ(Child<QLabel>(d, "lblMsg")->text(), "これ以上メンバーを増やせません");
    Press(d, Qt::Key_Return);
  });
  Keys(menu, {Qt::Key_A});
  EXPECT_TRUE(*full);

  // 100 + 200 + ... + 600 = 2100 gold, 350 each.
  auto shared = WhenShown([](QDialog& d) {
    EXPECT_EQ(Child<QLabel>(d, "lblMsg")->text(), "お金を山分けしました\n一人３５０です");
    Press(d, Qt::Key_Return);
  });
  Keys(menu, {Qt::Key_G});
  EXPECT_TRUE(*shared);
  EXPECT_EQ(SavedTables()->Roster[6].Gold, 350);

  // Removing: the party panel answers, then hands the keys back to the menu.
  auto* tavern = Find<QGroupBox>("fraHobrecht");
  // R makes the party panel wait for a choice while the menu is disabled; this timer runs during
  // that wait, checks both states and backs out with Escape.
  QTimer::singleShot(0, [party, tavern] {
    EXPECT_TRUE(party->isEnabled());
    EXPECT_FALSE(tavern->isEnabled()) << "the menu waits for the answer";
    QTest::keyClick(party, Qt::Key_Escape);
  });
  Keys(menu, {Qt::Key_R});
  EXPECT_EQ(game.PartyCount, 6) << "backing out removes nobody";
  EXPECT_FALSE(party->isEnabled());
  EXPECT_EQ(party->currentRow(), -1);
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_TRUE(Focused(menu));

  QTimer::singleShot(0, [party] { QTest::keyClick(party, Qt::Key_2); });
  Keys(menu, {Qt::Key_R});
  ASSERT_EQ(game.PartyCount, 5);
  EXPECT_EQ(game.Roster[2].MazeFloor, 0);
  EXPECT_EQ(party->count(), 5);
  EXPECT_EQ(S(party->item(1)->text()), "２：セシル");

  // A digit on the menu opens that member's sheet at once.
  auto sheet = WhenShown([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "dfrmStatus");
    Press(d, Qt::Key_Escape);
  });
  // After ボルグ's removal the party is 1, 3, 4, 5, 6, so the third member is Roster[4] (ダナエ), which
  // CurChar shows.
  Keys(menu, {Qt::Key_3});
  EXPECT_TRUE(*sheet);
  EXPECT_EQ(game.CurChar, 4);
  EXPECT_EQ(menu->currentRow(), kTavernInspectLine);

  Keys(menu, {Qt::Key_Escape});
  EXPECT_EQ(main_->CurrentPlace(), Place::kCastleTown);
  EXPECT_EQ(Tune(), "scene2.mid");
}

TEST_F(TownPanelsTest, ReorderPanelWrapsAndTakesTheOrder) {
  Game& game = app_->GetGame();
  // Characters 1 to 3 are marked with MazeFloor -1 before RefreshParty; the panel is then expected
  // to list exactly those three.
  for (int k = 1; k <= 3; ++k) game.Roster[k].MazeFloor = -1;
  RefreshParty(game, app_->Ui());
  FrontEnd frontEnd{game, app_->Music(), app_->Settings(), Hooks{}};
  // The panel is parented to the central widget, so it is deleted along with the main window.
  auto* panel = new ReorderPanel(frontEnd, app_->Ui(), main_->centralWidget());
  int closed = 0;
  // Counts closings: Escape and the OK label should each add one.
  panel->SetOnClose([&closed] { ++closed; });
  panel->Open();
  auto* list = panel->findChild<QListWidget*>(QStringLiteral("lstReorder"));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->title(), "再　編　成");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"アリス", "ボルグ", "セシル"}));
  EXPECT_EQ(list->currentRow(), 0);
  Shot(main_, "reorder");

  // F sends the top line to the bottom and the cursor follows it to row 2; B below reverses this.
  Keys(list, {Qt::Key_F});
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"ボルグ", "セシル", "アリス"}))
      << "the top line goes last";
  EXPECT_EQ(list->currentRow(), 2);
  Keys(list, {Qt::Key_B});
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"アリス", "ボルグ", "セシル"}))
      << "the last line goes first";
  EXPECT_EQ(list->currentRow(), 0);
  Keys(list, {Qt::Key_Escape});
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(closed, 1);

  panel->Open();
  // With the cursor on row 0 after Open, the Down label swaps the first and second lines. OK then
  // writes that order into game.Party and the party panel.
  QTest::mouseClick(panel->findChild<QLabel*>(QStringLiteral("lblDown")), Qt::LeftButton);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"ボルグ", "アリス", "セシル"}));
  QTest::mouseClick(panel->findChild<QLabel*>(QStringLiteral("lblOk")), Qt::LeftButton);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(game.Party[1], 2);
  EXPECT_EQ(game.Party[2], 1);
  EXPECT_EQ(S(List("lstParty")->item(0)->text()), "１：ボルグ");
}

}  // namespace
}  // namespace quorvath::ui
