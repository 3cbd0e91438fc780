#include "core/text.h"

#include <array>
#include <climits>
#include <vector>

namespace quorvath {
namespace {

// One character of UTF-8 text: its code point and its length in bytes. A
// byte that does not start a well-formed character (a stray continuation
// byte, an overlong form, a surrogate, a sequence cut short) is a character
// of one byte with no code point, so it can be passed on untouched.
struct Utf8Char {
  char32_t cp;
  std::size_t len;
  bool valid;
};

constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

Utf8Char NextChar(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) return {lead, 1, true};
  const Utf8Char stray{kNoCodePoint, 1, false};
  std::size_t len = 0;
  char32_t cp = 0;
  // The allowed range of the second byte rules out overlong forms,
  // surrogates and code points past U+10FFFF.
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return stray;
  }
  if (s.size() - i < len) return stray;
  const auto second = static_cast<unsigned char>(s[i + 1]);
  if (second < lo || second > hi) return stray;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(b)) return stray;
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, len, true};
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The text cut into its characters, each a view of its own bytes.
std::vector<std::string_view> SplitChars(std::string_view s) {
  std::vector<std::string_view> chars;
  chars.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = NextChar(s, i).len;
    chars.push_back(s.substr(i, len));
    i += len;
  }
  return chars;
}

// Half-width katakana U+FF61..U+FF9F, in order, as their full-width forms.
constexpr std::array<char32_t, 0xFF9F - 0xFF61 + 1> kFullKana{
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB,                          // ｡｢｣､･
    0x30F2,                                                          // ｦ
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7,  // ｧｨｩｪｫｬｭｮ
    0x30C3, 0x30FC,                                                  // ｯｰ
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,                          // ｱｲｳｴｵ
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,                          // ｶｷｸｹｺ
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD,                          // ｻｼｽｾｿ
    0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,                          // ﾀﾁﾂﾃﾄ
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,                          // ﾅﾆﾇﾈﾉ
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB,                          // ﾊﾋﾌﾍﾎ
    0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2,                          // ﾏﾐﾑﾒﾓ
    0x30E4, 0x30E6, 0x30E8,                                          // ﾔﾕﾖ
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED,                          // ﾗﾘﾙﾚﾛ
    0x30EF, 0x30F3,                                                  // ﾜﾝ
    0x309B, 0x309C,                                                  // ﾞﾟ
};

constexpr char32_t kHalfVoiced = 0xFF9E;
constexpr char32_t kHalfSemiVoiced = 0xFF9F;

// The kana a half-width kana becomes with a voiced (or semi-voiced) mark, or
// 0 when there is none the data files can hold. ﾜﾞ and ｦﾞ have Unicode
// forms (ヷ, ヺ) but no CP932 code, so a name holding them could not be
// saved: those keep the mark apart.
char32_t Joined(char32_t half, bool semi) {
  const char32_t full = kFullKana[half - 0xFF61];
  if (!semi) {
    if (half == 0xFF73) return 0x30F4;                      // ｳﾞ -> ヴ
    if (half >= 0xFF76 && half <= 0xFF84) return full + 1;  // ｶﾞ..ﾄﾞ
    if (half >= 0xFF8A && half <= 0xFF8E) return full + 1;  // ﾊﾞ..ﾎﾞ
    return 0;
  }
  if (half >= 0xFF8A && half <= 0xFF8E) return full + 2;  // ﾊﾟ..ﾎﾟ
  return 0;
}

bool IsHalfKanaLetter(char32_t cp) { return cp >= 0xFF66 && cp <= 0xFF9D; }

