/*
 * Loads the maze's event scripts and its string table from a content folder, turning each file's
 * faults into Problems that name that file and line. It also gives the checker and the map short
 * texts and tests about single events. FilesOf lists files in name order, so events and texts are
 * read in a fixed order. LoadTexts parses each source alone and checks that no id appears in two
 * sources. Only when that call added no problems does it build the real table from the joined text
 * and record where each id came from.
 */
#include "qeldata/maze_events.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <system_error>

#include "core/codec.h"
#include "core/file_io.h"
#include "maze/events.h"

namespace quorvath::qeldata {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::string_view, 4> kFacingNames = {"north", "east", "south", "west"};

// A read failure leaves as a FileError carrying the path, so the caller sees which file failed.
std::string ReadText(const fs::path& path) {
  try {
    return ReadWholeFile(path);
  } catch (const DataFileError& e) {
    throw FileError(path.string() + ": cannot be read (" + e.what() + ")");
  }
}

// The files of `folder` whose names end in `extension`, in name order (the
// order the build joins them in).
std::vector<fs::path> FilesOf(const fs::path& folder, std::string_view extension) {
  // A missing folder or a listing error yields whatever was found, not an exception, because every
  // call passes an error_code.
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return files;
}

// One source of the string table, under the name the game's table gives it.
struct TextFile {
  fs::path Path;
  std::string Name;  // "strings.txt", "story/floor01.txt"
  std::string Text;
  bool Story = false;
};

// The line of `text` that defines `id`, 0 if none does.
int LineOfId(std::string_view text, int id) {
  // Lines count from 1, and only a line starting with the number directly followed by a tab
  // matches. For id 7, "7\thello" matches, but "7 hello" and "17\tx" do not.
  int lineNo = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    ++lineNo;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec == std::errc() && value == id && ptr != line.data() + line.size() && *ptr == '\t') return lineNo;
    start = end + 1;
  }
  return 0;
}

// "story/a.txt line 4: expected id<TAB>text" -> line 4, "expected ...".
Problem TableProblem(const TextFile& file, const std::string& what) {
  const std::string lead = file.Name + " line ";
  if (what.starts_with(lead)) {
    int line = 0;
    const char* begin = what.data() + lead.size();
    const auto [ptr, ec] = std::from_chars(begin, what.data() + what.size(), line);
    if (ec == std::errc() && std::string_view(ptr).starts_with(": ")) {
      return {file.Path.string(), line, std::string(ptr + 2)};
    }
  }
  return {file.Path.string(), 0, what};
}

}  // namespace

void LoadMazeEvents(const fs::path& dir, MazeEvents& events, std::vector<Problem>& problems) {
  std::vector<ScriptProblem> found;
  // Every .toml file goes into the one shared book. Only a file named exactly floorNN.toml, with
  // two digits, for floors 1 to kFloors - 1, is recorded as that floor's file: floor07.toml for
  // floor 7.
  for (const fs::path& path : FilesOf(dir / kEventsFolder, ".toml")) {
    ParseEventFile(ReadText(path), path.string(), events.Book, found);
    for (int f = 1; f < kFloors; ++f) {
      if (path.filename() == "floor" + std::string(f < 10 ? "0" : "") + std::to_string(f) + ".toml")
        events.Files[static_cast<std::size_t>(f)] = path.string();
    }
  }
  for (ScriptProblem& p : found) problems.push_back({std::move(p.File), p.Line, std::move(p.Message)});
}

