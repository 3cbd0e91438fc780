#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/ini.h"
#include "core/scenes.h"
#include "sound/music_player.h"

namespace quorvath {

// Scenes 0..50. Scene 0 never has a tune, so playing it is how the music
// stops; 1..19 are the screens the settings name, 20..50 are spare.
inline constexpr int kSceneCount = 51;
inline constexpr int kFirstSettingsScene = 1;
inline constexpr int kLastSettingsScene = 19;

// Every screen's background tune: the scene music table and the tune now
// playing.
class SceneMusic {
 public:
  explicit SceneMusic(MusicPlayer& player) : player_(player) {}

  // Fills scenes 1..19 from the "ＢＧＭ" section; a missing key leaves its
  // scene silent. Scene 0 and 20..50 are left as they are.
  void LoadBGMSettings(const IniFile& ini);
  // The same, from QEL.ini in the data folder. A missing or unreadable file
  // is silence for every scene, never an error. A tune named by a relative
  // path is looked for in the data folder, then in `sharedDir` (an installed
  // game's shipped tunes), so the shipped QEL.ini plays wherever it lies.
  void LoadBGMSettings(const std::filesystem::path& dataDir, const std::filesystem::path& sharedDir = {});

  // Starts the scene's tune from its beginning, even when it is the tune
  // already playing; a scene without a tune (or no scene at all) stops the
  // music.
  void PlayBGM(int scene);

  // Called once a second: a tune that has played to its end starts over.
  void CheckBGM();

  // The scene's music file; empty for silence and for scenes out of range.
  const std::string& Path(int scene) const;
  // Out-of-range scenes are ignored.
  void SetPath(int scene, std::string path);
  // The music file last opened; empty until the first tune and after silence.
  const std::string& CurrentTune() const { return currentTune_; }

  // The scene's key in the "ＢＧＭ" section (full-width digits, as the
  // settings have always been written); empty for scenes without one.
  static std::string_view SceneKey(int scene);
  // The maze tune of a floor: the deep floors have their own.
  static int MazeScene(int floor) { return floor > 11 ? kSceneMaze2 : kSceneMaze1; }

 private:
  MusicPlayer& player_;
  std::array<std::string, kSceneCount> paths_{};
  std::string currentTune_;
  std::filesystem::path dataDir_;    // where a relative tune path is read from,
  std::filesystem::path sharedDir_;  // and then here
};

}  // namespace quorvath
