// The camp screen as a player drives it: a spell typed at the prompt, the
// teleport panel's boxes, and the two catalogue pages.
// Set QUORVATH_SHOTS=DIR to keep a picture of each screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <memory>

#include "../core/temp_dir.h"
#include "../support/seeded_dice.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "sound/music_player.h"
#include "sound/scene_music.h"
#include "status/status_screen.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

// A fixed seed for the seeded dice below, so every run draws the same values.
constexpr unsigned kSeed = 20261212;
// Spell table slots; SetUp also passes each one as that spell's effect code, so index and effect
// agree.
constexpr int kDirkit = 21;
constexpr int kWhere = 3;
constexpr int kAppraise = 22;

// Builds one game in memory: three camp spells, a sword, a book, one catalogued monster and a
// two-member party on floor 3. Each test arms a WhenShown callback, then opens the camp with
// ShowStatus and drives its dialog from inside that callback.
class CampWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game& g = *game_;
    g.DataDir = dir_.Path();
    // All three spells share school 0, level 7 and slot 3, so Alice's single Known(0, 7, 3) and
    // Points(0, 7) below cover every one of them.
    auto spell = [&](int index, const char* name, int code) {
      Spell& s = g.Spells[static_cast<std::size_t>(index)];
      s.SpellNo = static_cast<Integer>(index);
      s.Name = name;
      s.EffectType = static_cast<Integer>(code);
      s.SpellFlags = 2;
      s.School = 0;
      s.SpellLevel = 7;
      s.KnowSlot = 3;
    };
    spell(kDirkit, "DIRKIT", 21);
    spell(kWhere, "WHERE", 3);
    spell(kAppraise, "APPRAISE", 22);
    Item& sword = g.Items[10];
    sword.Name = "ロングソード";
    sword.Kind = 1;
    sword.ItemAC = -1;
    sword.DmgDice = {1, 8, 2};
    sword.Range = 1;
    sword.Price = 800;
    // The mask includes 16, the class both members are given below.
    sword.ClassMask = 1 | 16 | 256;
    sword.SexMask = sword.AlignMask = sword.RaceMask = -1;
    // Alice's second item. The last test picks it at row 1 of the item list, and it is gone from
    // the list afterwards.
    Item& book = g.Items[434];
    book.Name = "辞典";
    book.Code = 435;
    // The only monster with Defeated set. BreathChance, ExtraAttack[3], and MonResist[2] and [3]
    // are the fields behind the two lines the catalogue test expects on its page.
    Monster& m = g.Monsters[12];
    m.Name = "ドラゴンフライ";
    m.UnidentifiedName = "飛ぶもの";
    m.GroupDice = {1, 4, 0};
    m.HPDice = {4, 8, 0};
    m.AC = 4;
    m.Attacks = 1;
    m.DmgDice = {1, 6, 0};
    m.Exp = 350;
    m.BreathChance = 20;
    m.ExtraAttack[3] = 10;
    m.MonResist[2] = 100;
    m.MonResist[3] = -1;
    m.Defeated = 2;
    // WHERE reads this position back as "東に５南に６地下３階", and DIRKIT adds the typed offsets to it.
    g.Floor = 3;
    g.PosX = 5;
    g.PosY = 6;
    g.CurrentPartyNo = 1;
    const char* names[] = {"アリス", "ボルグ"};
    // PartyCount is raised before each store, so Party fills from slot 1. Each member's maze
    // position matches the game's, so the saved file can be checked member by member.
    for (int k = 1; k <= 2; ++k) {
      Character& c = g.Roster[static_cast<std::size_t>(k)];
      c.Id = k;
      c.Name = names[k - 1];
      c.Level = 12;
      c.Race = 1;
      c.Class = 16;
      c.Sex = 1;
      c.Alignment = 2;
      c.HP = c.MaxHP = 40;
      c.Vitality = 12;
      c.PartyNo = 1;
      c.MazeFloor = 3;
      c.MazeX = 5;
      c.MazeY = 6;
      g.Party[static_cast<std::size_t>(++g.PartyCount)] = static_cast<Integer>(k);
    }
    Character& alice = g.Roster[1];
    // Five points in the shared slot; each cast spends one, which is why the tests expect 4 after
    // a single cast.
    alice.Known(0, 7, 3) = 1;
    alice.Points(0, 7) = 5;
    alice.ItemId[1] = 10;
    alice.ItemId[2] = 434;
    g.CurChar = 1;
  }

  // Types `spell` at the S)呪文を唱える prompt.
  void Cast(QDialog& d, const char* spell) {
    // Arms a handler for the prompt that S opens. The returned flag proves afterwards that the
    // prompt really appeared and was answered.
    auto typed = WhenShown([spell](QDialog& box) {
      QTest::keyClicks(Child<QLineEdit>(box, "txtMsg"), QString::fromLatin1(spell));
      Press(box, Qt::Key_Return);
    });
    Press(d, Qt::Key_S);
    EXPECT_TRUE(*typed);
  }

  // Decodes the player file the camp wrote, so the tests check what was saved rather than the game
  // in memory.
  PlayerTables SavedTables() {
    PlayerTables saved;
    DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), saved);
    return saved;
  }

  TempDir dir_;
  // Members initialise in declaration order, so the game and dir_ come before the dice, settings,
  // front end and UI that take references to them.
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  quorvath::testing::SeededDice seeded_{*game_, kSeed};  // the catalogue's random page
  SilentPlayer player_;
  SceneMusic music_{player_};
  SettingsStore settings_{dir_ / "settings.ini"};
  FrontEnd frontEnd_{*game_, music_, settings_, Hooks{}};
  QtUi ui_{frontEnd_};
};

