/*
 * Reads floor event files written in TOML into an EventBook, checking every key, type and range
 * along the way. ParseEventFile parses the text. ParseTable then checks the top-level keys and the
 * floor number, and reads [answers] before any event so that riddle steps can be checked against
 * those names. It hands each [[event]] to ReadEvent, which uses the Reader's typed getters and the
 * mutually recursive ReadSteps and ReadStep to build nested step lists. The Reader shares one
 * problem list with its caller and counts its own failures, and an event is kept only when no
 * failure was counted while it was read. BuiltInEvents reads the embedded files once, and
 * ForEachStep and Targets walk the step trees the reader builds.
 */
#include "maze/event_script.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <set>
#include <utility>

#include "core/embedded_file.h"

namespace quorvath {

// The embedded event files; ReadBuiltIn parses entries 0..kEventFilesCount-1 in order, so later
// files append to the floors and answers of earlier ones.
extern const EmbeddedFile kEventFiles[];
extern const std::size_t kEventFilesCount;

namespace {

// Upper bounds the Reader checks against. Every range starts at 1 except squares, which run
// 0..kMaxXY, so a floor is 20 by 20 squares.
constexpr int kMaxTextId = 99999;
constexpr int kMaxTextRun = 100;  // a run longer than this is a slip of the pen
constexpr int kMaxItem = 500;
constexpr int kMaxGroup = 700;
constexpr int kMaxFlag = 50;
// Matches EventBook::Floors, whose 16 entries leave index 0 unused and hold floors 1..15.
constexpr int kMaxFloor = 15;
constexpr int kMaxXY = 19;
constexpr int kMaxBoards = 11;
// The largest signed 16-bit value, used as the top of counts such as stock, limit and race.
constexpr int kMaxCount = 32767;  // what an Integer field holds

struct OpName {
  std::string_view key;
  StepOp op;
};
// Maps each TOML key that names a step's action to its op. ReadStep checks every key in this
// order, so the order decides which two names a "two actions" problem quotes.
constexpr OpName kOps[] = {
    {"texts", StepOp::kTexts},       {"say", StepOp::kSay},
    {"ask", StepOp::kAsk},           {"if", StepOp::kIf},
    {"stairs", StepOp::kStairs},     {"exit", StepOp::kExit},
    {"teleport", StepOp::kTeleport}, {"chute", StepOp::kChute},
    {"spin", StepOp::kSpin},         {"trap", StepOp::kTrap},
    {"despair", StepOp::kDespair},   {"signboard", StepOp::kSignboard},
    {"riddle", StepOp::kRiddle},     {"give", StepOp::kGive},
    {"take", StepOp::kTake},         {"set_flag", StepOp::kSetFlag},
    {"battle", StepOp::kBattle},     {"repeat_battle", StepOp::kRepeatBattle},
    {"goal", StepOp::kGoal},         {"action", StepOp::kAction},
};

// The keys a step may carry besides its own.
std::vector<std::string_view> ExtraKeys(StepOp op) {
  // Any other key in a step of this op is reported as unknown. A riddle's "texts" and a give's
  // "say" are also action keys in kOps, which ReadStep has to drop for those owners.
  switch (op) {
    case StepOp::kAsk: return {"yes", "no"};
    case StepOp::kIf: return {"then", "else"};
    case StepOp::kStairs: return {"to", "by_alignment"};
    case StepOp::kSignboard: return {"item", "stock", "also"};
    case StepOp::kRiddle: return {"texts", "question", "right"};
    case StepOp::kGive: return {"text", "say"};
    case StepOp::kBattle: return {"roll", "music", "party_floor"};
    case StepOp::kRepeatBattle: return {"limit", "music", "reward", "party_floor"};
    default: return {};
  }
}

// The accepted values of an event's kind. The kind is stored as text, and within this reader only
// "hidden" changes what is checked.
constexpr std::string_view kKinds[] = {
    "stairs-down", "stairs-up", "exit",    "text",    "signboard", "riddle",   "gate",
    "boss",        "guardian",  "battle",  "spinner", "chute",     "teleport", "goal",
    "trap",        "trader",    "despair", "event",   "hidden",
};

// Every problem is reported with the line toml++ recorded for the node it concerns.
int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// These steps end the event when run, so ReadSteps rejects any step listed after one.
// repeat_battle is not among them because it runs its reward steps once its limit is reached.
bool EndsEvent(StepOp op) {
  return op == StepOp::kStairs || op == StepOp::kExit || op == StepOp::kTeleport || op == StepOp::kChute ||
         op == StepOp::kBattle;
}

// Reads one file, counting its problems so that a bad event can be told.
class Reader {
 public:
  // Copies the file name but only refers to the problem list, so the caller's vector must outlive
  // the Reader.
  Reader(std::string_view file, std::vector<ScriptProblem>& problems) : file_(file), problems_(problems) {}

