/*
 * Drives the qeldata content loader and its command runner through temporary folders. Each test
 * writes every table file empty, then overwrites one or a few with TOML text, and checks either
 * the loaded Content or the formatted problems. LoadProblems turns the loader's problems into
 * "file:line: message" strings, so a case can be matched by substring with AnyHas. Qeldata wraps
 * RunQeldata in string streams, so a test sees the exit status, stdout and stderr of one run. The
 * command cases share one folder, so the file checks at the end of that test depend on the runs
 * above them.
 */
#include "qeldata/content.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/codec.h"
#include "qeldata/commands.h"
#include "qeldata_test_util.h"

namespace quorvath::qeldata {
namespace {

using testing::AnyHas;
using testing::Joined;
using testing::TempDir;
using testing::WriteEmptySources;
using testing::WriteText;

// Reports problems from the load alone. It does not run the content rules that Diagnose adds, and
// it drops the Content built.
std::vector<std::string> LoadProblems(const std::filesystem::path& dir) {
  std::vector<Problem> problems;
  LoadSources(dir, problems);
  std::vector<std::string> lines;
  for (const auto& p : problems) lines.push_back(FormatProblem(p));
  return lines;
}

// Covers both array forms and both text forms. DmgDice is a dense array, and ItemResist is a
// sparse table keyed by element number. Name is quoted UTF-8 text, and UnidentifiedName gives its
// bytes as cp932 hex.
TEST(QeldataSources, ReadsBothArrayFormsAndBothTextForms) {
  TempDir dir;
  // Every other table file must exist, even empty. The incomplete case below shows that a removed
  // table is reported as a missing file.
  WriteEmptySources(dir.Path());
  WriteText(
      dir / "items.toml",
      "[[item]]\nindex = 1\nCode = 1\nName = \"ロングソード\"\nUnidentifiedName = { cp932 = \"8790\" }\n"
      "DmgDice = [1, 8, -2]\nItemResist = { 10 = 5, 24 = -32768 }\nPrice = 2147483647\n");
  // GameVars is one table whose keys are element numbers, not an array.
  WriteText(dir / "game_vars.toml", "[GameVars]\n2 = 7\n50 = -1\n");
  // An encounter row gives all seven columns as one array under its index.
  WriteText(dir / "encounters.toml", "[[row]]\nindex = 700\ncolumns = [1, 2, 3, 4, 5, 6, 7]\n");
  std::vector<Problem> problems;
  const Content c = LoadSources(dir.Path(), problems);
  // problems.front() is read only when the assertion fails, which means the list is not empty.
  ASSERT_TRUE(problems.empty()) << problems.front().Message;
  const Item& item = c.Player->Items[1];
  EXPECT_EQ(item.Name, "ロングソード");
  EXPECT_EQ(item.UnidentifiedName.Cp932(), "\x87\x90");  // the NEC code kept, not re-encoded
  EXPECT_EQ(item.DmgDice, (std::array<Integer, 3>{1, 8, -2}));
  // Sparse elements land at their numbers, and element 11, not given, stays 0. -32768 is accepted
  // because it is the lowest value that fits an Integer.
  EXPECT_EQ(item.ItemResist[10], 5);
  EXPECT_EQ(item.ItemResist[24], -32768);
  EXPECT_EQ(item.ItemResist[11], 0);
  // 2147483647 is the top of the Long range, so Price takes its largest value.
  EXPECT_EQ(item.Price, 2147483647);
  EXPECT_EQ(c.Player->GameVars[2], 7);
  EXPECT_EQ(c.Player->GameVars[50], -1);
  // Columns count from 0, so column 6 is the seventh and last value, 7.
  EXPECT_EQ(c.Master->Encounter(700, 6), 7);
  EXPECT_EQ(c.Sources.Items.LineOf(1, "Price"), 8);
}

// Holds one bad source file and a substring that one of the resulting problem lines must hold.
struct BadSource {
  const char* what;
  std::string file;
  std::string text;
  std::string expected;  // part of one message, after the folder
};

// Cases cover syntax, encoding, type, range, array length, duplicate and unknown names, and a
// stray file. Each message carries the file, the line where one exists, the record and the field.
TEST(QeldataSources, FaultsAreReportedWithFileAndLine) {
  const std::vector<BadSource> cases = {
      {"unclosed header", "items.toml", "[[item]\nindex = 1\n", "items.toml:1:"},
      {"not UTF-8", "roster.toml", "[[character]]\nindex = 1\nName = \"\xFF\"\n", "roster.toml:3:"},
      {"text as number", "items.toml", "[[item]]\nindex = 1\nName = 5\n",
       "items.toml:3: item 1: Name must be a text in quotes or { cp932 = \"hex bytes\" }, not a whole "
       "number"},
      {"number as text", "monsters.toml", "[[monster]]\nindex = 2\n\nAC = \"-3\"\n",
       "monsters.toml:4: monster 2: AC must be a whole number, not a string"},
      {"fraction", "spells.toml", "[[spell]]\nindex = 2\nSpellLevel = 1.5\n",
       "spells.toml:3: spell 2: SpellLevel must be a whole number, not a number with a fraction"},
      {"Integer too big", "items.toml", "[[item]]\nindex = 1\nItemLevel = 40000\n",
       "items.toml:3: item 1: ItemLevel = 40000 does not fit an Integer (-32768..32767)"},
      {"Long too small", "roster.toml", "[[character]]\nindex = 0\nGold = -2147483649\n",
       "roster.toml:3: character 0: Gold = -2147483649 does not fit a Long"},
      {"array element too big", "items.toml", "[[item]]\nindex = 1\nDmgDice = [1, 99999, 0]\n",
       "items.toml:3: item 1: DmgDice[1] = 99999 does not fit an Integer"},
      {"array too short", "items.toml", "[[item]]\nindex = 1\nDmgDice = [1, 8]\n",
       "items.toml:3: item 1: DmgDice needs 3 values, not 2"},
      {"sparse element past the end", "items.toml", "[[item]]\nindex = 1\nItemResist = { 25 = 1 }\n",
       "items.toml:3: item 1: ItemResist: '25' is not an element number 0..24"},
      {"one element two ways", "items.toml", "[[item]]\nindex = 1\nItemResist = { 3 = 1, 03 = 2 }\n",
       "item 1: ItemResist: element 3 is given twice"},
      {"misspelt field", "items.toml", "[[item]]\nindex = 1\nitemlevel = 3\n",
       "items.toml:3: item 1: unknown field 'itemlevel' (did you mean 'ItemLevel'?)"},
      {"index twice", "items.toml", "[[item]]\nindex = 1\n\n[[item]]\nindex = 1\n",
       "items.toml:5: item 1 is already written on line 1"},
      {"index past the end", "monsters.toml", "[[monster]]\nindex = 501\n",
       "monsters.toml:2: index 501 is outside 0..500"},
      {"no index", "spells.toml", "\n[[spell]]\nName = \"A\"\n",
       "spells.toml:2: spell entry without an index"},
      {"wrong table", "items.toml", "[[items]]\nindex = 1\n", "items.toml:1: unknown table 'items'"},
      {"records not as entries", "items.toml", "item = 3\n",
       "items.toml:1: 'item' must be written as [[item]] entries"},
      {"bad hex", "items.toml", "[[item]]\nindex = 1\nName = { cp932 = \"8G\" }\n",
       "items.toml:3: item 1: Name: cp932 holds '8G', which is not a hex byte"},
      {"odd hex", "items.toml", "[[item]]\nindex = 1\nName = { cp932 = \"879\" }\n",
       "item 1: Name: cp932 needs two hex digits per byte"},
      {"text CP932 cannot store", "items.toml", "[[item]]\nindex = 1\nName = \"剣😀\"\n",
       "items.toml:3: item 1: Name: '😀' (U+1F600) has no CP932 code"},
      {"encounter row too short", "encounters.toml", "[[row]]\nindex = 3\ncolumns = [1, 2]\n",
       "encounters.toml:3: row 3: columns needs 7 values, not 2"},
      {"encounter misspelt", "encounters.toml", "[[row]]\nindex = 3\nColumns = [1, 2, 3, 4, 5, 6, 7]\n",
       "encounters.toml:3: row 3: unknown field 'Columns' (did you mean 'columns'?)"},
      {"game vars misnamed", "game_vars.toml", "\nGameVar = [1]\n",
       "game_vars.toml:2: unknown field 'GameVar'"},
      {"stray map", "floors/floor1.txt", "", "floors/floor1.txt: not a floor map"},
  };
  // Each case gets a fresh folder of empty tables, so only the one bad file can raise problems.
  for (const BadSource& c : cases) {
    TempDir dir;
    WriteEmptySources(dir.Path());
    WriteText(dir / c.file, c.text);
    const auto problems = LoadProblems(dir.Path());
    // The expected text is matched with the folder joined in front, which pins where the path
    // starts, or else bare. The bare match serves cases such as "one element two ways", whose
    // expected text begins mid-message.
    EXPECT_TRUE(AnyHas(problems, (dir.Path() / c.expected).string()) || AnyHas(problems, c.expected))
        << c.what << ":\n"
        << Joined(problems);
  }
}

// Holds the exit status and everything one RunQeldata call wrote to each stream.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Runs the command in-process, capturing its output instead of spawning a program.
RunResult Qeldata(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunQeldata(args, out, err);
  return {status, out.str(), err.str()};
}

// Status kExitProblems means the content was read but breaks a rule. kExitFailure covers usage
// errors, missing folders or files, and unreadable binaries. kExitOk is returned only when stderr
// stays empty.
TEST(QeldataCommands, ExitStatusTellsProblemsFromFailures) {
  TempDir dir;
  WriteEmptySources(dir / "ok");
  WriteEmptySources(dir / "bad");
  // Only item 2 is written, so the rules report item 1 as missing. That is a content problem, not
  // a failure.
  WriteText(dir / "bad" / "items.toml", "[[item]]\nindex = 2\nCode = 2\n");
  WriteEmptySources(dir / "broken");
  // 40000 does not fit an Integer, so loading fails for this folder.
  WriteText(dir / "broken" / "items.toml", "[[item]]\nindex = 1\nCode = 40000\n");
  WriteEmptySources(dir / "incomplete");
  // With one table file removed, the run fails rather than reporting a problem.
  std::filesystem::remove(dir / "incomplete" / "monsters.toml");
  // The binary input is far too short, so reading the first file stops at its start.
  WriteText(dir / "short" / "QEL1.DAT", "\x01\x02\x03");
  WriteText(dir / "short" / "QEL2.DAT", "");
  // The folder path is reused both in the arguments and in the expected messages.
  const std::string d = dir.Path().string();

  struct Expect {
    std::vector<std::string> args;
    int status;
    std::string message;  // part of stderr ("" = stderr empty)
  };
  const std::vector<Expect> cases = {
      {{}, kExitFailure, "qeldata: no command given"},
      {{"build", "x"}, kExitFailure, "qeldata: unknown command 'build'"},
      {{"compile", d + "/ok"}, kExitFailure, "wrong number of arguments for compile"},
      {{"check", d + "/ok"}, kExitOk, ""},
      {{"check", d + "/bad"}, kExitProblems, "qeldata: " + d + "/bad/items.toml:1: item 1 is missing"},
      {{"check", d + "/nowhere"}, kExitFailure, "qeldata: " + d + "/nowhere: not a folder"},
      {{"check", d + "/incomplete"},
       kExitFailure,
       "qeldata: " + d + "/incomplete/monsters.toml: the file is missing"},
      {{"compile", d + "/broken", d + "/not-written"},
       kExitProblems,
       "items.toml:3: item 1: Code = 40000 does not fit"},
      {{"compile", d + "/ok", d + "/out"}, kExitOk, ""},
      {{"decompile", d + "/nowhere", d + "/src"}, kExitFailure, d + "/nowhere/QEL1.DAT: the file is missing"},
      {{"decompile", d + "/short", d + "/src"},
       kExitFailure,
       d + "/short/QEL1.DAT を読み込めません（0 バイト目）"},
  };
  // The cases run in order in the same folder, so outputs they create stay for the checks after
  // the loop.
  for (const Expect& c : cases) {
    std::string command;
    // The joined arguments name the command in any failure output.
    for (const auto& a : c.args) command += a + " ";
    const RunResult run = Qeldata(c.args);
    EXPECT_EQ(run.status, c.status) << command << "\n" << run.err;
    // An empty expected message means stderr must stay empty, not merely hold no error.
    if (c.message.empty()) {
      EXPECT_EQ(run.err, "") << command;
    } else {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << command << "\n" << run.err;
    }
  }
  // A compile that found problems writes nothing; one that did not writes both files.
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "QEL1.DAT"));
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "QEL2.DAT"));
  // The compile that found problems never creates its output folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "not-written"));
  // The failed runs writing into src leave no folder behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "src"));
}

}  // namespace
}  // namespace quorvath::qeldata
