// Inputs that once broke a loader, kept so they never break one again. Each
// folder under fuzz_regressions/ is named after the loader it feeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/codec.h"
#include "core/file_io.h"
#include "core/ini.h"

namespace quorvath {
namespace {

std::vector<std::filesystem::path> Inputs(const char* name) {
  std::vector<std::filesystem::path> files;
  const auto dir = std::filesystem::path(QUORVATH_SOURCE_DIR) / "tests/core/fuzz_regressions" / name;
  if (!std::filesystem::exists(dir)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
  return files;
}

// A loader either refuses a file with DataFileError or reads it so that
// writing it back gives the same bytes.
template <class Tables, class Decode, class Encode>
void ExpectRoundTripOrRefusal(const char* name, Decode decode, Encode encode) {
  for (const auto& file : Inputs(name)) {
    const std::string bytes = ReadWholeFile(file);
    auto tables = std::make_unique<Tables>();
    try {
      decode(bytes, *tables);
    } catch (const DataFileError&) {
      continue;
    }
    EXPECT_EQ(encode(*tables), bytes) << file;
  }
}

TEST(FuzzRegressions, DataFiles) {
  ExpectRoundTripOrRefusal<PlayerTables>(
      "qel1", [](std::string_view b, PlayerTables& t) { DecodePlayerTables(b, t); }, EncodePlayerTables);
  ExpectRoundTripOrRefusal<MasterTables>(
      "qel2", [](std::string_view b, MasterTables& t) { DecodeMasterTables(b, t); }, EncodeMasterTables);
}

// A value the game sets survives writing the file and reading it again.
TEST(FuzzRegressions, SettingsFiles) {
  for (const auto& file : Inputs("ini")) {
    IniFile ini = IniFile::Parse(ReadWholeFile(file));
    for (const char* section : {"ＢＧＭ", "画像", "Version"}) {
      ini.Set(section, "1", "set by the game");
      const IniFile again = IniFile::Parse(ini.Text());
      EXPECT_EQ(again.Get(section, "1"), "set by the game") << file << " [" << section << "]";
    }
  }
}

}  // namespace
}  // namespace quorvath
