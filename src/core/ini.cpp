/*
 * Holds a settings file as its list of text lines and answers every lookup by scanning those lines
 * from the top, so lines it does not understand survive a load and save unchanged. Parse drops
 * leading byte order marks, converts input that is not valid UTF-8 from CP932, and splits it on
 * newlines. Get, Set and Keys each walk the lines and track whether the latest section header
 * matches, using the shared SectionName and KeyValue parsers. Set rewrites a matching line in
 * place or inserts a new one, and Text joins the lines with a newline after each. SettingsStore
 * loads one IniFile from its path at construction and writes it back on Save.
 */
#include "core/ini.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "core/codec.h"
#include "core/cp932.h"
#include "core/file_io.h"

namespace quorvath {
namespace {

// Judges by lead-byte ranges and the 10xxxxxx form of each continuation byte. For example,
// "\xC3\xA9" passes as one two-byte character, while a lone 0x80 or a 0xC0 lead returns false.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    if (b < 0x80) {
      len = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails here instead of reading past it.
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

// Only ASCII whitespace is stripped; a full-width space at either end stays part of the text.
std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
  };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Only A-Z are folded, so UTF-8 names match byte for byte. Folding never changes the length, so
// unequal lengths can be refused at once.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// "[name]" -> name; anything else -> false.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return false;
  // Anything after the first ']' is ignored, so "[main] ; note" still names section main, and "[]"
  // names an empty section.
  name = Trim(line.substr(1, close - 1));
  return true;
}

// A key the plain "key=value" form cannot give back (a monster called
// "A=B", "[X]" or ";Z", or one with spaces at its ends) is written in double
// quotes, a quote inside doubled: "A=B"=value.
bool KeyNeedsQuotes(std::string_view key) {
  // For example, "A=B" would split at its '=' on reading, and ";Z" would read as a comment, so
  // both need the quoted form.
  return key.empty() || key.find('=') != std::string_view::npos || Trim(key) != key || key.front() == ';' ||
         key.front() == '#' || key.front() == '[' || key.front() == '"';
}

// Each quote inside is doubled, so a"b is written as "a""b".
std::string QuotedKey(std::string_view key) {
  std::string out = "\"";
  for (const char c : key) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// The same for a value: surrounding spaces or quotes would be lost on reading.
bool ValueNeedsQuotes(std::string_view value) {
  // KeyValue strips one pair of surrounding quotes, so a value "x" (with its quotes) is written as
  // ""x"" and reads back as "x".
  return Trim(value) != value || (value.size() >= 2 && value.front() == '"' && value.back() == '"');
}

// "key=value" -> key, value; comments and other lines -> false. A quoted
// key is unquoted into `unquoted` and `key` views it.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value, std::string& unquoted) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[') return false;
  std::size_t eq = std::string_view::npos;
  if (t.front() == '"') {
    unquoted.clear();
    std::size_t i = 1;
    for (; i < t.size(); ++i) {
      if (t[i] != '"') {
        unquoted += t[i];
      } else if (i + 1 < t.size() && t[i + 1] == '"') {
        unquoted += '"';
        ++i;
      } else {
        break;
      }
    }
    // The min guards the case of no closing quote, where i equals t.size().
    const std::string_view rest = Trim(t.substr(std::min(i + 1, t.size())));
    // The quoted form is used only when a closing quote is found and '=' follows it. Otherwise the
    // line falls back to a plain split at its first '='.
    if (i < t.size() && !rest.empty() && rest.front() == '=') {
      key = unquoted;
      // rest views t, which views line, so this gives the offset of '=' within the untrimmed line
      // that the value is cut from.
      eq = static_cast<std::size_t>(rest.data() - line.data());
    }
  }
  if (eq == std::string_view::npos) {
    eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(line.substr(0, eq));
  }
  value = Trim(line.substr(eq + 1));
  // Only one pair is removed, and a value that is a single quote character stays as it is.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  // A line such as "=x" has an empty key and counts as no key at all.
  return !key.empty();
}

}  // namespace

// Only DataFileError turns into an empty file; any other exception still propagates.
IniFile IniFile::Load(const std::filesystem::path& path) {
  try {
    return Parse(ReadWholeFile(path));
  } catch (const DataFileError&) {
    return IniFile();
  }
}

