// The common dialogs as a player drives them: keys and clicks against the
// real modal windows, answered from a timer while exec() runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

#include "ui/file_open.h"
#include "ui/message_box.h"
#include "ui/rank_dialog.h"
#include "ui/select_box.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

TEST(ClassicLook, JapaneseTextHasAFont) {
  ASSERT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
      << "no Japanese font installed: every label would draw empty boxes";
  EXPECT_TRUE(QFontInfo(TextFont()).family().startsWith(QStringLiteral("IPA")))
      << QFontInfo(TextFont()).family().toStdString();
}

// ---------------------------------------------------------------- message box

const QString kTyped = QStringLiteral("ゆうしゃ");

struct BoxCase {
  const char* name;
  bool battle;
  MessageMode mode;
  Qt::Key key;         // Qt::Key_unknown: the window manager's close button instead
  const char* answer;  // nullptr: the box must stay open
};

// Test names in the runner's listing, not raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxKeys : public ::testing::TestWithParam<BoxCase> {};

// In text mode the player has typed kTyped over the default before the key.
TEST_P(MessageBoxKeys, KeyGivesAnswer) {
  const BoxCase& c = GetParam();
  // `Hooks{}` gives the box no save callback. The Ctrl test below passes one and counts its calls.
  MessageBox box(c.battle, Hooks{});
  // `WhenShown` keeps the lambda to act on the dialog once it is up inside `Run`. The value it
  // returns is dereferenced after `Run` to learn whether the dialog closed. Capturing `c` by
  // reference is fine because the parameter outlives the run.
  const auto closed = WhenShown([&c](QDialog& dialog) {
    // The text field is visible only in input mode, so only those cases type a name. The default
    // starts selected (see `PromptStartsWithTheDefaultSelected`), so the committed text replaces
    // "default" rather than adding to it. That is why the input rows expect exactly `kTyped`.
    if (auto* text = Child<QLineEdit>(dialog, "txtMsg"); text->isVisible()) Commit(text, kTyped);
    if (c.key == Qt::Key_unknown) {
      // Closing this way goes through the box's own close handling. The table shows what it
      // yields: "27" for a message and "0" for a question. In input mode it keeps the text in town
      // and empties it in battle.
      dialog.close();
    } else {
      Press(dialog, c.key);
    }
  });
  // `Run` blocks until the box is done with it. The "default" value only survives untouched when
  // nothing is typed, which never happens in these input cases.
  const QString answer =
      box.Run(QStringLiteral("題"), QStringLiteral("本文"), c.mode, QStringLiteral("default"));
  // A null answer means the key must be ignored, so only the open state is checked and the
  // returned string is not looked at.
  if (c.answer == nullptr) {
    EXPECT_FALSE(*closed);
  } else {
    EXPECT_TRUE(*closed);
    // Both sides are compared as `std::string`, so a failure prints the UTF-8 text rather than an
    // unprintable `QString`.
    EXPECT_EQ(answer.toStdString(), c.answer);
  }
}

// These aliases keep each table row on one line. `kTown` and `kBattle` name the bool that
// `MessageBox`'s constructor takes first.
constexpr auto kInput = MessageMode::kInput;
constexpr auto kMessage = MessageMode::kMessage;
constexpr auto kYesNo = MessageMode::kYesNo;
constexpr bool kTown = false;
constexpr bool kBattle = true;