StringTable LoadTexts(const fs::path& dir, std::map<int, TextSource>& where, std::vector<Problem>& problems) {
  std::vector<TextFile> files;
  std::error_code ec;
  // strings.txt comes first, then the story files in name order; this is both the joining order
  // and the order that decides which file a duplicate is blamed on.
  if (fs::exists(dir / kStringsFile, ec))
    files.push_back({dir / kStringsFile, std::string(kStringsFile), "", false});
  for (const fs::path& path : FilesOf(dir / kStoryFolder, ".txt")) {
    files.push_back({path, std::string(kStoryFolder) + "/" + path.filename().string(), "", true});
  }
  // Each file is read alone first, so that a fault names its own file and
  // line; the game reads them as one text, each after a line naming it.
  std::string joined;
  // Holds pointers into `files`, which does not grow after this point, so they stay valid.
  std::vector<std::pair<StringTable, const TextFile*>> tables;
  const std::size_t before = problems.size();
  for (TextFile& file : files) {
    file.Text = ReadText(file.Path);
    const std::string marked = "#file " + file.Name + "\n" + file.Text;
    // A file that fails to parse is still joined but gets no table, so it takes no part in the
    // duplicate check.
    joined += (joined.empty() ? "" : "\n") + marked;
    try {
      tables.emplace_back(StringTable::Parse(marked), &file);
    } catch (const std::invalid_argument& e) {
      problems.push_back(TableProblem(file, e.what()));
    }
  }
  // Each id of a later source is checked against earlier sources. The problem goes on the later
  // file and names the first earlier file that has the id, so an id in three files gives two
  // problems.
  for (std::size_t i = 1; i < tables.size(); ++i) {
    for (const auto& [id, text] : tables[i].first.All()) {
      for (std::size_t j = 0; j < i; ++j) {
        if (!tables[j].first.Has(id)) continue;
        const TextFile& here = *tables[i].second;
        const TextFile& there = *tables[j].second;
        problems.push_back({here.Path.string(), LineOfId(here.Text, id),
                            "text " + std::to_string(id) + " is already in " + there.Name + " (line " +
                                std::to_string(LineOfId(there.Text, id)) +
                                "); an id is defined once over strings.txt and story/*.txt"});
        break;
      }
    }
  }
  // Any problem from this call leaves `where` unchanged and returns an empty table; problems
  // already in the list before the call do not count.
  if (problems.size() != before) return {};
  for (const auto& [table, file] : tables) {
    for (const auto& entry : table.All()) {
      where[entry.first] = {file->Path.string(), LineOfId(file->Text, entry.first), file->Story};
    }
  }
  // The joined text is parsed once more as a whole, giving the table the game builds.
  return StringTable::Parse(joined);
}

bool HasEvents(const Content& c, int floor) {
  return !c.Events.Files[static_cast<std::size_t>(floor)].empty();
}

std::string FacingText(int facings) {
  // Each set bit adds its name, bit 0 north through bit 3 west, joined with " or ". Facings 5
  // gives "north or south", and no bits gives an empty string.
  if ((facings & kAnyFacing) == kAnyFacing) return "any facing";
  std::string text;
  for (int f = 0; f < 4; ++f) {
    if ((facings & (1 << f)) == 0) continue;
    text += (text.empty() ? "" : " or ") + std::string(kFacingNames[static_cast<std::size_t>(f)]);
  }
  return text;
}

std::string SquareText(const MazeSquare& s) {
  return "floor " + std::to_string(s.Floor) + " (" + std::to_string(s.X) + "," + std::to_string(s.Y) + ")";
}

std::string Describe(const MazeEvent& e) {
  if (e.Anywhere) return "floor " + std::to_string(e.Floor) + " " + e.Kind + " (any square)";
  std::string text = SquareText({e.Floor, e.X, e.Y}) + " " + e.Kind;
  if (e.Facings != kAnyFacing) text += " (facing " + FacingText(e.Facings) + ")";
  return text;
}

bool Unconditional(const MazeEvent& e) {
  const Condition& w = e.When;
  return w.Carries.empty() && w.Lacks.empty() && w.Flag == 0 && w.NotFlag == 0 && w.Race == 0;
}

bool TeleportsAtOnce(const MazeEvent& e) {
  // The steps of `do` itself run one after the other (only the last may end
  // the event); nested ones may not run at all.
  return std::any_of(e.Do.begin(), e.Do.end(), [](const EventStep& s) { return s.Op == StepOp::kTeleport; });
}

bool HangsOnWall(const MazeEvent& e) {
  return e.Kind == "text" || e.Kind == "signboard" || e.Kind == "riddle";
}

std::vector<int> BattleGroups(const EventStep& s) {
  std::vector<int> groups;
  // A rolled battle names the groups after `Group`, not `Group` itself: Group 10 with Roll 3 gives
  // 11, 12 and 13.
  if (s.Op == StepOp::kBattle && s.Roll > 0) {
    for (int roll = 1; roll <= s.Roll; ++roll) groups.push_back(s.Group + roll);
  } else if (s.Op == StepOp::kBattle || s.Op == StepOp::kRepeatBattle) {
    groups.push_back(s.Group);
  } else if (s.Op == StepOp::kAction) {
    groups = EngineBattleGroups(s.Action);
  }
  return groups;
}

}  // namespace quorvath::qeldata
