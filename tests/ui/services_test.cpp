// The inn as a player walks it: keys against the real panels of the main
// window, every message box answered in turn. Set QUORVATH_SHOTS=DIR to keep
// a picture of every screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <memory>

#include "../core/temp_dir.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "core/party.h"
#include "game_folder.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

// Compares against the window's focus widget instead of calling hasFocus, so the check does not
// depend on the window being active.
bool Focused(QWidget* w) { return w->window()->focusWidget() == w; }

// Answers every message box that comes up while it lives: typed text from
// the queue for the text-input box, Enter for the rest; the texts shown are
// kept in order.
class Answerer {
 public:
  // The zero-interval timer fires on every pass of the event loop, including the loop a modal box
  // runs while QTest::keyClick is still blocked, so each box is answered from inside that loop.
  explicit Answerer(std::deque<QString> typed) : typed_(std::move(typed)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  // The lblMsg text of each box answered, converted by S, in the order the boxes appeared.
  std::vector<std::string> shown;

 private:
  void Poll() {
    // Returns early when no modal box is up or the box is already hidden, so an idle poll records
    // nothing.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    shown.push_back(S(Child<QLabel>(*dialog, "lblMsg")->text()));
    // Only the text-input box shows txtMsg; once the queue is empty it commits an empty string.
    if (auto* text = Child<QLineEdit>(*dialog, "txtMsg"); text->isVisible()) {
      Commit(text, typed_.empty() ? QString() : typed_.front());
      if (!typed_.empty()) typed_.pop_front();
    }
    // Enter closes every box, and for the text-input box it comes after the typed text is
    // committed.
    Press(*dialog, Qt::Key_Return);
  }

  // The timer dies with the Answerer, so boxes are answered only inside the block that declares
  // one.
  QTimer timer_;
  std::deque<QString> typed_;
};

// Each test starts from saved files: two level-1 characters in town and four shop goods in
// QEL1.DAT, default master tables in QEL2.DAT, and a started GameApp whose party is loaded from
// them.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto player = std::make_unique<PlayerTables>();
    const char* names[] = {"アリス", "ボルグ"};
    for (int k = 1; k <= 2; ++k) {
      Character& c = player->Roster[k];
      c.Id = k;
      c.Name = names[k - 1];
      c.Level = 1;
      c.MaxLevel = 1;
      c.Class = 1;
      c.Alignment = 2;
      c.Race = 1;
      c.Sex = 1;
      c.Age = 20;
      // HP starts at 2 of 12 so that resting shows as a rise, to 8 after two weeks in the single
      // room.
      c.HP = 2;
      c.MaxHP = 12;
      c.AC = c.BattleAC = 9;
      // With 500 gold each, two weeks at 50 leaves 400, and a sword at 25 leaves 475.
      c.Gold = 500;
      c.Str = c.IQ = c.Piety = c.Vitality = c.Agility = c.Luck = 12;
      // A MazeFloor of -1 keeps the character in town, where RefreshParty can take them into the
      // party.
      c.MazeFloor = -1;
    }
    // Fills item slot k with code k and sets every mask to -1. The mace later narrows its
    // ClassMask to 4, and the test expects its weapon line to end with ＃.
    auto goods = [&](int k, const char* name, int kind, Long price, Integer stock) -> Item& {
      Item& item = player->Items[static_cast<std::size_t>(k)];
      item.Code = static_cast<Integer>(k);
      item.Name = name;
      item.UnidentifiedName = "なにか";
      item.Kind = static_cast<Integer>(kind);
      item.Price = price;
      item.ShopStock = stock;
      item.SexMask = item.AlignMask = item.RaceMask = item.ClassMask = -1;
      return item;
    };
    // The sword has a stock of 1, so buying it sells the last one. The shield has a stock of 0, so
    // no shields are on sale.
    goods(3, "ロングソード", 1, 25, 1);
    goods(4, "メイス", 1, 40, 2).ClassMask = 4;
    goods(5, "呪いの盾", 2, 30, 0).ItemAC = -2;
    goods(6, "ポーション", 8, 8, 5);
    // Alice carries the cursed shield in slot 1 and the potion in slot 2. Her AC of 7 is 9 with
    // the shield's -2; uncursing later puts it back to 9.
    player->Roster[1].ItemId[1] = 5;
    player->Roster[1].ItemState[1] = 0x10 | 0x2;
    player->Roster[1].ItemId[2] = 6;
    player->Roster[1].ItemState[2] = 0x20;
    player->Roster[1].AC = 7;
    WriteFileAtomically(dir_ / "QEL1.DAT", EncodePlayerTables(*player));
    auto master = std::make_unique<MasterTables>();
    WriteFileAtomically(dir_ / "QEL2.DAT", EncodeMasterTables(*master));
    WriteSceneMusic(dir_.Path());