IniFile IniFile::Parse(std::string_view bytes) {
  // Every byte order mark in front, not just one: an editor that adds its own
  // to a file that already had one leaves two, and the game writes none, so a
  // second one kept as text would make the first line read differently once
  // the file has been saved.
  while (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // The choice covers the whole file: a single invalid byte makes every line go through the CP932
  // conversion.
  std::string text = IsValidUtf8(bytes) ? std::string(bytes) : Cp932ToUtf8(bytes);
  IniFile ini;
  std::size_t start = 0;
  // A final newline adds no empty last line, so "a\n" becomes one line and Text gives back "a\n".
  // Text would turn "a" without a newline into "a\n".
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // CRLF endings lose their '\r' here and are written back with '\n' only.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ini.lines_.push_back(std::move(line));
    start = end + 1;
  }
  return ini;
}

// The first matching key wins, even when the section header appears more than once. A missing key
// and an empty value both return "".
std::string IniFile::Get(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (const auto& line : lines_) {
    std::string_view name;
    std::string_view k;
    std::string_view v;
    std::string buffer;
    if (SectionName(line, name)) {
      inSection = SameName(name, section);
    } else if (inSection && KeyValue(line, k, v, buffer) && SameName(k, key)) {
      return std::string(v);
    }
  }
  return {};
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string newLine = KeyNeedsQuotes(key) ? QuotedKey(key) : std::string(key);
  newLine.append("=");
  if (ValueNeedsQuotes(value)) {
    newLine.append("\"").append(value).append("\"");
  } else {
    newLine.append(value);
  }
  bool inSection = false;
  // Points at the last non-blank line of the last matching section. For "[a]", "x=1", "", "[b]",
  // setting a/y gives 1, so "y=2" goes in before the blank line.
  std::size_t lastInSection = std::string::npos;  // where a new key goes
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    std::string_view k;
    std::string_view v;
    std::string buffer;
    if (SectionName(lines_[i], name)) {
      inSection = SameName(name, section);
      if (inSection) lastInSection = i;
    } else if (inSection) {
      if (KeyValue(lines_[i], k, v, buffer) && SameName(k, key)) {
        lines_[i] = newLine;
        return;
      }
      // Blank lines do not move the insertion point, so the gap before the next header stays in
      // place.
      if (!Trim(lines_[i]).empty()) lastInSection = i;
    }
  }
  if (lastInSection != std::string::npos) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastInSection) + 1, newLine);
    return;
  }
  // A new section is separated by one blank line, unless the file is empty or already ends in a
  // blank line.
  if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
  std::string header = "[";
  header.append(section).append("]");
  lines_.push_back(std::move(header));
  lines_.push_back(newLine);
}

// A header that appears twice is listed twice, in file order.
std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> out;
  for (const auto& line : lines_) {
    std::string_view name;
    if (SectionName(line, name)) out.emplace_back(name);
  }
  return out;
}

// Keys from every header of that name are collected, and duplicates are kept.
std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> out;
  bool inSection = false;
  for (const auto& line : lines_) {
    std::string_view name;
    std::string_view k;
    std::string_view v;
    std::string buffer;
    if (SectionName(line, name)) {
      inSection = SameName(name, section);
    } else if (inSection && KeyValue(line, k, v, buffer)) {
      out.emplace_back(k);
    }
  }
  return out;
}

std::string IniFile::Text() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line;
    out += '\n';
  }
  return out;
}

void IniFile::Save(const std::filesystem::path& path) const { WriteFileAtomically(path, Text()); }

SettingsStore::SettingsStore(std::filesystem::path file)
    : file_(std::move(file)), ini_(IniFile::Load(file_)) {}

std::filesystem::path SettingsStore::DefaultPath() {
  std::filesystem::path base;
  // XDG_CONFIG_HOME is used only when it is an absolute path. Without HOME either, the path is
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = ".config";
  }
  return base / "quorvath" / "settings.ini";
}

long SettingsStore::GetNumber(std::string_view section, std::string_view key, long fallback) const {
  const std::string text = ini_.Get(section, key);
  long value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars refuses a leading '+', so one is skipped here. Get has already trimmed any
  // spaces.
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // A value such as "12abc" leaves ptr short of last, and an out-of-range number sets ec, so both
  // give fallback. So does "+" on its own.
  if (ec != std::errc() || ptr != last || text.empty()) return fallback;
  return value;
}

void SettingsStore::Save() const {
  std::error_code ec;
  // Any error here is ignored; a folder that could not be made is reported by the write that
  // follows.
  std::filesystem::create_directories(file_.parent_path(), ec);
  ini_.Save(file_);
}

}  // namespace quorvath
