// The star-reading house's workshops and the settings form as a player works
// them: keys on the real lists of the main window, the real form and its
// file chooser. Set QUORVATH_SHOTS=DIR to keep a picture of each screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "../core/temp_dir.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "core/party.h"
#include "core/string_table.h"
#include "game_folder.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

std::vector<std::string> Texts(QListWidget* list) {
  std::vector<std::string> out;
  for (int r = 0; r < list->count(); ++r) out.push_back(S(list->item(r)->text()));
  return out;
}

void Keys(QWidget* w, std::initializer_list<Qt::Key> keys) {
  for (const Qt::Key key : keys) QTest::keyClick(w, key);
}

using Step = std::function<void(QDialog&)>;

// Answers the next modal windows one after another, each once it is up.
// Returns how many were answered.
std::shared_ptr<int> Answer(std::vector<Step> steps, std::shared_ptr<int> done = std::make_shared<int>(0)) {
  if (steps.empty()) return done;
  Step first = steps.front();
  steps.erase(steps.begin());
  WhenShown([first, steps, done](QDialog& d) {
    first(d);
    ++*done;
    Answer(steps, done);  // once this window is answered, for the next one
  });
  return done;
}

// A message box read (when `text` is given, checked) and closed with Enter.
Step Read(const QString& text, std::vector<QString>* seen = nullptr) {
  return [text, seen](QDialog& d) {
    const QString shown = Child<QLabel>(d, "lblMsg")->text();
    if (seen != nullptr) seen->push_back(shown);
    if (!text.isEmpty()) {
      EXPECT_EQ(shown, text);
    }
    Press(d, Qt::Key_Return);
  };
}

class WorkshopGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto player = std::make_unique<PlayerTables>();
    const char* names[] = {"アリス", "ボルグ"};
    for (int k = 1; k <= 2; ++k) {
      Character& c = player->Roster[k];
      c.Id = k;
      c.Name = names[k - 1];
      c.Level = 3;
      c.Class = 1;
      c.Alignment = 2;
      c.Race = 1;
      c.Sex = 1;
      c.HP = c.MaxHP = 12;
      c.MazeFloor = -1;
    }
    for (int no = 1; no < kItemCount; ++no) {
      Item& item = player->Items[no];
      item.Code = static_cast<Integer>(no);
      item.Name = "品" + std::to_string(no);
      item.UnidentifiedName = "？";
      item.Kind = 8;
    }
    player->Items[448].Name = "打刀・初雁";
    player->Items[120].Name = "魔剣ダーインスレイブ";
    player->Items[120].Kind = 1;
    player->Items[120].ST = 3;
    player->Items[48].Name = "霊珠";
    // Recipe 1500 (437, 397, 446 -> 448), its materials spread over both.
    player->Roster[1].ItemId[1] = 437;
    player->Roster[1].ItemState[1] = 0x10;  // cursed, yet still a material for fusion
    player->Roster[1].ItemId[2] = 48;
    player->Roster[2].ItemId[1] = 397;
    player->Roster[2].ItemId[2] = 446;
    player->Roster[2].ItemId[3] = 120;
    player->Monsters[5].Name = "スライム";
    player->Monsters[5].Defeated = 90;
    player->Monsters[6].Name = "ゴブリン";
    player->Monsters[6].Defeated = 90;
    WriteFileAtomically(dir_ / "QEL1.DAT", EncodePlayerTables(*player));
    auto master = std::make_unique<MasterTables>();
    WriteFileAtomically(dir_ / "QEL2.DAT", EncodeMasterTables(*master));
    WriteSceneMusic(dir_.Path());

    app_ = std::make_unique<GameApp>(TestStartOptions(dir_.Path()), player_);
    ASSERT_TRUE(app_->Start()) << app_->Error();
    main_ = app_->Main();
    main_->resize(1024, 768);
    QApplication::setActiveWindow(main_);
    RefreshParty(app_->GetGame(), app_->Ui());
  }
  void TearDown() override {
    if (main_ != nullptr) main_->close();
  }

  template <typename T>
  T* Find(const char* name) {
    T* w = main_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QListWidget* List(const char* name) { return Find<QListWidget>(name); }
  void ToStarReading() {
    Keys(List("lstVerandil"), {Qt::Key_I});
    ASSERT_EQ(main_->CurrentPlace(), Place::kStarReading);
  }
  std::unique_ptr<PlayerTables> Saved() const {
    auto saved = std::make_unique<PlayerTables>();
    DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
    return saved;
  }

  TempDir dir_;
  SilentPlayer player_;
  std::unique_ptr<GameApp> app_;
  MainWindow* main_ = nullptr;
};

