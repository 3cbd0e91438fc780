// The game with its windows, as a player starts, walks the town menus and
// closes it. Set QUORVATH_SHOTS=DIR to keep a picture of every screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QStackedWidget>
#include <QTest>
#include <memory>

#include "../core/temp_dir.h"
#include "core/codec.h"
#include "core/data_files.h"
#include "core/file_io.h"
#include "core/instance_lock.h"
#include "core/party.h"
#include "core/roster_window.h"
#include "game_folder.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

class AppTest : public ::testing::Test {
 protected:
  // Writes real data files for the game to load: six characters with distinct classes, alternating
  // alignment, race bit 1 << (k - 1), HP 10k and AC 10 - k. Slot 5 sits on maze floor 3 and slot 6
  // is dead, which gives the roster its Out and Dead lines. Default master tables and the scene
  // music are written beside them.
  void SetUp() override {
    auto player = std::make_unique<PlayerTables>();
    const char* names[] = {"アリス", "ボルグ", "セシル", "ダナエ", "エルク", "フィン"};
    const Integer classes[] = {1, 4, 2, 8, 16, 1024};
    for (int k = 1; k <= 6; ++k) {
      Character& c = player->Roster[k];
      c.Id = k;
      c.Name = names[k - 1];
      c.Level = k * 3;
      c.Class = classes[k - 1];
      c.Alignment = static_cast<Integer>(k % 2 == 0 ? 2 : 1);
      c.Race = static_cast<Integer>(1 << (k - 1));
      c.HP = c.MaxHP = 10 * k;
      c.AC = c.BattleAC = 10 - k;
    }
    player->Roster[5].MazeFloor = 3;
    player->Roster[6].Status = kStatusDead;
    WriteFileAtomically(dir_ / "QEL1.DAT", EncodePlayerTables(*player));
    auto master = std::make_unique<MasterTables>();
    WriteFileAtomically(dir_ / "QEL2.DAT", EncodeMasterTables(*master));
    WriteSceneMusic(dir_.Path());
  }

  // skipTitle true goes straight to the main window, as AnArgumentSkipsTheTitle checks.
  StartOptions Options(bool skipTitle) { return TestStartOptions(dir_.Path(), skipTitle); }
  // Only the file name of the playing tune, so checks do not depend on the music folder's path.
  std::string Tune(GameApp& app) const { return std::filesystem::path(app.Music().CurrentTune()).filename(); }

  TempDir dir_;
  SilentPlayer player_;
};

TEST_F(AppTest, TitleThenCastleTown) {
  GameApp app(Options(false), player_);
  // On failure, Start returns false and the reason from Error is printed.
  ASSERT_TRUE(app.Start()) << app.Error();
  TitleWindow* title = app.Title();
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->isVisible());
  EXPECT_EQ(title->findChild<QLabel*>("Label1")->text(), "Ver.1.2.2");
  EXPECT_EQ(title->findChild<QLabel*>("lbl")->text(), "Quorvath Start");
  EXPECT_EQ(Tune(app), "scene1.mid");
  EXPECT_FALSE(app.Main()->isVisible()) << "the main window is loaded hidden";
  EXPECT_EQ(app.GetGame().Floor, -1);
  Shot(title, "title");

  // Space on the title shows the main window and switches to scene 2's tune.
  QTest::keyClick(title, Qt::Key_Space);
  EXPECT_TRUE(app.Main()->isVisible());
  EXPECT_EQ(Tune(app), "scene2.mid");
  EXPECT_EQ(app.Main()->windowTitle(), "dodezi");
  auto* castle = app.Main()->findChild<QListWidget*>("lstVerandil");
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(castle->currentRow(), 0);
  EXPECT_EQ(castle->item(0)->text(), "K)カ イ ー ナ の 酒 場");
  Shot(app.Main(), "castle_town");
  app.Main()->resize(1024, 768);
  Shot(app.Main(), "castle_town_large");

  // The party panel lists the members who can act first.
  Game& game = app.GetGame();
  // Members 1, 2 and 6 are put in town with party number 0. Member 6 is dead from SetUp, member 2
  // is now poisoned, and member 1 regenerates.
  for (int k : {1, 2, 6}) {
    game.Roster[k].MazeFloor = -1;
    game.Roster[k].PartyNo = 0;
  }
  game.Roster[2].Status = kStatusPoisoned;
  game.Roster[1].Regen = 1;
  RefreshParty(game, app.Ui());
  auto* party = app.Main()->findChild<QListWidget*>("lstParty");
  ASSERT_EQ(party->count(), 3);
  // Row 2 is フィン from slot 6, so the panel numbers its rows in order despite the gap in roster
  // slots.
  EXPECT_EQ(party->item(2)->text(), "３：フィン");
  // The third state label reads 死 for the dead member, and the first HP label gains a + for Regen.
  EXPECT_EQ(app.Main()->findChildren<QLabel*>("lblState")[2]->text(), "死");
  EXPECT_EQ(app.Main()->findChildren<QLabel*>("lblHP")[0]->text(), "10+");
  Shot(app.Main(), "castle_town_party");
}

