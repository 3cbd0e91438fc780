// The maze's events against the rest of the content: the texts, items,
// battles, riddle answers and flags their steps name, the signboards' order,
// the stairs' two ends and the goal altars.

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/typed_answer.h"
#include "maze/events.h"
#include "qeldata/checks.h"
#include "qeldata/maze_events.h"

namespace quorvath::qeldata {
namespace {

using Problems = std::vector<Problem>;
using StepVisitor = std::function<void(const MazeEvent&, const EventStep&)>;

constexpr int kFirstEventFlag = 3;  // 1 is the signboards' progress, 2 the VIP room stays
constexpr int kFlagsPerFloor = 3;   // floor f owns 3 + 3 (f - 1) .. 5 + 3 (f - 1)
constexpr int kSignboards = 11;
constexpr int kAdvertisementBase = 3067;          // signboard n shows text 3067 + n
constexpr std::array<int, 2> kGoalItems{60, 61};  // brought home, either ends the quest

const std::string& FileOf(const Content& c, const MazeEvent& e) {
  return c.Events.Files[static_cast<std::size_t>(e.Floor)];
}

void ForEachEvent(const Content& c, const std::function<void(const MazeEvent&)>& f) {
  for (const auto& floor : c.Events.Book.Floors) {
    for (const MazeEvent& e : floor) f(e);
  }
}

// Every step of every event, `after` included.
void ForEachEventStep(const Content& c, const StepVisitor& f) {
  ForEachEvent(c, [&](const MazeEvent& e) {
    ForEachStep(e.Do, [&](const EventStep& s) { f(e, s); });
    ForEachStep(e.After, [&](const EventStep& s) { f(e, s); });
  });
}

// Every condition: each event's `when` (at the event's line) and each `if`
// step's (at the step's line).
void ForEachCondition(const Content& c,
                      const std::function<void(const MazeEvent&, const Condition&, int)>& f) {
  ForEachEvent(c, [&](const MazeEvent& e) { f(e, e.When, e.Line); });
  ForEachEventStep(c, [&](const MazeEvent& e, const EventStep& s) {
    if (s.Op == StepOp::kIf) f(e, s.If, s.Line);
  });
}

std::string NumberList(const std::vector<int>& numbers) {
  std::string text;
  for (const int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

// The string-table texts a step shows.
std::vector<int> TextsOf(const EventStep& s) {
  std::vector<int> ids;
  if (s.Op == StepOp::kTexts || s.Op == StepOp::kRiddle) {
    for (int id = s.FirstText; id <= s.LastText; ++id) ids.push_back(id);
  }
  if ((s.Op == StepOp::kAsk || s.Op == StepOp::kGive || s.Op == StepOp::kRiddle) && s.TextId != 0) {
    ids.push_back(s.TextId);
  }
  if (s.Op == StepOp::kSignboard) {
    ids.push_back(kAdvertisementBase + s.Board);
    ids.insert(ids.end(), s.Also.begin(), s.Also.end());
  }
  return ids;
}

// Every text a step shows is in the string table, and every literal can be
// shown (it has CP932 codes, as every text of the game must). Once every
// floor has its events, so is every text the events' engine shows of its
// own (riddles nobody reads, full packs, the trader, ...).
void CheckEventTexts(const Content& c, Problems& out) {
  bool allFloors = true;
  for (int f = 1; f < kFloors; ++f) allFloors = allFloors && HasEvents(c, f);
  std::vector<int> engine;
  for (const int id : EngineTextIds()) {
    if (allFloors && !c.Texts.Has(id)) engine.push_back(id);
  }
  if (!engine.empty()) {
    out.push_back({c.Events.Files[1], 0,
                   "the maze's events show text" + std::string(engine.size() == 1 ? " " : "s ") +
                       NumberList(engine) + " of their own, which " + (engine.size() == 1 ? "is" : "are") +
                       " in neither strings.txt nor story/*.txt"});
  }
  ForEachEventStep(c, [&](const MazeEvent& e, const EventStep& s) {
    std::vector<int> missing;
    for (const int id : TextsOf(s)) {
      if (!c.Texts.Has(id)) missing.push_back(id);
    }
    if (!missing.empty()) {
      out.push_back({FileOf(c, e), s.Line,
                     Describe(e) + ": text" + (missing.size() == 1 ? " " : "s ") + NumberList(missing) +
                         (missing.size() == 1 ? " is" : " are") + " in neither strings.txt nor story/*.txt"});
    }
    if (!s.Literal.empty() && !Utf8ToCp932(s.Literal)) {
      out.push_back(
          {FileOf(c, e), s.Line, Describe(e) + ": '" + s.Literal + "' has a character without a CP932 code"});
    }
  });
}

// Every item a step or condition names is an item of items.toml with a name.
void CheckEventItems(const Content& c, Problems& out) {
  const auto check = [&](const MazeEvent& e, int line, int no) {
    std::string fault;
    if (no < 1 || no >= kItemCount || c.Player->Items[static_cast<std::size_t>(no)].Code < 1) {
      fault = "is not an item in use in items.toml";
    } else if (c.Player->Items[static_cast<std::size_t>(no)].Name.Cp932().empty()) {
      fault = "has no Name in items.toml";
    }
    if (!fault.empty())
      out.push_back({FileOf(c, e), line, Describe(e) + ": item " + std::to_string(no) + " " + fault});
  };
  ForEachEventStep(c, [&](const MazeEvent& e, const EventStep& s) {
    if (s.Op == StepOp::kGive || s.Op == StepOp::kSignboard || s.Op == StepOp::kGoal)
      check(e, s.Line, s.Item);
    if (s.Op == StepOp::kTake) {
      for (const int no : s.Items) check(e, s.Line, no);
    }
  });
  ForEachCondition(c, [&](const MazeEvent& e, const Condition& w, int line) {
    for (const int no : w.Carries) check(e, line, no);
    for (const int no : w.Lacks) check(e, line, no);
  });
}

// Every group a battle may draw (the hidden meeting's too, which the
// engine rolls) is an encounter row of floor 0 with a monster that exists:
// the battle reads the row of its number, and a row on a floor's random
// list would meet the party there too.
void CheckEventBattles(const Content& c, Problems& out) {
  const MasterTables& m = *c.Master;
  ForEachEventStep(c, [&](const MazeEvent& e, const EventStep& s) {
    for (const int group : BattleGroups(s)) {
      const std::string name = Describe(e) + ": battle group " + std::to_string(group);
      if (group < 1 || group >= kEncounterRows) {
        out.push_back({FileOf(c, e), s.Line, name + " is beyond the encounter table"});
        continue;
      }
      bool monster = false;
      for (int column = 3; column <= 6; ++column) {
        const int no = m.Encounter(group, column);
        monster = monster || (no >= 1 && no < kMonsterCount &&
                              c.Player->Monsters[static_cast<std::size_t>(no)].MonsterNo > 0);
      }
      if (!monster) {
        out.push_back({FileOf(c, e), s.Line,
                       name + ": encounters.toml has no row " + std::to_string(group) +
                           " naming a monster of monsters.toml"});
      } else if (m.Encounter(group, 2) != 0) {
        out.push_back({FileOf(c, e), s.Line,
                       name + ": encounter row " + std::to_string(group) + " is on floor " +
                           std::to_string(m.Encounter(group, 2)) +
                           "'s random list; an event battle's row is on floor 0"});
      }
    }
  });
}

// A riddle names its list of answers: the written forms of one word (half-
// and full-width カタカナ, ひらがな, kanji, Latin letters). The game folds what
// the player types and each form alike, so forms of one word may well fold
// to the same text; each must be typeable and not empty, and written once.
void CheckRiddleAnswers(const Content& c, Problems& out) {
  std::set<std::string> seen;  // each list once, at the first riddle that names it
  ForEachEventStep(c, [&](const MazeEvent& e, const EventStep& s) {
    if (s.Op != StepOp::kRiddle) return;
    const auto fail = [&](const std::string& message) {
      out.push_back({FileOf(c, e), s.Line, Describe(e) + ": answers " + s.Answers + ": " + message});
    };
    const auto it = c.Events.Book.Answers.find(s.Answers);
    if (it == c.Events.Book.Answers.end()) {
      fail("no [answers] list of that name");
      return;
    }
    if (!seen.insert(s.Answers).second) return;
    std::set<std::string> written;
    for (const std::string& form : it->second) {
      const std::string fold = FoldAnswer(form);
      if (fold.empty()) {
        fail("an empty answer: the player would only have to press Enter");
      } else if (!Utf8ToCp932(form)) {
        fail("'" + form + "' has a character without a CP932 code: nobody can type it");
      } else if (!written.insert(form).second) {
        fail("'" + form + "' is listed twice");
      }
    }
  });
}

// Event flags are GameVars 3..50, and a flag a condition tests is set by
// some event. The test is judged once the flag's floor has its file (flags
// 48..50 belong to no floor: once every floor has).
void CheckEventFlags(const Content& c, Problems& out) {
  std::set<int> set;
  ForEachEventStep(c, [&](const MazeEvent& e, const EventStep& s) {
    if (s.Op != StepOp::kSetFlag) return;
    set.insert(s.Flag);
    if (s.Flag < kFirstEventFlag) {
      out.push_back({FileOf(c, e), s.Line,
                     Describe(e) + ": set_flag " + std::to_string(s.Flag) +
                         ": flags 1 and 2 are the signboards' progress and the VIP room's stays; the events' "
                         "flags are 3..50"});
    }
  });
  bool allFloors = true;
  for (int f = 1; f < kFloors; ++f) allFloors = allFloors && HasEvents(c, f);
  std::set<int> told;
  ForEachCondition(c, [&](const MazeEvent& e, const Condition& w, int line) {
    for (const int flag : {w.Flag, w.NotFlag}) {
      if (flag == 0) continue;
      const std::string name = Describe(e) + ": flag " + std::to_string(flag);
      if (flag < kFirstEventFlag) {
        out.push_back({FileOf(c, e), line,
                       name + " is the signboards' progress or the VIP room's stays; the events' flags are "
                              "3..50"});
        continue;
      }
      const int owner = (flag - kFirstEventFlag) / kFlagsPerFloor + 1;
      const bool judged = owner < kFloors ? HasEvents(c, owner) : allFloors;
      if (judged && !set.contains(flag) && told.insert(flag).second) {
        out.push_back({FileOf(c, e), line, name + " is tested, but no event sets it"});
      }
    }
  });
}

// Signboard n hangs on floor n, once. Each is read only after the one
// before it: a board missing before one that exists leaves that one unread,
// and once floors 1..11 are all written, each has its board.
void CheckSignboards(const Content& c, Problems& out) {
  struct Board {
    const MazeEvent* Event;
    int Line;
  };
  std::map<int, Board> boards;
  ForEachEventStep(c, [&](const MazeEvent& e, const EventStep& s) {
    if (s.Op != StepOp::kSignboard) return;
    const std::string name = Describe(e) + ": signboard " + std::to_string(s.Board);
    if (s.Board != e.Floor) {
      out.push_back({FileOf(c, e), s.Line, name + " belongs on floor " + std::to_string(s.Board)});
    }
    const auto [it, fresh] = boards.emplace(s.Board, Board{&e, s.Line});
    if (!fresh) {
      out.push_back({FileOf(c, e), s.Line,
                     name + " is also " + Describe(*it->second.Event) + " (line " +
                         std::to_string(it->second.Line) + "); each board is read once"});
    }
  });
  bool allWritten = true;
  for (int f = 1; f <= kSignboards; ++f) allWritten = allWritten && HasEvents(c, f);
  for (int n = 1; n <= kSignboards; ++n) {
    if (boards.contains(n)) continue;
    const auto later = boards.upper_bound(n);
    if (later != boards.end()) {
      const Board& b = later->second;
      out.push_back({FileOf(c, *b.Event), b.Line,
                     Describe(*b.Event) + ": signboard " + std::to_string(later->first) +
                         " is never read: no event has signboard " + std::to_string(n) +
                         ", which comes before it (on floor " + std::to_string(n) + ")"});
      return;
    }
    if (allWritten) {
      out.push_back({c.Events.Files[static_cast<std::size_t>(n)], 0,
                     "floor " + std::to_string(n) + " has no signboard " + std::to_string(n)});
    }
  }
}

// Stairs down lead deeper and stairs up higher; stairs that land on a
// square with stairs of its own are the two ends of one staircase, so those
// lead back to where the party came from.
void CheckStairs(const Content& c, Problems& out) {
  const auto stairsAt = [&](const MazeSquare& at) {
    std::vector<MazeSquare> ways;
    for (const MazeEvent& e : c.Events.Book.Floors[static_cast<std::size_t>(at.Floor)]) {
      if (e.Anywhere || e.X != at.X || e.Y != at.Y) continue;
      for (const EventTarget& t : Targets(e)) {
        if (t.Op == StepOp::kStairs) ways.push_back(t.To);
      }
    }
    return ways;
  };
  ForEachEventStep(c, [&](const MazeEvent& e, const EventStep& s) {
    if (s.Op != StepOp::kStairs) return;
    std::vector<MazeSquare> ends{s.To};
    for (const AlignmentWay& way : s.ByAlignment) ends.push_back(way.To);
    const MazeSquare here{e.Floor, e.X, e.Y};
    for (const MazeSquare& to : ends) {
      const std::string name =
          Describe(e) + ": the stairs " + (s.Up ? "up" : "down") + " to " + SquareText(to);
      if (to.Floor != e.Floor && (to.Floor > e.Floor) == s.Up) {
        out.push_back({FileOf(c, e), s.Line,
                       name + " lead " + (s.Up ? "down" : "up") + "; write stairs = \"" +
                           (s.Up ? "down" : "up") + "\" or mend the floor"});
      }
      const std::vector<MazeSquare> back = stairsAt(to);
      if (e.Anywhere || back.empty() || std::find(back.begin(), back.end(), here) != back.end()) continue;
      out.push_back({FileOf(c, e), s.Line,
                     name + " land on stairs that lead to " + SquareText(back.front()) + ", not back here"});
    }
  });
}

// The quest ends when the party brings item 60 or 61 home: an altar that
// gives anything else ends nothing.
void CheckGoals(const Content& c, Problems& out) {
  ForEachEventStep(c, [&](const MazeEvent& e, const EventStep& s) {
    if (s.Op != StepOp::kGoal || std::find(kGoalItems.begin(), kGoalItems.end(), s.Item) != kGoalItems.end())
      return;
    out.push_back({FileOf(c, e), s.Line,
                   Describe(e) + ": goal " + std::to_string(s.Item) +
                       ": the quest ends with item 60 or 61 brought home; an altar gives one of them"});
  });
}

}  // namespace

void CheckEventReferences(const Content& c, Problems& out) {
  CheckEventTexts(c, out);
  CheckEventItems(c, out);
  CheckEventBattles(c, out);
  CheckRiddleAnswers(c, out);
  CheckEventFlags(c, out);
  CheckSignboards(c, out);
  CheckStairs(c, out);
  CheckGoals(c, out);
}

}  // namespace quorvath::qeldata
