/*
 * Reads a source folder into Content and writes the tables back out as sources. LoadSources fills
 * the player and master tables from the TOML files, the floor maps, the recipes, the events and
 * the texts, and records in SourceMap the line of every entry and field it reads, so that later
 * rules can name a file and line through TableSource::At and FloorSource::LineOf. Content that is
 * wrong becomes a Problem and loading goes on, while a missing folder or an unreadable table file
 * throws FileError. WriteSources goes the other way, leaving out blank records, all-zero encounter
 * rows and empty floors.
 */
#include "qeldata/content.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <system_error>

#include "core/codec.h"
#include "core/file_io.h"
#include "qeldata/maze_events.h"
#include "qeldata/maze_map.h"
#include "qeldata/toml_fields.h"

namespace quorvath::qeldata {
namespace fs = std::filesystem;

std::string FormatProblem(const Problem& problem) {
  if (problem.Line > 0) return problem.File + ":" + std::to_string(problem.Line) + ": " + problem.Message;
  return problem.File + ": " + problem.Message;
}

// Prefers the field's own line, then the line of the entry itself; an entry that was never written
// gives 0.
int TableSource::LineOf(int index, std::string_view field) const {
  const auto rec = Records.find(index);
  if (rec == Records.end()) return 0;
  if (!field.empty()) {
    const auto f = rec->second.FieldLines.find(field);
    if (f != rec->second.FieldLines.end()) return f->second;
  }
  return rec->second.Line;
}

Problem TableSource::At(int index, std::string_view field, std::string message) const {
  // Prefixes the table's label and index: Label "spell", index 7 and "bad" give "spell 7: bad".
  return {File, LineOf(index, field), Label + " " + std::to_string(index) + ": " + std::move(message)};
}

// An override's own line wins; otherwise the line follows from GridLine with three text lines per
// row and no dependence on x: GridLine 5 and y 2 give 5 + 6 + 1 = 12. A floor without a file, or
// without a grid line, gives 0.
int FloorSource::LineOf(int x, int y) const {
  if (!Present) return 0;
  const auto o = OverrideLines.find({x, y});
  if (o != OverrideLines.end()) return o->second;
  return GridLine > 0 ? GridLine + 3 * y + 1 : 0;
}

std::string FloorFileName(int floor) {
  char name[32];
  // Two digits at least: floor 3 gives floor03.txt.
  std::snprintf(name, sizeof name, "floor%02d.txt", floor);
  return name;
}

namespace {

// What each table file says about itself at the top; decompile writes it,
// and the shipped sources start with it too.
constexpr std::string_view kRosterHeader =
    "# The roster a new game starts with: [[character]] entries, index 0..50.\n"
    "# Entry 0 is the blank template every new character is made from.\n"
    "# Fields left out are zero or empty; the format is described in README.md.\n";
constexpr std::string_view kMonstersHeader =
    "# Monsters: [[monster]] entries, index 0..500. A monster is in use when its MonsterNo > 0.\n"
    "# Fields left out are zero or empty; the format is described in README.md.\n";
constexpr std::string_view kItemsHeader =
    "# Items: [[item]] entries, index 0..500. The items in use run from 1 without gaps,\n"
    "# each with Code equal to its index.\n"
    "# Fields left out are zero or empty; the format is described in README.md.\n";
constexpr std::string_view kSpellsHeader =
    "# Spells: [[spell]] entries, index 0..60.\n"
    "# Fields left out are zero or empty; the format is described in README.md.\n";
constexpr std::string_view kChestTrapsHeader =
    "# Chest traps: [[trap]] entries, index 0..20. A chest takes entry 1..20, and each\n"
    "# TrapKind 1..20 belongs to exactly one of them.\n"
    "# Fields left out are zero or empty; the format is described in README.md.\n";
// Group g of a row is column 2 + g, so groups 1..4 are columns 3..6, as CheckEncounters reads
// them.
constexpr std::string_view kEncountersHeader =
    "# Encounter table: [[row]] entries, index 0..700, each with\n"
    "#   columns = [c0, encounter number, floor, monster of group 1, 2, 3, 4]\n"
    "# (0 = no group). Rows left out are all zero.\n";
constexpr std::string_view kGameVarsHeader =
    "# Game-wide counters and event flags a new game starts with: GameVars, 51 Longs,\n"
    "# as an array of all 51 or as { element = value } for those that are not zero.\n";

// Throws instead of reporting a Problem, so a table file that is missing or unreadable stops the
// whole load.
std::string ReadSourceFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) throw FileError(path.string() + ": the file is missing");
  if (!fs::is_regular_file(path, ec)) throw FileError(path.string() + ": not a file");
  try {
    return ReadWholeFile(path);
  } catch (const DataFileError& e) {
    throw FileError(path.string() + ": cannot be read (" + e.what() + ")");
  }
}

