// The status window as a player drives it: the sheet, the commands by their
// letters, the equip walk, the spell book and stepping through the party.
// Set QUORVATH_SHOTS=DIR to keep a picture of each screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <memory>

#include "../core/temp_dir.h"
#include "../support/saved_game.h"
#include "core/ini.h"
#include "sound/music_player.h"
#include "sound/scene_music.h"
#include "status/equipment.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"
#include "ui/status_window.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

// Every child of the window with this object name; arrays of labels share one name and differ by
// their index property.
template <typename T>
QList<T*> Children(QWidget& window, const char* name) {
  return window.findChildren<T*>(QString::fromLatin1(name));
}

// The label of an array whose "index" property is `index`.
QLabel* Indexed(QWidget& window, const char* name, int index) {
  for (QLabel* label : Children<QLabel>(window, name)) {
    if (label->property("index").toInt() == index) return label;
  }
  // Records a non-fatal failure and returns null, so the test goes on to report its other checks.
  ADD_FAILURE() << name << "(" << index << ")";
  return nullptr;
}

// Frame fra(index): 0 the equip list, 1 the commands, 2 the items.
QGroupBox* Frame(QWidget& window, int index) {
  for (QGroupBox* frame : Children<QGroupBox>(window, "fra")) {
    if (frame->property("index").toInt() == index) return frame;
  }
  ADD_FAILURE() << "fra(" << index << ")";
  return nullptr;
}

// The window's keys go to this widget (the offscreen platform never makes a
// window active, so hasFocus() cannot tell).
bool Focused(QWidget* w) { return w != nullptr && w->window()->focusWidget() == w; }

QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int r = 0; r < list->count(); ++r) lines << list->item(r)->text();
  return lines;
}

// Builds the game in memory, with no saved files; QtUi runs the status window against it through a
// FrontEnd.
class StatusWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game& g = *game_;
    // Points the data folder at the temporary folder, so that leaving the window saves there.
    g.DataDir = dir_.Path();
    Item& sword = g.Items[10];
    sword.Name = "ロングソード";
    sword.Kind = 1;
    sword.ItemAC = -1;
    Item& armour = g.Items[14];
    armour.Name = "プレートメイル";
    armour.Kind = 3;
    armour.ItemAC = -4;
    Item& helm = g.Items[15];
    helm.Name = "ヘルム";
    // The helm's slot is later marked unidentified, so the item list shows it as "? かぶと".
    helm.UnidentifiedName = "かぶと";
    helm.Kind = 6;
    const char* names[] = {"アリス", "ボルグ", "セシル"};
    const Integer classes[] = {16, 1, 4};
    for (int k = 1; k <= 3; ++k) {
      Character& c = g.Roster[static_cast<std::size_t>(k)];
      c.Id = k;
      c.Name = names[k - 1];
      // Levels 8, 9 and 10 for the three members.
      c.Level = 7 + k;
      c.Race = 2;
      c.Class = classes[k - 1];
      c.Sex = 2;
      c.Alignment = 1;
      c.Age = 19;
      c.HP = 34;
      c.MaxHP = 41;
      c.Str = 11;
      c.IQ = 18;
      c.Piety = 15;
      c.Vitality = 10;
      c.Agility = 13;
      c.Luck = 9;
      c.Gold = 12345;
      c.Exp = 98765;
      c.Marks = 57;
      c.MazeFloor = -1;
      // The pre-increment fills Party[1] to Party[3] in roster order, so PartyCount ends at 3.
      g.Party[static_cast<std::size_t>(++g.PartyCount)] = static_cast<Integer>(k);
      UnequipAll(g, k);
    }
    Character& alice = g.Roster[1];
    // Poisoned, which makes her sheet read 毒.
    alice.EventMarks = 0x10;
    alice.Status = kStatusPoisoned;
    alice.ItemId[1] = 10;
    alice.ItemId[2] = 14;
    alice.ItemId[3] = 15;
    alice.ItemState[3] = kSlotUnidentified;
    // Wizard points run 6 − level: 5, 4, 3, 2, 1 for levels 1 to 5. Levels 6 to 9 stay 0, which
    // gives "5 / 4 / 3 / 2 / 1 / 0 / 0 / 0 / 0". A wizard spell is known when level + number is
    // even; the other book knows spells 1 and 3 of levels 1 to 3.
    for (int level = 1; level <= 5; ++level) {
      alice.Points(0, level) = static_cast<Integer>(6 - level);
      alice.Points(1, level) = static_cast<Integer>(level / 2);
      for (int number = 1; number <= 3; ++number) {
        if ((level + number) % 2 == 0) alice.Known(0, level, number) = 1;
        if (level <= 3 && number != 2) alice.Known(1, level, number) = 1;
      }
    }
    // The window opens on Alice.
    g.CurChar = 1;
  }

  // Opens the window in `context`; `input` plays the player once it is up.
  std::shared_ptr<bool> Open(int context, std::function<void(QDialog&)> input) {
    const auto closed = WhenShown(std::move(input));
    ui_.ShowStatus(context);
    return closed;
  }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  SilentPlayer player_;
  SceneMusic music_{player_};
  SettingsStore settings_{dir_ / "settings.ini"};
  // Constructed from the members declared above it, so the declaration order of these members must
  // stay as it is.
  FrontEnd frontEnd_{*game_, music_, settings_, Hooks{}};
  QtUi ui_{frontEnd_};
};

