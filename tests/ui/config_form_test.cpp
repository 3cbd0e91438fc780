// The settings form from the edge of town: the real form, its file chooser
// and QEL.ini on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "../core/temp_dir.h"
#include "core/codec.h"
#include "core/file_io.h"
#include "game_folder.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

// Fixture: writes a player file with three named monsters, an empty master file and the scene
// tunes, adds the player's own lines to QEL.ini, fills a tunes folder, then starts the game at
// 1024x768 and presses E on lstVerandil so the edge-of-town list is ready for F.
class ConfigFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto player = std::make_unique<PlayerTables>();
    player->Monsters[3].Name = "スライム";
    player->Monsters[3].Defeated = 2;
    player->Monsters[4].Name = "ドラゴン";  // never met
    // A bracketed name is later stored as a key under [画像], where it must not be taken for a
    // section header.
    player->Monsters[8].Name = "[影]";
    player->Monsters[8].Defeated = 1;
    WriteFileAtomically(dir_ / "QEL1.DAT", EncodePlayerTables(*player));
    auto master = std::make_unique<MasterTables>();
    WriteFileAtomically(dir_ / "QEL2.DAT", EncodeMasterTables(*master));
    WriteSceneMusic(dir_.Path());
    {
      // The player's own lines stay where they are.
      std::string ini = ReadWholeFile(Ini());
      // Whatever WriteSceneMusic put in QEL.ini is wrapped between a leading comment line and two
      // more sections; the OK test expects all three to survive a save, and txtName shows the
      // slime's picture from here.
      ini = "; my tunes\n" + ini + "[画像]\nスライム=pictures/slime.png\n\n[メモ]\nx=1\n";
      WriteFileAtomically(Ini(), ini);
    }
    std::filesystem::create_directories(dir_ / "tunes");
    // notes.txt and shadow.png sit beside castle.mid so the chooser's listing can show that only
    // the MIDI file is offered.
    WriteFileAtomically(dir_ / "tunes" / "castle.mid", "MThd");
    WriteFileAtomically(dir_ / "tunes" / "notes.txt", "");
    WriteFileAtomically(dir_ / "tunes" / "shadow.png", "");

    app_ = std::make_unique<GameApp>(TestStartOptions(dir_.Path()), player_);
    ASSERT_TRUE(app_->Start()) << app_->Error();
    main_ = app_->Main();
    main_->resize(1024, 768);
    QApplication::setActiveWindow(main_);
    QTest::keyClick(main_->findChild<QListWidget*>("lstVerandil"), Qt::Key_E);
  }
  void TearDown() override {
    // main_ stays null when Start failed, since the assertion returns before it is set.
    if (main_ != nullptr) main_->close();
  }
  std::filesystem::path Ini() const { return dir_ / "QEL.ini"; }
  // Opens the form with F and runs `work` on it while it is up.
  void WithForm(std::function<void(QDialog&)> work) {
    // Armed before F is pressed, because the form runs inside that key press; the returned flag is
    // read once the press returns.
    auto done = WhenShown(std::move(work));
    QTest::keyClick(main_->findChild<QListWidget*>("lstEdgeOfTown"), Qt::Key_F);
    EXPECT_TRUE(*done) << "the form closed";
  }
  // Picks `name` in the folder the chooser opens at, the way a player would.
  static std::shared_ptr<bool> ChooseInTunes(const char* name, std::vector<QString>* listed = nullptr) {
    // The chooser opens from a button inside the form, so callers arm this before clicking;
    // `listed` gathers the fll rows before the name is typed and OK is clicked.
    return WhenShown([name, listed](QDialog& chooser) {
      EXPECT_EQ(chooser.objectName(), "frmFileOpen");
      auto* files = Child<QListWidget>(chooser, "fll");
      if (listed != nullptr) {
        for (int r = 0; r < files->count(); ++r) listed->push_back(files->item(r)->text());
      }
      Child<QLineEdit>(chooser, "txtFile")->setText(QString::fromUtf8(name));
      Shot(&chooser, "config_file_chooser");
      QTest::mouseClick(Child<QPushButton>(chooser, "cmdOK"), Qt::LeftButton);
    });
  }

  TempDir dir_;
  SilentPlayer player_;
  std::unique_ptr<GameApp> app_;
  MainWindow* main_ = nullptr;
};