// The last lambda turns each row's name into its own test name, so names must be unique and made
// of letters, digits and underscores. In town a message answers with the decimal code of any key
// that types: Esc 27, both Enter keys 13, A 65, 7 55, Space 32, Backspace 8. Down and Shift leave
// it open. In a question, Y or Enter answers "-1", while N, Esc, Backspace or closing answer "0".
// In battle a message ignores letters, a question ignores Space, and Esc or close on a prompt
// empties the answer.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxKeys,
    ::testing::Values(
        // Outside battle a message goes away with any key that types, and says which.
        BoxCase{"TownMessageEsc", kTown, kMessage, Qt::Key_Escape, "27"},
        BoxCase{"TownMessageEnter", kTown, kMessage, Qt::Key_Return, "13"},
        BoxCase{"TownMessageKeypadEnter", kTown, kMessage, Qt::Key_Enter, "13"},
        BoxCase{"TownMessageLetter", kTown, kMessage, Qt::Key_A, "65"},
        BoxCase{"TownMessageDigit", kTown, kMessage, Qt::Key_7, "55"},
        BoxCase{"TownMessageSpace", kTown, kMessage, Qt::Key_Space, "32"},
        BoxCase{"TownMessageBackspace", kTown, kMessage, Qt::Key_Backspace, "8"},
        BoxCase{"TownMessageArrowStays", kTown, kMessage, Qt::Key_Down, nullptr},
        BoxCase{"TownMessageShiftStays", kTown, kMessage, Qt::Key_Shift, nullptr},
        BoxCase{"TownMessageClosed", kTown, kMessage, Qt::Key_unknown, "27"},
        BoxCase{"TownYes", kTown, kYesNo, Qt::Key_Y, "-1"},
        BoxCase{"TownYesEnter", kTown, kYesNo, Qt::Key_Return, "-1"},
        BoxCase{"TownNo", kTown, kYesNo, Qt::Key_N, "0"},
        BoxCase{"TownNoEsc", kTown, kYesNo, Qt::Key_Escape, "0"},
        BoxCase{"TownNoBackspace", kTown, kYesNo, Qt::Key_Backspace, "0"},
        BoxCase{"TownQuestionIgnoresOtherKeys", kTown, kYesNo, Qt::Key_A, nullptr},
        BoxCase{"TownQuestionClosed", kTown, kYesNo, Qt::Key_unknown, "0"},
        BoxCase{"TownInputEnter", kTown, kInput, Qt::Key_Return, "ゆうしゃ"},
        BoxCase{"TownInputEscKeepsText", kTown, kInput, Qt::Key_Escape, "ゆうしゃ"},
        BoxCase{"TownInputClosedKeepsText", kTown, kInput, Qt::Key_unknown, "ゆうしゃ"},
        // In battle only the "go on" keys move a message along.
        BoxCase{"BattleMessageEsc", kBattle, kMessage, Qt::Key_Escape, "27"},
        BoxCase{"BattleMessageEnter", kBattle, kMessage, Qt::Key_Return, "13"},
        BoxCase{"BattleMessageSpace", kBattle, kMessage, Qt::Key_Space, "32"},
        BoxCase{"BattleMessageBackspace", kBattle, kMessage, Qt::Key_Backspace, "8"},
        BoxCase{"BattleMessageIgnoresLetter", kBattle, kMessage, Qt::Key_A, nullptr},
        BoxCase{"BattleMessageClosed", kBattle, kMessage, Qt::Key_unknown, "27"},
        BoxCase{"BattleYes", kBattle, kYesNo, Qt::Key_Y, "-1"},
        BoxCase{"BattleYesEnter", kBattle, kYesNo, Qt::Key_Enter, "-1"},
        BoxCase{"BattleNo", kBattle, kYesNo, Qt::Key_N, "0"},
        BoxCase{"BattleNoEsc", kBattle, kYesNo, Qt::Key_Escape, "0"},
        BoxCase{"BattleNoBackspace", kBattle, kYesNo, Qt::Key_Backspace, "0"},
        BoxCase{"BattleQuestionIgnoresOtherKeys", kBattle, kYesNo, Qt::Key_Space, nullptr},
        BoxCase{"BattleInputEnter", kBattle, kInput, Qt::Key_Return, "ゆうしゃ"},
        BoxCase{"BattleInputEscEmpties", kBattle, kInput, Qt::Key_Escape, ""},
        BoxCase{"BattleInputClosedEmpties", kBattle, kInput, Qt::Key_unknown, ""}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// This is the mouse counterpart of `BoxCase`. `target` is the object name of the child widget that
// gets clicked.
struct ClickCase {
  const char* name;
  bool battle;
  MessageMode mode;
  const char* target;
  const char* answer;  // nullptr: the box must stay open
};

// As for `BoxCase`, the runner lists the case by its name.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(MessageBoxClicks, ClickGivesAnswer) {
  const ClickCase& c = GetParam();
  MessageBox box(c.battle, Hooks{});
  const auto closed = WhenShown([&c](QDialog& dialog) {
    // Widgets are found by their object names (`fraInpBox`, `lblMsg`, `lblYes`, `lblNo`), so
    // renaming them in the dialog breaks these lookups.
    auto* target = Child<QWidget>(dialog, c.target);
    // The frame is clicked on its own border, not on a label inside it.
    const QPoint where = qobject_cast<QGroupBox*>(target) != nullptr ? QPoint(4, target->height() - 4)
                                                                     : target->rect().center();
    // For the frame, the click lands 4 pixels in from its bottom-left corner. For a 120-pixel-high
    // frame that is (4, 116). Any other target is clicked at its centre.
    QTest::mouseClick(target, Qt::LeftButton, {}, where);
  });
  // The title and default are both empty. A frame click on a prompt therefore answers with the
  // prompt's empty text, as `TownFrameClosesPrompt` expects.
  const QString answer = box.Run({}, QStringLiteral("どうする？"), c.mode, {});
  if (c.answer == nullptr) {
    EXPECT_FALSE(*closed);
  } else {
    EXPECT_TRUE(*closed);
    EXPECT_EQ(answer.toStdString(), c.answer);
  }
}

