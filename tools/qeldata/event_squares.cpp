/*
 * Reads the event-squares TOML file of a content folder into a list of squares, checking each
 * [[square]] entry field by field. Every fault goes through a Reporter into the caller's problem
 * list, and reading goes on so one run shows them all. A table of kinds pairs each EventKind with
 * its written name and with whether it takes a target or hangs on a wall; KindName, HasTarget,
 * HangsOnWall and the reader all consult it. Facings are a bit mask, bit f for direction f.
 */
#include "qeldata/event_squares.h"

#include <toml++/toml.h>

#include <array>
#include <cstdint>
#include <optional>
#include <system_error>

#include "core/codec.h"
#include "core/file_io.h"
#include "qeldata/toml_fields.h"

namespace quorvath::qeldata {
namespace fs = std::filesystem;
namespace {

// Target means the square must name target_floor, target_x and target_y; Wall is what HangsOnWall
// reports.
struct KindInfo {
  EventKind Kind;
  std::string_view Name;
  bool Target;
  bool Wall;
};

constexpr std::array<KindInfo, 17> kKinds = {{
    {EventKind::kStairsDown, "stairs-down", true, false},
    {EventKind::kStairsUp, "stairs-up", true, false},
    {EventKind::kExit, "exit", false, false},
    {EventKind::kText, "text", false, true},
    {EventKind::kSignboard, "signboard", false, true},
    {EventKind::kRiddle, "riddle", false, true},
    {EventKind::kGate, "gate", true, false},
    {EventKind::kBoss, "boss", false, false},
    {EventKind::kGuardian, "guardian", false, false},
    {EventKind::kBattle, "battle", false, false},
    {EventKind::kSpinner, "spinner", false, false},
    {EventKind::kChute, "chute", true, false},
    {EventKind::kTeleport, "teleport", true, false},
    {EventKind::kGoal, "goal", false, false},
    {EventKind::kTrap, "trap", false, false},
    {EventKind::kTrader, "trader", false, false},
    {EventKind::kDespair, "despair", false, false},
}};

// A linear search; a kind absent from the table falls back to the first entry, stairs-down.
const KindInfo& Info(EventKind kind) {
  for (const KindInfo& info : kKinds) {
    if (info.Kind == kind) return info;
  }
  return kKinds[0];
}

// Indexed by facing number, so bit f of a facing mask is named by entry f.
constexpr std::array<std::string_view, 4> kFacingNames = {"north", "east", "south", "west"};

// The fields ReadSquare reads; any other key is reported as unknown, with a suggestion drawn from
// this list.
const std::vector<std::string>& KnownFields() {
  static const std::vector<std::string> names = {"floor",        "x",        "y",        "facing", "kind",
                                                 "target_floor", "target_x", "target_y", "note"};
  return names;
}

// A whole number within lo..hi, or nothing (reported).
std::optional<int> ReadInt(const toml::table& entry, std::string_view key, int lo, int hi, Reporter& rep) {
  // A missing key is reported at the entry, a wrong type at the value itself.
  const toml::node* node = entry.get(key);
  if (node == nullptr) {
    rep.Fail(entry, std::string(key) + " is missing");
    return std::nullopt;
  }
  const auto* value = node->as_integer();
  if (value == nullptr) {
    rep.Fail(*node, std::string(key) + " must be a whole number, not " + DescribeType(*node));
    return std::nullopt;
  }
  const std::int64_t v = value->get();
  // The range is checked on the 64-bit value before narrowing, so x = 99999999999 is reported
  // instead of wrapping; floor = 0 against 1..kFloors-1 reads "floor is 0; it must be 1..".
  if (v < lo || v > hi) {
    rep.Fail(*node, std::string(key) + " is " + std::to_string(v) + "; it must be " + std::to_string(lo) +
                        ".." + std::to_string(hi));
    return std::nullopt;
  }
  return static_cast<int>(v);
}

// facing = 2, facing = [0, 1], or no facing at all.
std::optional<int> ReadFacings(const toml::table& entry, Reporter& rep) {
  const toml::node* node = entry.get("facing");
  if (node == nullptr) return kAnyFacing;
  std::vector<const toml::node*> values;
  if (const toml::array* list = node->as_array()) {
    for (const toml::node& element : *list) values.push_back(&element);
    if (values.empty()) {
      rep.Fail(*node, "facing lists no facing; leave it out for any facing");
      return std::nullopt;
    }
  } else {
    values.push_back(node);
  }
  int facings = 0;
  for (const toml::node* value : values) {
    const auto* number = value->as_integer();
    // Stops at the first element that is not a whole number in 0..3.
    if (number == nullptr || number->get() < 0 || number->get() > 3) {
      rep.Fail(*value, "a facing is 0 (north), 1 (east), 2 (south) or 3 (west)");
      return std::nullopt;
    }
    // facing = [0, 2] gives 1 | 4 = 5, north or south; a repeated facing sets the same bit again.
    facings |= 1 << number->get();
  }
  return facings;
}

std::optional<EventKind> ReadKind(const toml::table& entry, Reporter& rep) {
  const toml::node* node = entry.get("kind");
  if (node == nullptr) {
    rep.Fail(entry, "kind is missing");
    return std::nullopt;
  }
  // A kind that is not text falls through to the same message, which lists every known name.
  if (const auto* text = node->as_string()) {
    for (const KindInfo& info : kKinds) {
      if (text->get() == info.Name) return info.Kind;
    }
  }
  std::string known;
  for (const KindInfo& info : kKinds) known += (known.empty() ? "" : ", ") + std::string(info.Name);
  rep.Fail(*node, "kind must be one of " + known);
  return std::nullopt;
}

std::optional<EventSquare> ReadSquare(const toml::table& entry, Reporter& rep) {
  // Unknown fields are reported but do not stop the entry from being read.
  for (auto&& [key, value] : entry) {
    bool known = false;
    for (const auto& name : KnownFields()) known = known || key.str() == name;
    if (!known) {
      rep.Fail(value,
               "unknown field '" + std::string(key.str()) + "'" + SuggestName(key.str(), KnownFields()));
    }
  }
  EventSquare sq;
  sq.Line = LineOf(entry);
  // All five are read before the check so each bad field is reported in one pass; any failure
  // drops the whole square.
  const auto floor = ReadInt(entry, "floor", 1, kFloors - 1, rep);
  const auto x = ReadInt(entry, "x", 0, kFloorSide - 1, rep);
  const auto y = ReadInt(entry, "y", 0, kFloorSide - 1, rep);
  const auto facings = ReadFacings(entry, rep);
  const auto kind = ReadKind(entry, rep);
  if (!floor || !x || !y || !facings || !kind) return std::nullopt;
  sq.Floor = *floor;
  sq.X = *x;
  sq.Y = *y;
  sq.Facings = *facings;
  sq.Kind = *kind;
  // Worked out for every kind so that a kind without a target can reject one.
  const bool hasTarget =
      entry.contains("target_floor") || entry.contains("target_x") || entry.contains("target_y");
  if (HasTarget(sq.Kind)) {
    // A target outside the maze is allowed for nothing: the party would end
    // in the moat, in mid-air or in rock.
    const auto tf = ReadInt(entry, "target_floor", 1, kFloors - 1, rep);
    const auto tx = ReadInt(entry, "target_x", 0, kFloorSide - 1, rep);
    const auto ty = ReadInt(entry, "target_y", 0, kFloorSide - 1, rep);
    if (!tf || !tx || !ty) return std::nullopt;
    sq.TargetFloor = *tf;
    sq.TargetX = *tx;
    sq.TargetY = *ty;
  } else if (hasTarget) {
    rep.Fail(entry, "a " + std::string(KindName(sq.Kind)) + " square leads nowhere; it takes no target");
    return std::nullopt;
  }
  if (const toml::node* note = entry.get("note")) {
    if (const auto* text = note->as_string()) {
      sq.Note = text->get();
    } else {
      // A bad note is reported, yet the square is still kept, with an empty note.
      rep.Fail(*note, "note must be a text in quotes, not " + DescribeType(*note));
    }
  }
  return sq;
}

}  // namespace

std::string_view KindName(EventKind kind) { return Info(kind).Name; }
bool HasTarget(EventKind kind) { return Info(kind).Target; }
bool HangsOnWall(EventKind kind) { return Info(kind).Wall; }

std::string FacingText(int facings) {
  // All facing bits set gives "any facing"; otherwise names joined with " or ", so 5 gives "north
  // or south" and 0 gives empty text.
  if ((facings & kAnyFacing) == kAnyFacing) return "any facing";
  std::string text;
  for (int f = 0; f < 4; ++f) {
    if ((facings & (1 << f)) == 0) continue;
    text += (text.empty() ? "" : " or ") + std::string(kFacingNames[static_cast<std::size_t>(f)]);
  }
  return text;
}

EventSquares LoadEventSquares(const fs::path& dir, std::vector<Problem>& problems) {
  EventSquares result;
  const fs::path path = dir / kEventSquaresFile;
  result.File = path.string();
  std::error_code ec;
  // With an error_code, a filesystem error counts as no file instead of throwing; the result then
  // holds no squares and Present stays false.
  if (!fs::exists(path, ec)) return result;
  result.Present = true;
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const DataFileError& e) {
    problems.push_back({result.File, 0, std::string("cannot be read (") + e.what() + ")"});
    return result;
  }
  toml::table doc;
  try {
    doc = toml::parse(text, std::string_view(result.File));
  } catch (const toml::parse_error& e) {
    // The parse error's own source position supplies the line.
    problems.push_back({result.File, static_cast<int>(e.source().begin.line), std::string(e.description())});
    return result;
  }
  Reporter rep(result.File, problems);
  // Other top-level keys are reported, but the [[square]] entries are still read.
  for (auto&& [name, node] : doc) {
    if (name.str() != "square") {
      rep.Fail(node, "unknown table '" + std::string(name.str()) + "'; this file holds [[square]] entries");
    }
  }
  const toml::node* node = doc.get("square");
  if (node == nullptr) return result;
  const toml::array* entries = node->as_array();
  if (entries == nullptr) {
    rep.Fail(*node, "'square' must be written as [[square]] entries");
    return result;
  }
  for (const toml::node& element : *entries) {
    const toml::table* entry = element.as_table();
    if (entry == nullptr) {
      rep.Fail(element, "each [[square]] entry must be a table");
      continue;
    }
    if (auto sq = ReadSquare(*entry, rep)) result.Squares.push_back(std::move(*sq));
  }
  return result;
}

// The folder is the parent of the roster file's recorded path, so it depends on Roster.File having
// been set by loading.
fs::path ContentFolder(const Content& content) { return fs::path(content.Sources.Roster.File).parent_path(); }

}  // namespace quorvath::qeldata