TEST_F(ConfigFormTest, TheFormShowsTheScenesAndTheMonstersMet) {
  WithForm([&](QDialog& form) {
    EXPECT_EQ(form.objectName(), "frmConfig");
    EXPECT_EQ(form.windowTitle(), "設定");
    auto* scenes = Child<QComboBox>(form, "cboBGM");
    // Row 0 is the title and row 1 the castle town; the last row, 18, carries 19 as its data.
    ASSERT_EQ(scenes->count(), 19);
    EXPECT_EQ(scenes->itemText(1), "城下町");
    EXPECT_EQ(scenes->itemText(9), "迷宮1");
    EXPECT_EQ(scenes->itemData(18).toInt(), 19);
    // The box starts on row 0's tune, the scene1.mid that WriteSceneMusic leaves in the folder.
    EXPECT_EQ(Child<QLineEdit>(form, "txtFile")->text(), Q((dir_ / "scene1.mid").string()));
    auto* monsters = Child<QListWidget>(form, "lst");
    // Only monsters with a Defeated count are listed, so ドラゴン stays out.
    ASSERT_EQ(monsters->count(), 2);
    EXPECT_EQ(monsters->item(0)->text(), "スライム");
    EXPECT_EQ(monsters->item(1)->text(), "[影]");
    // The first row is current, so the box shows the slime's [画像] entry written in SetUp.
    EXPECT_EQ(Child<QLineEdit>(form, "txtName")->text(), "pictures/slime.png");
    EXPECT_EQ(Child<QPushButton>(form, "cmdBGMFile")->text(), "参照(&B)");
    EXPECT_EQ(Child<QPushButton>(form, "cmdFile")->text(), "参照(&R)");
    EXPECT_EQ(Child<QPushButton>(form, "cmdCancel")->text(), "キャンセル");
    QStringList labels;
    for (auto* label : form.findChildren<QLabel*>()) labels << label->text();
    for (const char* text : {"ＢＧＭの選択(&B)", "ファイル名(&F)", "ここだけマウスオペレーションですまん(^^;",
                             "ファイル名(&M)", "画像(&P)"}) {
      EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    }
    // The keyboard walks the form in its order.
    EXPECT_EQ(form.focusWidget(), scenes);
    QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.focusWidget()->objectName(), "txtFile");
    Shot(&form, "config_form");
    QTest::keyClick(form.focusWidget(), Qt::Key_Escape);
  });
}

TEST_F(ConfigFormTest, CancelAfterChoosingFilesWritesNothing) {
  // A whole-file snapshot: Cancel must leave every byte of QEL.ini as it was.
  const std::string before = ReadWholeFile(Ini());
  WithForm([&](QDialog& form) {
    Child<QComboBox>(form, "cboBGM")->setCurrentIndex(1);
    auto chosen = ChooseInTunes("castle.mid");
    QTest::mouseClick(Child<QPushButton>(form, "cmdBGMFile"), Qt::LeftButton);
    EXPECT_TRUE(*chosen);
    // The typed name is joined to the folder the chooser opened in, dir_, where scene2.mid lives,
    // not to the tunes folder.
    EXPECT_EQ(Child<QLineEdit>(form, "txtFile")->text(), Q((dir_ / "castle.mid").string()))
        << "the chooser opens where the scene's tune is";
    Child<QLineEdit>(form, "txtName")->setText("x.png");
    QTest::mouseClick(Child<QPushButton>(form, "cmdCancel"), Qt::LeftButton);
  });
  EXPECT_EQ(ReadWholeFile(Ini()), before);
  // Row 1 is scene 2 in the music player; after Cancel it still points at scene2.mid.
  EXPECT_EQ(app_->Music().Path(2), (dir_ / "scene2.mid").string());
}