// A click on the frame or the message text closes a message with "0". In a question the frame is
// ignored, and only `lblYes` ("-1") or `lblNo` ("0") answer. Battle boxes behave the same as town
// ones for the cases listed.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxClicks,
    ::testing::Values(ClickCase{"TownFrameClosesMessage", kTown, kMessage, "fraInpBox", "0"},
                      ClickCase{"TownMessageTextClosesIt", kTown, kMessage, "lblMsg", "0"},
                      ClickCase{"TownFrameClosesPrompt", kTown, kInput, "fraInpBox", ""},
                      ClickCase{"TownQuestionIgnoresFrame", kTown, kYesNo, "fraInpBox", nullptr},
                      ClickCase{"TownClickYes", kTown, kYesNo, "lblYes", "-1"},
                      ClickCase{"TownClickNo", kTown, kYesNo, "lblNo", "0"},
                      ClickCase{"BattleFrameClosesMessage", kBattle, kMessage, "fraInpBox", "0"},
                      ClickCase{"BattleQuestionIgnoresFrame", kBattle, kYesNo, "fraInpBox", nullptr},
                      ClickCase{"BattleClickYes", kBattle, kYesNo, "lblYes", "-1"},
                      ClickCase{"BattleClickNo", kBattle, kYesNo, "lblNo", "0"}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// This covers all six pairs of place and mode. In each, Ctrl must call the save hook exactly once
// and leave the box open.
TEST(MessageBox, CtrlSavesInEveryModeAndKeepsTheBoxOpen) {
  for (const bool battle : {kTown, kBattle}) {
    for (const MessageMode mode : {kInput, kMessage, kYesNo}) {
      int saves = 0;
      // The first `Hooks` member is the one Ctrl calls here. The counter is recreated for each
      // pair so a call cannot leak into the next.
      MessageBox box(battle, Hooks{[&saves] { ++saves; }, {}});
      const auto closed = WhenShown([](QDialog& dialog) { Press(dialog, Qt::Key_Control); });
      box.Run({}, QStringLiteral("セーブ"), mode, {});
      // All six runs share one test, so each failure is tagged with the place and the mode's
      // number.
      const std::string where =
          std::string(battle ? "battle" : "town") + " mode " + std::to_string(static_cast<int>(mode));
      EXPECT_EQ(saves, 1) << where;
      EXPECT_FALSE(*closed) << where;
    }
  }
}

// Only input mode shows `txtMsg`, and only yes/no mode shows both answer labels. The title goes to
// the group box, and the message reaches the label with its newline intact.
TEST(MessageBox, ModeDecidesWhatShows) {
  struct Case {
    MessageMode mode;
    bool text;
    bool yesNo;
  };
  for (const Case c : {Case{kInput, true, false}, Case{kMessage, false, false}, Case{kYesNo, false, true}}) {
    MessageBox box(kTown, Hooks{});
    bool text = false;
    bool yes = false;
    bool no = false;
    QString title;
    QString message;
    // The callback only reads the widgets. Its returned closed-flag is not kept because closing is
    // not what this test checks.
    WhenShown([&](QDialog& dialog) {
      text = Child<QLineEdit>(dialog, "txtMsg")->isVisible();
      yes = Child<QLabel>(dialog, "lblYes")->isVisible();
      no = Child<QLabel>(dialog, "lblNo")->isVisible();
      title = Child<QGroupBox>(dialog, "fraInpBox")->title();
      message = Child<QLabel>(dialog, "lblMsg")->text();
    });
    box.Run(QStringLiteral("酒場"), QStringLiteral("一行目\n二行目"), c.mode, {});
    const int mode = static_cast<int>(c.mode);
    EXPECT_EQ(text, c.text) << "mode " << mode;
    EXPECT_EQ(yes, c.yesNo) << "mode " << mode;
    EXPECT_EQ(no, c.yesNo) << "mode " << mode;
    EXPECT_EQ(title, QStringLiteral("酒場"));
    EXPECT_EQ(message, QStringLiteral("一行目\n二行目"));
  }
}

// The same box is run twice to check both the untouched default and replacing it.
TEST(MessageBox, PromptStartsWithTheDefaultSelected) {
  MessageBox box(kTown, Hooks{});
  // Untouched, the default is the answer.
  WhenShown([](QDialog& dialog) { Press(dialog, Qt::Key_Return); });
  EXPECT_EQ(box.Run({}, QStringLiteral("名前は？"), kInput, QStringLiteral("ALICE")),
            QStringLiteral("ALICE"));
  // The first key replaces it, and reaches the text rather than the box.
  WhenShown([](QDialog& dialog) {
    Press(dialog, Qt::Key_B);
    Press(dialog, Qt::Key_O);
    Press(dialog, Qt::Key_Return);
  });
  // "bo" shows that B and O went into the field as typed text and replaced the selected "ALICE".
  // They did not answer the box with key codes the way a message would (66 for B).
  EXPECT_EQ(box.Run({}, QStringLiteral("名前は？"), kInput, QStringLiteral("ALICE")), QStringLiteral("bo"));
}

// The first run answers "65" by key. The second closes by a click, which answers "0". If the key
// from the first run were kept, the second would return "65".
TEST(MessageBox, EachRunStartsAfresh) {
  // A message answered with a key must not leave that key behind for the next.
  MessageBox box(kTown, Hooks{});
  WhenShown([](QDialog& dialog) { Press(dialog, Qt::Key_A); });
  EXPECT_EQ(box.Run({}, QStringLiteral("一"), kMessage, {}), QStringLiteral("65"));
  WhenShown([](QDialog& dialog) { QTest::mouseClick(Child<QWidget>(dialog, "lblMsg"), Qt::LeftButton); });
  EXPECT_EQ(box.Run({}, QStringLiteral("二"), kMessage, {}), QStringLiteral("0"));
}

TEST(MessageBox, BattleBoxSitsCentredNearTheTopOfTheMainWindow) {
  // The main window sits at (100, 80) with size 900×700. The box is parented to it and placed over
  // it before `Run`.
  QWidget main;
  main.setGeometry(100, 80, 900, 700);
  main.show();
  MessageBox box(kBattle, Hooks{}, &main);
  box.PlaceOver(&main);
  QRect placed;
  WhenShown([&placed](QDialog& dialog) {
    // `frameGeometry` includes the window border, matching the main window's frame used below, so
    // decoration sizes cancel out.
    placed = dialog.frameGeometry();
    Press(dialog, Qt::Key_Return);
  });
  box.Run({}, QStringLiteral("ゴブリンがあらわれた"), kMessage, {});
  const QRect mainFrame = main.frameGeometry();
  // At 96 dpi, 500 twips is 500 / 15 ≈ 33 pixels below the main window's frame top. The centre
  // check allows 1 pixel for the rounding of an odd width difference.
  EXPECT_EQ(placed.top(), mainFrame.top() + TwipsToPixels(500, ScreenDpi(&main)));
  EXPECT_NEAR(placed.center().x(), mainFrame.center().x(), 1);
}

// A fight reuses one box for message after message: a long one after a
// short one must get its full height, not the short one's.
TEST(MessageBox, ABoxGrowsForALongerMessage) {
  for (const bool battle : {kTown, kBattle}) {
    // Failures carry the battle flag because both places run in one test.
    SCOPED_TRACE(battle);
    MessageBox box(battle, Hooks{});
    int shortHeight = 0;
    int longHeight = 0;
    WhenShown([&](QDialog& dialog) {
      shortHeight = dialog.height();
      Press(dialog, Qt::Key_Return);
    });
    box.Run({}, QStringLiteral("そこに攻撃は届かない"), kMessage, {});
    WhenShown([&](QDialog& dialog) {
      longHeight = dialog.height();
      Press(dialog, Qt::Key_Return);
    });
    // The long message has four lines against the short one's single line.
    box.Run({}, QStringLiteral("セシルは\nＤＩＯＳの呪文を唱えた\nアリスは\n８ポイント回復した"), kMessage,
            {});
    // The line height comes from the box's own font. For example, with 18-pixel lines the second
    // box must be at least 54 pixels taller than the first.
    const int line = box.fontMetrics().height();
    EXPECT_GE(longHeight, shortHeight + 3 * line);
  }
}

// Letters and digits keep their ASCII values (A 65, Z 90, 0 48, 9 57) and both Enter keys give 13.
// These are the same numbers the message box returns as answers in the key table above.
TEST(MessageBox, VirtualKeyCodes) {
  const std::pair<int, int> cases[] = {{Qt::Key_A, 65},       {Qt::Key_Z, 90},        {Qt::Key_0, 48},
                                       {Qt::Key_9, 57},       {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},
                                       {Qt::Key_Escape, 27},  {Qt::Key_Backspace, 8}, {Qt::Key_Space, 32},
                                       {Qt::Key_Control, 17}, {Qt::Key_F1, 112},      {Qt::Key_Down, 40}};
  for (const auto& [qtKey, code] : cases) EXPECT_EQ(VirtualKeyCode(qtKey), code) << "Qt key " << qtKey;
}

// ------------------------------------------------------------------ list picker

SelectBoxView Characters(bool showItems) {
  SelectBoxView view;
  view.prompt = "だれが？";
  // Each line pairs its text with a data value. `Run` returns the picked line's data (7, 9 or 12),
  // not its row number.
  view.lines = {{"アリス", 7}, {"ボブ", 9}, {"キャロル", 12}};
  view.showItems = showItems;
  // Both callbacks get the selected line's data, so the belongings test can tell from the text
  // which line is selected.
  view.itemsHeading = [](int data) { return "持ち物 " + std::to_string(data); };
  view.itemLines = [](int data) {
    return std::vector<std::string>{"ロングソード", "もちもの" + std::to_string(data)};
  };
  return view;
}

// On opening, Enter picks the first line's 7. Two Downs reach the third line, and keypad Enter
// picks 12 just as Return does.
TEST(SelectBox, EnterPicksTheSelectedLine) {
  SelectBox box(Hooks{});
  const SelectBoxView view = Characters(false);
  // The first line is selected on opening.
  WhenShown([](QDialog& dialog) { Press(dialog, Qt::Key_Return); });
  EXPECT_EQ(box.Run(view), 7);
  WhenShown([](QDialog& dialog) {
    Press(dialog, Qt::Key_Down);
    Press(dialog, Qt::Key_Down);
    Press(dialog, Qt::Key_Enter);
  });
  EXPECT_EQ(box.Run(view), 12);
}

TEST(SelectBox, PressOnALinePicksIt) {
  SelectBox box(Hooks{});
  const auto closed = WhenShown([](QDialog& dialog) {
    auto* list = Child<QListWidget>(dialog, "lst");
    // A bare press, with no release, on row 1 must already pick 9 and close. It goes to the
    // viewport, which is where a list view takes mouse events, and `visualItemRect` is given in
    // viewport coordinates.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  });
  EXPECT_EQ(box.Run(Characters(false)), 9);
  EXPECT_TRUE(*closed);
}

// Each key gets a fresh box. Moving down first shows that backing out answers -1 even when a line
// other than the first is selected.
TEST(SelectBox, EscOrBackspaceBacksOut) {
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Backspace}) {
    SelectBox box(Hooks{});
    WhenShown([key](QDialog& dialog) {
      Press(dialog, Qt::Key_Down);
      Press(dialog, key);
    });
    EXPECT_EQ(box.Run(Characters(false)), -1) << "Qt key " << key;
  }
}

// With no lines there is nothing to pick, so Enter answers -1 just like Esc.
TEST(SelectBox, EnterOnAnEmptyListBacksOut) {
  SelectBox box(Hooks{});
  SelectBoxView view;
  view.prompt = "だれが？";
  WhenShown([](QDialog& dialog) { Press(dialog, Qt::Key_Return); });
  EXPECT_EQ(box.Run(view), -1);
}

TEST(SelectBox, BelongingsPanelWidensTheWindow) {
  for (const bool showItems : {false, true}) {
    SelectBox box(Hooks{});
    int widthTwips = 0;
    bool panel = false;
    WhenShown([&](QDialog& dialog) {
      // The width is converted with the dialog's own dpi so the expected twip widths hold on any
      // screen. At 96 dpi, 3915 twips is 261 pixels and 8175 is 545.
      widthTwips = PixelsToTwips(dialog.width(), ScreenDpi(&dialog));
      panel = Child<QListWidget>(dialog, "lstItem")->isVisible() &&
              Child<QLabel>(dialog, "lblmsgItem")->isVisible();
      Press(dialog, Qt::Key_Escape);
    });
    box.Run(Characters(showItems));
    // One pixel is 15 twips at 96 dpi; the width is exact to a pixel.
    EXPECT_NEAR(widthTwips, showItems ? 8175 : 3915, 15) << "showItems " << showItems;
    EXPECT_EQ(panel, showItems);
  }
}

// `seen` records the heading and last belongings line three times: on opening, after Down, and
// after pressing row 2. Pressing row 2 also picks that line, so `Run` returns 12.
TEST(SelectBox, BelongingsFollowTheSelection) {
  SelectBox box(Hooks{});
  QStringList seen;
  WhenShown([&seen](QDialog& dialog) {
    auto* items = Child<QListWidget>(dialog, "lstItem");
    auto* heading = Child<QLabel>(dialog, "lblmsgItem");
    // The last line is read because the first, "ロングソード", is the same for every character. Only the
    // last one carries the data value.
    const auto look = [&] { seen << heading->text() + "|" + items->item(items->count() - 1)->text(); };
    look();
    Press(dialog, Qt::Key_Down);
    look();
    QTest::mousePress(Child<QListWidget>(dialog, "lst")->viewport(), Qt::LeftButton, {},
                      Child<QListWidget>(dialog, "lst")
                          ->visualItemRect(Child<QListWidget>(dialog, "lst")->item(2))
                          .center());
    look();
  });
  EXPECT_EQ(box.Run(Characters(true)), 12);
  EXPECT_EQ(seen, (QStringList{"持ち物 7|もちもの7", "持ち物 9|もちもの9", "持ち物 12|もちもの12"}));
}

// ------------------------------------------------------------------ file chooser

class FileOpenTest : public ::testing::Test {
 protected:
  // `mkpath` creates both nested folders. Of the files, two top-level .mid names differ in case,
  // one .mid sits inside "曲", and "古い" stays empty.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("曲/古い")));
    for (const char* name : {"town.mid", "CASTLE.MID", "notes.txt", "曲/battle.mid", "map.png"}) {
      QFile file(dir_.filePath(QString::fromUtf8(name)));
      // Opening for writing creates the empty file. The `QFile` closes when it goes out of scope
      // at the end of each iteration.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    }
  }

  // Lines come back in the order the list shows them, so the comparisons below also check sorting.
  static QStringList Lines(QDialog& dialog, const char* list) {
    QStringList lines;
    const auto* widget = Child<QListWidget>(dialog, list);
    for (int i = 0; i < widget->count(); ++i) lines << widget->item(i)->text();
    return lines;
  }

  // An `ASSERT` inside this void helper only leaves the helper. The calling lambda carries on, but
  // the test is already marked failed.
  static void ClickLine(QDialog& dialog, const char* list, const QString& text) {
    auto* widget = Child<QListWidget>(dialog, list);
    const auto found = widget->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(found[0]).center());
  }

  // Members are destroyed in reverse order, so the chooser goes before the temporary folder it was
  // browsing.
  QTemporaryDir dir_;
  // One chooser serves every `Run` within a test, which the cancel test relies on.
  FileOpen chooser_{Hooks{}};
};

