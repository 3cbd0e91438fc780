#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "core/ini.h"
#include "sound/scene_music.h"

namespace quorvath {

// The names the settings form shows for scenes 1..19; the castle town is
// shown as "城下町" but stored under "城下", and the digits are half-width
// here, full-width in the keys.
std::string_view SceneDisplayName(int scene);

// What the settings form is editing: a working copy of every scene's music
// and of the picture of every monster defeated so far. Nothing reaches the
// music table or QEL.ini until Save.
class SettingsDraft {
 public:
  struct MonsterLine {
    std::string name;
    std::string picture;
    std::string loaded;  // the picture QEL.ini had when the form opened
  };

  // Scenes 1..19 from the music table; one line per monster (index 0 to the
  // last) defeated at least once, with its picture from `ini`.
  SettingsDraft(const SceneMusic& music, const Game& game, const IniFile& ini);

  const std::string& ScenePath(int scene) const;
  void SetScenePath(int scene, std::string path);

  const std::vector<MonsterLine>& Monsters() const { return monsters_; }
  // Out-of-range lines are ignored.
  void SetPicture(int line, std::string path);

  // Writes the scene keys of "ＢＧＭ" and the monster keys of "画像" into the
  // QEL.ini at `iniPath`, keeping every other line of it, atomically; only
  // then does the music table take the new paths (the tune playing is not
  // restarted). A file that is there but cannot be read, or cannot be
  // written, throws DataFileError and changes nothing.
  void Save(SceneMusic& music, const std::filesystem::path& iniPath) const;

 private:
  std::array<std::string, kLastSettingsScene + 1> scenes_{};
  std::vector<MonsterLine> monsters_;
};

}  // namespace quorvath
