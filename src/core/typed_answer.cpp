#include "core/typed_answer.h"

#include "core/text.h"

namespace quorvath {
namespace {

// Appends code point `c` as UTF-8.
void Put(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The character of well-formed UTF-8 at `i` and its length; a stray byte is
// reported with length 0 so that the caller copies it as it is.
char32_t Next(std::string_view s, std::size_t i, std::size_t& length) {
  const auto b = static_cast<unsigned char>(s[i]);
  length = 0;
  int more = 0;
  char32_t c = 0;
  if (b < 0x80) {
    length = 1;
    return b;
  }
  if ((b & 0xE0) == 0xC0) {
    more = 1;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    more = 2;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    more = 3;
    c = b & 0x07;
  } else {
    return 0;
  }
  if (i + static_cast<std::size_t>(more) >= s.size()) return 0;
  for (int k = 1; k <= more; ++k) {
    const auto t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((t & 0xC0) != 0x80) return 0;
    c = (c << 6) | (t & 0x3F);
  }
  length = static_cast<std::size_t>(more) + 1;
  return c;
}

}  // namespace

std::string FoldAnswer(std::string_view typed) {
  const std::string wide = ToFullWidth(typed);
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size();) {
    std::size_t length = 0;
    char32_t c = Next(wide, i, length);
    if (length == 0) {
      out += wide[i];
      ++i;
      continue;
    }
    i += length;
    if (c >= U'ａ' && c <= U'ｚ') c = c - U'ａ' + U'Ａ';
    // ぁ..ゖ and the iteration marks ゝゞ have katakana one block up.
    if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) c += 0x60;
    Put(out, c);
  }
  return out;
}

bool SameAnswer(std::string_view typed, std::string_view expected) {
  return FoldAnswer(typed) == FoldAnswer(expected);
}

}  // namespace quorvath