// The click on "town.mid" fills `txtFile` with the bare name, and OK returns the full path under
// the folder. The "*.mid" filter also lets "CASTLE.MID" through.
TEST_F(FileOpenTest, ClickingAFileAndOkReturnsItsPath) {
  QStringList files;
  QString typed;
  WhenShown([&](QDialog& dialog) {
    files = Lines(dialog, "fll");
    ClickLine(dialog, "fll", QStringLiteral("town.mid"));
    typed = Child<QLineEdit>(dialog, "txtFile")->text();
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  });
  EXPECT_EQ(chooser_.Run(dir_.path(), QStringLiteral("*.mid")), dir_.filePath(QStringLiteral("town.mid")));
  // Only the asked-for kind shows, whatever the case of its extension.
  EXPECT_EQ(files, (QStringList{"CASTLE.MID", "town.mid"}));
  EXPECT_EQ(typed, QStringLiteral("town.mid"));
}

// Patterns are separated by semicolons. Of the five files, only "map.png" matches any of the four.
TEST_F(FileOpenTest, SeveralKindsShowTogether) {
  QStringList files;
  WhenShown([&files](QDialog& dialog) {
    files = Lines(dialog, "fll");
    Press(dialog, Qt::Key_Escape);
  });
  chooser_.Run(dir_.path(), QStringLiteral("*.bmp;*.jpg;*.gif;*.png"));
  EXPECT_EQ(files, QStringList{"map.png"});
}

