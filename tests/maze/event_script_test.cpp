/*
 * Drives ParseEventFile over small floor files written inline and checks both the EventBook it
 * fills and the ScriptProblem list it reports. Each test parses text into a fresh Parsed pair
 * through Parse. It then reads events from book.Floors by floor number, and steps from an event's
 * Do and After lists, with nested Then and Else lists under ask, if, riddle and repeat_battle
 * steps. Fault tests look only at the first problem's file, line and a fragment of its message,
 * and confirm the faulty event is absent. A second ParseEventFile call into the same book shows
 * that files add up into one book and can clash.
 */
#include "maze/event_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvath {
namespace {

// Both members start empty, so each Parse call sees only its own output.
struct Parsed {
  EventBook book;
  std::vector<ScriptProblem> problems;
};

// The default name floor01.toml matches the floor = 1 line most texts begin with; a name not of
// the floorNN.toml form, or a floor line that differs from the name, yields a problem instead of
// events.
Parsed Parse(std::string_view text, std::string_view name = "floor01.toml") {
  Parsed p;
  ParseEventFile(text, name, p.book, p.problems);
  return p;
}

// Renders every problem as file:line: message, one per line, so a failed assertion prints the
// whole list rather than a count.
std::string Describe(const std::vector<ScriptProblem>& problems) {
  std::string s;
  for (const ScriptProblem& p : problems)
    s += p.File + ":" + std::to_string(p.Line) + ": " + p.Message + "\n";
  return s;
}

// One event of every shape the files use, read back field by field.
TEST(EventScript, ReadsEveryStep) {
  const Parsed p = Parse(R"(floor = 1
[answers]
sun = ["ｶｷﾞ", "カギ"]

[[event]]
x = 9
y = 19
facing = [2, 3]
kind = "riddle"
note = "鍵"
when = { lacks = [53], not_flag = 3, race = 512 }
do = [
  { texts = [350, 354] },
  { say = "一行目\n二行目" },
  { ask = 366, yes = [{ set_flag = 4 }], no = [{ take = 53 }] },
  { ask = "どうする？" },
  { if = { carries = [62, 63], flag = 5 }, then = [{ spin = true }], else = [{ trap = true }] },
  { riddle = "sun", texts = [360, 365], question = 366, right = [{ give = 53, text = 1078 }] },
  { give = 54, say = "拾った" },
  { signboard = 3, item = 259, stock = 100, also = [3033] },
  { despair = true },
  { goal = 60 },
  { action = "trader" },
  { battle = 667, roll = 2, music = 14, party_floor = 12 },
]
after = [{ repeat_battle = 1, limit = 99, reward = [{ give = 196 }] }]

[[event]]
kind = "hidden"
do = [{ action = "hidden_meeting" }]
)");
  ASSERT_TRUE(p.problems.empty()) << Describe(p.problems);
  ASSERT_EQ(p.book.Floors[1].size(), 2U);
  const MazeEvent& e = p.book.Floors[1][0];
  EXPECT_EQ(e.Floor, 1);
  EXPECT_FALSE(e.Anywhere);
  EXPECT_EQ(e.X, 9);
  EXPECT_EQ(e.Y, 19);
  // facing = [2, 3] becomes the bit set 4 | 8, so facing n maps to bit 1 << n.
  EXPECT_EQ(e.Facings, 4 | 8);
  EXPECT_EQ(e.Kind, "riddle");
  EXPECT_EQ(e.Note, "鍵");
  // An event's Line is that of its [[event]] header, not of its first key.
  EXPECT_EQ(e.Line, 5);
  EXPECT_EQ(e.When.Lacks, std::vector<int>{53});
  EXPECT_EQ(e.When.NotFlag, 3);
  EXPECT_EQ(e.When.Race, 512);
  ASSERT_EQ(e.Do.size(), 12U);
  const std::vector<EventStep>& d = e.Do;
  EXPECT_EQ(d[0].Op, StepOp::kTexts);
  EXPECT_EQ(d[0].FirstText, 350);
  EXPECT_EQ(d[0].LastText, 354);
  EXPECT_EQ(d[0].Line, 13);
  EXPECT_EQ(d[1].Literal, "一行目\n二行目");
  // An ask keeps its yes list in Then and its no list in Else; the if and the riddle's right list
  // use the same two fields.
  EXPECT_EQ(d[2].TextId, 366);
  ASSERT_EQ(d[2].Then.size(), 1U);
  EXPECT_EQ(d[2].Then[0].Flag, 4);
  // A take given as a single number still reads into the Items list.
  EXPECT_EQ(d[2].Else[0].Items, std::vector<int>{53});
  EXPECT_EQ(d[3].Literal, "どうする？");
  EXPECT_EQ(d[4].If.Carries, (std::vector<int>{62, 63}));
  EXPECT_EQ(d[4].If.Flag, 5);
  EXPECT_EQ(d[4].Then[0].Op, StepOp::kSpin);
  EXPECT_EQ(d[4].Else[0].Op, StepOp::kTrap);
  EXPECT_EQ(d[5].Op, StepOp::kRiddle);
  EXPECT_EQ(d[5].Answers, "sun");
  EXPECT_EQ(d[5].FirstText, 360);
  EXPECT_EQ(d[5].LastText, 365);
  EXPECT_EQ(d[5].TextId, 366);
  // A give with its own text fills both Item and TextId of that step; goal below stores its item
  // in Item too.
  EXPECT_EQ(d[5].Then[0].Item, 53);
  EXPECT_EQ(d[5].Then[0].TextId, 1078);
  EXPECT_EQ(d[6].Literal, "拾った");
  EXPECT_EQ(d[7].Board, 3);
  EXPECT_EQ(d[7].Item, 259);
  EXPECT_EQ(d[7].Stock, 100);
  EXPECT_EQ(d[7].Also, std::vector<int>{3033});
  EXPECT_EQ(d[8].Op, StepOp::kDespair);
  EXPECT_EQ(d[9].Item, 60);
  EXPECT_EQ(d[10].Action, EventAction::kTrader);
  EXPECT_EQ(d[11].Group, 667);
  EXPECT_EQ(d[11].Roll, 2);
  EXPECT_EQ(d[11].Music, 14);
  EXPECT_EQ(d[11].PartyFloor, 12);
  ASSERT_EQ(e.After.size(), 1U);
  EXPECT_EQ(e.After[0].Op, StepOp::kRepeatBattle);
  EXPECT_EQ(e.After[0].Limit, 99);
  EXPECT_EQ(e.After[0].Music, 13) << "the ordinary event tune unless told";
  EXPECT_EQ(e.After[0].PartyFloor, 0) << "the event's own floor unless told";
  // The repeat_battle reward list is kept in Then, like the nested lists of other steps.
  EXPECT_EQ(e.After[0].Then[0].Item, 196);
  // Answer names belong to the book, not to the event, and keep their texts in the order written.
  EXPECT_EQ(p.book.Answers.at("sun"), (std::vector<std::string>{"ｶｷﾞ", "カギ"}));

  const MazeEvent& hidden = p.book.Floors[1][1];
  // A hidden event may omit x and y; it is then marked Anywhere and accepts every facing.
  EXPECT_TRUE(hidden.Anywhere);
  EXPECT_EQ(hidden.Facings, kAnyFacing);
  EXPECT_EQ(hidden.Do[0].Action, EventAction::kHiddenMeeting);

  int steps = 0;
  ForEachStep(e.Do, [&](const EventStep&) { ++steps; });
  // The 17 visits are the 12 top-level steps, the yes and no of the ask, the then and else of the
  // if, and the riddle's right list; After is not passed, so its reward is not counted.
  EXPECT_EQ(steps, 12 + 2 + 2 + 1) << "nested lists are visited";
}

// A long step reads better as a table of its own: [[event.do]] gives the
// same steps as the inline list.
TEST(EventScript, StepsMayBeTablesOfTheirOwn) {
  // [[event.do]] and [[event.after]] append tables to the most recent [[event]], in order, giving
  // this boss event two do steps and one after step.
  const Parsed p = Parse(R"(floor = 1
[[event]]
x = 19
y = 11
facing = 1
kind = "boss"

[[event.do]]
texts = [401, 415]

[[event.do]]
if = { carries = [53, 54, 55, 56, 57, 58, 59] }
then = [
  { texts = [420, 423] },
  { battle = 670, music = 14 },
]
else = [{ texts = [416, 419] }]

[[event.after]]
take = [53]
)");
  ASSERT_TRUE(p.problems.empty()) << Describe(p.problems);
  const MazeEvent& e = p.book.Floors[1].at(0);
  ASSERT_EQ(e.Do.size(), 2U);
  EXPECT_EQ(e.Do[1].Op, StepOp::kIf);
  ASSERT_EQ(e.Do[1].Then.size(), 2U);
  EXPECT_EQ(e.Do[1].Then[1].Group, 670);
  EXPECT_EQ(e.Do[1].Else[0].FirstText, 416);
  EXPECT_EQ(e.After.at(0).Items, std::vector<int>{53});
}

TEST(EventScript, TargetsListEveryEndOfTheWay) {
  const Parsed p = Parse(R"(floor = 6
[[event]]
x = 12
y = 19
kind = "stairs-down"
do = [{ stairs = "down", to = [7, 0, 18], by_alignment = [{ sets = [1, 3], to = [8, 8, 2] }] }]
[[event]]
x = 1
y = 1
kind = "gate"
do = [{ ask = 3043, yes = [{ teleport = [9, 4, 6] }], no = [{ chute = [10, 1, 19] }] }]
)",
                         "floor06.toml");
  ASSERT_TRUE(p.problems.empty()) << Describe(p.problems);
  // Targets lists every square a step of the event can send the party to: here the stairs' main to
  // first, then its by_alignment alternative, and for the gate it reaches into the ask's yes and
  // no lists.
  const auto stairs = Targets(p.book.Floors[6][0]);
  ASSERT_EQ(stairs.size(), 2U);
  EXPECT_EQ(stairs[0].To, (MazeSquare{7, 0, 18}));
  EXPECT_EQ(stairs[1].To, (MazeSquare{8, 8, 2}));
  // Forced is false for the alignment stairs and for the chute, and true for the teleport.
  EXPECT_FALSE(stairs[1].Forced);
  const auto gate = Targets(p.book.Floors[6][1]);
  ASSERT_EQ(gate.size(), 2U);
  EXPECT_EQ(gate[0].Op, StepOp::kTeleport);
  EXPECT_TRUE(gate[0].Forced);
  EXPECT_EQ(gate[1].To, (MazeSquare{10, 1, 19}));
  EXPECT_FALSE(gate[1].Forced);
}

