/*
 * Tests SettingsDraft, a working copy of the scene tune paths and of the pictures for defeated
 * monsters. It is built from a SceneMusic, a game and the parsed QEL.ini, and Save writes it back.
 * The fixture writes a settings file that holds a comment line, a BGM key outside the 19 scene
 * keys, a picture section and an unrelated section, loads the music from that file, and names
 * monsters so that only the defeated ones are offered. The tests check that Save rewrites the
 * draft's keys, keeps everything else in the file and updates the SceneMusic paths without
 * restarting anything. They also check that when Save throws DataFileError, neither the file nor
 * the music changes.
 */
#include "sound/settings_draft.h"

#include <gtest/gtest.h>

#include <memory>

#include "../core/temp_dir.h"
#include "core/codec.h"
#include "core/file_io.h"

namespace quorvath {
namespace {

using testing::TempDir;

class SettingsDraftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileAtomically(Ini(),
                        "; the player's own notes\n"
                        "[ＢＧＭ]\n"
                        "城下=/music/town.mid\n"
                        "ボス３=/music/secret.mid\n"
                        "[画像]\n"
                        "スライム=slime.png\n"
                        "[ツール]\n"
                        "editor=vim\n");
    music_.LoadBGMSettings(dir_.Path());
    game_->Monsters[1].Name = "スライム";
    game_->Monsters[1].Defeated = 3;
    game_->Monsters[2].Name = "オーク";  // never defeated: not offered
    // A name containing '=' checks that the picture key is stored whole and not split at the sign.
    game_->Monsters[4].Name = "A=B";
    game_->Monsters[4].Defeated = 1;
  }
  std::filesystem::path Ini() const { return dir_ / "QEL.ini"; }
  // Each draft rereads the file, so a test sees what an earlier Save wrote.
  SettingsDraft Draft() const { return SettingsDraft(music_, *game_, IniFile::Load(Ini())); }

  TempDir dir_;
  SilentPlayer player_;
  SceneMusic music_{player_};
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
};

TEST_F(SettingsDraftTest, TheWorkingCopiesStartFromTheSettings) {
  const SettingsDraft draft = Draft();
  EXPECT_EQ(draft.ScenePath(2), "/music/town.mid");
  EXPECT_EQ(draft.ScenePath(1), "");
  // Only the two defeated monsters are offered, in roster order; monster 2 has a name but no
  // defeats.
  ASSERT_EQ(draft.Monsters().size(), 2U);
  EXPECT_EQ(draft.Monsters()[0].name, "スライム");
  EXPECT_EQ(draft.Monsters()[0].picture, "slime.png");
  EXPECT_EQ(draft.Monsters()[1].name, "A=B");
  EXPECT_EQ(SceneDisplayName(2), "城下町");
  EXPECT_EQ(SceneDisplayName(10), "迷宮1");
}

TEST_F(SettingsDraftTest, SaveWritesTheKeysAndKeepsEverythingElse) {
  SettingsDraft draft = Draft();
  draft.SetScenePath(2, "/music/castle.mid");
  draft.SetScenePath(10, "/music/maze one.mid");
  draft.SetPicture(1, "/pictures/ab.png");
  draft.Save(music_, Ini());

  const IniFile ini = IniFile::Load(Ini());
  EXPECT_EQ(ini.Get("ＢＧＭ", "城下"), "/music/castle.mid");
  EXPECT_EQ(ini.Get("ＢＧＭ", "迷宮１"), "/music/maze one.mid");
  EXPECT_EQ(ini.Get("ＢＧＭ", "ボス３"), "/music/secret.mid");
  EXPECT_EQ(ini.Keys("ＢＧＭ").size(), 20U);  // the 19 scenes and the player's own
  EXPECT_EQ(ini.Get("画像", "スライム"), "slime.png");
  EXPECT_EQ(ini.Get("画像", "A=B"), "/pictures/ab.png");
  EXPECT_EQ(ini.Get("画像", "A"), "");
  EXPECT_EQ(ini.Get("ツール", "editor"), "vim");
  EXPECT_EQ(ini.Text().rfind("; the player's own notes\n", 0), 0U);
  EXPECT_EQ(music_.Path(2), "/music/castle.mid");
  EXPECT_EQ(music_.CurrentTune(), "") << "nothing is restarted";
}

TEST_F(SettingsDraftTest, AnEmptiedPathIsWrittenEmptyAndPlaysSilence) {
  SettingsDraft draft = Draft();
  music_.PlayBGM(2);
  draft.SetScenePath(2, "");
  draft.Save(music_, Ini());
  music_.PlayBGM(2);
  EXPECT_EQ(music_.CurrentTune(), "");
  EXPECT_EQ(IniFile::Load(Ini()).Get("ＢＧＭ", "城下"), "");
  // The emptied key stays in the file with an empty value; it is not dropped.
  EXPECT_NE(ReadWholeFile(Ini()).find("城下=\n"), std::string::npos);
}

TEST_F(SettingsDraftTest, AFailedWriteChangesNeitherTheFileNorTheMusic) {
  const std::string before = ReadWholeFile(Ini());
  SettingsDraft draft = Draft();
  draft.SetScenePath(2, "/music/castle.mid");
  struct Case {
    const char* what;
    std::filesystem::path path;
  };
  // A plain file named "blocked" prevents a folder from being made beneath it, and a folder named
  // QEL.ini cannot be read as a file. These give the two failing paths below.
  WriteFileAtomically(dir_ / "blocked", "x");
  std::filesystem::create_directories(dir_ / "folder" / "QEL.ini");
  const Case cases[] = {
      {"a folder that cannot be made", dir_ / "blocked" / "QEL.ini"},
      {"a settings file that cannot be read", dir_ / "folder" / "QEL.ini"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(draft.Save(music_, c.path), DataFileError) << c.what;
    EXPECT_EQ(music_.Path(2), "/music/town.mid") << c.what;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder" / "QEL.ini"));
  // A newline inside a path makes even a write to the real file throw. The earlier change to scene
  // 2 is then not applied either.
  draft.SetScenePath(3, "/music/two\nlines.mid");
  EXPECT_THROW(draft.Save(music_, Ini()), DataFileError);
  EXPECT_EQ(ReadWholeFile(Ini()), before);
  EXPECT_EQ(music_.Path(2), "/music/town.mid");
}

// Entries 0 and 2 share the name スライム. Whichever of them the player edits, the single saved
// picture is that edit.
TEST_F(SettingsDraftTest, TwoMonstersOfOneNameKeepThePictureThePlayerChose) {
  game_->Monsters[9].Name = "スライム";
  game_->Monsters[9].Defeated = 1;
  for (const int changed : {0, 2}) {
    SettingsDraft draft = Draft();
    ASSERT_EQ(draft.Monsters().size(), 3U);
    draft.SetPicture(changed, "new" + std::to_string(changed) + ".png");
    draft.Save(music_, Ini());
    EXPECT_EQ(IniFile::Load(Ini()).Get("画像", "スライム"), "new" + std::to_string(changed) + ".png");
  }
}

}  // namespace
}  // namespace quorvath