// Lays the characters of `text` out in `mask`. `placeholder` tells which mask
// characters take a character of the text; `blank` says what an unused
// placeholder shows, given its position among the placeholders. Characters
// the placeholders cannot hold stand before the first placeholder (filling
// from the right) or after the last (filling from the left).
template <typename IsPlaceholder, typename Blank>
std::string Layout(const std::vector<std::string_view>& text, const std::vector<std::string_view>& mask,
                   bool fromLeft, IsPlaceholder placeholder, Blank blank) {
  std::size_t slots = 0;
  std::size_t first = mask.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!placeholder(mask[i])) continue;
    if (slots == 0) first = i;
    last = i;
    ++slots;
  }
  std::string out;
  if (slots == 0) {
    for (const auto ch : text) out += ch;
    for (const auto ch : mask) out += ch;
    return out;
  }
  const std::size_t extra = text.size() > slots ? text.size() - slots : 0;
  // Filling from the right, the text's last character goes into the last
  // placeholder: placeholder `slot` takes text[slot + shift] when that index
  // exists, where `shift` may be negative (text shorter than the field).
  const long long shift = fromLeft ? 0 : static_cast<long long>(text.size()) - static_cast<long long>(slots);
  std::size_t slot = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!placeholder(mask[i])) {
      out += mask[i];
      continue;
    }
    if (i == first && !fromLeft) {
      for (std::size_t k = 0; k < extra; ++k) out += text[k];
    }
    const long long at = static_cast<long long>(slot) + shift;
    if (at >= 0 && at < static_cast<long long>(text.size())) {
      out += text[static_cast<std::size_t>(at)];
    } else {
      out += blank(slot);
    }
    ++slot;
    if (i == last && fromLeft) {
      for (std::size_t k = slots; k < text.size(); ++k) out += text[k];
    }
  }
  return out;
}