// Offsets z 1, x -2, y 12 from floor 3, (5, 6) give floor 4, x 3 and y 18.
TEST_F(CampWindowTest, DirkitMovesThePartyByTheTypedOffsetsAndSaves) {
  auto closed = WhenShown([&](QDialog& d) {
    Cast(d, "dirkit");
    auto* panel = Child<QGroupBox>(d, "fraMove");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->title(), "転移魔法");
    EXPECT_FALSE(Child<QListWidget>(d, "lstCommand")->isEnabled());
    auto* x = Child<QLineEdit>(d, "txtXMove");
    auto* y = Child<QLineEdit>(d, "txtYMove");
    auto* z = Child<QLineEdit>(d, "txtZMove");
    EXPECT_EQ(d.focusWidget(), z);
    EXPECT_EQ(z->selectedText(), "0") << "the box selects its text";
    // The selected "0" is replaced, and the letters are dropped, leaving "1".
    QTest::keyClicks(z, "a1b");
    EXPECT_EQ(z->text(), "1") << "letters are refused as typed";
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, "-2");
    // A paste goes through the same filter.
    QApplication::clipboard()->setText(QStringLiteral("x1y2"));
    y->setFocus();
    y->selectAll();
    QTest::keyClick(y, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(y->text(), "12");
    Shot(&d, "camp_teleport_panel");
    // Return in an offset box carries out the move and closes the camp.
    QTest::keyClick(y, Qt::Key_Return);
  });
  ui_.ShowStatus(kContextCamp);
  EXPECT_TRUE(*closed) << "the teleport closes the camp";
  EXPECT_EQ(game_->Floor, 4);
  EXPECT_EQ(game_->PosX, 3);
  EXPECT_EQ(game_->PosY, 18);
  PlayerTables saved = SavedTables();
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(saved.Roster[static_cast<std::size_t>(k)].MazeFloor, 4);
    EXPECT_EQ(saved.Roster[static_cast<std::size_t>(k)].MazeX, 3);
    EXPECT_EQ(saved.Roster[static_cast<std::size_t>(k)].MazeY, 18);
  }
  EXPECT_EQ(saved.Roster[1].Points(0, 7), 4);
}

