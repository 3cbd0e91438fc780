// Inputs that once broke a loader, or that stand for a kind of damage, kept so
// they never break one again. Each folder under fuzz_regressions/ is named
// after the loader it feeds, as are the fuzzers' seed folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/codec.h"
#include "core/file_io.h"
#include "core/ini.h"

namespace quorvath {
namespace {

// The kept inputs of one loader, then the fuzzers' seeds for it (whole files
// the game wrote).
std::vector<std::filesystem::path> Inputs(const char* name) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path source(QUORVATH_SOURCE_DIR);
  for (const auto& dir : {source / "tests/core/fuzz_regressions" / name, source / "fuzz/corpus" / name}) {
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A loader either refuses a file with DataFileError or reads it so that
// writing it back gives the same bytes. Both must happen: the damaged inputs
// are refused, the seeds read back whole.
template <class Tables, class Decode, class Encode>
void ExpectRoundTripOrRefusal(const char* name, Decode decode, Encode encode) {
  int refused = 0;
  int read = 0;
  for (const auto& file : Inputs(name)) {
    const std::string bytes = ReadWholeFile(file);
    auto tables = std::make_unique<Tables>();
    try {
      decode(bytes, *tables);
    } catch (const DataFileError&) {
      ++refused;
      continue;
    }
    ++read;
    EXPECT_EQ(encode(*tables), bytes) << file;
  }
  EXPECT_GT(refused, 0) << name << ": no damaged input was refused";
  EXPECT_GT(read, 0) << name << ": no whole file was read";
}

TEST(FuzzRegressions, DataFiles) {
  ExpectRoundTripOrRefusal<PlayerTables>(
      "qel1", [](std::string_view b, PlayerTables& t) { DecodePlayerTables(b, t); }, EncodePlayerTables);
  ExpectRoundTripOrRefusal<MasterTables>(
      "qel2", [](std::string_view b, MasterTables& t) { DecodeMasterTables(b, t); }, EncodeMasterTables);
}

// A value the game sets survives writing the file and reading it again.
TEST(FuzzRegressions, SettingsFiles) {
  const auto files = Inputs("ini");
  EXPECT_GE(files.size(), 2U);
  for (const auto& file : files) {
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
