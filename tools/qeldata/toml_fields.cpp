/*
 * Converts record field values between TOML nodes and the game's stored forms: whole numbers
 * checked against the width of Integer or Long, and texts kept as CP932 bytes, read either from a
 * UTF-8 string or from hex digits in a { cp932 = "..." } table. Each reader reports a fault
 * through the Reporter at the node's line and assigns its output only after every check has
 * passed. The writers go the other way, choosing for a text between a quoted string and the hex
 * table by whether its bytes survive a decode and re-encode unchanged. The templates in
 * toml_fields.h call these overloads field by field.
 */
#include "qeldata/toml_fields.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/cp932.h"

namespace quorvath::qeldata {
namespace {

// The message calls the width "an Integer" when T is two bytes wide and "a Long" otherwise, and
// quotes T's own limits.
template <class T>
bool ReadNumber(const toml::node& node, T& out, const std::string& name, Reporter& rep) {
  const auto* value = node.as_integer();
  if (value == nullptr) {
    rep.Fail(node, name + " must be a whole number, not " + DescribeType(node));
    return false;
  }
  const std::int64_t v = value->get();
  constexpr std::int64_t kMin = std::numeric_limits<T>::min();
  constexpr std::int64_t kMax = std::numeric_limits<T>::max();
  // The comparison is made in 64 bits before the cast, so a value that narrowing would wrap is
  // refused instead of being stored truncated.
  if (v < kMin || v > kMax) {
    const char* width = sizeof(T) == 2 ? "an Integer" : "a Long";
    rep.Fail(node, name + " = " + std::to_string(v) + " does not fit " + width + " (" + std::to_string(kMin) +
                       ".." + std::to_string(kMax) + ")");
    return false;
  }
  out = static_cast<T>(v);
  return true;
}

// Length of the UTF-8 sequence that starts with `lead`.
std::size_t Utf8Length(unsigned char lead) {
  // Continuation bytes (0x80..0xBF) count as one byte, like plain ASCII, so a stray byte moves the
  // walk on by one instead of stalling it.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::uint32_t CodePoint(std::string_view ch) {
  const auto lead = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return lead;
  // Masks off the length marker of the lead byte: 0x7F >> 2 is 0x1F for two bytes, 0x0F for three,
  // 0x07 for four. For C3 A9, 0xC3 & 0x1F = 0x03, shifted left by 6 and joined with 0xA9 & 0x3F =
  // 0x29, gives 0xE9, which UPlus writes as U+00E9.
  std::uint32_t cp = lead & (0x7F >> ch.size());
  for (std::size_t i = 1; i < ch.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(ch[i]) & 0x3F);
  return cp;
}

std::string UPlus(std::uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// Why a text cannot be stored: its first character without a CP932 code.
std::string Unstorable(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    // The length is clamped to what remains, so a lead byte at the end of a cut-off text yields a
    // shorter piece instead of reading past the view.
    const std::size_t len = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    const std::string_view ch = utf8.substr(i, len);
    // Each character is encoded on its own, and the first one that fails is named together with
    // its code point.
    if (!Utf8ToCp932(ch)) return "'" + std::string(ch) + "' (" + UPlus(CodePoint(ch)) + ") has no CP932 code";
    i += len;
  }
  // Reached when every character encodes alone but the text as a whole still does not.
  return "the text has no CP932 form";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // The -1 marks a character that is not a hex digit; ReadValue checks both digits of each pair
  // for it.
  return -1;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    // Uppercase, high nibble first: the byte 0x87 becomes "87".
    out += kDigits[u >> 4];
    out += kDigits[u & 0xF];
  }
  return out;
}

// A TOML basic string. Control characters (C0, DEL and C1) are escaped so
// that the file stays plain text whatever the data holds.
std::string Quote(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char buf[8];
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\u%04X", c);
      out += buf;
    } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned char>(utf8[i + 1]));
      out += buf;
      ++i;
    } else {
      // Every other byte, including the remaining bytes of multi-byte characters, is copied as it
      // is.
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

}  // namespace

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