// Return on "曲" opens it, showing "battle.mid". Double-clicking "古い" enters an empty folder. ".."
// with Return goes back up to "曲", and picking "battle.mid" there returns its path inside "曲". The
// top listing starts with ".." because the temporary folder has a parent.
TEST_F(FileOpenTest, FoldersOpenWithEnterAndDoubleClick) {
  QStringList top;
  QStringList inside;
  QStringList deeper;
  QStringList back;
  WhenShown([&](QDialog& dialog) {
    auto* folders = Child<QListWidget>(dialog, "drl");
    top = Lines(dialog, "drl");
    folders->setFocus();
    folders->setCurrentRow(top.indexOf(QStringLiteral("曲")));
    // The key goes straight to the focused folder list rather than to the dialog.
    QTest::keyClick(folders, Qt::Key_Return);
    inside = Lines(dialog, "fll");
    // A double click is a click and then the second press.
    const QPoint old =
        folders->visualItemRect(folders->findItems(QStringLiteral("古い"), Qt::MatchExactly)[0]).center();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, old);
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, old);
    deeper = Lines(dialog, "fll");
    folders->setCurrentRow(0);  // ".."
    QTest::keyClick(folders, Qt::Key_Return);
    back = Lines(dialog, "fll");
    ClickLine(dialog, "fll", QStringLiteral("battle.mid"));
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  });
  EXPECT_EQ(chooser_.Run(dir_.path(), QStringLiteral("*.mid")),
            dir_.filePath(QStringLiteral("曲/battle.mid")));
  EXPECT_EQ(top, (QStringList{"..", "曲"}));
  EXPECT_EQ(inside, QStringList{"battle.mid"});
  EXPECT_TRUE(deeper.isEmpty());
  EXPECT_EQ(back, QStringList{"battle.mid"});
}