void WriteSourceFile(const fs::path& path, std::string_view text) {
  try {
    WriteFileAtomically(path, text);
  } catch (const DataFileError& e) {
    throw FileError(path.string() + ": cannot be written (" + e.what() + ")");
  }
}

// A syntax error becomes one problem at the line where the error begins, and nullopt tells the
// caller to skip the file; failing to read it throws.
std::optional<toml::table> ParseToml(const fs::path& path, std::vector<Problem>& problems) {
  const std::string text = ReadSourceFile(path);
  try {
    return toml::parse(text, std::string_view(path.string()));
  } catch (const toml::parse_error& e) {
    problems.push_back(
        {path.string(), static_cast<int>(e.source().begin.line), std::string(e.description())});
    return std::nullopt;
  }
}

// Reports every top-level key of `doc` but `key`, and hands back `key`'s
// entries when they are written as [[key]] tables.
const toml::array* Entries(const toml::table& doc, std::string_view key, Reporter& rep) {
  // Every other key is reported, but the entries under `key` are still read.
  for (auto&& [name, node] : doc) {
    if (name.str() != key) {
      rep.Fail(node, "unknown table '" + std::string(name.str()) + "'; this file holds [[" +
                         std::string(key) + "]] entries");
    }
  }
  const toml::node* node = doc.get(key);
  // An absent key is no problem: a file of comments alone loads as an empty table.
  if (node == nullptr) return nullptr;
  const toml::array* entries = node->as_array();
  if (entries == nullptr) {
    rep.Fail(*node, "'" + std::string(key) + "' must be written as [[" + std::string(key) + "]] entries");
  }
  return entries;
}

// The index of one entry, checked against the table's size and against
// the entries before it.
std::optional<int> ReadIndex(const toml::table& entry, int size, TableSource& src, Reporter& rep) {
  // The index comes first because the record it claims is what the rest of the entry is checked
  // and stored under.
  const toml::node* node = entry.get("index");
  if (node == nullptr) {
    rep.Fail(entry, src.Label + " entry without an index");
    return std::nullopt;
  }
  const auto* value = node->as_integer();
  if (value == nullptr) {
    rep.Fail(*node, "index must be a whole number, not " + DescribeType(*node));
    return std::nullopt;
  }
  const std::int64_t raw = value->get();
  // With size 501, indexes 0..500 pass and 501 is refused.
  if (raw < 0 || raw >= size) {
    rep.Fail(*node, "index " + std::to_string(raw) + " is outside 0.." + std::to_string(size - 1));
    return std::nullopt;
  }
  const int index = static_cast<int>(raw);
  // The first entry with an index keeps it; a later one with the same index is reported with the
  // first's line and skipped whole, so it never overwrites the table.
  const auto [it, fresh] = src.Records.try_emplace(index);
  if (!fresh) {
    rep.Fail(*node, src.Label + " " + std::to_string(index) + " is already written on line " +
                        std::to_string(it->second.Line));
    return std::nullopt;
  }
  it->second.Line = LineOf(entry);
  return index;
}

template <class Rec, std::size_t N>
void LoadRecords(const fs::path& dir, std::string_view fileName, std::string_view key,
                 std::array<Rec, N>& table, TableSource& src, std::vector<Problem>& problems) {
  const fs::path path = dir / fileName;
  // The path is set before parsing, so problems of a file that does not parse still name it.
  src.File = path.string();
  const auto doc = ParseToml(path, problems);
  if (!doc) return;
  Reporter rep(src.File, problems);
  const toml::array* entries = Entries(*doc, key, rep);
  if (entries == nullptr) return;
  for (const toml::node& node : *entries) {
    const toml::table* entry = node.as_table();
    if (entry == nullptr) {
      rep.Fail(node, "each [[" + std::string(key) + "]] entry must be a table");
      continue;
    }
    const auto index = ReadIndex(*entry, static_cast<int>(N), src, rep);
    if (!index) continue;
    // The prefix names the entry in every message of its fields, and is cleared so the next
    // entry's messages do not carry it.
    rep.SetPrefix(src.Label + " " + std::to_string(*index) + ": ");
    // "index" is passed as a known key so ReadRecord does not report it as an unknown field.
    ReadRecord(*entry, table[static_cast<std::size_t>(*index)], src.Records[*index], rep, {"index"});
    rep.SetPrefix("");
  }
}