TEST_F(AppTest, AnArgumentSkipsTheTitle) {
  GameApp app(Options(true), player_);
  ASSERT_TRUE(app.Start()) << app.Error();
  EXPECT_EQ(app.Title(), nullptr);
  EXPECT_TRUE(app.Main()->isVisible());
  EXPECT_EQ(Tune(app), "scene2.mid");
}

// The program itself puts the title up before it reads the data: a start
// timed to the first window has read and written nothing, while the main
// window, first without a title, comes up loaded. A damaged file found
// after the title is up still ends the start with the reason.
TEST_F(AppTest, TheProgramShowsTheTitleBeforeItLoads) {
  const auto config = dir_ / "config2";
  QString err;
  // Runs the real game binary offscreen with its config under config2, waiting up to 20 seconds.
  // It keeps standard error in err and returns the exit code, or -1 when the process did not exit
  // normally.
  const auto run = [&](const QStringList& args) {
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(QUORVATH_GAME_BINARY),
               QStringList{"--data-dir", QString::fromStdString(dir_.Path().string())} + args);
    EXPECT_TRUE(game.waitForFinished(20000));
    err = QString::fromUtf8(game.readAllStandardError());
    return game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -1;
  };
  // Kept to check that the runs below write nothing, and to make a damaged copy later.
  const std::string bytes = ReadWholeFile(dir_ / "QEL1.DAT");
  const auto written = std::filesystem::last_write_time(dir_ / "QEL1.DAT");

  // Stops at the first window. An absent config2 and an unchanged write time show that nothing was
  // loaded or saved by then.
  EXPECT_EQ(run({"--check-start=first-window"}), 0) << S(err);
  EXPECT_FALSE(std::filesystem::exists(config)) << "the data was read before the title came up";
  EXPECT_EQ(std::filesystem::last_write_time(dir_ / "QEL1.DAT"), written);

  // With skip, the first window is the main window, which comes up loaded, so config2 exists when
  // the run stops.
  EXPECT_EQ(run({"--check-start=first-window", "skip"}), 0) << S(err);
  EXPECT_TRUE(std::filesystem::exists(config)) << "the main window came up before the data was loaded";

  // Cutting one byte off damages QEL1.DAT. Plain --check-start runs through loading, exits 1
  // naming the file, and leaves it one byte short.
  WriteFileAtomically(dir_ / "QEL1.DAT", bytes.substr(0, bytes.size() - 1));
  EXPECT_EQ(run({"--check-start"}), 1);
  EXPECT_TRUE(err.contains(QStringLiteral("QEL1.DAT"))) << S(err);
  EXPECT_EQ(ReadWholeFile(dir_ / "QEL1.DAT").size(), bytes.size() - 1);
}

TEST_F(AppTest, UpgradeRunsOnlyWhenTheStoredVersionDiffers) {
  {
    GameApp app(Options(true), player_);
    ASSERT_TRUE(app.Start());
    // A fresh folder upgrades on first start, and item 12's name shows the upgraded data. A second
    // start on the same folder does not upgrade.
    EXPECT_TRUE(app.Upgraded());
    EXPECT_EQ(app.GetGame().Items[12].Name, "シューティングスター");
    app.Main()->close();
  }
  GameApp again(Options(true), player_);
  ASSERT_TRUE(again.Start());
  EXPECT_FALSE(again.Upgraded());
}