// The combo box's item data holds each drive's path. Switching to home must show that path in
// `lblFolder` and ".." followed by its subfolders. Switching back to "/" must list its folders
// with no "..".
TEST_F(FileOpenTest, ChangingTheDriveShowsItsFolders) {
  QString home;
  QStringList homeFolders;
  QStringList rootFolders;
  WhenShown([&](QDialog& dialog) {
    auto* drives = Child<QComboBox>(dialog, "dvl");
    // The temporary folder lies on the root drive.
    EXPECT_EQ(drives->currentData().toString(), QStringLiteral("/"));
    drives->setCurrentIndex(drives->findData(QDir::homePath()));
    home = Child<QLabel>(dialog, "lblFolder")->text();
    homeFolders = Lines(dialog, "drl");
    drives->setCurrentIndex(drives->findData(QStringLiteral("/")));
    rootFolders = Lines(dialog, "drl");
    Press(dialog, Qt::Key_Escape);
  });
  chooser_.Run(dir_.path(), QStringLiteral("*.mid"));
  // The expected listing is built with `QDir`: folders only, without "." and "..", and sorted by
  // name ignoring case, as the chooser is expected to sort them.
  const auto folders = [](const QString& path) {
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  };
  EXPECT_EQ(home, QDir::homePath());
  EXPECT_EQ(homeFolders, QStringList{".."} + folders(QDir::homePath()));
  EXPECT_EQ(rootFolders, folders(QStringLiteral("/"))) << "the root has no parent";
}

