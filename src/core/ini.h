#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvath {

// A settings file of "[section]" and "key=value" lines, read the forgiving way
// the game has always read its settings: names match without regard to ASCII
// case, values are trimmed (and lose one pair of surrounding double quotes),
// and anything missing reads as empty. A file saved by an older Windows editor
// in CP932 is read as such; files are always written in UTF-8. Lines the game
// does not understand (comments, stray text) are kept as they are.
class IniFile {
 public:
  IniFile() = default;

  // The file's text; a missing or unreadable file reads as empty.
  static IniFile Load(const std::filesystem::path& path);
  static IniFile Parse(std::string_view bytes);

  std::string Get(std::string_view section, std::string_view key) const;
  // Replaces the key's value where it stands, or adds the key at the end of
  // its section (and the section at the end of the file). Whatever the key
  // and value hold ("=", a leading ";" or "[", spaces at the ends), Get gives
  // them back: such a key, or value, is written in double quotes. Neither may
  // hold a line break.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

  std::string Text() const;
  // Written atomically; throws DataFileError on failure.
  void Save(const std::filesystem::path& path) const;

 private:
  std::vector<std::string> lines_;
};

// The per-user settings store: the data version and the window placement.
// One INI file under $XDG_CONFIG_HOME/quorvath/ (default ~/.config/quorvath/).
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file);
  static std::filesystem::path DefaultPath();

  std::string Get(std::string_view section, std::string_view key) const { return ini_.Get(section, key); }
  // The key's value as a whole number; missing or not a number reads as
  // `fallback`.
  long GetNumber(std::string_view section, std::string_view key, long fallback) const;
  void Set(std::string_view section, std::string_view key, std::string_view value) {
    ini_.Set(section, key, value);
  }
  void SetNumber(std::string_view section, std::string_view key, long value) {
    ini_.Set(section, key, std::to_string(value));
  }
  // Writes the file, making its folder when needed; throws DataFileError.
  void Save() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  IniFile ini_;
};

}  // namespace quorvath