// A bad event is reported on its line and left out; the good event before
// it stays.
TEST(EventScript, ReportsEachFaultOnItsLineAndDropsOnlyThatEvent) {
  struct Case {
    const char* body;  // the second event's keys
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"x = 20\ny = 1\nkind = \"text\"\ndo = [{ texts = [1] }]", 10, "x = 20 is outside 0..19"},
      {"x = 1\ny = -1\nkind = \"text\"\ndo = [{ texts = [1] }]", 11, "y = -1"},
      {"x = 1\ny = 1\nfacing = 4\nkind = \"text\"\ndo = [{ texts = [1] }]", 12, "facing = 4"},
      {"x = 1\ny = 1\nfacing = \"north\"\nkind = \"text\"\ndo = [{ texts = [1] }]", 12, "facing must be"},
      {"x = 1\nkind = \"text\"\ndo = [{ texts = [1] }]", 9, "both x and y"},
      {"kind = \"text\"\ndo = [{ texts = [1] }]", 9, "only a hidden event"},
      {"x = 1\ny = 1\nkind = \"door\"\ndo = [{ texts = [1] }]", 12, "unknown kind door"},
      {"x = 1\ny = 1\ndo = [{ texts = [1] }]", 9, "needs a kind"},
      {"x = 1\ny = 1\nkind = \"text\"", 9, "needs do"},
      {"x = 1\ny = 1\nkind = \"text\"\ndo = []", 9, "do is empty"},
      {"x = 1\ny = 1\nkind = \"text\"\nwhere = 3\ndo = [{ texts = [1] }]", 13, "unknown key where"},
      {"x = 1\ny = 1\nkind = \"text\"\nwhen = { flag = 51 }\ndo = [{ texts = [1] }]", 13, "flag = 51"},
      {"x = 1\ny = 1\nkind = \"text\"\nwhen = { carries = [501] }\ndo = [{ texts = [1] }]", 13,
       "carries = 501"},
      {"x = 1\ny = 1\nkind = \"text\"\nwhen = { holds = 1 }\ndo = [{ texts = [1] }]", 13,
       "unknown condition holds"},
      {"x = 1\ny = 1\nkind = \"text\"\ndo = [{ texts = [5, 4] }]", 13, "must run up"},
      {"x = 1\ny = 1\nkind = \"text\"\ndo = [{ texts = \"350\" }]", 13, "texts must be a list"},
      {"x = 1\ny = 1\nkind = \"text\"\ndo = [{ dance = true }]", 13, "without an action"},
      {"x = 1\ny = 1\nkind = \"text\"\ndo = [{ say = \"a\", spin = true }]", 13, "two actions"},
      {"x = 1\ny = 1\nkind = \"text\"\ndo = [{ say = \"a\", yes = [] }]", 13,
       "unknown key yes in a say step"},
      {"x = 1\ny = 1\nkind = \"text\"\ndo = [\n  { say = \"a\" },\n  { spin = false },\n]", 15,
       "spin must be true"},
      {"x = 1\ny = 1\nkind = \"exit\"\ndo = [{ exit = true }, { say = \"a\" }]", 13, "never runs"},
      {"x = 1\ny = 1\nkind = \"stairs-up\"\ndo = [{ stairs = \"sideways\", to = [2, 0, 0] }]", 13,
       "up\" or \"down"},
      {"x = 1\ny = 1\nkind = \"stairs-up\"\ndo = [{ stairs = \"up\" }]", 13, "needs to"},
      {"x = 1\ny = 1\nkind = \"stairs-up\"\ndo = [{ stairs = \"up\", to = [16, 0, 0] }]", 13,
       "to floor = 16"},
      {"x = 1\ny = 1\nkind = \"teleport\"\ndo = [{ teleport = [2, 0] }]", 13, "[floor, x, y]"},
      {"x = 1\ny = 1\nkind = \"stairs-up\"\n"
       "do = [{ stairs = \"up\", to = [2, 0, 0], by_alignment = [{ sets = [9], to = [2, 1, 1] }] }]",
       13, "sets = 9"},
      {"x = 1\ny = 1\nkind = \"event\"\ndo = [{ give = 501 }]", 13, "give = 501"},
      {"x = 1\ny = 1\nkind = \"event\"\ndo = [{ give = 5, text = 1, say = \"a\" }]", 13, "not both"},
      {"x = 1\ny = 1\nkind = \"event\"\ndo = [{ set_flag = 0 }]", 13, "set_flag = 0"},
      {"x = 1\ny = 1\nkind = \"battle\"\ndo = [{ battle = 701 }]", 13, "battle = 701"},
      {"x = 1\ny = 1\nkind = \"battle\"\ndo = [{ battle = 5, music = 12 }]", 13, "music = 12"},
      {"x = 1\ny = 1\nkind = \"battle\"\ndo = [{ battle = 699, roll = 2 }]", 13, "goes past"},
      {"x = 1\ny = 1\nkind = \"battle\"\ndo = [{ battle = 5, party_floor = 16 }]", 13, "party_floor = 16"},
      {"x = 1\ny = 1\nkind = \"battle\"\ndo = [{ repeat_battle = 1, limit = 9, reward = [] }]", 13,
       "repeat_battle belongs in after"},
      {"x = 1\ny = 1\nkind = \"battle\"\ndo = [{ say = \"a\" }]\nafter = [{ give = 5 }]", 9,
       "do has no battle"},
      {"x = 1\ny = 1\nkind = \"signboard\"\ndo = [{ signboard = 12, item = 5, stock = 1 }]", 13,
       "signboard = 12"},
      {"x = 1\ny = 1\nkind = \"signboard\"\ndo = [{ signboard = 1, item = 5 }]", 13, "needs stock"},
      {"x = 1\ny = 1\nkind = \"riddle\"\ndo = [{ riddle = \"moon\", texts = [1], question = 2, right = [] }]",
       13, "no [answers] entry moon"},
      {"x = 1\ny = 1\nkind = \"riddle\"\ndo = [{ riddle = \"sun\", texts = [1], right = [] }]", 13,
       "needs question"},
      {"x = 1\ny = 1\nkind = \"trader\"\ndo = [{ action = \"juggler\" }]", 13, "unknown action juggler"},
      {"x = 1\ny = 1\nkind = \"event\"\ndo = [{ if = 3, then = [] }]", 13, "table of conditions"},
      {"x = 1\ny = 1\nkind = \"event\"\ndo = [{ ask = 1, yes = [{ give = 0 }] }]", 13, "give = 0"},
  };
  // The good event holds lines 4..8; the bad one starts on line 9, its keys
  // on line 10.
  const std::string head =
      "floor = 1\n[answers]\nsun = [\"カギ\"]\n"
      "[[event]]\nx = 0\ny = 0\nkind = \"text\"\ndo = [{ texts = [1] }]\n"
      "[[event]]\n";
  // Only the first problem is checked, and the case's fragment need only appear somewhere in its
  // message.
  for (const Case& c : cases) {
    const Parsed p = Parse(head + c.body + "\n");
    ASSERT_FALSE(p.problems.empty()) << c.body;
    EXPECT_EQ(p.problems[0].Line, c.line) << c.body << "\n" << Describe(p.problems);
    EXPECT_NE(p.problems[0].Message.find(c.message), std::string::npos) << c.body << "\n"
                                                                        << Describe(p.problems);
    EXPECT_EQ(p.problems[0].File, "floor01.toml");
    // A count of one means no part of the faulty event was kept, not even its valid keys.
    EXPECT_EQ(p.book.Floors[1].size(), 1U) << c.body;
  }
}

