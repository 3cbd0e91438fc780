#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quorvath {

// The game's texts by number: menu commands, messages and the long story
// texts of the maze. Source: data/strings.txt and data/story/*.txt, one
// "id<TAB>text" line each, "\n" standing for a line break; they are compiled
// into the program as one table, and an id may be defined once over all of
// them.
class StringTable {
 public:
  // Parses the source text. Throws std::invalid_argument naming the line of a
  // malformed entry or a repeated id. A line "#file NAME" starts the lines
  // of file NAME: the messages name it and count its lines from there.
  static StringTable Parse(std::string_view source);
  // The table built into the program.
  static const StringTable& BuiltIn();

  bool Has(int id) const { return texts_.contains(id); }
  // The text of `id`; an id the table lacks gives "" (a test keeps every id
  // the code uses in the table).
  const std::string& Text(int id) const;
  const std::map<int, std::string>& All() const { return texts_; }

 private:
  std::map<int, std::string> texts_;
};

// The built-in text of `id`.
inline const std::string& StringText(int id) { return StringTable::BuiltIn().Text(id); }

}  // namespace quorvath
