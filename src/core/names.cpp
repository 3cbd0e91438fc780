#include "core/names.h"

#include "core/cp932.h"
#include "core/data_string.h"
#include "core/text.h"

namespace quorvath {
namespace {

// C0 controls, DEL, and the C1 controls (U+0080..U+009F, two bytes in UTF-8).
bool HasControlCharacter(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x20 || b == 0x7F) return true;
    if (b == 0xC2 && i + 1 < name.size()) {
      const auto next = static_cast<unsigned char>(name[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

bool OnlySpaces(std::string_view name) {
  static constexpr std::string_view kFullWidthSpace = "\u3000";
  std::size_t i = 0;
  while (i < name.size()) {
    if (name[i] == ' ') {
      ++i;
    } else if (name.substr(i, kFullWidthSpace.size()) == kFullWidthSpace) {
      i += kFullWidthSpace.size();
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> NameRefusal(std::string_view name) {
  if (HasControlCharacter(name)) return std::string("その名前には使えない文字が含まれています");
  if (CharCount(name) > kNameMaxChars) {
    return "名前は" + FullWidthNumber(static_cast<long long>(kNameMaxChars)) + "文字までです";
  }
  if (!Utf8ToCp932(name)) return std::string("その名前には使えない文字が含まれています");
  if (!name.empty() && OnlySpaces(name)) return std::string("空白だけの名前は付けられません");
  return std::nullopt;
}

int RosterSlotNamed(const Game& game, std::string_view name) {
  // Both sides as the data file holds them: a stored name's text is always
  // what its bytes read back as, and so is a typed name once converted.
  const DataString stored(name);
  for (int k = 1; k < kRosterSize; ++k) {
    const Character& c = game.Roster[static_cast<std::size_t>(k)];
    // An unused slot's leftovers are nobody's name.
    if (c.Id >= 1 && c.Name == stored) return k;
  }
  return 0;
}

}  // namespace quorvath