    const StartOptions o = TestStartOptions(dir_.Path());
    app_ = std::make_unique<GameApp>(o, player_);
    ASSERT_TRUE(app_->Start()) << app_->Error();
    main_ = app_->Main();
    main_->resize(1024, 768);
    // Activates the main window so that its modal boxes and focus changes behave as they do for a
    // player.
    QApplication::setActiveWindow(main_);
    // Builds the party from the roster before any test presses a key; RestingAtTheInn asserts that
    // it has two members.
    RefreshParty(app_->GetGame(), app_->Ui());
  }
  void TearDown() override {
    // Closes the window while app_ still owns it, before the members are destroyed.
    if (main_ != nullptr) main_->close();
  }

  template <typename T>
  T* Find(const char* name) {
    T* w = main_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QListWidget* List(const char* name) { return Find<QListWidget>(name); }
  // Reads the label that label_ names; each test points it at the message label of its own place.
  std::string Label() { return S(Find<QLabel>(label_)->text()); }
  std::string Tune() const { return std::filesystem::path(app_->Music().CurrentTune()).filename(); }
  // Decodes QEL1.DAT from disk, so the checks see what was saved rather than the game in memory.
  std::unique_ptr<PlayerTables> SavedTables() const {
    auto saved = std::make_unique<PlayerTables>();
    DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
    return saved;
  }
  // The party panel answers with `key` once it asks (the picture, when
  // named, is taken while it asks).
  void PartyAnswers(Qt::Key key, const char* shot = nullptr) {
    QListWidget* party = List("lstParty");
    // Twice deferred: the panel may still move the highlight once asking.
    QTimer::singleShot(0, [this, party, key, shot] {
      QTimer::singleShot(0, [this, party, key, shot] {
        EXPECT_TRUE(party->isEnabled());
        if (shot != nullptr) Shot(main_, shot);
        QTest::keyClick(party, key);
      });
    });
    // Runs the queued answer before returning, so the caller can check its effect on the next
    // line.
    QApplication::processEvents();
  }

  TempDir dir_;
  SilentPlayer player_;
  std::unique_ptr<GameApp> app_;
  MainWindow* main_ = nullptr;
  // The inn's label by default; the shop and temple tests switch it.
  const char* label_ = "lblInnMsg";
};