std::string DescribeType(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "a whole number";
    case toml::node_type::floating_point: return "a number with a fraction";
    case toml::node_type::boolean: return "true/false";
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time: return "a date or time";
    case toml::node_type::none: break;
  }
  return "nothing";
}

bool ReadValue(const toml::node& node, Integer& out, const std::string& name, Reporter& rep) {
  return ReadNumber(node, out, name, rep);
}

bool ReadValue(const toml::node& node, Long& out, const std::string& name, Reporter& rep) {
  return ReadNumber(node, out, name, rep);
}

bool ReadValue(const toml::node& node, DataString& out, const std::string& name, Reporter& rep) {
  std::string bytes;
  if (const auto* text = node.as_string()) {
    const auto cp932 = Utf8ToCp932(text->get());
    if (!cp932) {
      rep.Fail(node, name + ": " + Unstorable(text->get()));
      return false;
    }
    bytes = *cp932;
  } else if (const auto* raw = node.as_table()) {
    const toml::node* hex = raw->get("cp932");
    // Only a table with the single key cp932 holding a string is accepted; an extra key or any
    // other value type rejects the whole table.
    if (raw->size() != 1 || hex == nullptr || !hex->is_string()) {
      rep.Fail(node, name + ": a text written as a table must be exactly { cp932 = \"hex bytes\" }");
      return false;
    }
    const std::string& digits = hex->as_string()->get();
    if (digits.size() % 2 != 0) {
      rep.Fail(*hex, name + ": cp932 needs two hex digits per byte");
      return false;
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      const int hi = HexDigit(digits[i]);
      const int lo = HexDigit(digits[i + 1]);
      if (hi < 0 || lo < 0) {
        rep.Fail(*hex, name + ": cp932 holds '" + digits.substr(i, 2) + "', which is not a hex byte");
        return false;
      }
      // Two digits per byte: "8790" gives the bytes 0x87 and 0x90.
      bytes += static_cast<char>(hi * 16 + lo);
    }
  } else {
    rep.Fail(node,
             name + " must be a text in quotes or { cp932 = \"hex bytes\" }, not " + DescribeType(node));
    return false;
  }
  // The limit applies to the CP932 bytes produced by either form, not to the UTF-8 length of a
  // quoted text.
  if (bytes.size() > DataString::kMaxBytes) {
    rep.Fail(node, name + " is " + std::to_string(bytes.size()) + " bytes in CP932; a text holds at most " +
                       std::to_string(DataString::kMaxBytes));
    return false;
  }
  out = DataString::FromCp932(bytes);
  return true;
}

std::optional<std::size_t> ParseElementNumber(std::string_view key) {
  // Six digits at most keeps n below 1,000,000, so the sum cannot overflow; signs, spaces and
  // empty keys are refused.
  if (key.empty() || key.size() > 6) return std::nullopt;
  std::size_t n = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

std::string ValueText(Integer value) { return std::to_string(value); }
std::string ValueText(Long value) { return std::to_string(value); }

std::string ValueText(const DataString& value) {
  // A plain string is written only when reading it back gives exactly the
  // same bytes. It does not for bytes that are not CP932 at all, nor for
  // the characters CP932 has two codes for (the NEC and IBM rows), where a
  // fresh encode picks the other code.
  const std::string& bytes = value.Cp932();
  const std::string utf8 = Cp932ToUtf8(bytes);
  const auto back = Utf8ToCp932(utf8);
  if (back && *back == bytes) return Quote(utf8);
  // The hex form keeps the exact bytes, which ReadValue turns back into the same DataString.
  return "{ cp932 = \"" + Hex(bytes) + "\" }";
}

std::string SuggestName(std::string_view key, const std::vector<std::string>& known) {
  for (const auto& name : known) {
    if (name.size() != key.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(name[i])) ==
             std::tolower(static_cast<unsigned char>(key[i]));
    }
    // The first name in `known` that has the same length and matches letter by letter, ignoring
    // ASCII case, wins; if none does, the note is empty.
    if (same) return " (did you mean '" + name + "'?)";
  }
  return "";
}

}  // namespace quorvath::qeldata
