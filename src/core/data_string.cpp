#include "core/data_string.h"

#include "core/cp932.h"

namespace quorvath {

DataString::DataString(std::string_view utf8) {
  auto bytes = Utf8ToCp932(utf8);
  if (!bytes) {
    // Only text the game itself produced reaches here unchecked; keep what
    // can be kept and mark each character that cannot.
    std::string safe;
    std::size_t i = 0;
    while (i < utf8.size()) {
      std::size_t want = 1;
      const auto lead = static_cast<unsigned char>(utf8[i]);
      if (lead >= 0xF8) {
        // not a lead byte of any UTF-8 character
      } else if (lead >= 0xF0) {
        want = 4;
      } else if (lead >= 0xE0) {
        want = 3;
      } else if (lead >= 0xC0) {
        want = 2;
      }
      // A broken sequence ends at the first byte that does not continue it,
      // so the characters after it are kept rather than marked with it.
      std::size_t len = 1;
      while (len < want && i + len < utf8.size() &&
             (static_cast<unsigned char>(utf8[i + len]) & 0xC0) == 0x80) {
        ++len;
      }
      const std::string_view ch = utf8.substr(i, len);
      safe += Utf8ToCp932(ch) ? std::string(ch) : std::string("？");
      i += len;
    }
    bytes = Utf8ToCp932(safe);
    if (!bytes) bytes = std::string();
  }
  if (bytes->size() > kMaxBytes) {
    // Cut at a character boundary: a CP932 lead byte is 0x81-0x9F or 0xE0-0xFC.
    std::size_t cut = 0;
    while (cut < bytes->size()) {
      const auto b = static_cast<unsigned char>((*bytes)[cut]);
      const std::size_t len = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
      if (cut + len > kMaxBytes) break;
      cut += len;
    }
    bytes->resize(cut);
  }
  cp932_ = std::move(*bytes);
  utf8_ = Cp932ToUtf8(cp932_);
}

DataString DataString::FromCp932(std::string_view bytes) {
  DataString s;
  s.cp932_ = std::string(bytes);
  s.utf8_ = Cp932ToUtf8(bytes);
  return s;
}

}  // namespace quorvath