TEST_F(ServicesTest, RestingAtTheInn) {
  Game& game = app_->GetGame();
  ASSERT_EQ(game.PartyCount, 2);
  auto* frame = Find<QGroupBox>("fraINN");
  QListWidget* rooms = List("lstINN");

  QTest::keyClick(List("lstVerandil"), Qt::Key_J);
  ASSERT_EQ(main_->CurrentPlace(), Place::kInn);
  EXPECT_EQ(Tune(), "scene7.mid");
  EXPECT_EQ(frame->title(), "ジュデッカの宿屋");
  EXPECT_FALSE(frame->isEnabled());
  EXPECT_EQ(Label(),
            "ようこそジュデッカの宿へ\n誰が入りますか？\n番号を選んで下さい\n\nＥＳＣ or ＢＳでぬける");
  // Six rooms are listed, the last of them being the way out.
  ASSERT_EQ(rooms->count(), 6);
  EXPECT_EQ(S(rooms->item(5)->text()), "6)宿　か  ら  出 る");

  PartyAnswers(Qt::Key_1);
  EXPECT_EQ(game.CurChar, 1);
  EXPECT_TRUE(frame->isEnabled());
  EXPECT_TRUE(Focused(rooms));
  EXPECT_EQ(rooms->currentRow(), 0);
  EXPECT_EQ(Label(), "いらっしゃいませ\nアリス　さん\nどの部屋に泊まりますか？");
  Shot(main_, "inn_rooms");

  {
    // The queued "2" answers the weeks question: two weeks at 50 comes to 100 gold.
    Answerer answers({QStringLiteral("2")});
    QTest::keyClick(rooms, Qt::Key_3);  // シングルルーム, 50 a week
    EXPECT_EQ(answers.shown,
              (std::vector<std::string>{"何週間宿泊しますか？", "アリスは\n健やかに眠っている・・・",
                                        "次のＬＶまであと１０００ポイントです"}));
  }
  EXPECT_EQ(game.Roster[1].Gold, 400);
  EXPECT_EQ(game.Roster[1].HP, 8);
  // 14 days are two weeks of seven, and the value is read from the file, so resting also saves.
  EXPECT_EQ(SavedTables()->Roster[1].AgeDays, 14);
  // Closed for Alice: back to who comes in, Borg offered first.
  EXPECT_FALSE(frame->isEnabled());
  // Row -1 means no room is highlighted while the inn asks who comes in.
  EXPECT_EQ(rooms->currentRow(), -1);
  EXPECT_EQ(Label().rfind("ようこそジュデッカの宿へ", 0), 0u);

  // Enter takes the member offered. A level up keeps the rooms open for him.
  game.Roster[2].Exp = 1000;
  // Enter with no digit takes the member the panel offers, here Borg.
  PartyAnswers(Qt::Key_Return, "inn_who_comes_in");
  EXPECT_EQ(game.CurChar, 2);
  ASSERT_TRUE(frame->isEnabled());
  {
    Answerer answers({});
    QTest::keyClick(rooms, Qt::Key_Return);  // いぬごや
    ASSERT_GE(answers.shown.size(), 2u);
    EXPECT_EQ(answers.shown[1].rfind("ボルグはＬＶが上がった", 0), 0u);
  }
  EXPECT_EQ(game.Roster[2].Level, 2);
  EXPECT_TRUE(frame->isEnabled());
  EXPECT_TRUE(Focused(rooms));

  // Escape from the rooms goes back to asking who comes in, and Escape at that prompt leaves the
  // inn.
  QTest::keyClick(rooms, Qt::Key_Escape);
  EXPECT_FALSE(frame->isEnabled());
  PartyAnswers(Qt::Key_Escape);
  EXPECT_EQ(main_->CurrentPlace(), Place::kCastleTown);
  EXPECT_EQ(Tune(), "scene2.mid");
}

