#pragma once

// The maze's events as data: data/events/floorNN.toml, read into an
// EventBook. Reading is all this file does; running the events is
// maze/events.h. The same reader serves the game (the files compiled in) and
// the content checker, so what the checker passes is what the game runs.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvath {

// When an event (or an `if` step) holds. Every key given must hold; an empty
// condition always holds.
struct Condition {
  std::vector<int> Carries;  // the party carries every one of these items
  std::vector<int> Lacks;    // the party carries none of these items
  int Flag = 0;              // GameVars(Flag) is not 0; 0: not asked
  int NotFlag = 0;           // GameVars(NotFlag) is 0; 0: not asked
  int Race = 0;              // some member's Race is this; 0: not asked
};

enum class StepOp {
  kTexts,
  kSay,
  kAsk,
  kIf,
  kStairs,
  kExit,
  kTeleport,
  kChute,
  kSpin,
  kTrap,
  kDespair,
  kSignboard,
  kRiddle,
  kGive,
  kTake,
  kSetFlag,
  kBattle,
  kRepeatBattle,
  kGoal,
  kAction,
};

// A square of the maze.
struct MazeSquare {
  int Floor = 0;
  int X = 0;
  int Y = 0;
  bool operator==(const MazeSquare&) const = default;
};

// One entry of the stairs by alignment: a party whose alignment set is one
// of `Sets` goes to `To`.
struct AlignmentWay {
  std::vector<int> Sets;
  MazeSquare To;
};

enum class EventAction { kNone, kTrader, kHiddenMeeting };

// One step of an event. Which fields count depends on Op; the rest keep
// their defaults.
struct EventStep {
  StepOp Op = StepOp::kTexts;
  int Line = 0;
  int FirstText = 0;  // texts, riddle: the run of string-table texts
  int LastText = 0;
  int TextId = 0;       // ask, give: a string-table text (0: Literal instead); riddle: the question
  std::string Literal;  // say; ask and give: their own words when TextId is 0
  Condition If;         // if
  // ask: yes / no; if: then / else; riddle: right (Then); repeat_battle:
  // reward (Then).
  std::vector<EventStep> Then;
  std::vector<EventStep> Else;
  bool Up = false;                        // stairs
  MazeSquare To;                          // stairs (for any other set), teleport, chute
  std::vector<AlignmentWay> ByAlignment;  // stairs
  int Board = 0;                          // signboard 1..11
  int Item = 0;                           // signboard, give, goal
  int Stock = 0;                          // signboard: the shop stock it adds
  std::vector<int> Also;                  // signboard: texts after the advertisement
  std::vector<int> Items;                 // take
  int Flag = 0;                           // set_flag
  int Group = 0;                          // battle, repeat_battle
  int Roll = 0;                           // battle: Group + 1dRoll when above 0
  int Music = 0;                          // battle, repeat_battle: 13..15
  int Limit = 0;                          // repeat_battle
  int PartyFloor = 0;   // battle, repeat_battle: the floor whose party meets it (0: the event's)
  std::string Answers;  // riddle: the name of its [answers] entry
  EventAction Action = EventAction::kNone;
};

// Facings as bits (1 << facing).
inline constexpr int kAnyFacing = 15;

struct MazeEvent {
  int Floor = 0;
  bool Anywhere = false;  // no square: matches on every square of the floor
  int X = 0;
  int Y = 0;
  int Facings = kAnyFacing;  // bits 1 << facing
  std::string Kind;
  std::string Note;
  Condition When;
  std::vector<EventStep> Do;
  std::vector<EventStep> After;  // run once its event battle is won
  int Line = 0;
};

// Every floor's events in file order (entries 1..15; 0 stays empty) and the
// riddles' accepted answers by name.
struct EventBook {
  std::array<std::vector<MazeEvent>, 16> Floors;
  std::map<std::string, std::vector<std::string>> Answers;
};

struct ScriptProblem {
  std::string File;
  int Line = 0;
  std::string Message;
};

// Reads one floor file into `book`: its events are appended to the floor's
// list and its answers added. Everything wrong with it becomes a problem
// naming the line: a TOML error, an unknown or missing key, a value of the
// wrong type or out of range, a `floor` that is not the one of the file name
// (floorNN.toml), an answer name used twice (in any file of the book), a
// step that cannot stand where it is. An event with a problem is left out,
// the rest are kept. Never throws, whatever the text.
void ParseEventFile(std::string_view text, std::string_view fileName, EventBook& book,
                    std::vector<ScriptProblem>& problems);

// The event files compiled into the program, read once. Their problems fail
// the build (the content check reads the same files); should one slip
// through, it is logged and the event left out.
const EventBook& BuiltInEvents();

// Calls `f` for every step of `steps`, depth first, the nested lists
// included.
void ForEachStep(const std::vector<EventStep>& steps, const std::function<void(const EventStep&)>& f);

// A square an event can put the party on.
struct EventTarget {
  MazeSquare To;
  StepOp Op = StepOp::kStairs;  // stairs, teleport or chute
  bool Forced = false;          // moves the party without asking (teleport)
  int Line = 0;                 // the step's line
};
// Every square the event (`do` and `after`) can move the party to: each
// end of its stairs (by alignment too), its teleports and its chutes.
std::vector<EventTarget> Targets(const MazeEvent& event);

}  // namespace quorvath