// The magnitude of a value, safe for the most negative one.
unsigned long long Magnitude(long long value) {
  return value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

// What a character of typed text stands for when reading a number: a digit,
// a sign, the point or a space, full-width forms included; 0 for anything
// else.
char TypedAscii(const Utf8Char& c) {
  if (c.cp >= '0' && c.cp <= '9') return static_cast<char>(c.cp);
  if (c.cp >= 0xFF10 && c.cp <= 0xFF19) return static_cast<char>('0' + (c.cp - 0xFF10));
  switch (c.cp) {
    case '+':
    case 0xFF0B: return '+';
    case '-':
    case 0xFF0D: return '-';
    case '.':
    case 0xFF0E: return '.';
    case ' ':
    case 0x3000: return ' ';
    default: return 0;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ToFullWidth(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 3);
  std::size_t i = 0;
  while (i < utf8.size()) {
    const Utf8Char c = NextChar(utf8, i);
    if (!c.valid) {
      out += utf8[i];
    } else if (c.cp == ' ') {
      AppendUtf8(out, 0x3000);
    } else if (c.cp >= 0x21 && c.cp <= 0x7E) {
      AppendUtf8(out, c.cp - 0x21 + 0xFF01);
    } else if (c.cp >= 0xFF61 && c.cp <= 0xFF9F) {
      char32_t full = kFullKana[c.cp - 0xFF61];
      if (IsHalfKanaLetter(c.cp) && i + c.len < utf8.size()) {
        const Utf8Char mark = NextChar(utf8, i + c.len);
        if (mark.cp == kHalfVoiced || mark.cp == kHalfSemiVoiced) {
          if (const char32_t joined = Joined(c.cp, mark.cp == kHalfSemiVoiced)) {
            full = joined;
            i += mark.len;
          }
        }
      }
      AppendUtf8(out, full);
    } else {
      out.append(utf8.substr(i, c.len));
    }
    i += c.len;
  }
  return out;
}

std::string FullWidthNumber(long long value) {
  std::string digits = std::to_string(Magnitude(value));
  std::string out = value < 0 ? "－" : "";
  for (const char d : digits) AppendUtf8(out, 0xFF10 + static_cast<char32_t>(d - '0'));
  return out;
}

std::string FormatMask(std::string_view text, std::string_view mask) {
  const bool fromLeft = !mask.empty() && mask.front() == '!';
  if (fromLeft) mask.remove_prefix(1);
  return Layout(
      SplitChars(text), SplitChars(mask), fromLeft,
      [](std::string_view ch) { return ch == "@" || ch == "#"; },
      [](std::size_t) { return std::string_view(" "); });
}

std::string FormatNumberMask(long long value, std::string_view mask) {
  if (mask.find('@') != std::string_view::npos) return FormatMask(std::to_string(value), mask);
  if (!mask.empty() && mask.front() == '!') mask.remove_prefix(1);

  const auto isDigitSlot = [](std::string_view ch) { return ch == "0" || ch == "#"; };
  const std::vector<std::string_view> maskChars = SplitChars(mask);
  // Zero has no significant digits: what it shows is up to the '0's.
  const std::string digits = value == 0 ? std::string() : std::to_string(Magnitude(value));
  std::vector<std::string_view> digitChars;
  for (std::size_t i = 0; i < digits.size(); ++i) digitChars.push_back(std::string_view(digits).substr(i, 1));

  // From the first '0' on, every placeholder shows a digit.
  std::size_t firstZero = 0;
  bool sawZero = false;
  for (const auto ch : maskChars) {
    if (ch == "0") {
      sawZero = true;
      break;
    }
    if (ch == "#") ++firstZero;
  }
  bool anySlot = false;
  for (const auto ch : maskChars) anySlot = anySlot || isDigitSlot(ch);
  if (!anySlot) return std::to_string(value) + std::string(mask);

  const std::string sign = value < 0 ? "-" : "";
  return sign + Layout(digitChars, maskChars, false, isDigitSlot, [&](std::size_t slot) {
           return std::string_view(sawZero && slot >= firstZero ? "0" : "");
         });
}

long long ReadTypedNumber(std::string_view typed, Rounding rounding, long long min, long long max) {
  std::size_t i = 0;
  // The next character's meaning, without taking it.
  const auto peek = [&](std::size_t* len = nullptr) -> char {
    if (i >= typed.size()) return 0;
    const Utf8Char c = NextChar(typed, i);
    if (len != nullptr) *len = c.len;
    return c.valid ? TypedAscii(c) : 0;
  };
  const auto take = [&] {
    std::size_t len = 1;
    peek(&len);
    i += len;
  };

  while (peek() == ' ') take();
  bool negative = false;
  if (peek() == '-' || peek() == '+') {
    negative = peek() == '-';
    take();
  }

  // The integer part, remembered as "too big for anything" once it is.
  unsigned long long magnitude = 0;
  bool huge = false;
  std::size_t digitCount = 0;
  while (IsDigit(peek())) {
    const auto d = static_cast<unsigned>(peek() - '0');
    take();
    ++digitCount;
    if (huge) continue;
    if (magnitude > (ULLONG_MAX - d) / 10) {
      huge = true;
    } else {
      magnitude = magnitude * 10 + d;
    }
  }

  // The fraction matters only through its first digit and whether anything
  // non-zero follows it: that is all rounding half to even needs, and it
  // keeps "2.5000000001" from looking like a tie.
  char firstFraction = '0';
  bool restNonZero = false;
  std::size_t fractionCount = 0;
  if (peek() == '.') {
    const std::size_t point = i;
    take();
    while (IsDigit(peek())) {
      if (fractionCount == 0) {
        firstFraction = peek();
      } else if (peek() != '0') {
        restNonZero = true;
      }
      ++fractionCount;
      take();
    }
    if (fractionCount == 0) i = point;
  }
  const auto clamp = [&](long long v) { return v < min ? min : (v > max ? max : v); };
  if (digitCount == 0 && fractionCount == 0) return clamp(0);

  if (rounding == Rounding::kHalfToEven && !huge) {
    const bool up = firstFraction > '5' || (firstFraction == '5' && (restNonZero || magnitude % 2 == 1));
    if (up) {
      if (magnitude == ULLONG_MAX) {
        huge = true;
      } else {
        ++magnitude;
      }
    }
  }

  constexpr unsigned long long kMinMagnitude = static_cast<unsigned long long>(LLONG_MAX) + 1;
  long long value = 0;
  if (negative) {
    if (huge || magnitude >= kMinMagnitude) {
      value = LLONG_MIN;
    } else {
      value = -static_cast<long long>(magnitude);
    }
  } else {
    value = huge || magnitude > static_cast<unsigned long long>(LLONG_MAX)
                ? LLONG_MAX
                : static_cast<long long>(magnitude);
  }
  return clamp(value);
}

std::size_t CharCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); i += NextChar(utf8, i).len) ++count;
  return count;
}

}  // namespace quorvath