TEST_F(ServicesTest, BuyingSellingAndTheServicesOfTheShop) {
  Game& game = app_->GetGame();
  label_ = "lblShopMsg";
  auto* frame = Find<QGroupBox>("fraShop");
  QListWidget* menu = List("lstShop");
  QListWidget* kinds = List("lstBuy");
  QListWidget* goods = List("lstShopItem");

  QTest::keyClick(List("lstVerandil"), Qt::Key_T);
  ASSERT_EQ(main_->CurrentPlace(), Place::kShop);
  EXPECT_EQ(Tune(), "scene4.mid");
  EXPECT_FALSE(frame->isEnabled());
  EXPECT_EQ(Label(), "トロメア商店\n誰が入りますか？ 番号を選んで下さい\n\nＥＳＣ or ＢＳで抜ける");
  PartyAnswers(Qt::Key_1, "shop_who_comes_in");
  EXPECT_EQ(game.CurChar, 1);
  EXPECT_TRUE(Focused(menu));
  EXPECT_EQ(Label(), "いらっしゃい　アリス　さん　今日は何のようだい？");

  // B replaces the menu with the list of kinds; the message shows the gold held, in full-width
  // digits.
  QTest::keyClick(menu, Qt::Key_B);
  EXPECT_TRUE(kinds->isVisible());
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(Label(), "何をお買い上げですか？\n所持金 ５００\nＥｎｔｅｒで購入  Ｅｓｃ or ＢＳで抜ける");
  Shot(main_, "shop_kinds");
  {
    Answerer answers({});
    QTest::keyClick(kinds, Qt::Key_S);  // no shields on sale
    EXPECT_EQ(answers.shown, (std::vector<std::string>{"その種類は在庫がありません"}));
  }
  // W opens the weapons: two lines, the sword and the mace. The list takes the place of the whole
  // frame.
  QTest::keyClick(kinds, Qt::Key_W);
  ASSERT_TRUE(goods->isVisible());
  EXPECT_FALSE(frame->isVisible());
  ASSERT_EQ(goods->count(), 2);
  EXPECT_TRUE(S(goods->item(1)->text()).ends_with("＃"));
  Shot(main_, "shop_goods");
  {
    Answerer answers({});
    QTest::keyClick(goods, Qt::Key_Return);  // the only ロングソード
    EXPECT_EQ(answers.shown, (std::vector<std::string>{"まいどありっ\nこれが最後の一つですよ"}));
  }
  EXPECT_EQ(game.Roster[1].Gold, 475);
  // The sword goes to slot 3 because slots 1 and 2 hold the shield and the potion.
  EXPECT_EQ(game.Roster[1].ItemId[3], 3);
  ASSERT_EQ(goods->count(), 1) << "the last piece's line goes";
  EXPECT_EQ(Label(), "何をお買い上げですか？\n所持金 ４７５\nＥｎｔｅｒで購入  Ｅｓｃ or ＢＳで抜ける");
  QTest::keyClick(goods, Qt::Key_Escape);
  EXPECT_TRUE(Focused(kinds));
  EXPECT_EQ(Label(), "いらっしゃい アリス　さん   今日はどのようなご用件で？");
  QTest::keyClick(kinds, Qt::Key_L);
  EXPECT_TRUE(Focused(menu));

  // Uncursing leaves a gap in slot 1; selling the line of slot 3 sells the sword.
  QTest::keyClick(menu, Qt::Key_D);
  // D lists the one cursed item.
  ASSERT_EQ(goods->count(), 1);
  {
    Answerer answers({});
    // Uncursing costs 15, so gold goes from 475 to 460. The second box follows because nothing
    // cursed is left.
    QTest::keyClick(goods, Qt::Key_Return);
    EXPECT_EQ(answers.shown,
              (std::vector<std::string>{"呪いを解きました", "アンタ，呪われた装備してないよ"}));
  }
  EXPECT_EQ(game.Roster[1].AC, 9);
  EXPECT_EQ(game.Roster[1].Gold, 460);
  EXPECT_TRUE(Focused(menu));
  QTest::keyClick(menu, Qt::Key_S);
  // With slot 1 emptied by the uncursing, the sell list has two lines: the potion in slot 2 and
  // the sword in slot 3.
  ASSERT_EQ(goods->count(), 2);
  Shot(main_, "shop_sell");
  // Row 1 is the sword's line.
  goods->setCurrentRow(1);
  {
    Answerer answers({});
    QTest::keyClick(goods, Qt::Key_Return);
    EXPECT_EQ(answers.shown, (std::vector<std::string>{"まいどありっ\n他にも何か売ってください"}));
  }
  // 472 is 460 plus 12, which is half the sword's price of 25 with the half dropped.
  EXPECT_EQ(game.Roster[1].Gold, 472);
  EXPECT_EQ(game.Items[3].ShopStock, 1);
  EXPECT_EQ(game.Roster[1].ItemId[1], 6) << "the slots are packed after a sale";
  EXPECT_EQ(game.Roster[1].ItemId[2], 0);
  ASSERT_EQ(goods->count(), 1);
  QTest::keyClick(goods, Qt::Key_Escape);

  {
    Answerer answers({});
    // G pools the party's gold with Alice: Borg's 500 plus her 472 makes 972.
    QTest::keyClick(menu, Qt::Key_G);
    EXPECT_EQ(answers.shown, (std::vector<std::string>{"お金を一人占めしました\n９７２Ｇ持っています"}));
  }
  // The pooled gold is checked in the saved file, so pooling also saves.
  EXPECT_EQ(SavedTables()->Roster[2].Gold, 0);
  EXPECT_EQ(SavedTables()->Roster[1].Gold, 972);

  // L leaves the menu for the who-comes-in prompt, and Escape there leaves the shop.
  QTest::keyClick(menu, Qt::Key_L);
  EXPECT_FALSE(frame->isEnabled());
  PartyAnswers(Qt::Key_Escape);
  EXPECT_EQ(main_->CurrentPlace(), Place::kCastleTown);
}

