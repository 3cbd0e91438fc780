#include "sound/settings_draft.h"

#include <map>
#include <system_error>
#include <utility>

#include "core/codec.h"
#include "core/file_io.h"

namespace quorvath {
namespace {

constexpr std::array<std::string_view, kLastSettingsScene + 1> kDisplayNames = {
    "",      "タイトル", "城下町",     "町外れ", "商店",     "酒場",         "寺院",
    "宿屋",  "星占所",   "訓練場",     "迷宮1",  "迷宮2",    "戦闘1",        "戦闘2",
    "ボス1", "ボス2",    "勝利＆宝箱", "全滅",   "キャンプ", "エンカウント",
};

bool InScenes(int scene) { return scene >= kFirstSettingsScene && scene <= kLastSettingsScene; }

// One line of the settings file cannot hold a line break.
bool FitsOnALine(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

}  // namespace

std::string_view SceneDisplayName(int scene) { return InScenes(scene) ? kDisplayNames[scene] : ""; }

SettingsDraft::SettingsDraft(const SceneMusic& music, const Game& game, const IniFile& ini) {
  for (int scene = kFirstSettingsScene; scene <= kLastSettingsScene; ++scene)
    scenes_[scene] = music.Path(scene);
  for (const Monster& m : game.Monsters) {
    if (m.Defeated < 1) continue;
    const std::string name = m.Name.Utf8();
    const std::string picture = ini.Get("画像", name);
    monsters_.push_back({name, picture, picture});
  }
}

const std::string& SettingsDraft::ScenePath(int scene) const {
  static const std::string kNone;
  return InScenes(scene) ? scenes_[scene] : kNone;
}

void SettingsDraft::SetScenePath(int scene, std::string path) {
  if (InScenes(scene)) scenes_[scene] = std::move(path);
}

void SettingsDraft::SetPicture(int line, std::string path) {
  if (line >= 0 && line < static_cast<int>(monsters_.size())) {
    monsters_[static_cast<std::size_t>(line)].picture = std::move(path);
  }
}

void SettingsDraft::Save(SceneMusic& music, const std::filesystem::path& iniPath) const {
  // Read afresh and whole: a file that is there but unreadable must not be
  // replaced by one holding only what this form knows.
  IniFile ini;
  std::error_code ec;
  if (std::filesystem::exists(iniPath, ec)) ini = IniFile::Parse(ReadWholeFile(iniPath));
  for (int scene = kFirstSettingsScene; scene <= kLastSettingsScene; ++scene) {
    if (!FitsOnALine(scenes_[scene])) {
      throw DataFileError(iniPath.string(),
                          std::string(SceneDisplayName(scene)) + "のファイル名に改行が含まれています");
    }
    ini.Set("ＢＧＭ", SceneMusic::SceneKey(scene), scenes_[scene]);
  }
  // Two monsters may share a name and so a key: the line the player changed
  // decides, else the value stays as it was.
  std::vector<std::pair<std::string, std::string>> pictures;
  std::map<std::string, std::size_t> lineOf;
  for (const MonsterLine& line : monsters_) {
    if (!FitsOnALine(line.name)) continue;  // a name no settings line can key
    if (!FitsOnALine(line.picture)) {
      throw DataFileError(iniPath.string(), line.name + "の画像のファイル名に改行が含まれています");
    }
    const auto [it, first] = lineOf.emplace(line.name, pictures.size());
    if (first) {
      pictures.emplace_back(line.name, line.picture);
    } else if (line.picture != line.loaded) {
      pictures[it->second].second = line.picture;
    }
  }
  for (const auto& [name, picture] : pictures) ini.Set("画像", name, picture);
  ini.Save(iniPath);
  for (int scene = kFirstSettingsScene; scene <= kLastSettingsScene; ++scene)
    music.SetPath(scene, scenes_[scene]);
}

}  // namespace quorvath
