// QEL.ini and settings.ini as the game reads them: any bytes at all, UTF-8 or
// CP932. Beyond not crashing, a value the game sets must read back the same,
// both at once and after the file is written out and read in again.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ini.h"

namespace {

constexpr std::string_view kLookups[][2] = {
    {"ＢＧＭ", "タイトル"}, {"ＢＧＭ", "迷宮１"}, {"ＢＧＭ", "勝利＆宝箱"}, {"画像", "１２"},
    {"画像", "12"},         {"Version", "Major"}, {"window", "left"},
};

void Read(const quorvath::IniFile& ini) {
  for (const auto& [section, key] : kLookups) static_cast<void>(ini.Get(section, key));
  for (const std::string& section : ini.Sections()) static_cast<void>(ini.Keys(section));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quorvath::IniFile;
  IniFile ini = IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  Read(ini);

  ini.Set("ＢＧＭ", "迷宮１", "maze 1.mid");
  ini.Set("Version", "Revision", "2");
  if (ini.Get("ＢＧＭ", "迷宮１") != "maze 1.mid" || ini.Get("version", "REVISION") != "2") std::abort();

  const IniFile again = IniFile::Parse(ini.Text());
  Read(again);
  if (again.Get("ＢＧＭ", "迷宮１") != "maze 1.mid" || again.Get("Version", "Revision") != "2") std::abort();
  return 0;
}