TEST_F(AppTest, ADamagedDataFileStopsStartUpAndWritesNothing) {
  const std::string bytes = ReadWholeFile(dir_ / "QEL1.DAT");
  WriteFileAtomically(dir_ / "QEL1.DAT", bytes.substr(0, bytes.size() - 1));
  GameApp app(Options(true), player_);
  EXPECT_FALSE(app.Start());
  EXPECT_NE(app.Error().find("QEL1.DAT"), std::string::npos) << app.Error();
  // The error also names bytes.size() - 4; a 1000-byte file cut to 999 would be reported with 996.
  EXPECT_NE(app.Error().find(std::to_string(bytes.size() - 4)), std::string::npos) << app.Error();
  EXPECT_EQ(ReadWholeFile(dir_ / "QEL1.DAT").size(), bytes.size() - 1);
  // No settings file was written, so the failed start saved nothing.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "config" / "settings.ini"));
}

TEST_F(AppTest, TownMenusAnswerTheirKeys) {
  GameApp app(Options(true), player_);
  ASSERT_TRUE(app.Start());
  MainWindow* main = app.Main();
  auto* castle = main->findChild<QListWidget*>("lstVerandil");
  // E in the castle town goes to the edge of town with scene 3's tune, and Esc there comes back.
  QTest::keyClick(castle, Qt::Key_E);
  EXPECT_EQ(main->CurrentPlace(), Place::kEdgeOfTown);
  EXPECT_EQ(Tune(app), "scene3.mid");
  Shot(main, "edge_of_town");
  auto* edge = main->findChild<QListWidget*>("lstEdgeOfTown");
  QTest::keyClick(edge, Qt::Key_Escape);
  EXPECT_EQ(main->CurrentPlace(), Place::kCastleTown);
  QTest::keyClick(castle, Qt::Key_I);
  EXPECT_EQ(main->CurrentPlace(), Place::kStarReading);
  EXPECT_EQ(Tune(app), "scene8.mid");
  Shot(main, "star_reading");

  // The level ranking opens over the main window.
  auto closed = WhenShown([](QDialog& d) {
    Shot(&d, "ranking");
    EXPECT_EQ(d.objectName(), "fdlgRank");
    Press(d, Qt::Key_Escape);
  });
  QTest::keyClick(main->findChild<QListWidget*>("lstRank"), Qt::Key_L);
  EXPECT_TRUE(*closed);
}

TEST_F(AppTest, RosterWindowLinesAndBack) {
  GameApp app(Options(true), player_);
  ASSERT_TRUE(app.Start());
  std::vector<std::string> lines;
  // Collects every line of the roster list before Esc closes it.
  auto closed = WhenShown([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), "frmCharacterList");
    auto* list = d.findChild<QListWidget*>("lstCharacter");
    for (int r = 0; r < list->count(); ++r) lines.push_back(S(list->item(r)->text()));
    d.resize(760, 360);
    Shot(&d, "roster");
    Press(d, Qt::Key_Escape);
  });
  // Backing out of the roster with Esc gives 0.
  EXPECT_EQ(PickRosterCharacter(app.GetGame(), app.Ui(), RosterMode::kView), 0);
  EXPECT_TRUE(*closed);
  // Six characters plus the R) back line.
  ASSERT_EQ(lines.size(), 7U);
  EXPECT_EQ(lines.back(), "Ｒ）戻る");
  // Row 4 is slot 5 on floor 3, shown as Out; row 5 is the dead slot 6.
  EXPECT_NE(lines[4].find("Ｏｕｔ"), std::string::npos) << lines[4];
  EXPECT_NE(lines[5].find("Ｄｅａｄ．"), std::string::npos) << lines[5];
}

