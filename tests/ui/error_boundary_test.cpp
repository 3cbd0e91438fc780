// The boundary between the windows and the rules: whatever the rules throw,
// the game goes on from where it was before the failed action, the player is
// told, and the last save stays as it was.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <memory>
#include <stdexcept>

#include "../core/temp_dir.h"
#include "core/codec.h"
#include "core/data_files.h"
#include "core/file_io.h"
#include "game_folder.h"
#include "sound/music_player.h"
#include "ui/game_app.h"
#include "ui/style.h"
#include "ui_test_support.h"

namespace quorvath::ui {
namespace {

using quorvath::testing::TempDir;

struct Failure {
  const char* name;
  std::function<void(Game&)> fail;  // runs after the rules changed the game
  const char* title;                // of the message the player sees
  const char* says;                 // part of its text
};

void PrintTo(const Failure& f, std::ostream* out) { *out << f.name; }

class ErrorBoundaryTest : public ::testing::TestWithParam<Failure> {
 protected:
  void SetUp() override {
    auto player = std::make_unique<PlayerTables>();
    player->Roster[1].Id = 1;
    player->Roster[1].Name = "アリス";
    player->Roster[1].Gold = 500;
    WriteFileAtomically(dir_ / "QEL1.DAT", EncodePlayerTables(*player));
    auto master = std::make_unique<MasterTables>();
    WriteFileAtomically(dir_ / "QEL2.DAT", EncodeMasterTables(*master));
    WriteSceneMusic(dir_.Path());
  }

  TempDir dir_;
  SilentPlayer player_;
};

TEST_P(ErrorBoundaryTest, TheGameGoesBackToBeforeTheActionAndSaysWhy) {
  const Failure& f = GetParam();
  GameApp app(TestStartOptions(dir_.Path()), player_);
  ASSERT_TRUE(app.Start()) << app.Error();
  Game& game = app.GetGame();
  const std::string before = ReadWholeFile(dir_ / "QEL1.DAT");

  QString title;
  QString text;
  auto closed = WhenShown([&](QDialog& d) {
    title = d.findChild<QGroupBox*>("fraInpBox")->title();
    text = d.findChild<QLabel*>("lblMsg")->text();
    Press(d, Qt::Key_Return);
  });
  ::testing::internal::CaptureStderr();
  const bool done = app.Ui().Guarded([&] {
    game.Roster[1].Gold = 100;
    game.Floor = 3;
    f.fail(game);
  });
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_FALSE(done);
  EXPECT_TRUE(*closed);
  EXPECT_EQ(S(title), f.title);
  EXPECT_NE(S(text).find(f.says), std::string::npos) << S(text);
  EXPECT_NE(log.find(f.says), std::string::npos) << log;
  EXPECT_EQ(game.Roster[1].Gold, 500) << "half an action is undone";
  EXPECT_EQ(game.Floor, -1);
  EXPECT_EQ(ReadWholeFile(dir_ / "QEL1.DAT"), before) << "the last save stays";

  // Play goes on: the next action works and saves.
  std::filesystem::remove_all(dir_ / "QEL1.DAT.tmp");
  EXPECT_TRUE(app.Ui().Guarded([&] {
    game.Roster[1].Gold = 450;
    SaveGameData(game);
  }));
  auto saved = std::make_unique<PlayerTables>();
  DecodePlayerTables(ReadWholeFile(dir_ / "QEL1.DAT"), *saved);
  EXPECT_EQ(saved->Roster[1].Gold, 450);
  app.Main()->close();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorBoundaryTest,
    ::testing::Values(
        // A damaged record read with .at().
        Failure{"OutOfRange", [](Game& g) { (void)g.Roster.at(60); }, "内部エラー", "内部エラー"},
        Failure{"NotAnException", [](Game&) { throw 7; }, "内部エラー", "不明な例外"},
        // The save at the end of an action fails: the action did not happen.
        Failure{"SaveFails",
                [](Game& g) {
                  std::filesystem::create_directory(g.DataDir / "QEL1.DAT.tmp");
                  SaveGameData(g);
                },
                "エラー", "QEL1.DAT"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvath::ui