TEST(EventScript, ReportsFileFaults) {
  struct Case {
    const char* text;
    const char* file;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"floor = 2\n", "floor01.toml", 1, "floor = 2 in the file of floor 1"},
      {"[[event]]\n", "floor01.toml", 1, "needs floor"},
      {"floor = 1\n", "events.toml", 0, "floorNN.toml"},
      {"floor = 1\ncolour = 3\n", "floor01.toml", 2, "unknown key colour"},
      {"floor = 1\n[answers]\nsun = []\n", "floor01.toml", 3, "one or more texts"},
      {"floor = 1\n[answers]\nsun = [\"\"]\n", "floor01.toml", 3, "must be a text"},
      {"floor = 1\nevent = 3\n", "floor01.toml", 2, "[[event]]"},
      {"floor = 1\n[[event]]\nx = 1\ny = 1\nx = 2\n", "floor01.toml", 5, ""},  // TOML: a key twice
      {"floor = 1\n[[event]\n", "floor01.toml", 2, ""},
      {"floor = 1\n[[event]]\nkind = \"hidden\"\ndo = [{ say = \"a\" }]\n[[event]]\nx = 1\ny = 1\nkind = "
       "\"text\"\n"
       "do = [{ say = \"b\" }]\n",
       "floor01.toml", 5, "never reached"},
  };
  // In the last case a positioned event placed after a hidden one on the same floor is reported on
  // its own header line, 5, as never reached.
  for (const Case& c : cases) {
    const Parsed p = Parse(c.text, c.file);
    ASSERT_FALSE(p.problems.empty()) << c.text;
    EXPECT_EQ(p.problems[0].Line, c.line) << c.text << "\n" << Describe(p.problems);
    EXPECT_NE(p.problems[0].Message.find(c.message), std::string::npos) << c.text << "\n"
                                                                        << Describe(p.problems);
  }

  // An answer name belongs to one file of the book.
  Parsed p = Parse("floor = 1\n[answers]\nsun = [\"カギ\"]\n");
  // The second file reuses the answer name sun: one problem is raised against floor02.toml at the
  // line of the repeated name, and the first file's texts stay in the book.
  ParseEventFile("floor = 2\n[answers]\nsun = [\"ヒ\"]\n", "floor02.toml", p.book, p.problems);
  ASSERT_EQ(p.problems.size(), 1U);
  EXPECT_EQ(p.problems[0].File, "floor02.toml");
  EXPECT_EQ(p.problems[0].Line, 3);
  EXPECT_EQ(p.book.Answers.at("sun"), std::vector<std::string>{"カギ"});
}

TEST(EventScript, AnyBytesGiveProblemsNeverAThrow) {
  // Each input is broken differently: empty text, an embedded NUL, stray bytes, 300 nested
  // brackets, a floor number past 64 bits and a texts range running to 99999; each must give at
  // least one problem.
  const std::string inputs[] = {
      "",
      std::string("floor = 1\n\0\n", 12),
      "\xff\xfe\x81",
      "floor = 1\n[[event]]\nx = 1\ny = 1\nkind = \"event\"\ndo = [" + std::string(300, '[') + "]",
      "floor = 99999999999999999999\n",
      "floor = 1\n[[event]]\nx = 1\ny = 1\nkind = \"event\"\ndo = [{ texts = [1, 99999] }]\n",
  };
  for (const std::string& text : inputs) {
    Parsed p;
    // Every fault must come back through problems; a throw from any of these inputs fails the
    // test.
    EXPECT_NO_THROW(ParseEventFile(text, "floor01.toml", p.book, p.problems));
    EXPECT_FALSE(p.problems.empty()) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace quorvath
