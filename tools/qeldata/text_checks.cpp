#include <string>
#include <string_view>
#include <vector>

#include "core/cp932.h"
#include "qeldata/checks.h"

namespace quorvath::qeldata {
namespace {

// The message box shows a story text in the lines it is written in: at most
// six of them, each at most 24 full-width characters, which every window
// size holds whole (a half-width character is half as wide, one CP932 byte).
constexpr int kStoryLines = 6;
constexpr std::size_t kStoryLineBytes = 2 * 24;

bool HalfWidthLatinOrDigit(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// The faults of one story text's layout and letters.
void CheckStoryText(const std::string& text, const std::string& cp932, const std::string& name,
                    const TextSource& at, std::vector<Problem>& out) {
  int lines = 0;
  std::size_t start = 0;
  while (start <= cp932.size()) {
    std::size_t end = cp932.find('\n', start);
    if (end == std::string::npos) end = cp932.size();
    ++lines;
    if (end - start > kStoryLineBytes) {
      const std::string line = Cp932ToUtf8(std::string_view(cp932).substr(start, end - start));
      out.push_back({at.File, at.Line,
                     name + ": line " + std::to_string(lines) + " '" + line + "' is " +
                         std::to_string((end - start + 1) / 2) +
                         " full-width characters wide; a story line holds at most 24 (break it with \\n)"});
    }
    start = end + 1;
  }
  if (lines > kStoryLines) {
    out.push_back({at.File, at.Line,
                   name + " has " + std::to_string(lines) + " lines; a story text has at most " +
                       std::to_string(kStoryLines) + " (make it two texts)"});
  }
  for (const char ch : text) {
    if (!HalfWidthLatinOrDigit(ch)) continue;
    out.push_back({at.File, at.Line,
                   name + " has the half-width '" + std::string(1, ch) +
                       "'; a story text writes digits and Latin letters full-width"});
    break;
  }
}

}  // namespace

void CheckStringTable(const Content& c, std::vector<Problem>& out) {
  for (const auto& [id, text] : c.Texts.All()) {
    const auto found = c.TextSources.find(id);
    const TextSource at = found != c.TextSources.end() ? found->second : TextSource{};
    const std::string name = "text " + std::to_string(id);
    if (text.empty()) {
      out.push_back({at.File, at.Line, name + " is empty; the message box would show nothing"});
      continue;
    }
    const auto cp932 = Utf8ToCp932(text);
    if (!cp932) {
      out.push_back({at.File, at.Line, name + " has a character without a CP932 code"});
      continue;
    }
    if (at.Story) CheckStoryText(text, *cp932, name, at, out);
  }
}

}  // namespace quorvath::qeldata