TEST_F(StatusWindowTest, SheetListsAndSpellBook) {
  Character& alice = game_->Roster[1];
  // Marks the first two slots with states 1 and 3 and recomputes, so both lines show as "*".
  alice.ItemState[1] = 1;
  alice.ItemState[2] = 3;
  RecomputeEquipment(*game_, 1);
  const auto closed = Open(kContextTavern, [](QDialog& d) {
    EXPECT_EQ(d.objectName(), "dfrmStatus");
    EXPECT_EQ(d.windowTitle(), "アリス");
    EXPECT_EQ(Child<QGroupBox>(d, "fraStatus")->title(), "  〈Ψ〉アリス");
    EXPECT_EQ(Indexed(d, "lbl", kSheetAC)->text(), "Ａ・Ｃ");
    EXPECT_EQ(Indexed(d, "lblStatu", kSheetAC)->text(), "7");
    EXPECT_EQ(Indexed(d, "lblStatu", kSheetStatus)->text(), "毒");
    EXPECT_EQ(Indexed(d, "lblStatu", kSheetClass)->text(), "Ｌ－Ｓａｇ");
    EXPECT_EQ(Indexed(d, "lblStatu", kSheetWizardPoints)->text(), "5 / 4 / 3 / 2 / 1 / 0 / 0 / 0 / 0");
    EXPECT_EQ(Children<QLabel>(d, "lbl").size(), 19);
    EXPECT_EQ(Children<QGroupBox>(d, "fra").size(), 3);

    auto* commands = Child<QListWidget>(d, "lstCommand");
    EXPECT_EQ(Lines(commands), (QStringList{"E)装備", "T)渡す", "P)お金を集める", "D)捨てる", "N)次へ",
                                            "B)前へ", "R)呪文書を読む", "L)戻る"}));
    EXPECT_EQ(commands->currentRow(), 0);
    EXPECT_TRUE(Focused(commands));
    auto* items = Child<QListWidget>(d, "lstItem");
    EXPECT_EQ(Lines(items), (QStringList{"01:* ロングソード", "02:* プレートメイル", "03:? かぶと"}));
    // The item list stays disabled until a command such as D or T needs it.
    EXPECT_FALSE(items->isEnabled());
    EXPECT_FALSE(Child<QGroupBox>(d, "fraTitle")->isVisible());
    Shot(&d, "status_sheet");

    Press(d, Qt::Key_R);
    auto* book = Child<QGroupBox>(d, "fraSpell");
    EXPECT_TRUE(book->isVisible());
    EXPECT_FALSE(Child<QGroupBox>(d, "fraStatus")->isVisible());
    // The indices read as level and number: 11 is level 1 spell 1, known since 1 + 1 is even. 12
    // is hidden since 1 + 2 is odd. Book 1 shows 33, since 3 is at most 3 and number 3 is not 2,
    // but not 41, since level 4 is past 3.
    EXPECT_TRUE(Indexed(d, "lblWiz", 11)->isVisible());
    EXPECT_EQ(Indexed(d, "lblWiz", 11)->text(), "HYDE");
    EXPECT_FALSE(Indexed(d, "lblWiz", 12)->isVisible());
    EXPECT_TRUE(Indexed(d, "lblCur", 33)->isVisible());
    EXPECT_EQ(Indexed(d, "lblCur", 33)->text(), "LABRES");
    EXPECT_FALSE(Indexed(d, "lblCur", 41)->isVisible());
    Shot(&d, "spell_book");
    // Return closes the book and gives the keys back to the commands.
    Press(d, Qt::Key_Return);
    EXPECT_FALSE(book->isVisible());
    EXPECT_TRUE(Focused(commands));

    // Larger and smaller, the sheet keeps its places.
    d.resize(1280, 900);
    Shot(&d, "status_sheet_large");
    d.resize(700, 520);
    Shot(&d, "status_sheet_small");
    // L leaves the window, which saves.
    Press(d, Qt::Key_L);
  });
  EXPECT_TRUE(*closed);
  EXPECT_TRUE(quorvath::testing::SavedAsInMemory(dir_.Path(), *game_)) << "leaving saves";
}

