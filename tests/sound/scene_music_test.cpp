#include "sound/scene_music.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../core/temp_dir.h"
#include "core/cp932.h"

namespace quorvath {
namespace {

using testing::TempDir;
using Calls = std::vector<std::string>;

// A music device that writes down every command it is given. A tune counts
// as open after a successful Open until Close; `atEnd` says whether the open
// tune has played through.
class RecordingPlayer : public MusicPlayer {
 public:
  void Stop() override { calls.push_back("Stop"); }
  void Close() override {
    calls.push_back("Close");
    // Clearing `open` makes IsStopped answer false after Close, so CheckBGM never replays a closed
    // tune.
    open = false;
  }
  bool Open(const std::string& path) override {
    calls.push_back("Open " + path);
    // `open` follows `opens`, so a refused Open leaves nothing open even when a tune was open
    // before. `atEnd` is reset so that a freshly opened tune has not yet played through.
    open = opens;
    atEnd = false;
    return opens;
  }
  void Play() override { calls.push_back("Play"); }
  void PlayFromStart() override {
    calls.push_back("PlayFromStart");
    // Starting over clears the end flag, which is why the check after a replay sees only
    // IsStopped.
    atEnd = false;
  }
  bool IsStopped() const override {
    // IsStopped is const but still logs its call, which is why `calls` is mutable.
    calls.push_back("IsStopped");
    // The device reports stopped only while a tune is open and has played through: with open false
    // and atEnd true, it answers false.
    return open && atEnd;
  }

  // Returns the calls so far and starts a fresh log.
  Calls Take() { return std::exchange(calls, {}); }

