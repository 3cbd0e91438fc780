// The balance run: its line, its command line, and the goals the shipped
// bestiary is held to, on a small number of fights.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "maze/events.h"
#include "qeldata/balance.h"
#include "qeldata/commands.h"
#include "qeldata/content.h"

namespace quorvath::qeldata {
namespace {

constexpr std::uint64_t kSeed = 20261212;
constexpr int kBattles = 200;

std::unique_ptr<Game> ShippedTables() {
  std::vector<Problem> problems;
  const Content content = LoadSources(QUORVATH_SOURCE_DIR "/data", problems);
  EXPECT_TRUE(problems.empty()) << FormatProblem(problems.front());
  auto game = std::make_unique<Game>();
  static_cast<PlayerTables&>(*game) = *content.Player;
  static_cast<MasterTables&>(*game) = *content.Master;
  return game;
}

TEST(BalanceTest, LineReadsLikeTheTable) {
  BalanceResult floor{1, 0, 1, 500, 486, 0, 2, 1150};
  EXPECT_EQ(FormatBalance(floor),
            "floor 1: party level 1, 500 battles, won 97.2%, fled 0.0%, wiped 0.4%, 2.3 rounds per battle");
  BalanceResult boss{0, 670, 22, 3, 2, 1, 0, 10};
  EXPECT_EQ(
      FormatBalance(boss),
      "encounter 670: party level 22, 3 battles, won 66.7%, fled 33.3%, wiped 0.0%, 3.3 rounds per battle");
  // No fight at all is a line of zeros, not a division by zero.
  EXPECT_EQ(FormatBalance(BalanceResult{}),
            "floor 0: party level 0, 0 battles, won 0.0%, fled 0.0%, wiped 0.0%, 0.0 rounds per battle");
}

TEST(BalanceTest, CommandLineMistakesAreRefused) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"balance", "data", "--battles"},
           {"balance", "data", "--battles", "0"},
           {"balance", "data", "--battles", "12x"},
           {"balance", "data", "--seed", "-3"},
           {"balance", "data", "--rounds", "5"},
       }) {
    std::ostringstream out, err;
    EXPECT_EQ(RunQeldata(args, out, err), kExitFailure) << args.back();
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find("qeldata: balance:"), std::string::npos) << err.str();
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunQeldata({"balance", QUORVATH_SOURCE_DIR "/no such folder"}, out, err), kExitFailure);
  EXPECT_NE(err.str().find("no such folder"), std::string::npos) << err.str();
}

TEST(BalanceTest, SameSeedSameFights) {
  const auto tables = ShippedTables();
  const BalanceResult a = PlayFights(*tables, 3, 0, 3, 40, kSeed);
  const BalanceResult b = PlayFights(*tables, 3, 0, 3, 40, kSeed);
  EXPECT_EQ(FormatBalance(a), FormatBalance(b));
  EXPECT_EQ(a.Battles, 40);
  EXPECT_EQ(a.Won + a.Fled + a.Wiped, a.Battles);
  // The tables the run was given are not touched by the fights.
  EXPECT_EQ(tables->Roster[1].Name.Utf8(), ShippedTables()->Roster[1].Name.Utf8());
}

// A foe nobody can finish and nobody can run from must still end the fight:
// the party gives up and the fight counts as fled.
TEST(BalanceTest, EndlessFightEndsAsFled) {
  auto tables = ShippedTables();
  for (int g = 3; g <= 6; ++g) {
    const int no = tables->Encounter(1, g);
    if (no <= 0) continue;
    Monster& wall = tables->Monsters[static_cast<std::size_t>(no)];
    wall.MonLevel = 40;  // no running
    wall.GroupDice = {0, 0, 1};
    wall.HPDice = {0, 0, 30000};
    wall.MonRegen = 30000;
    wall.Attacks = 1;
    wall.DmgDice = {0, 0, 0};
    wall.SpellChance = wall.BreathChance = wall.FleeChance = wall.HelpChance = wall.FateChance = 0;
    wall.ExtraAttack.fill(0);
  }
  const BalanceResult r = PlayFights(*tables, 0, 1, 4, 3, kSeed);
  EXPECT_EQ(
      FormatBalance(r),
      "encounter 1: party level 7, 3 battles, won 0.0%, fled 100.0%, wiped 0.0%, 60.0 rounds per battle");
}

EventBook ShippedEvents() {
  std::vector<Problem> problems;
  return LoadSources(QUORVATH_SOURCE_DIR "/data", problems).Events.Book;
}

// The event fights come from the event files: each group of a roll, a
// repeated battle once, the engine's meeting at the floor of its event, a
// party_floor over the event's floor, bosses by their music.
TEST(BalanceTest, EventFightsComeFromTheEvents) {
  EventBook book;
  std::vector<ScriptProblem> problems;
  ParseEventFile(R"(floor = 3
[[event]]
x = 1
y = 1
kind = "boss"
do = [{ battle = 30, roll = 2, music = 14, party_floor = 9 }]

[[event]]
x = 2
y = 2
kind = "battle"
do = [{ battle = 20 }]
after = [{ repeat_battle = 20, limit = 5, reward = [{ give = 1 }] }]

[[event]]
kind = "hidden"
do = [{ action = "hidden_meeting" }]
)",
                 "floor03.toml", book, problems);
  ASSERT_TRUE(problems.empty()) << problems.front().Message;
  std::vector<EventFight> expected{{20, 3, false}};
  for (const int group : EngineBattleGroups(EventAction::kHiddenMeeting))
    expected.push_back({group, 3, false});
  expected.push_back({31, 9, true});
  expected.push_back({32, 9, true});
  EXPECT_EQ(EventFights(book), expected);
}

// Every floor won nine times in ten and wiped at most once in twenty; every
// boss and guardian won between half and nineteen times in twenty.
TEST(BalanceTest, ShippedBestiaryMeetsItsGoals) {
  const auto tables = ShippedTables();
  const EventBook events = ShippedEvents();
  const std::vector<EventFight> fights = EventFights(events);
  const auto results = RunBalance(*tables, events, kBattles, kSeed);
  ASSERT_EQ(results.size(), 15u + fights.size());
  for (const BalanceResult& r : results) {
    const std::string line = FormatBalance(r) + " (seed " + std::to_string(kSeed) + ")";
    ASSERT_EQ(r.Battles, kBattles) << line;
    if (r.Encounter == 0) {
      EXPECT_GE(r.Won * 100, r.Battles * 90) << line;
      EXPECT_LE(r.Wiped * 100, r.Battles * 5) << line;
      continue;
    }
    bool boss = false;
    for (const EventFight& f : fights) boss = boss || (f.Encounter == r.Encounter && f.Boss);
    if (!boss) continue;
    EXPECT_GE(r.Won * 100, r.Battles * 50) << line;
    EXPECT_LE(r.Won * 100, r.Battles * 95) << line;
  }
}

}  // namespace
}  // namespace quorvath::qeldata