// The chooser is reused after a successful OK. Cancel after selecting a file, Esc, and closing
// must each still answer an empty string, so no earlier choice carries over.
TEST_F(FileOpenTest, CancelAfterAnEarlierChoiceReturnsNothing) {
  WhenShown([](QDialog& dialog) {
    ClickLine(dialog, "fll", QStringLiteral("town.mid"));
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
  });
  ASSERT_EQ(chooser_.Run(dir_.path(), QStringLiteral("*.mid")), dir_.filePath(QStringLiteral("town.mid")));

  WhenShown([](QDialog& dialog) {
    ClickLine(dialog, "fll", QStringLiteral("town.mid"));
    QTest::mouseClick(Child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
  });
  EXPECT_EQ(chooser_.Run(dir_.path(), QStringLiteral("*.mid")), QString());
  WhenShown([](QDialog& dialog) { Press(dialog, Qt::Key_Escape); });
  EXPECT_EQ(chooser_.Run(dir_.path(), QStringLiteral("*.mid")), QString());
  WhenShown([](QDialog& dialog) { dialog.close(); });
  EXPECT_EQ(chooser_.Run(dir_.path(), QStringLiteral("*.mid")), QString());
}

// With no file clicked and no name typed, OK has nothing to return and must leave the chooser
// open.
TEST_F(FileOpenTest, OkWithNoNameKeepsTheChooserOpen) {
  const auto closed = WhenShown(
      [](QDialog& dialog) { QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton); });
  chooser_.Run(dir_.path(), QStringLiteral("*.mid"));
  EXPECT_FALSE(*closed);
}