  // Callers take Failures() before reading a part and compare it afterwards. This tells whether
  // that part failed, because problems_ may already hold problems from other files.
  void Fail(int line, std::string message) {
    problems_.push_back({file_, line, std::move(message)});
    ++failures_;
  }
  int Failures() const { return failures_; }

  // The range is tested on the 64-bit value before it is narrowed, so a huge number is reported
  // rather than wrapped. For example, x = 20 against 0..19 gives "x = 20 is outside 0..19".
  std::optional<int> Int(const toml::node& node, std::string_view what, int lo, int hi) {
    const auto* v = node.as_integer();
    if (v == nullptr) {
      Fail(LineOf(node), std::string(what) + " must be a whole number");
      return std::nullopt;
    }
    const std::int64_t n = v->get();
    if (n < lo || n > hi) {
      Fail(LineOf(node), std::string(what) + " = " + std::to_string(n) + " is outside " + std::to_string(lo) +
                             ".." + std::to_string(hi));
      return std::nullopt;
    }
    return static_cast<int>(n);
  }

  // A list of whole numbers; `single` also takes one number for a list of one.
  std::optional<std::vector<int>> Ints(const toml::node& node, std::string_view what, int lo, int hi,
                                       bool single = false) {
    // With `single`, `carries = 5` reads as {5}, while `carries = [5, 7]` goes through the list
    // path below.
    if (single && node.is_integer()) {
      const auto n = Int(node, what, lo, hi);
      if (!n) return std::nullopt;
      return std::vector<int>{*n};
    }
    const auto* list = node.as_array();
    // An empty list is refused as well as a value that is not an array.
    if (list == nullptr || list->empty()) {
      Fail(LineOf(node), std::string(what) + " must be a list of whole numbers");
      return std::nullopt;
    }
    std::vector<int> out;
    bool ok = true;
    // Every entry is checked even after a bad one, so each bad entry gets its own problem.
    for (const toml::node& entry : *list) {
      const auto n = Int(entry, what, lo, hi);
      ok = ok && n.has_value();
      if (n) out.push_back(*n);
    }
    if (!ok) return std::nullopt;
    return out;
  }

  std::optional<std::string> String(const toml::node& node, std::string_view what) {
    const auto* s = node.as_string();
    // An empty string counts as missing, so a returned text is never empty.
    if (s == nullptr || s->get().empty()) {
      Fail(LineOf(node), std::string(what) + " must be a text");
      return std::nullopt;
    }
    return s->get();
  }

  // Only a literal true passes; `exit = false` is a problem rather than a step that does nothing.
  bool True(const toml::node& node, std::string_view what) {
    const auto* b = node.as_boolean();
    if (b == nullptr || !b->get()) {
      Fail(LineOf(node), std::string(what) + " must be true");
      return false;
    }
    return true;
  }

  std::optional<MazeSquare> Square(const toml::node& node, std::string_view what) {
    const auto* list = node.as_array();
    if (list == nullptr || list->size() != 3) {
      Fail(LineOf(node), std::string(what) + " must be [floor, x, y]");
      return std::nullopt;
    }
    // All three parts are read before the check below, so a square with several bad parts reports
    // each of them.
    const auto floor = Int(*list->get(0), std::string(what) + " floor", 1, kMaxFloor);
    const auto x = Int(*list->get(1), std::string(what) + " x", 0, kMaxXY);
    const auto y = Int(*list->get(2), std::string(what) + " y", 0, kMaxXY);
    if (!floor || !x || !y) return std::nullopt;
    return MazeSquare{*floor, *x, *y};
  }