  mutable Calls calls;
  // Set this to false to make every Open fail.
  bool opens = true;
  bool open = false;
  bool atEnd = false;
};

class SceneMusicTest : public ::testing::Test {
 protected:
  // Only scenes 1 and 2 get a path, so scenes 0, 3, 51 and -1 stand for silence in the steps
  // below.
  void SetUp() override {
    music_.SetPath(1, "/music/title.mid");
    music_.SetPath(2, "/music/castle town.mid");
  }
  RecordingPlayer player_;
  // Declared after player_, so the device is constructed before SceneMusic takes it.
  SceneMusic music_{player_};
};

TEST_F(SceneMusicTest, EachRequestStartsTheTuneFromItsBeginning) {
  struct Step {
    const char* what;
    int scene;
    Calls calls;
    const char* tune;
  };
  // The log shows one Stop/Close pair when the requested tune equals the current one and two pairs
  // when it differs, whether the new tune is a path or silence. For example, scene 0 after scene 3
  // (both silent) logs one pair, and scene 1 after it logs two.
  const Step steps[] = {
      {"first tune",
       1,
       {"Stop", "Close", "Stop", "Close", "Open /music/title.mid", "Play"},
       "/music/title.mid"},
      {"same scene again restarts it",
       1,
       {"Stop", "Close", "Open /music/title.mid", "Play"},
       "/music/title.mid"},
      {"another scene, path with spaces kept whole",
       2,
       {"Stop", "Close", "Stop", "Close", "Open /music/castle town.mid", "Play"},
       "/music/castle town.mid"},
      {"a scene with no tune stops and closes", 3, {"Stop", "Close", "Stop", "Close"}, ""},
      {"silence again still stops", 0, {"Stop", "Close"}, ""},
      {"out of range is silence", 51, {"Stop", "Close"}, ""},
      {"back to music",
       1,
       {"Stop", "Close", "Stop", "Close", "Open /music/title.mid", "Play"},
       "/music/title.mid"},
      {"below range is silence too", -1, {"Stop", "Close", "Stop", "Close"}, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Each step takes the log afresh, so each expected list covers that one request only.
    music_.PlayBGM(step.scene);
    EXPECT_EQ(player_.Take(), step.calls);
    EXPECT_EQ(music_.CurrentTune(), step.tune);
  }
  // The table ends on silence, so the device is left with nothing open.
  EXPECT_FALSE(player_.open);
}

TEST_F(SceneMusicTest, ATuneThatWillNotOpenIsSilenceAndStillCurrent) {
  player_.opens = false;
  music_.PlayBGM(1);
  EXPECT_EQ(player_.Take(), (Calls{"Stop", "Close", "Stop", "Close", "Open /music/title.mid", "Play"}));
  EXPECT_EQ(music_.CurrentTune(), "/music/title.mid");
  music_.CheckBGM();
  EXPECT_EQ(player_.Take(), Calls{"IsStopped"});
}

TEST_F(SceneMusicTest, CheckBGMReplaysOnlyATuneThatReachedItsEnd) {
  music_.CheckBGM();
  EXPECT_EQ(player_.Take(), Calls{"IsStopped"}) << "nothing open";

  music_.PlayBGM(2);
  player_.Take();
  music_.CheckBGM();
  EXPECT_EQ(player_.Take(), Calls{"IsStopped"}) << "still playing";

  // Marking the tune as played through makes the next check call PlayFromStart. That call clears
  // atEnd, so the check after it asks only IsStopped.
  player_.atEnd = true;
  music_.CheckBGM();
  EXPECT_EQ(player_.Take(), (Calls{"IsStopped", "PlayFromStart"})) << "played through";
  music_.CheckBGM();
  EXPECT_EQ(player_.Take(), Calls{"IsStopped"}) << "playing again";
  EXPECT_EQ(music_.CurrentTune(), "/music/castle town.mid");

  // atEnd is left true, but PlayBGM(0) closes the tune, so IsStopped answers false and nothing is
  // replayed.
  player_.atEnd = true;
  music_.PlayBGM(0);
  player_.Take();
  music_.CheckBGM();
  EXPECT_EQ(player_.Take(), Calls{"IsStopped"}) << "closed by silence";
}

// Scene 50 is in range and can be both written and played, while 51 and -1 are outside it: reads
// of them give "" and writes to them are dropped.
TEST(SceneMusicTable, PathsOutOfRangeReadEmptyAndIgnoreWrites) {
  SilentPlayer silent;
  SceneMusic music(silent);
  music.SetPath(50, "/music/spare.mid");
  music.SetPath(51, "/music/nowhere.mid");
  music.SetPath(-1, "/music/nowhere.mid");
  EXPECT_EQ(music.Path(50), "/music/spare.mid");
  EXPECT_EQ(music.Path(51), "");
  EXPECT_EQ(music.Path(-1), "");
  music.PlayBGM(50);
  EXPECT_EQ(music.CurrentTune(), "/music/spare.mid");
}

TEST(SceneMusicTable, MazeTuneChangesBelowTheEleventhFloor) {
  // Floors up to 11 map to scene 10 and deeper floors map to scene 11; for example, floor 11 gives
  // 10 and floor 12 gives 11.
  const std::pair<int, int> cases[] = {{1, 10}, {10, 10}, {11, 10}, {12, 11}, {15, 11}};
  for (const auto& [floor, scene] : cases)
    EXPECT_EQ(SceneMusic::MazeScene(floor), scene) << "floor " << floor;
}

// Only the ＢＧＭ section counts, and the same key under 画像 is ignored. Values lose their surrounding
// spaces and tabs, scene keys must use full-width digits, and a numeric key such as 20 names no
// scene.
TEST(SceneMusicSettings, ReadsTheBgmSectionOfACp932File) {
  TempDir dir;
  const std::string text =
      "[画像]\r\n"
      "タイトル=/pictures/wrong.mid\r\n"
      "[ＢＧＭ]\r\n"
      "タイトル=  /music/タイトル曲.mid  \r\n"
      "城下=/music/castle town.mid\r\n"
      "迷宮１=\t/music/maze one.mid\r\n"
      "迷宮2=/music/half-width digit.mid\r\n"
      "勝利＆宝箱=/music/victory.mid\r\n"
      "エンカウント=/music/encounter.mid\r\n"
      "20=/music/not a scene.mid\r\n";
  // The settings file is stored as CP932 bytes, so the UTF-8 text is converted before it is
  // written.
  const auto cp932 = Utf8ToCp932(text);
  ASSERT_TRUE(cp932.has_value());
  std::ofstream(dir / "QEL.ini", std::ios::binary) << *cp932;

  SilentPlayer silent;
  SceneMusic music(silent);
  // Scene 3 has no key in the file and is cleared by loading, while scenes 0 and 20 lie outside
  // the settings scenes and keep these preset values.
  music.SetPath(3, "/music/from before.mid");
  music.SetPath(0, "/music/never.mid");
  music.SetPath(20, "/music/spare.mid");
  music.LoadBGMSettings(dir.Path());

  EXPECT_EQ(music.Path(1), "/music/タイトル曲.mid");
  EXPECT_EQ(music.Path(2), "/music/castle town.mid");
  EXPECT_EQ(music.Path(3), "") << "a missing key is silence";
  EXPECT_EQ(music.Path(10), "/music/maze one.mid");
  EXPECT_EQ(music.Path(11), "") << "only the full-width digit names the scene";
  EXPECT_EQ(music.Path(16), "/music/victory.mid");
  EXPECT_EQ(music.Path(19), "/music/encounter.mid");
  EXPECT_EQ(music.Path(0), "/music/never.mid") << "scene 0 is not in the settings";
  EXPECT_EQ(music.Path(20), "/music/spare.mid") << "nor are the spare scenes";
}

TEST(SceneMusicSettings, EachSceneReadsItsOwnKey) {
  // The keys as the settings files have always spelt them.
  const char* const keys[] = {"タイトル",   "城下",   "町外れ",   "商店",        "酒場",
                              "寺院",       "宿屋",   "星占所",   "訓練場",      "迷宮１",
                              "迷宮２",     "戦闘１", "戦闘２",   "ボス１",      "ボス２",
                              "勝利＆宝箱", "全滅",   "キャンプ", "エンカウント"};
  IniFile ini;
  // Key i fills scene i + 1; for example, 迷宮１ at index 9 fills scene 10.
  for (int i = 0; i < 19; ++i) ini.Set("ＢＧＭ", keys[i], "/music/" + std::to_string(i + 1) + ".mid");
  SilentPlayer silent;
  SceneMusic music(silent);
  music.LoadBGMSettings(ini);
  // Scene n is expected to read keys[n - 1] across the whole settings range.
  for (int scene = kFirstSettingsScene; scene <= kLastSettingsScene; ++scene) {
    EXPECT_EQ(music.Path(scene), "/music/" + std::to_string(scene) + ".mid") << keys[scene - 1];
  }
  EXPECT_EQ(SceneMusic::SceneKey(0), "");
  EXPECT_EQ(SceneMusic::SceneKey(20), "");
}

TEST(SceneMusicSettings, AMissingFileIsSilenceEverywhere) {
  TempDir dir;
  SilentPlayer silent;
  SceneMusic music(silent);
  music.SetPath(5, "/music/tavern.mid");
  // Loading from a folder with no QEL.ini clears every slot from 0 to kSceneCount - 1, including
  // scene 5, which was set just before.
  music.LoadBGMSettings(dir.Path());
  for (int scene = 0; scene < kSceneCount; ++scene) EXPECT_EQ(music.Path(scene), "") << scene;
}

}  // namespace
}  // namespace quorvath