// Escape cancels the move with a message, yet the point is already gone (5 to 4) and the floor
// stays 3.
TEST_F(CampWindowTest, EscapeInTheTeleportPanelCallsItOff) {
  auto closed = WhenShown([&](QDialog& d) {
    Cast(d, "DIRKIT");
    auto told = WhenShown([](QDialog& box) {
      EXPECT_EQ(Child<QLabel>(box, "lblMsg")->text(), "おおっと！");
      Press(box, Qt::Key_Return);
    });
    QTest::keyClick(Child<QLineEdit>(d, "txtZMove"), Qt::Key_Escape);
    EXPECT_TRUE(*told);
    EXPECT_FALSE(Child<QGroupBox>(d, "fraMove")->isVisible());
    EXPECT_TRUE(Child<QListWidget>(d, "lstCommand")->isEnabled());
    // L leaves the camp so ShowStatus can return.
    Press(d, Qt::Key_L);
  });
  ui_.ShowStatus(kContextCamp);
  EXPECT_TRUE(*closed);
  EXPECT_EQ(game_->Floor, 3);
  EXPECT_EQ(game_->Roster[1].Points(0, 7), 4) << "the spell was cast all the same";
}

TEST_F(CampWindowTest, LocationAndCataloguePages) {
  auto closed = WhenShown([&](QDialog& d) {
    Cast(d, "WHERE");
    auto* panel = Child<QGroupBox>(d, "fraTitle");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->title(), "現在位置");
    EXPECT_EQ(Child<QLabel>(d, "lblMsg1")->text(),
              "北を向いています\nパーティーは現在　\n城から東に　５南に６地下３階にいます");
    Shot(&d, "camp_location");
    Press(d, Qt::Key_Return);

    // The appraisal spell, then the sword: its page replaces the sheet.
    Cast(d, "APPRAISE");
    EXPECT_EQ(Child<QLabel>(d, "lblMsg2")->text(), "ＥＳＣでやめる");
    // Return picks the first item, the sword; Escape then brings the sheet back.
    Press(d, Qt::Key_Return);
    auto* inspect = Child<QGroupBox>(d, "fraInspect");
    ASSERT_TRUE(inspect->isVisible());
    EXPECT_FALSE(Child<QGroupBox>(d, "fraStatus")->isVisible());
    EXPECT_EQ(inspect->title(), "ロングソード");
    EXPECT_EQ(Child<QLabel>(d, "lblKind")->text(), "武器");
    Shot(&d, "camp_item_page");
    Press(d, Qt::Key_Escape);
    EXPECT_FALSE(inspect->isVisible());

    // The monster catalogue opens the one monster defeated.
    Press(d, Qt::Key_U);
    auto* items = Child<QListWidget>(d, "lstItem");
    // Row 1 is the book set up as Alice's second item.
    items->setCurrentRow(1);
    Press(d, Qt::Key_Return);
    auto* monster = Child<QGroupBox>(d, "fraMonster");
    ASSERT_TRUE(monster->isVisible());
    EXPECT_EQ(monster->title(), "ドラゴンフライ");
    EXPECT_EQ(Child<QLabel>(d, "lblAttacks")->text(), "ブレス\n追加攻撃：麻痺");
    EXPECT_EQ(Child<QLabel>(d, "lblDefences")->text(), "炎　無効\n冷気反射");
    Shot(&d, "camp_monster_page");
    Press(d, Qt::Key_Return);
    // Using the book removes it, leaving only the sword.
    EXPECT_EQ(items->count(), 1) << "the catalogue is used up";
    Press(d, Qt::Key_L);
  });
  ui_.ShowStatus(kContextCamp);
  EXPECT_TRUE(*closed);
}

}  // namespace
}  // namespace quorvath::ui
