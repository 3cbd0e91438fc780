/*
 * Turns the built-in "id<TAB>text" source into a map from id to text and answers lookups in it.
 * Parse walks the source line by line, tracking the current file name and line number from "#file"
 * markers so errors point at the right story file. BuiltIn parses the linked-in bytes once, on
 * first use.
 */
#include "core/string_table.h"

#include <charconv>
#include <stdexcept>

namespace quorvath {

extern const unsigned char kStringTableSource[];
extern const std::size_t kStringTableSourceSize;

StringTable StringTable::Parse(std::string_view source) {
  StringTable table;
  std::size_t start = 0;
  int lineNo = 0;
  std::string file = "strings.txt";
  while (start < source.size()) {
    auto end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    // When the last line has no newline, start passes the end and the loop stops.
    start = end + 1;
    ++lineNo;
    // Dropping a trailing CR lets files with CRLF endings parse the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("#file ")) {
      // The built-in table is strings.txt followed by the story files, each
      // after a line naming it: its lines count from there.
      file = std::string(line.substr(6));
      lineNo = 0;
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    const auto tab = line.find('\t');
    int id = 0;
    // Only the bytes before the tab are parsed, and ptr must reach the tab, so "12x<TAB>text" is
    // rejected; with no tab the range is empty and from_chars reports an error.
    const auto [ptr, ec] =
        std::from_chars(line.data(), line.data() + (tab == std::string_view::npos ? 0 : tab), id);
    if (tab == std::string_view::npos || ec != std::errc() || ptr != line.data() + tab || id < 0) {
      throw std::invalid_argument(file + " line " + std::to_string(lineNo) + ": expected id<TAB>text");
    }
    std::string text;
    const std::string_view raw = line.substr(tab + 1);
    // Each escape pair is consumed whole, so a source "\\n" yields a backslash followed by "n",
    // not a line break.
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
        text += '\n';
        ++i;
      } else if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '\\') {
        text += '\\';
        ++i;
      } else {
        text += raw[i];
      }
    }
    if (!table.texts_.emplace(id, std::move(text)).second) {
      throw std::invalid_argument(file + " line " + std::to_string(lineNo) + ": id " + std::to_string(id) +
                                  " appears twice");
    }
  }
  return table;
}

const StringTable& StringTable::BuiltIn() {
  // A function-local static is built once, even across threads; a malformed source throws from the
  // first call.
  static const StringTable table =
      Parse(std::string_view(reinterpret_cast<const char*>(kStringTableSource), kStringTableSourceSize));
  return table;
}

const std::string& StringTable::Text(int id) const {
  // A reference is returned, so the fallback must outlive the call.
  static const std::string empty;
  const auto it = texts_.find(id);
  return it == texts_.end() ? empty : it->second;
}

}  // namespace quorvath