TEST_F(StatusWindowTest, EquipWalkByKeys) {
  const auto closed = Open(kContextTavern, [](QDialog& d) {
    auto* commands = Child<QListWidget>(d, "lstCommand");
    Press(d, Qt::Key_E);
    auto* equip = Child<QListWidget>(d, "lstEQ");
    QGroupBox* equipFrame = Frame(d, 0);
    ASSERT_NE(equipFrame, nullptr);
    EXPECT_TRUE(equipFrame->isVisible());
    // The walk starts with the hand: the sword, plus the choice to wear nothing.
    EXPECT_EQ(equipFrame->title(), "利き手の装備を選んで下さい");
    EXPECT_EQ(Lines(equip), (QStringList{"ロングソード", "なにもつけない"}));
    EXPECT_TRUE(Focused(equip));
    EXPECT_FALSE(commands->isEnabled());
    Shot(&d, "equip_walk");
    Press(d, Qt::Key_Return);  // the sword
    EXPECT_EQ(equipFrame->title(), "鎧を選んで下さい");
    Press(d, Qt::Key_Return);  // the armour
    EXPECT_EQ(equipFrame->title(), "兜を選んで下さい");
    EXPECT_EQ(Lines(equip), (QStringList{"かぶと", "なにもつけない"}));
    Press(d, Qt::Key_Escape);  // no helm
    EXPECT_FALSE(equipFrame->isVisible());
    EXPECT_TRUE(commands->isEnabled());
    EXPECT_TRUE(Focused(commands));
    // After the sword and the armour are worn, the sheet shows AC 7 while the window is still
    // open.
    EXPECT_EQ(Indexed(d, "lblStatu", kSheetAC)->text(), "7");
    EXPECT_EQ(Lines(Child<QListWidget>(d, "lstItem")),
              (QStringList{"01:* ロングソード", "02:* プレートメイル", "03:? かぶと"}));
    Press(d, Qt::Key_Escape);
  });
  EXPECT_TRUE(*closed);
  // The AC stays in the game after the window closes.
  EXPECT_EQ(game_->Roster[1].AC, 7);
}

TEST_F(StatusWindowTest, NextAndPreviousStepThroughTheParty) {
  // Starts on the last member, so N wraps round to the first.
  game_->CurChar = 3;
  const auto closed = Open(kContextTavern, [](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "セシル");
    Press(d, Qt::Key_N);
    EXPECT_EQ(d.windowTitle(), "アリス") << "from the last member to the first";
    // The highlight moves to the command whose letter was pressed.
    EXPECT_EQ(Child<QListWidget>(d, "lstCommand")->currentItem()->text(), "N)次へ");
    Press(d, Qt::Key_B);
    EXPECT_EQ(d.windowTitle(), "セシル") << "from the first member to the last";
    Press(d, Qt::Key_B);
    EXPECT_EQ(d.windowTitle(), "ボルグ");
    EXPECT_EQ(Child<QGroupBox>(d, "fraStatus")->title(), "ボルグ");
    // Borg carries nothing.
    EXPECT_EQ(Child<QListWidget>(d, "lstItem")->count(), 0);
    d.close();
  });
  EXPECT_TRUE(*closed);
  // CurChar follows the stepping and ends on Borg.
  EXPECT_EQ(game_->CurChar, 2);
}

