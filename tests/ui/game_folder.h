#pragma once

// The data folder of a game under test: a music table whose every scene names
// its own file, and start options that use the folder's own settings store.
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "maze/event_script.h"
#include "sound/scene_music.h"
#include "ui/game_app.h"

namespace quorvath::ui {

// Every scene N plays "sceneN.mid", so the tune now playing tells the scene.
inline void WriteSceneMusic(const std::filesystem::path& dir) {
  std::string ini = "[ＢＧＭ]\n";
  for (int scene = 1; scene <= 19; ++scene) {
    ini += std::string(SceneMusic::SceneKey(scene)) + "=" +
           (dir / ("scene" + std::to_string(scene) + ".mid")).string() + "\n";
  }
  WriteFileAtomically(dir / "QEL.ini", ini);
}

// A game on `dir` with its settings under dir/config and fixed dice.
inline StartOptions TestStartOptions(const std::filesystem::path& dir, bool skipTitle = true) {
  StartOptions o;
  o.dataDir = dir;
  o.settingsFile = dir / "config" / "settings.ini";
  o.skipTitle = skipTitle;
  o.seed = 1;
  return o;
}

// The maze's events of a test that walks to the way home: floor 1's (0, 0),
// facing north or west, leads back to the castle, whatever the shipped
// floors hold.
inline const EventBook& WayHomeEvents() {
  static const EventBook book = [] {
    EventBook b;
    std::vector<ScriptProblem> problems;
    ParseEventFile(
        "floor = 1\n[[event]]\nx = 0\ny = 0\nfacing = [0, 3]\nkind = \"exit\"\ndo = [{ exit = true }]\n",
        "floor01.toml", b, problems);
    return b;
  }();
  return book;
}

}  // namespace quorvath::ui