TEST_F(ServicesTest, RevivingTheDeadAtTheTemple) {
  Game& game = app_->GetGame();
  label_ = "lblTempleMsg";
  QListWidget* castle = List("lstVerandil");
  {
    Answerer answers({});
    // With nobody dead in town the temple only shows its notice, and the player stays in the
    // castle town.
    QTest::keyClick(castle, Qt::Key_A);
    QApplication::processEvents();
    EXPECT_EQ(answers.shown, (std::vector<std::string>{"寺院の中にはだれもいません"}));
  }
  EXPECT_EQ(main_->CurrentPlace(), Place::kCastleTown);
  EXPECT_EQ(Tune(), "scene2.mid");

  // Cecil is dead in the roster but not in the party, which makes him a patient.
  Character& patient = game.Roster[3];
  patient.Id = 3;
  patient.Name = "セシル";
  patient.Level = 3;
  patient.Class = 4;
  patient.Alignment = 1;
  patient.Race = 1;
  patient.Status = kStatusDead;
  patient.Vitality = 10;
  patient.MaxHP = 15;
  // Danae is a copy of the dead Cecil, but she lies in the maze, so the temple leaves her off its
  // list.
  game.Roster[4] = patient;
  game.Roster[4].Id = 4;
  game.Roster[4].Name = "ダナエ";
  game.Roster[4].MazeFloor = 3;  // lying in the maze: not here
  // The fee on Cecil's line is 750. Alice's 700 falls short, and Borg's 800 leaves him 50.
  game.Roster[1].Gold = 700;
  game.Roster[2].Gold = 800;

  QTest::keyClick(castle, Qt::Key_A);
  ASSERT_EQ(main_->CurrentPlace(), Place::kTemple);
  EXPECT_EQ(Tune(), "scene6.mid");
  QListWidget* patients = List("lstTemple");
  ASSERT_EQ(patients->count(), 1);
  EXPECT_EQ(S(patients->item(0)->text()), "セシル　　　　　　　　Ｌ－Ｃｌｅ　　死　　　　　　　　７５０");
  EXPECT_TRUE(Focused(patients));
  EXPECT_EQ(Label(), "アンティノラ寺院\n誰を助けますか？ 選んで下さい\n\nＥＳＣ or ＢＳでぬける");
  Shot(main_, "temple_patients");

  // Alice cannot pay; Borg can.
  game.dice.Script({4});
  {
    Answerer answers({});
    // Queues the digits 1 and 2 for the two payer prompts, first Alice, then Borg.
    PartyKeys payers(List("lstParty"), {Qt::Key_1, Qt::Key_2});
    QTest::keyClick(patients, Qt::Key_Return);
    EXPECT_EQ(answers.shown, (std::vector<std::string>{"貧乏人め！！", "回復した"}));
    EXPECT_EQ(payers.Left(), 0u);
  }
  EXPECT_EQ(game.Roster[1].Gold, 700);
  EXPECT_EQ(game.Roster[2].Gold, 50);
  EXPECT_EQ(SavedTables()->Roster[3].Status, 0);
  // Revived at full health: HP is back to his MaxHP of 15.
  EXPECT_EQ(SavedTables()->Roster[3].HP, 15);
  EXPECT_EQ(main_->CurrentPlace(), Place::kCastleTown) << "nobody left to help";
  EXPECT_EQ(Tune(), "scene2.mid");
}

}  // namespace
}  // namespace quorvath::ui