TEST_F(StatusWindowTest, DropShowsTheMessagePanelUntilEnter) {
  const auto closed = Open(kContextTavern, [](QDialog& d) {
    Press(d, Qt::Key_D);
    auto* panel = Child<QGroupBox>(d, "fraTitle");
    auto* items = Child<QListWidget>(d, "lstItem");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->title(), "アイテムを捨てる");
    EXPECT_EQ(Child<QLabel>(d, "lblMsg1")->text(), "どれを捨てますか？");
    EXPECT_EQ(Child<QLabel>(d, "lblMsg2")->text(), "Enterを押せ");
    EXPECT_TRUE(items->isEnabled());
    EXPECT_TRUE(Focused(items));
    EXPECT_EQ(items->currentRow(), 0);
    // Down moves from the sword to the plate mail.
    QTest::keyClick(items, Qt::Key_Down);
    Shot(&d, "drop_item");
    Press(d, Qt::Key_Return);
    EXPECT_EQ(Child<QLabel>(d, "lblMsg1")->text(), "  プレートメイルを捨てました");
    // No slot has been given an equipped state in this test, so the sword's line has no "*". The
    // lines renumber after the drop.
    EXPECT_EQ(Lines(items), (QStringList{"01:  ロングソード", "02:? かぶと"}));
    Press(d, Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(Focused(Child<QListWidget>(d, "lstCommand")));
    Press(d, Qt::Key_L);
  });
  EXPECT_TRUE(*closed);
  // Slots are packed after a drop: the helm moves from slot 3 to slot 2.
  EXPECT_EQ(game_->Roster[1].ItemId[2], 15);
}

TEST_F(StatusWindowTest, GiveAsksForTheRecipientFirst) {
  const auto closed = Open(kContextTavern, [](QDialog& d) {
    // The party picker comes up over the status window: the third member.
    const auto picked = WhenShown([](QDialog& picker) {
      EXPECT_EQ(picker.objectName(), "frmSelectBox");
      // Two Downs move the highlight from the first member to the third, Cecil.
      Press(picker, Qt::Key_Down);
      Press(picker, Qt::Key_Down);
      Press(picker, Qt::Key_Return);
    });
    Press(d, Qt::Key_T);
    EXPECT_TRUE(*picked);
    auto* items = Child<QListWidget>(d, "lstItem");
    ASSERT_TRUE(Focused(items));
    Press(d, Qt::Key_0);  // the digit picks the line "01:" at once
    EXPECT_EQ(Lines(items), (QStringList{"01:  プレートメイル", "02:? かぶと"}));
    EXPECT_TRUE(Focused(items)) << "more to give: the list stays open";
    Press(d, Qt::Key_Escape);
    EXPECT_FALSE(items->isEnabled());
    d.close();
  });
  EXPECT_TRUE(*closed);
  // Cecil receives the sword, item 10, in his first slot.
  EXPECT_EQ(game_->Roster[3].ItemId[1], 10);
}

TEST_F(StatusWindowTest, TrainingGroundsOnlyLooks) {
  const auto closed = Open(kContextTrainingGrounds, [](QDialog& d) {
    // Only the spell book and leaving are offered here.
    EXPECT_EQ(Lines(Child<QListWidget>(d, "lstCommand")), (QStringList{"R)呪文書を読む", "L)戻る"}));
    Press(d, Qt::Key_E);  // not offered here
    EXPECT_FALSE(Frame(d, 0)->isVisible());
    // Backspace closes the window as L does.
    Press(d, Qt::Key_Backspace);
  });
  EXPECT_TRUE(*closed);
}

}  // namespace
}  // namespace quorvath::ui