  // A run of texts: [first] or [first, last].
  bool TextRun(const toml::node& node, std::string_view what, int& first, int& last) {
    // For example, [350] gives 350..350 and [350, 352] gives three texts. [352, 350] fails because
    // it runs down, and [1, 101] fails because last - first = 100 reaches kMaxTextRun.
    const auto ids = Ints(node, what, 1, kMaxTextId);
    if (!ids) return false;
    if (ids->size() > 2) {
      Fail(LineOf(node), std::string(what) + " must be [first] or [first, last]");
      return false;
    }
    first = ids->front();
    last = ids->back();
    if (last < first || last - first >= kMaxTextRun) {
      Fail(LineOf(node),
           std::string(what) + " must run up, at most " + std::to_string(kMaxTextRun) + " texts");
      return false;
    }
    return true;
  }

  // A text id or a literal text.
  bool TextOrLiteral(const toml::node& node, std::string_view what, int& id, std::string& literal) {
    // A string fills `literal` and an integer fills `id`, and the other output is left as it was.
    // An ask with words of its own therefore keeps TextId 0.
    if (node.is_string()) {
      const auto s = String(node, what);
      if (s) literal = *s;
      return s.has_value();
    }
    const auto n = Int(node, what, 1, kMaxTextId);
    if (n) id = *n;
    return n.has_value();
  }

  // A bad value leaves its field at 0, meaning "not asked", but the failure it counted drops the
  // whole event or step anyway.
  Condition ReadCondition(const toml::node& node, std::string_view what) {
    Condition c;
    const auto* table = node.as_table();
    if (table == nullptr) {
      Fail(LineOf(node), std::string(what) + " must be a table of conditions");
      return c;
    }
    for (auto&& [key, value] : *table) {
      const std::string_view k = key.str();
      if (k == "carries") {
        if (auto v = Ints(value, "carries", 1, kMaxItem, true)) c.Carries = std::move(*v);
      } else if (k == "lacks") {
        if (auto v = Ints(value, "lacks", 1, kMaxItem, true)) c.Lacks = std::move(*v);
      } else if (k == "flag") {
        c.Flag = Int(value, "flag", 1, kMaxFlag).value_or(0);
      } else if (k == "not_flag") {
        c.NotFlag = Int(value, "not_flag", 1, kMaxFlag).value_or(0);
      } else if (k == "race") {
        c.Race = Int(value, "race", 1, kMaxCount).value_or(0);
      } else {
        Fail(LineOf(value), "unknown condition " + std::string(k));
      }
    }
    return c;
  }

  // A list of steps. `inAfter`: the list belongs to an event's `after`.
  std::vector<EventStep> ReadSteps(const toml::node& node, std::string_view what, bool inAfter) {
    std::vector<EventStep> steps;
    const auto* list = node.as_array();
    if (list == nullptr) {
      Fail(LineOf(node), std::string(what) + " must be a list of steps");
      return steps;
    }
    for (const toml::node& entry : *list) {
      // Only the first unreachable step is reported; reading stops there and the rest of the list
      // is never read.
      if (!steps.empty() && EndsEvent(steps.back().Op)) {
        Fail(LineOf(entry), "a step after the one that ends the event never runs");
        break;
      }
      // A step that cannot be read is left out, and its counted failure makes ReadEvent drop the
      // event.
      if (auto step = ReadStep(entry, inAfter)) steps.push_back(std::move(*step));
    }
    return steps;
  }