// Root and home come first, and there must be at least those two. Each entry is checked by prefix,
// so nothing under the listed system folders may appear.
TEST(FileOpen, DrivesAreRootHomeAndRealDisks) {
  const QStringList drives = DrivePaths();
  ASSERT_GE(drives.size(), 2);
  EXPECT_EQ(drives[0], QStringLiteral("/"));
  EXPECT_EQ(drives[1], QDir::homePath());
  for (const QString& drive : drives) {
    for (const char* system : {"/proc", "/sys", "/dev", "/run/user"}) {
      EXPECT_FALSE(drive.startsWith(QLatin1String(system))) << drive.toStdString();
    }
  }
}

// ------------------------------------------------------------------ rankings

TEST(RankDialog, ClosingKeysAndScrollKeys) {
  // Sixty lines make the list long enough that PageDown and Down have somewhere to move.
  RankingView view;
  for (int i = 1; i <= 60; ++i) view.lines.push_back("第" + std::to_string(i) + "位　ＡＬＩＣＥ");
  // Esc, Return and Backspace close the rankings. PageDown and Down must keep them open and move
  // the current row.
  const std::pair<Qt::Key, bool> cases[] = {{Qt::Key_Escape, true},
                                            {Qt::Key_Return, true},
                                            {Qt::Key_Backspace, true},
                                            {Qt::Key_PageDown, false},
                                            {Qt::Key_Down, false}};
  for (const auto& [key, closes] : cases) {
    RankDialog dialog(Hooks{});
    // `row` starts at -1, so a scroll key that never reached the list would fail the check below.
    int row = -1;
    const auto closed = WhenShown([&row, key](QDialog& shown) {
      Press(shown, key);
      // The row is read right after the key, while the dialog is still up.
      row = Child<QListWidget>(shown, "lstRanking")->currentRow();
    });
    dialog.Run(view);
    EXPECT_EQ(*closed, closes) << "Qt key " << key;
    if (!closes) {
      // Only the keys that keep the dialog open are checked for movement past row 0.
      EXPECT_GT(row, 0) << "Qt key " << key << " should scroll";
    }
  }
}

TEST(RankDialog, PressOnTheListCloses) {
  RankDialog dialog(Hooks{});
  const auto closed = WhenShown([](QDialog& shown) {
    // With no position given, the press lands at the viewport's centre. A bare press on the list
    // must close the dialog.
    QTest::mousePress(Child<QListWidget>(shown, "lstRanking")->viewport(), Qt::LeftButton);
  });
  // The view is brace-initialised as lines first, then the count string.
  dialog.Run(RankingView{{"一行"}, {}});
  EXPECT_TRUE(*closed);
}

// The count label is shown only when the count string is non-empty. Its text is the string
// converted with `Q`.
TEST(RankDialog, CountShowsOnlyForTheCollection) {
  // Each count is held as a `std::string`, so the empty case tests exactly `empty()` in the check
  // below.
  for (const std::string count : {"", "２３／５０"}) {
    RankDialog dialog(Hooks{});
    bool visible = false;
    QString text;
    WhenShown([&](QDialog& shown) {
      visible = Child<QLabel>(shown, "lblCount")->isVisible();
      text = Child<QLabel>(shown, "lblCount")->text();
      Press(shown, Qt::Key_Escape);
    });
    dialog.Run(RankingView{{"一行"}, count});
    EXPECT_EQ(visible, !count.empty());
    EXPECT_EQ(text, Q(count));
  }
}

}  // namespace
}  // namespace quorvath::ui
