#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fusion_recipes.h"
#include "core/game.h"
#include "core/string_table.h"
#include "maze/event_script.h"

// The game content as the designers write it: TOML tables and one text map
// per maze floor under data/. This library turns those sources into the
// tables the codec writes, and a pair of data files back into sources.
namespace quorvath::qeldata {

// One fault in the sources, told the way a compiler would: file, line, what.
struct Problem {
  std::string File;
  int Line = 0;  // 0 when the fault belongs to the file as a whole
  std::string Message;
};

// "file:line: message" (or "file: message" without a line).
std::string FormatProblem(const Problem& problem);

// A source or data file that cannot be read or written at all. Unlike a
// Problem this stops the command; the message names the file.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where each record and field came from, so that checks running after the
// load can still point at a line. Line 0 means "not written in the file".
struct RecordSource {
  int Line = 0;
  std::map<std::string, int, std::less<>> FieldLines;
};

struct TableSource {
  std::string File;
  std::string Label;  // how messages name one record: "item", "monster", ...
  std::map<int, RecordSource> Records;

  // Line of the field if written, else of the record, else 0.
  int LineOf(int index, std::string_view field = {}) const;
  Problem At(int index, std::string_view field, std::string message) const;
};

struct FloorSource {
  std::string File;
  bool Present = false;
  int GridLine = 0;                                  // line of the map's first row
  std::map<std::pair<int, int>, int> OverrideLines;  // (x, y) -> line of its '=' line

  // The line that draws square (x, y): its override line, else the middle
  // row of its block.
  int LineOf(int x, int y) const;
};

struct SourceMap {
  TableSource Roster, Monsters, Items, Spells, ChestTraps, Encounters, GameVars;
  std::array<FloorSource, kFloors> Floors;
};

// Where a text of the string table is written.
struct TextSource {
  std::string File;
  int Line = 0;
  bool Story = false;  // a file of story/, held to the story's layout
};

// The maze's events: each floor's file (events/floorNN.toml) read into one
// book by the game's own reader.
struct MazeEvents {
  EventBook Book;
  std::array<std::string, kFloors> Files;  // floor f's file, "" when it has none
};

// Everything the sources describe. The tables live on the heap: together
// they are too big for a comfortable stack frame.
struct Content {
  std::unique_ptr<PlayerTables> Player = std::make_unique<PlayerTables>();
  std::unique_ptr<MasterTables> Master = std::make_unique<MasterTables>();
  SourceMap Sources;
  // The arms-fusion recipes: those of the folder's recipes.txt, else the
  // table built into the game (a decompiled folder has none of its own).
  std::vector<FusionRecipe> Recipes = BuiltInFusionRecipes();
  std::string RecipesFile{"recipes.txt"};
  MazeEvents Events;
  // strings.txt and story/*.txt, as the game joins them, and where each of
  // their texts is written.
  StringTable Texts;
  std::map<int, TextSource> TextSources;
};

// Source file names under the content folder.
inline constexpr std::string_view kRosterFile = "roster.toml";
inline constexpr std::string_view kMonstersFile = "monsters.toml";
inline constexpr std::string_view kItemsFile = "items.toml";
inline constexpr std::string_view kSpellsFile = "spells.toml";
inline constexpr std::string_view kChestTrapsFile = "chest_traps.toml";
inline constexpr std::string_view kEncountersFile = "encounters.toml";
inline constexpr std::string_view kGameVarsFile = "game_vars.toml";
inline constexpr std::string_view kRecipesFile = "recipes.txt";
inline constexpr std::string_view kFloorsFolder = "floors";
inline constexpr std::string_view kEventsFolder = "events";
inline constexpr std::string_view kStringsFile = "strings.txt";
inline constexpr std::string_view kStoryFolder = "story";
std::string FloorFileName(int floor);  // "floor07.txt"

// Reads every source under `dir`. What a file says wrongly goes to
// `problems` (the value concerned stays zero, and reading goes on so that
// one run shows every fault); a table file that is missing or unreadable
// throws FileError. A missing floor file is an all-zero floor.
Content LoadSources(const std::filesystem::path& dir, std::vector<Problem>& problems);

// Writes the sources for the given tables under `dir` (created if needed):
// every table file, and a map for each floor that holds anything; a stale
// map of a floor that is now all zero is removed. Reading them back gives
// the same tables, field for field and byte for byte. Throws FileError.
void WriteSources(const PlayerTables& player, const MasterTables& master, const std::filesystem::path& dir);

}  // namespace quorvath::qeldata