  std::optional<EventStep> ReadStep(const toml::node& node, bool inAfter) {
    const auto* table = node.as_table();
    if (table == nullptr) {
      Fail(LineOf(node), "a step must be a table such as { texts = [350] }");
      return std::nullopt;
    }
    // Collects every action key the table holds, so both a missing action and two actions can be
    // detected.
    std::vector<const OpName*> found;
    for (const OpName& op : kOps) {
      if (table->contains(op.key)) found.push_back(&op);
    }
    // A riddle's texts and a gift's own words are theirs, not steps.
    const auto drop = [&](std::string_view owner, std::string_view key) {
      if (!table->contains(owner)) return;
      std::erase_if(found, [&](const OpName* o) { return o->key == key; });
    };
    drop("riddle", "texts");
    drop("give", "say");
    // When size is 2 or more, found[1] exists, so the message can quote the first two actions.
    if (found.size() != 1) {
      Fail(LineOf(node), found.empty() ? "a step without an action (texts, say, ask, if, ...)"
                                       : "a step with two actions: " + std::string(found[0]->key) + " and " +
                                             std::string(found[1]->key));
      return std::nullopt;
    }
    const OpName& op = *found.front();
    const std::vector<std::string_view> extras = ExtraKeys(op.op);
    // Unknown keys are reported, but the step is still read so that its other problems show up
    // too.
    for (auto&& [key, value] : *table) {
      const std::string_view k = key.str();
      if (k != op.key && std::find(extras.begin(), extras.end(), k) == extras.end()) {
        Fail(LineOf(value), "unknown key " + std::string(k) + " in a " + std::string(op.key) + " step");
      }
    }
    EventStep step;
    step.Op = op.op;
    step.Line = LineOf(node);
    // This lookup cannot be null, because `found` only holds keys the table contains.
    const toml::node& main = *table->get(op.key);
    // Reports a required key that is missing at the step's own line and returns null, so the
    // caller skips reading it.
    const auto need = [&](std::string_view key) -> const toml::node* {
      const toml::node* n = table->get(key);
      if (n == nullptr) Fail(step.Line, "a " + std::string(op.key) + " step needs " + std::string(key));
      return n;
    };
    // An absent key leaves the list empty, which makes yes/no and then/else optional.
    const auto steps = [&](std::string_view key, std::vector<EventStep>& into) {
      if (const toml::node* n = table->get(key)) into = ReadSteps(*n, key, inAfter);
    };
    switch (op.op) {
      case StepOp::kTexts: TextRun(main, "texts", step.FirstText, step.LastText); break;
      case StepOp::kSay:
        if (auto s = String(main, "say")) step.Literal = *s;
        break;
      case StepOp::kAsk:
        TextOrLiteral(main, "ask", step.TextId, step.Literal);
        steps("yes", step.Then);
        steps("no", step.Else);
        break;
      case StepOp::kIf:
        step.If = ReadCondition(main, "if");
        steps("then", step.Then);
        steps("else", step.Else);
        break;
      case StepOp::kStairs: {
        const auto way = String(main, "stairs");
        if (way && *way != "up" && *way != "down") Fail(LineOf(main), "stairs must be \"up\" or \"down\"");
        // Comparing an empty optional with "up" gives false, so an unreadable way reads as down;
        // its failure has already been counted.
        step.Up = way == "up";
        // The square for a party whose alignment set is listed in no by_alignment entry.
        if (const toml::node* to = need("to")) step.To = Square(*to, "to").value_or(MazeSquare{});
        if (const toml::node* by = table->get("by_alignment")) ReadAlignmentWays(*by, step.ByAlignment);
        break;
      }
      case StepOp::kExit: True(main, "exit"); break;
      case StepOp::kTeleport: step.To = Square(main, "teleport").value_or(MazeSquare{}); break;
      case StepOp::kChute: step.To = Square(main, "chute").value_or(MazeSquare{}); break;
      case StepOp::kSpin: True(main, "spin"); break;
      case StepOp::kTrap: True(main, "trap"); break;
      case StepOp::kDespair: True(main, "despair"); break;
      case StepOp::kSignboard:
        step.Board = Int(main, "signboard", 1, kMaxBoards).value_or(0);
        if (const toml::node* n = need("item")) step.Item = Int(*n, "item", 1, kMaxItem).value_or(0);
        if (const toml::node* n = need("stock")) step.Stock = Int(*n, "stock", 1, kMaxCount).value_or(0);
        if (const toml::node* n = table->get("also"))
          step.Also = Ints(*n, "also", 1, kMaxTextId, true).value_or(std::vector<int>{});
        break;
      case StepOp::kRiddle:
        if (auto s = String(main, "riddle")) step.Answers = *s;
        if (const toml::node* n = need("texts")) TextRun(*n, "texts", step.FirstText, step.LastText);
        if (const toml::node* n = need("question"))
          step.TextId = Int(*n, "question", 1, kMaxTextId).value_or(0);
        if (need("right") != nullptr) steps("right", step.Then);
        break;
      case StepOp::kGive:
        step.Item = Int(main, "give", 1, kMaxItem).value_or(0);
        // A give step may carry words of its own as a text id or a literal, but not both. With
        // neither, the step has no words of its own.
        if (table->contains("text") && table->contains("say")) {
          Fail(step.Line, "a give step has text or say, not both");
        } else if (const toml::node* n = table->get("text")) {
          step.TextId = Int(*n, "text", 1, kMaxTextId).value_or(0);
        } else if (const toml::node* s = table->get("say")) {
          step.Literal = String(*s, "say").value_or("");
        }
        break;
      case StepOp::kTake:
        step.Items = Ints(main, "take", 1, kMaxItem, true).value_or(std::vector<int>{});
        break;
      case StepOp::kSetFlag: step.Flag = Int(main, "set_flag", 1, kMaxFlag).value_or(0); break;
      case StepOp::kBattle:
        step.Group = Int(main, "battle", 1, kMaxGroup).value_or(0);
        // Music defaults to 13 when absent, and a given value must lie in 13..15.
        step.Music = 13;
        if (const toml::node* n = table->get("music")) step.Music = Int(*n, "music", 13, 15).value_or(0);
        if (const toml::node* n = table->get("party_floor"))
          step.PartyFloor = Int(*n, "party_floor", 1, kMaxFloor).value_or(0);
        if (const toml::node* n = table->get("roll")) {
          step.Roll = Int(*n, "roll", 1, kMaxGroup).value_or(0);
          // Group + Roll must stay within kMaxGroup because the roll adds up to Roll at run time.
          // For example, battle 690 with roll 10 passes, and roll 11 fails.
          if (step.Group + step.Roll > kMaxGroup) {
            Fail(LineOf(*n), "battle + roll goes past group " + std::to_string(kMaxGroup));
          }
        }
        break;
      case StepOp::kRepeatBattle:
        // The step is still read so its other problems are reported, but the failure drops the
        // event.
        if (!inAfter) Fail(step.Line, "repeat_battle belongs in after");
        step.Group = Int(main, "repeat_battle", 1, kMaxGroup).value_or(0);
        step.Music = 13;
        if (const toml::node* n = table->get("music")) step.Music = Int(*n, "music", 13, 15).value_or(0);
        if (const toml::node* n = need("limit")) step.Limit = Int(*n, "limit", 1, kMaxCount).value_or(0);
        // reward is required, and its steps become step.Then.
        if (need("reward") != nullptr) steps("reward", step.Then);
        if (const toml::node* n = table->get("party_floor"))
          step.PartyFloor = Int(*n, "party_floor", 1, kMaxFloor).value_or(0);
        break;
      case StepOp::kGoal: step.Item = Int(main, "goal", 1, kMaxItem).value_or(0); break;
      case StepOp::kAction: {
        const auto name = String(main, "action");
        // An optional holding nothing compares unequal to both names, so a missing name falls
        // through with its problem already counted.
        if (name == "trader") {
          step.Action = EventAction::kTrader;
        } else if (name == "hidden_meeting") {
          step.Action = EventAction::kHiddenMeeting;
        } else if (name) {
          Fail(LineOf(main), "unknown action " + *name + " (trader, hidden_meeting)");
        }
        break;
      }
    }
    return step;
  }