TEST_F(AppTest, PlacementDefaultsAndRoundTrip) {
  {
    GameApp app(Options(true), player_);
    ASSERT_TRUE(app.Start());
    MainWindow* main = app.Main();
    // Sizes are kept in twips and converted with the screen's dpi. At 96 dpi a pixel is 15 twips,
    // so 9600 x 8400 twips is 640 x 560 pixels.
    const double dpi = ScreenDpi(main);
    // 640 x 560 at 96 dpi: the smallest size at which every screen fits.
    EXPECT_EQ(main->size(), QSize(TwipsToPixels(9600, dpi), TwipsToPixels(8400, dpi)));
    EXPECT_EQ(main->minimumSize(), main->size());
    main->resize(900, 700);
    main->move(40, 60);
    // Closing stores the placement in config/settings.ini.
    main->close();
  }
  SettingsStore settings(dir_ / "config" / "settings.ini");
  // Width is stored in twips: 900 pixels at 96 dpi would be 13500, well over 5000.
  EXPECT_GT(settings.GetNumber("dodezi", "Width", 0), 5000);
  GameApp again(Options(true), player_);
  ASSERT_TRUE(again.Start());
  EXPECT_EQ(again.Main()->size(), QSize(900, 700));
  again.Main()->close();

  // A placement stored smaller than the game can show opens at the minimum.
  SettingsStore small(dir_ / "config" / "settings.ini");
  // 5000 twips is below the minimum of 9600 x 8400, so the window opens at MinimumPixels.
  small.SetNumber("dodezi", "Width", 5000);
  small.SetNumber("dodezi", "Height", 5000);
  // Saved before the third app reads the file.
  small.Save();
  GameApp third(Options(true), player_);
  ASSERT_TRUE(third.Start());
  EXPECT_EQ(third.Main()->size(), third.Main()->MinimumPixels());
}

TEST_F(AppTest, ClosingInTownBreaksUpThePartyAndSaves) {
  GameApp app(Options(true), player_);
  ASSERT_TRUE(app.Start());
  Game& game = app.GetGame();
  // Member 1 is in town and in the party list; member 2 is in town without a party entry. Closing
  // in town sends both back to MazeFloor 0.
  game.Roster[1].MazeFloor = -1;
  game.Roster[1].PartyNo = 0;
  game.Party[1] = 1;
  game.PartyCount = 1;
  game.Roster[2].MazeFloor = -1;  // added in the tavern but not in the party list
  app.Main()->close();
  auto saved = std::make_unique<PlayerTables>();
  DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
  EXPECT_EQ(saved->Roster[1].MazeFloor, 0);
  EXPECT_EQ(saved->Roster[2].MazeFloor, 0);
  EXPECT_EQ(saved->Roster[5].MazeFloor, 3) << "a party left in the maze stays there";
}

TEST_F(AppTest, ClosingInTheMazeLeavesThePartyStanding) {
  GameApp app(Options(true), player_);
  ASSERT_TRUE(app.Start());
  Game& game = app.GetGame();
  // Floor 4 at 7, 9: closing in the maze saves each member's position and party number instead of
  // breaking up the party.
  game.Floor = 4;
  game.PosX = 7;
  game.PosY = 9;
  game.Roster[1].MazeFloor = 4;
  game.Roster[1].PartyNo = 2;
  game.Party[1] = 1;
  game.PartyCount = 1;
  // While the battle commands are shown, the close is refused and the window stays up.
  app.Main()->SetBattleCommandsShown(true);
  app.Main()->close();
  EXPECT_TRUE(app.Main()->isVisible()) << "no closing while the battle commands are up";
  app.Main()->SetBattleCommandsShown(false);
  app.Main()->close();
  auto saved = std::make_unique<PlayerTables>();
  DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
  EXPECT_EQ(saved->Roster[1].MazeFloor, 4);
  EXPECT_EQ(saved->Roster[1].MazeX, 7);
  EXPECT_EQ(saved->Roster[1].MazeY, 9);
  EXPECT_EQ(saved->Roster[1].PartyNo, 2);
}

// A second game on the same folder leaves at once and touches no file.
TEST_F(AppTest, SecondStartIsRefused) {
  // Holding the lock in this process makes the second game find the folder in use.
  InstanceLock first(dir_.Path());
  ASSERT_TRUE(first.Held());
  const auto before = std::filesystem::last_write_time(dir_ / "QEL1.DAT");
  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // A separate config folder; its absence afterwards shows the second game saved nothing.
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((dir_ / "config2").string()));
  second.setProcessEnvironment(env);
  second.start(QStringLiteral(QUORVATH_GAME_BINARY),
               {"--data-dir", QString::fromStdString(dir_.Path().string()), "skip"});
  ASSERT_TRUE(second.waitForFinished(10000));
  // Exit code 1 for the refused start.
  EXPECT_EQ(second.exitCode(), 1);
  EXPECT_EQ(std::filesystem::last_write_time(dir_ / "QEL1.DAT"), before);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "config2"));
}