// Same shape as LoadRecords, but the two allowed keys are checked by hand and the columns go into
// master.Encounter rather than a record array.
void LoadEncounters(const fs::path& dir, MasterTables& master, TableSource& src,
                    std::vector<Problem>& problems) {
  const fs::path path = dir / kEncountersFile;
  src.File = path.string();
  const auto doc = ParseToml(path, problems);
  if (!doc) return;
  Reporter rep(src.File, problems);
  const toml::array* entries = Entries(*doc, "row", rep);
  if (entries == nullptr) return;
  static const std::vector<std::string> kKnown = {"index", "columns"};
  for (const toml::node& node : *entries) {
    const toml::table* entry = node.as_table();
    if (entry == nullptr) {
      rep.Fail(node, "each [[row]] entry must be a table");
      continue;
    }
    const auto index = ReadIndex(*entry, kEncounterRows, src, rep);
    if (!index) continue;
    rep.SetPrefix("row " + std::to_string(*index) + ": ");
    for (auto&& [name, value] : *entry) {
      if (name.str() != "index" && name.str() != "columns") {
        rep.Fail(value, "unknown field '" + std::string(name.str()) + "'" + SuggestName(name.str(), kKnown));
      }
    }
    if (const toml::node* columns = entry->get("columns")) {
      // Recorded before the value is read, so a problem with the columns still points at their
      // line.
      src.Records[*index].FieldLines["columns"] = LineOf(*columns);
      std::array<Integer, kEncounterColumns> values{};
      // The row is copied only when the whole array reads; otherwise the row is left as it was.
      if (ReadValue(*columns, values, "columns", rep)) {
        for (int c = 0; c < kEncounterColumns; ++c)
          master.Encounter(*index, c) = values[static_cast<std::size_t>(c)];
      }
    }
    rep.SetPrefix("");
  }
}

void LoadGameVars(const fs::path& dir, PlayerTables& player, TableSource& src,
                  std::vector<Problem>& problems) {
  const fs::path path = dir / kGameVarsFile;
  src.File = path.string();
  const auto doc = ParseToml(path, problems);
  if (!doc) return;
  Reporter rep(src.File, problems);
  for (auto&& [name, node] : *doc) {
    if (name.str() != "GameVars") {
      rep.Fail(node, "unknown field '" + std::string(name.str()) + "'; this file holds GameVars");
    }
  }
  if (const toml::node* node = doc->get("GameVars")) {
    // The file has one record, 0, so TableSource::LineOf(0) points problems at the GameVars line.
    src.Records[0].Line = LineOf(*node);
    ReadValue(*node, player.GameVars, "GameVars", rep);
  }
}

void LoadFloors(const fs::path& dir, MasterTables& master, std::array<FloorSource, kFloors>& floors,
                std::vector<Problem>& problems) {
  const fs::path folder = dir / kFloorsFolder;
  std::error_code ec;
  for (int f = 0; f < kFloors; ++f) {
    FloorSource& where = floors[static_cast<std::size_t>(f)];
    const fs::path path = folder / FloorFileName(f);
    where.File = path.string();
    // A floor without a file is no problem; Present stays false and its LineOf gives 0. A failing
    // test counts as missing.
    if (!fs::exists(path, ec)) continue;
    where.Present = true;
    FloorFromText(ReadSourceFile(path), f, master, where, problems);
  }
  // A map under a name the compiler does not look for would be left out
  // without a word: say so. (Other files, such as an editor's backups, are
  // none of our business.)
  if (!fs::is_directory(folder, ec)) return;
  // With ec, an unreadable folder makes an empty loop rather than an exception.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Only .txt names are judged: floor3.txt and floor1.txt.bak are not reported, since the first
    // is compared with the two-digit names and reported while the second ends elsewhere.
    bool known = !name.ends_with(".txt");
    for (int f = 0; f < kFloors && !known; ++f) known = name == FloorFileName(f);
    if (!known) {
      problems.push_back(
          {entry.path().string(), 0,
           "not a floor map: maps are named floor00.txt .. floor" + std::to_string(kFloors - 1) + ".txt"});
    }
  }
}

template <class Rec, std::size_t N>
std::string RecordsText(std::string_view header, std::string_view key, const std::array<Rec, N>& table) {
  // Blank records are left out, and each written entry carries its index, so gaps between entries
  // in use keep their places when read back.
  std::string out(header);
  for (std::size_t i = 0; i < N; ++i) {
    if (IsBlank(table[i])) continue;
    out += "\n[[";
    out += key;
    out += "]]\nindex = " + std::to_string(i) + "\n";
    WriteRecord(table[i], out);
  }
  return out;
}