TEST_F(ConfigFormTest, OkWritesTheCastleTownUnderItsKeyAndKeepsTheRest) {
  // The tunes folder is where the castle town's tune now lives, so the
  // chooser opens there.
  app_->Music().SetPath(2, (dir_ / "tunes" / "old.mid").string());
  std::vector<QString> listed;
  WithForm([&](QDialog& form) {
    Child<QComboBox>(form, "cboBGM")->setCurrentIndex(1);
    auto chosen = ChooseInTunes("castle.mid", &listed);
    QTest::mouseClick(Child<QPushButton>(form, "cmdBGMFile"), Qt::LeftButton);
    EXPECT_TRUE(*chosen);
    // The title's box emptied by hand: silence.
    auto* scenes = Child<QComboBox>(form, "cboBGM");
    // Row 0, the title: its box is emptied with Delete, which the checks below expect saved as an
    // empty value that plays silence.
    scenes->setCurrentIndex(0);
    auto* box = Child<QLineEdit>(form, "txtFile");
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    // A picture for the monster whose name looks like a section.
    Child<QListWidget>(form, "lst")->setCurrentRow(1);
    auto* picture = Child<QLineEdit>(form, "txtName");
    picture->setText(Q((dir_ / "tunes" / "old.mid").string()));  // the chooser starts beside it
    auto pictured = ChooseInTunes("shadow.png");
    QTest::mouseClick(Child<QPushButton>(form, "cmdFile"), Qt::LeftButton);
    EXPECT_TRUE(*pictured);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);  // Enter is OK
  });
  // notes.txt and shadow.png are in the folder too, yet only castle.mid is listed.
  EXPECT_EQ(listed, std::vector<QString>{QStringLiteral("castle.mid")}) << "only MIDI files are offered";
  const IniFile ini = IniFile::Load(Ini());
  // The castle town is written under 城下, not under the combo's text 城下町.
  EXPECT_EQ(ini.Get("ＢＧＭ", "城下"), (dir_ / "tunes" / "castle.mid").string());
  EXPECT_EQ(ini.Get("ＢＧＭ", "城下町"), "");
  EXPECT_EQ(ini.Get("ＢＧＭ", "タイトル"), "");
  // A scene nobody touched keeps the path it already had.
  EXPECT_EQ(ini.Get("ＢＧＭ", "迷宮１"), (dir_ / "scene10.mid").string());
  EXPECT_EQ(ini.Get("画像", "スライム"), "pictures/slime.png");
  // The bracketed name stays a key, so Sections lists only three sections.
  EXPECT_EQ(ini.Get("画像", "[影]"), (dir_ / "tunes" / "shadow.png").string());
  EXPECT_EQ(ini.Get("メモ", "x"), "1");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"ＢＧＭ", "画像", "メモ"}));
  // The player's leading comment line is still at the very start of the file.
  EXPECT_EQ(ReadWholeFile(Ini()).rfind("; my tunes\n", 0), 0U);
  EXPECT_EQ(app_->Music().Path(2), (dir_ / "tunes" / "castle.mid").string());
  // Scene 1 is the title, whose emptied path leaves no current tune.
  app_->Music().PlayBGM(1);
  EXPECT_EQ(app_->Music().CurrentTune(), "") << "an emptied path plays silence";
}

TEST_F(ConfigFormTest, AFailedWriteIsToldAndChangesNothing) {
  const std::string before = ReadWholeFile(Ini());
  // The data folder turns read-only under the game's feet: QEL.ini becomes
  // a folder the write cannot replace.
  std::filesystem::rename(Ini(), dir_ / "saved.ini");
  // A non-empty folder now stands at QEL.ini's path.
  std::filesystem::create_directories(Ini() / "inside");
  WithForm([&](QDialog& form) {
    Child<QComboBox>(form, "cboBGM")->setCurrentIndex(1);
    Child<QLineEdit>(form, "txtFile")->setText("typed.mid");
    auto told = WhenShown([](QDialog& box) {
      // The message must begin with the failure line and a newline; Enter dismisses it.
      EXPECT_TRUE(Child<QLabel>(box, "lblMsg")->text().startsWith("設定を保存できませんでした\n"));
      Press(box, Qt::Key_Return);
    });
    QTest::mouseClick(Child<QPushButton>(form, "cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(*told);
    EXPECT_TRUE(form.isVisible()) << "the form stays for another try or Cancel";
    QTest::mouseClick(Child<QPushButton>(form, "cmdCancel"), Qt::LeftButton);
  });
  // The failed write leaves scene 2's tune in memory as it was, the folder in place and the
  // moved-away copy byte for byte the same.
  EXPECT_EQ(app_->Music().Path(2), (dir_ / "scene2.mid").string());
  EXPECT_TRUE(std::filesystem::is_directory(Ini()));
  EXPECT_EQ(ReadWholeFile(dir_ / "saved.ini"), before);
}

}  // namespace
}  // namespace quorvath::ui