// Where the lock cannot be taken (here a folder of its name) the game does
// not run unguarded: it says why, on standard error and in a box, and
// touches no file.
TEST_F(AppTest, NoLockNoGame) {
  // A directory under the lock file's name makes taking the lock fail.
  std::filesystem::create_directory(dir_ / InstanceLock::kFileName);
  const auto before = std::filesystem::last_write_time(dir_ / "QEL1.DAT");
  QProcess game;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((dir_ / "config2").string()));
  game.setProcessEnvironment(env);
  game.start(QStringLiteral(QUORVATH_GAME_BINARY),
             {"--data-dir", QString::fromStdString(dir_.Path().string()), "skip"});
  ASSERT_TRUE(game.waitForStarted(10000));
  QString err;
  // Reads standard error in 100 ms steps, about 10 seconds at most, until the refusal phrase
  // appears.
  for (int waited = 0; waited < 100 && !err.contains(QStringLiteral("起動できません")); ++waited) {
    game.waitForReadyRead(100);
    err += QString::fromUtf8(game.readAllStandardError());
  }
  EXPECT_TRUE(err.contains(QStringLiteral("ロックファイルを作れないため起動できません"))) << S(err);
  EXPECT_TRUE(err.contains(QString::fromStdString(InstanceLock::kFileName))) << S(err);
  // The box waits for the player; the exit that follows is checked by the
  // other refusals. It must not have ended as a game that ran.
  if (game.state() == QProcess::NotRunning) {
    EXPECT_NE(game.exitCode(), 0);
  } else {
    game.kill();
    game.waitForFinished(10000);
  }
  EXPECT_EQ(std::filesystem::last_write_time(dir_ / "QEL1.DAT"), before);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "config2"));
}

// A failed first save must not record the upgrade as done: the start stops
// with the reason, and the next start upgrades.
TEST_F(AppTest, AFailedUpgradeSaveIsTriedAgainAtTheNextStart) {
  // A non-empty directory named QEL1.DAT.tmp makes the first save of QEL1.DAT fail.
  std::filesystem::create_directories(dir_ / "QEL1.DAT.tmp" / "in-the-way");
  {
    GameApp app(Options(true), player_);
    EXPECT_FALSE(app.Start());
    EXPECT_NE(app.Error().find("QEL1.DAT"), std::string::npos) << app.Error();
  }
  // The stored version still differs, so the upgrade is still pending.
  EXPECT_TRUE(DataVersionDiffers(SettingsStore(dir_ / "config" / "settings.ini")));
  // Removing the obstacle lets the next start upgrade and record the version.
  std::filesystem::remove_all(dir_ / "QEL1.DAT.tmp");
  GameApp again(Options(true), player_);
  ASSERT_TRUE(again.Start()) << again.Error();
  EXPECT_TRUE(again.Upgraded());
  EXPECT_FALSE(DataVersionDiffers(SettingsStore(dir_ / "config" / "settings.ini")));
}

}  // namespace
}  // namespace quorvath::ui

namespace quorvath::ui {
namespace {

// The party panel answers "who?" with a number key, Enter or a click, and
// Esc backs out; it is disabled again afterwards.
TEST_F(AppTest, PartyPanelAnswersWhichMember) {
  GameApp app(Options(true), player_);
  ASSERT_TRUE(app.Start());
  Game& game = app.GetGame();
  // Members 1, 3 and 4 are put in town, so the panel lists three members.
  for (int k : {1, 3, 4}) game.Roster[k].MazeFloor = -1;
  RefreshParty(game, app.Ui());
  auto* panel = app.Main()->findChild<QListWidget*>("lstParty");
  const std::pair<Qt::Key, int> cases[] = {
      {Qt::Key_2, 3}, {Qt::Key_Escape, -1}, {Qt::Key_Return, 1}, {Qt::Key_6, 4}, {Qt::Key_9, -1}};
  for (const auto& [key, expected] : cases) {
    // Queued on a zero timer so the key arrives while ChoosePartyMember is waiting for an answer.
    QTimer::singleShot(0, [panel, key = key] {
      QTest::keyClick(panel, key);
      if (key == Qt::Key_9) QTest::keyClick(panel, Qt::Key_Escape);  // 9 is no member's number
    });
    EXPECT_EQ(app.Ui().ChoosePartyMember(), expected) << key;
    // After every answer, including Esc, the panel is disabled again.
    EXPECT_FALSE(panel->isEnabled());
  }
}

}  // namespace
}  // namespace quorvath::ui