std::string EncountersText(const MasterTables& master) {
  auto& m = const_cast<MasterTables&>(master);  // Encounter() only indexes
  std::string out(kEncountersHeader);
  for (int row = 0; row < kEncounterRows; ++row) {
    std::array<Integer, kEncounterColumns> columns{};
    for (int c = 0; c < kEncounterColumns; ++c) columns[static_cast<std::size_t>(c)] = m.Encounter(row, c);
    // All-zero rows are left out, as the header says rows left out are.
    if (IsZero(columns)) continue;
    out += "\n[[row]]\nindex = " + std::to_string(row) + "\ncolumns = " + ValueText(columns) + "\n";
  }
  return out;
}

}  // namespace

// The recipes are compiled into the game, not into a data file: a folder
// without them is checked against the game's own.
void LoadRecipes(const fs::path& dir, Content& c, std::vector<Problem>& problems) {
  const fs::path path = dir / kRecipesFile;
  std::error_code ec;
  // No recipes file leaves Recipes and RecipesFile untouched, so the game's own recipes are what
  // gets checked.
  if (!fs::exists(path, ec)) return;
  c.RecipesFile = path.string();
  try {
    c.Recipes = ParseFusionRecipes(ReadSourceFile(path));
  } catch (const std::invalid_argument& e) {
    problems.push_back({c.RecipesFile, 0, e.what()});
    // Cleared so the rules never see a half-read list.
    c.Recipes.clear();
  }
}

Content LoadSources(const fs::path& dir, std::vector<Problem>& problems) {
  std::error_code ec;
  // A missing folder throws before anything is read; all later problems are collected.
  if (!fs::is_directory(dir, ec)) throw FileError(dir.string() + ": not a folder");
  Content c;
  SourceMap& s = c.Sources;
  // Labels are set before loading because ReadIndex and At put them into messages.
  s.Roster.Label = "character";
  s.Monsters.Label = "monster";
  s.Items.Label = "item";
  s.Spells.Label = "spell";
  s.ChestTraps.Label = "trap";
  s.Encounters.Label = "row";
  s.GameVars.Label = "GameVars";
  // Each loader appends its own problems, so the list follows this order of files.
  LoadRecords(dir, kRosterFile, "character", c.Player->Roster, s.Roster, problems);
  LoadRecords(dir, kMonstersFile, "monster", c.Player->Monsters, s.Monsters, problems);
  LoadRecords(dir, kItemsFile, "item", c.Player->Items, s.Items, problems);
  LoadGameVars(dir, *c.Player, s.GameVars, problems);
  LoadRecords(dir, kSpellsFile, "spell", c.Master->Spells, s.Spells, problems);
  LoadRecords(dir, kChestTrapsFile, "trap", c.Master->ChestTraps, s.ChestTraps, problems);
  LoadEncounters(dir, *c.Master, s.Encounters, problems);
  LoadFloors(dir, *c.Master, s.Floors, problems);
  LoadRecipes(dir, c, problems);
  LoadMazeEvents(dir, c.Events, problems);
  c.Texts = LoadTexts(dir, c.TextSources, problems);
  return c;
}

void WriteSources(const PlayerTables& player, const MasterTables& master, const fs::path& dir) {
  std::error_code ec;
  // Making the floors folder also makes `dir` itself.
  fs::create_directories(dir / kFloorsFolder, ec);
  if (ec) throw FileError((dir / kFloorsFolder).string() + ": cannot be made (" + ec.message() + ")");
  WriteSourceFile(dir / kRosterFile, RecordsText(kRosterHeader, "character", player.Roster));
  WriteSourceFile(dir / kMonstersFile, RecordsText(kMonstersHeader, "monster", player.Monsters));
  WriteSourceFile(dir / kItemsFile, RecordsText(kItemsHeader, "item", player.Items));
  std::string vars(kGameVarsHeader);
  if (!IsZero(player.GameVars)) vars += "\nGameVars = " + ValueText(player.GameVars) + "\n";
  WriteSourceFile(dir / kGameVarsFile, vars);
  WriteSourceFile(dir / kSpellsFile, RecordsText(kSpellsHeader, "spell", master.Spells));
  WriteSourceFile(dir / kChestTrapsFile, RecordsText(kChestTrapsHeader, "trap", master.ChestTraps));
  WriteSourceFile(dir / kEncountersFile, EncountersText(master));
  for (int f = 0; f < kFloors; ++f) {
    const fs::path path = dir / kFloorsFolder / FloorFileName(f);
    if (!FloorIsEmpty(master, f)) {
      WriteSourceFile(path, FloorToText(master, f));
    } else if (fs::exists(path, ec) && !fs::remove(path, ec)) {
      throw FileError(path.string() + ": a stale map of an empty floor cannot be removed (" + ec.message() +
                      ")");
    }
  }
}

}  // namespace quorvath::qeldata