  // Each entry is appended even when it had problems. The failures it counted drop the event that
  // holds it.
  void ReadAlignmentWays(const toml::node& node, std::vector<AlignmentWay>& ways) {
    const auto* list = node.as_array();
    if (list == nullptr) {
      Fail(LineOf(node), "by_alignment must be a list of { sets = [...], to = [floor, x, y] }");
      return;
    }
    for (const toml::node& entry : *list) {
      const auto* table = entry.as_table();
      if (table == nullptr) {
        Fail(LineOf(entry), "by_alignment must be a list of { sets = [...], to = [floor, x, y] }");
        continue;
      }
      AlignmentWay way;
      for (auto&& [key, value] : *table) {
        const std::string_view k = key.str();
        if (k == "sets") {
          way.Sets = Ints(value, "sets", 1, 7, true).value_or(std::vector<int>{});
        } else if (k == "to") {
          way.To = Square(value, "to").value_or(MazeSquare{});
        } else {
          Fail(LineOf(value), "unknown key " + std::string(k) + " in by_alignment");
        }
      }
      // Checked after the loop so that a missing key is reported once per entry; sets must lie in
      // 1..7.
      if (!table->contains("sets") || !table->contains("to")) {
        Fail(LineOf(entry), "a by_alignment entry needs sets and to");
      }
      ways.push_back(std::move(way));
    }
  }

