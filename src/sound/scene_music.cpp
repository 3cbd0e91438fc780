/*
 * Keeps a table of music file paths, one per scene, filled from the settings' BGM section, and
 * drives the MusicPlayer from it. The folder overload of LoadBGMSettings must run before PlayBGM
 * for relative paths to be resolved. With no data folder set, a path goes to the player as
 * written. CheckBGM loops whatever PlayBGM last opened.
 */
#include "sound/scene_music.h"

#include <utility>

#include "core/data_folder.h"

namespace quorvath {
namespace {

constexpr std::string_view kBgmSection = "ＢＧＭ";

// Indexed by scene number. Entry 0 is empty because scene 0 has no key, and the size ties the
// table to kLastSettingsScene.
constexpr std::array<std::string_view, kLastSettingsScene + 1> kSceneKeys = {
    "",       "タイトル", "城下",       "町外れ", "商店",     "酒場",         "寺院",
    "宿屋",   "星占所",   "訓練場",     "迷宮１", "迷宮２",   "戦闘１",       "戦闘２",
    "ボス１", "ボス２",   "勝利＆宝箱", "全滅",   "キャンプ", "エンカウント",
};

// Bounds for paths_, which covers every scene from 0 to 50. SceneKey's range is only 1..19.
bool InRange(int scene) { return scene >= 0 && scene < kSceneCount; }

}  // namespace

void SceneMusic::LoadBGMSettings(const IniFile& ini) {
  for (int scene = kFirstSettingsScene; scene <= kLastSettingsScene; ++scene) {
    // Each key overwrites its table entry, so a reload replaces earlier SetPath values for scenes
    // 1..19.
    paths_[scene] = ini.Get(kBgmSection, SceneKey(scene));
  }
}

void SceneMusic::LoadBGMSettings(const std::filesystem::path& dataDir,
                                 const std::filesystem::path& sharedDir) {
  dataDir_ = dataDir;
  sharedDir_ = sharedDir;
  // The folders are stored before the file is read, so later relative paths resolve against them
  // even when QEL.ini is missing.
  LoadBGMSettings(IniFile::Load(dataDir / "QEL.ini"));
}

void SceneMusic::PlayBGM(int scene) {
  const std::string& path = Path(scene);
  if (path != currentTune_) {
    player_.Stop();
    player_.Close();
  }
  currentTune_ = path;
  // Always closed and opened afresh, so asking for the scene already playing
  // starts its tune over; what the device answers does not matter, a tune
  // that will not open is just silence.
  player_.Stop();
  player_.Close();
  if (!currentTune_.empty()) {
    // An empty sharedDir_ makes the data folder stand in for the shared one.
    const DataFolders folders{dataDir_, sharedDir_.empty() ? dataDir_ : sharedDir_, false};
    // With no data folder, as after only the IniFile overload, the stored path goes to the player
    // unchanged.
    player_.Open(dataDir_.empty() ? currentTune_ : ResolveContentPath(currentTune_, folders).string());
    player_.Play();
  }
}

void SceneMusic::CheckBGM() {
  // IsStopped is false with nothing open, so silence is never restarted.
  if (player_.IsStopped()) player_.PlayFromStart();
}

const std::string& SceneMusic::Path(int scene) const {
  static const std::string kSilence;
  return InRange(scene) ? paths_[scene] : kSilence;
}

void SceneMusic::SetPath(int scene, std::string path) {
  if (InRange(scene)) paths_[scene] = std::move(path);
}

std::string_view SceneMusic::SceneKey(int scene) {
  // Only scenes 1..19 have a settings key.
  if (scene < kFirstSettingsScene || scene > kLastSettingsScene) return {};
  return kSceneKeys[scene];
}

}  // namespace quorvath