TEST_F(WorkshopGuiTest, ArmsFusionFromTheRecipeList) {
  ToStarReading();
  EXPECT_EQ(Texts(List("lstRank")).back(), "A)人 造 人 間 創 造");
  Keys(List("lstRank"), {Qt::Key_U});
  ASSERT_EQ(main_->CurrentPlace(), Place::kArmsFusion);
  QListWidget* lstItem = List("lstItem");
  QLabel* label = Find<QLabel>("lblWorkshopMsg");
  ASSERT_EQ(lstItem->count(), 54);
  EXPECT_TRUE(main_->focusWidget() == lstItem);
  // 180 monsters defeated: 1503 (from 181) is still hidden.
  EXPECT_EQ(S(lstItem->item(3)->text()), StringText(3024));
  EXPECT_EQ(S(label->text()), StringText(501) + "\n\n" + StringText(1600));
  Shot(main_, "workshop_recipes");
  Keys(lstItem, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
  EXPECT_EQ(S(label->text()), StringText(501));

  // Back to the first recipe: asked, made from both members' items.
  Keys(lstItem, {Qt::Key_Home});
  auto answered =
      Answer({[](QDialog& d) {
                EXPECT_EQ(Child<QLabel>(d, "lblMsg")->text(), QStringLiteral("合体させて良いですか？"));
                Press(d, Qt::Key_Y);
              },
              Read(QStringLiteral("打刀・初雁を手に入れた"))});
  Keys(lstItem, {Qt::Key_Return});
  EXPECT_EQ(*answered, 2);
  const auto saved = Saved();
  EXPECT_EQ(saved->Roster[1].ItemId[1], 448);
  EXPECT_EQ(saved->Roster[2].ItemId[1], 0);
  EXPECT_EQ(saved->Roster[2].ItemId[2], 0);
  EXPECT_EQ(saved->Items[448].Obtained, 1);

  // Again: nothing left to fuse, nothing removed.
  answered = Answer({Read({}), Read(Q(StringText(3022)))});
  Keys(lstItem, {Qt::Key_Return});
  EXPECT_EQ(*answered, 2);
  EXPECT_EQ(app_->GetGame().Roster[1].ItemId[1], 448);

  Keys(lstItem, {Qt::Key_Escape});
  EXPECT_EQ(main_->CurrentPlace(), Place::kStarReading);
  EXPECT_TRUE(main_->focusWidget() == List("lstRank"));
}

TEST_F(WorkshopGuiTest, AnArtificialHumanIsBornThenFusionStillWorks) {
  Game& game = app_->GetGame();
  ToStarReading();
  std::shared_ptr<int> answered =
      Answer({Read(QStringLiteral("霊珠とアイテムを使って人造人間を作ります\nよいですか？"))});
  Keys(List("lstRank"), {Qt::Key_A});
  ASSERT_EQ(*answered, 1);
  ASSERT_EQ(main_->CurrentPlace(), Place::kArtificialHuman);
  QListWidget* party = List("lstParty");
  EXPECT_EQ(S(Find<QLabel>("lblWorkshopMsg")->text()), "誰のアイテムと合体させますか？");

  // アリス has only the orb and a cursed item: she is told so and the party
  // panel asks again; ボルグ has three things to offer.
  PartyKeys keys(party, {Qt::Key_1, Qt::Key_2}, [&](Qt::Key key) {
    if (key == Qt::Key_1) answered = Answer({Read(QStringLiteral("合体できるアイテムを持ってませんよ"))});
  });
  QApplication::processEvents();  // the party panel asks until a member with items is picked
  EXPECT_EQ(keys.Left(), 0U);
  EXPECT_EQ(*answered, 1);
  QListWidget* lstItem = List("lstItem");
  ASSERT_TRUE(lstItem->isEnabled());
  EXPECT_EQ(Texts(lstItem), (std::vector<std::string>{"品397", "品446", "魔剣ダーインスレイブ"}));
  EXPECT_EQ(S(Find<QLabel>("lblWorkshopMsg")->text()), "合体させるアイテムを選んで下さい" + StringText(3025));
  Shot(main_, "workshop_materials");

  std::vector<QString> seen;
  std::vector<Step> steps = {Read(QStringLiteral("合体させて良いですか？"))};
  // The spinning birth, one frame a message, then the name.
  for (int i = 0; i < 11; ++i) steps.push_back(Read({}, &seen));
  steps.push_back([](QDialog& input) {
    EXPECT_EQ(Child<QLabel>(input, "lblMsg")->text(),
              QStringLiteral("人造人間が完成しました\n名前を決めてください"));
    Commit(Child<QLineEdit>(input, "txtMsg"), QStringLiteral("ゼロ"));
    Shot(&input, "workshop_birth_name");
    Press(input, Qt::Key_Return);
  });
  steps.push_back(Read(QStringLiteral("我名は\nゼロ\n今後ともよろしく・・・・")));
  answered = Answer(steps);
  Keys(lstItem, {Qt::Key_End, Qt::Key_Return});
  ASSERT_EQ(*answered, 14);
  ASSERT_EQ(seen.size(), 11U);
  EXPECT_EQ(seen.front(), QStringLiteral("／"));
  EXPECT_EQ(seen.back(), QStringLiteral("\n誕生しました！"));

  const Character& c = game.Roster[7];
  EXPECT_EQ(c.Name.Utf8(), "ゼロ");
  EXPECT_EQ(c.Class, 512) << "a 魔剣 makes a lord";
  EXPECT_EQ(c.Str, 13);
  EXPECT_EQ(Saved()->Roster[7].Name.Utf8(), "ゼロ");
  EXPECT_EQ(game.Roster[1].ItemId[2], 0) << "the orb is used up";
  EXPECT_EQ(main_->CurrentPlace(), Place::kStarReading);
  EXPECT_EQ(List("lstRank")->count(), 11) << "no orb, no A line";
  EXPECT_FALSE(party->isEnabled());
  Shot(main_, "workshop_after_birth");

  // The workshop is arms fusion again: the recipes, and the fusion works.
  Keys(List("lstRank"), {Qt::Key_U});
  ASSERT_EQ(main_->CurrentPlace(), Place::kArmsFusion);
  ASSERT_EQ(lstItem->count(), 54);
  answered = Answer({Read({}), Read(QStringLiteral("打刀・初雁を手に入れた"))});
  Keys(lstItem, {Qt::Key_Return});
  EXPECT_EQ(*answered, 2);
}

}  // namespace
}  // namespace quorvath::ui