 private:
  // The file name used in every problem this Reader reports.
  std::string file_;
  std::vector<ScriptProblem>& problems_;
  // Counts only this Reader's failures, unlike problems_, which the caller may share across files.
  int failures_ = 0;
};

// The floor a file's name gives (floorNN.toml), 0 for any other name.
int FloorOfFileName(std::string_view fileName) {
  // For example, "data/events/floor03.toml" is cut to "floor03.toml", which is 12 characters long,
  // and gives 3. "floor00.toml" and "floor16.toml" give 0.
  const auto slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  if (fileName.size() != 12 || !fileName.starts_with("floor") || !fileName.ends_with(".toml")) return 0;
  const char a = fileName[5];
  const char b = fileName[6];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  const int floor = (a - '0') * 10 + (b - '0');
  return floor >= 1 && floor <= kMaxFloor ? floor : 0;
}

// Searches the nested lists too, through ForEachStep.
bool HasStep(const std::vector<EventStep>& steps, StepOp op) {
  bool found = false;
  ForEachStep(steps, [&](const EventStep& s) { found = found || s.Op == op; });
  return found;
}

// Reads one [[event]] and appends it to `events` only if no failure was counted while it was read.
void ReadEvent(Reader& r, const toml::node& node, int floor, const std::set<std::string>& answerNames,
               std::vector<MazeEvent>& events) {
  const auto* table = node.as_table();
  if (table == nullptr) {
    r.Fail(LineOf(node), "an [[event]] must be a table");
    return;
  }
  // The failure count before this event, used below to tell whether this event itself went wrong.
  const int before = r.Failures();
  MazeEvent e;
  e.Floor = floor;
  e.Line = LineOf(node);
  for (auto&& [key, value] : *table) {
    const std::string_view k = key.str();
    if (k == "x") {
      e.X = r.Int(value, "x", 0, kMaxXY).value_or(0);
    } else if (k == "y") {
      e.Y = r.Int(value, "y", 0, kMaxXY).value_or(0);
    } else if (k == "facing") {
      // Turns facings 0..3 into bits. For example, [0, 2] gives 1 | 4 = 5. Without a facing key
      // the event keeps kAnyFacing.
      if (const auto facings = r.Ints(value, "facing", 0, 3, true)) {
        e.Facings = 0;
        for (const int f : *facings) e.Facings |= 1 << f;
      }
    } else if (k == "kind") {
      if (const auto kind = r.String(value, "kind")) {
        if (std::find(std::begin(kKinds), std::end(kKinds), *kind) == std::end(kKinds)) {
          r.Fail(LineOf(value), "unknown kind " + *kind);
        }
        // An unknown kind is still stored; the failure already counted drops the event.
        e.Kind = *kind;
      }
    } else if (k == "note") {
      e.Note = r.String(value, "note").value_or("");
    } else if (k == "when") {
      e.When = r.ReadCondition(value, "when");
    } else if (k == "do") {
      e.Do = r.ReadSteps(value, "do", false);
    } else if (k == "after") {
      e.After = r.ReadSteps(value, "after", true);
    } else {
      r.Fail(LineOf(value), "unknown key " + std::string(k) + " in an event");
    }
  }
  const bool hasX = table->contains("x");
  const bool hasY = table->contains("y");
  if (hasX != hasY) r.Fail(e.Line, "an event needs both x and y, or neither");
  e.Anywhere = !hasX && !hasY;
  // Only checked when a kind is given, since a missing kind gets its own problem just below.
  if (e.Anywhere && e.Kind != "hidden" && table->contains("kind")) {
    r.Fail(e.Line, "only a hidden event may leave out its square");
  }
  if (!table->contains("kind")) r.Fail(e.Line, "an event needs a kind");
  if (!table->contains("do")) {
    r.Fail(e.Line, "an event needs do");
  } else if (e.Do.empty() && r.Failures() == before) {
    r.Fail(e.Line, "an event's do is empty");
  }
  // HasStep looks through nested lists, so a battle inside an if still satisfies this rule.
  if (table->contains("after") && !HasStep(e.Do, StepOp::kBattle)) {
    r.Fail(e.Line, "after runs once the event's battle is won, but do has no battle");
  }
  // answerNames holds only this file's [answers], so a riddle cannot name an entry from another
  // file even though book.Answers spans all files.
  ForEachStep(e.Do, [&](const EventStep& s) {
    if (s.Op == StepOp::kRiddle && !s.Answers.empty() && !answerNames.contains(s.Answers)) {
      r.Fail(s.Line, "no [answers] entry " + s.Answers + " in this file");
    }
  });
  ForEachStep(e.After, [&](const EventStep& s) {
    if (s.Op == StepOp::kRiddle && !s.Answers.empty() && !answerNames.contains(s.Answers)) {
      r.Fail(s.Line, "no [answers] entry " + s.Answers + " in this file");
    }
  });
  // Dropping a failed event keeps the book free of half-read events, while the other events of the
  // file are kept.
  if (r.Failures() == before) events.push_back(std::move(e));
}

// Adds each well-formed [answers] list to the book and records every name it sees in `names`.
void ReadAnswers(Reader& r, const toml::node& node, EventBook& book, std::set<std::string>& names) {
  const auto* table = node.as_table();
  if (table == nullptr) {
    r.Fail(LineOf(node), "answers must be a table of name = [\"...\", ...]");
    return;
  }
  for (auto&& [key, value] : *table) {
    const std::string name(key.str());
    // The name is recorded even if its list is bad, so riddles naming it are not reported a second
    // time.
    names.insert(name);
    const int before = r.Failures();
    std::vector<std::string> forms;
    const auto* list = value.as_array();
    if (list == nullptr || list->empty()) {
      r.Fail(LineOf(value), "answers " + name + " must be a list of one or more texts");
      continue;
    }
    for (const toml::node& entry : *list) {
      if (auto s = r.String(entry, "an answer")) forms.push_back(std::move(*s));
    }
    // A name already in the book, from this file or an earlier one, is a problem, and the first
    // list stays.
    if (book.Answers.contains(name)) r.Fail(LineOf(value), "answers " + name + " is named twice");
    if (r.Failures() == before) book.Answers.emplace(name, std::move(forms));
  }
}

// Checks a parsed file's top-level keys and floor, then reads its answers and events into the
// book.
void ParseTable(Reader& r, const toml::table& doc, std::string_view fileName, EventBook& book) {
  for (auto&& [key, value] : doc) {
    const std::string_view k = key.str();
    if (k != "floor" && k != "answers" && k != "event")
      r.Fail(LineOf(value), "unknown key " + std::string(k));
  }
  const int named = FloorOfFileName(fileName);
  if (named == 0) r.Fail(0, "an event file is named floorNN.toml, NN 01..15");
  int floor = named;
  if (const toml::node* f = doc.get("floor")) {
    const auto given = r.Int(*f, "floor", 1, kMaxFloor);
    if (given && named != 0 && *given != named) {
      r.Fail(LineOf(*f),
             "floor = " + std::to_string(*given) + " in the file of floor " + std::to_string(named));
    }
    // When the file name gives no floor, the floor key decides where the events go, although the
    // name problem is still reported.
    if (named == 0 && given) floor = *given;
  } else {
    r.Fail(1, "the file needs floor = N");
  }
  std::set<std::string> answerNames;
  // Answers are read before any event so that riddle steps can be checked against these names.
  if (const toml::node* a = doc.get("answers")) ReadAnswers(r, *a, book, answerNames);
  const toml::node* events = doc.get("event");
  if (events == nullptr) return;
  const auto* list = events->as_array();
  if (list == nullptr) {
    r.Fail(LineOf(*events), "event must be written as [[event]] tables");
    return;
  }
  // With no usable floor, for example a badly named file without a floor key, no event is read at
  // all.
  if (floor < 1 || floor > kMaxFloor) return;
  std::vector<MazeEvent>& into = book.Floors[static_cast<std::size_t>(floor)];
  // The floor may already hold events from an earlier file, so only events added from this file
  // are checked below.
  const std::size_t first = into.size();
  for (const toml::node& node : *list) ReadEvent(r, node, floor, answerNames, into);
  // An event that holds on every square, facing and party hides all that
  // follow it.
  for (std::size_t i = first; i + 1 < into.size(); ++i) {
    const MazeEvent& e = into[i];
    const Condition& w = e.When;
    if (e.Anywhere && e.Facings == kAnyFacing && w.Carries.empty() && w.Lacks.empty() && w.Flag == 0 &&
        w.NotFlag == 0 && w.Race == 0) {
      r.Fail(into[i + 1].Line, "this event is never reached: the event of line " + std::to_string(e.Line) +
                                   " holds everywhere; put it last");
      break;
    }
  }
}

// Visits each step before its Then list and then its Else list, recursing once per level of
// nesting.
void Walk(const std::vector<EventStep>& steps, const std::function<void(const EventStep&)>& f) {
  for (const EventStep& s : steps) {
    f(s);
    Walk(s.Then, f);
    Walk(s.Else, f);
  }
}

// Problems are written to stderr and the book keeps whatever was read without them.
EventBook ReadBuiltIn() {
  EventBook book;
  std::vector<ScriptProblem> problems;
  for (std::size_t i = 0; i < kEventFilesCount; ++i) {
    const EmbeddedFile& f = kEventFiles[i];
    ParseEventFile(std::string_view(reinterpret_cast<const char*>(f.bytes), f.size), f.name, book, problems);
  }
  for (const ScriptProblem& p : problems) {
    std::cerr << "quorvath: data/events/" << p.File << ":" << p.Line << ": " << p.Message << "\n";
  }
  return book;
}

}  // namespace

// Builds a Reader that appends to the caller's problem list.
void ParseEventFile(std::string_view text, std::string_view fileName, EventBook& book,
                    std::vector<ScriptProblem>& problems) {
  Reader r(fileName, problems);
  try {
    // The file name is given as the source path of the parse.
    const toml::table doc = toml::parse(text, fileName);
    ParseTable(r, doc, fileName, book);
  } catch (const toml::parse_error& e) {
    // A TOML syntax error keeps the line where toml++ detected it.
    r.Fail(static_cast<int>(e.source().begin.line), std::string(e.description()));
  } catch (const std::exception& e) {
    r.Fail(0, std::string("cannot be read: ") + e.what());
  }
}

// A function-local static, so the built-in files are parsed on the first call only, and later
// calls return the same book.
const EventBook& BuiltInEvents() {
  static const EventBook book = ReadBuiltIn();
  return book;
}

void ForEachStep(const std::vector<EventStep>& steps, const std::function<void(const EventStep&)>& f) {
  Walk(steps, f);
}

// Lists every square the event can send the party to. A stairs step adds its default square plus
// one target per by_alignment entry.
std::vector<EventTarget> Targets(const MazeEvent& event) {
  std::vector<EventTarget> out;
  const auto collect = [&](const EventStep& s) {
    switch (s.Op) {
      case StepOp::kStairs:
        out.push_back({s.To, s.Op, false, s.Line});
        for (const AlignmentWay& w : s.ByAlignment) out.push_back({w.To, s.Op, false, s.Line});
        break;
      case StepOp::kChute: out.push_back({s.To, s.Op, false, s.Line}); break;
      // Only a teleport is marked as forced.
      case StepOp::kTeleport: out.push_back({s.To, s.Op, true, s.Line}); break;
      default: break;
    }
  };
  ForEachStep(event.Do, collect);
  ForEachStep(event.After, collect);
  return out;
}

}  // namespace quorvath
