// The whole quest, played: a strong party walks the shipped maze by the
// game's own rules, from the first step on floor 1 to the ending in town.
// Nothing here is a copy of the content: the floors are the compiled data
// files, the events are the ones built into the program, the texts are the
// string table's. The party walks with the maze keys, square by square, along
// a shortest way over the floor's walls and doors that keeps off the other
// event squares where it can; every fight that starts, event battle or random
// encounter, is fought to its end by the real battle rules with the balance
// run's command policy and the dice seeded; after every fight and every leg
// the party is made whole by hand. The player answers the questions from a
// script and everything shown is kept, so that each leg can say what the
// party carries, which flags are set and which texts it was told.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "../core/temp_dir.h"
#include "../support/scripted_ui.h"
#include "../support/seeded_dice.h"
#include "battle/battle_host.h"
#include "battle/chest.h"
#include "core/data_files.h"
#include "core/helpers.h"
#include "core/party.h"
#include "core/string_table.h"
#include "maze/event_script.h"
#include "maze/events.h"
#include "maze/expedition.h"
#include "maze/maze.h"
#include "qeldata/fight_policy.h"
#include "qeldata/standard_party.h"
#include "town/artificial_human.h"
#include "town/town_menus.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;
using testing::SeededDice;
using testing::TempDir;

constexpr int kNorth = 0;
constexpr int kEast = 1;
constexpr int kSouth = 2;
constexpr int kWest = 3;
constexpr int kAnyWay = -1;
const std::string kYes = "-1";
const std::string kNo = "0";

constexpr std::uint64_t kSeed = 20260315;
// High enough that the walk's fights, the last boss's among them, are won
// whatever the dice: a hundred seeds were tried.
constexpr int kPartyLevel = 90;
// A member of this much luck keeps his fate against the palace's monsters
// (a lower one is lost for good).
constexpr Integer kFateProofLuck = 19;
// The artificial human is made from a spare suit of the best armour: a
// wizard of 知恵 20, the party's reader of riddles.
constexpr int kMaterial = 326;
// The seven keys of fate, 〈日〉 to 〈土〉.
const std::vector<int> kSevenKeys{53, 54, 55, 56, 57, 58, 59};

bool IsTravelQuestion(std::string_view text) {
  for (const std::string_view q :
       {"上がりますか？", "下がりますか？", "城へ戻りますか？", "下へ行きますか？"}) {
    if (text == q) return true;
  }
  return false;
}

// The player. The story's questions are answered from the script; while the
// party only walks past, the question of a stair or a gate it passes is
// declined, and in a fight the party panel answers with the member the
// command policy picked and a friendly group is fought.
class StoryUi : public ScriptedUi {
 public:
  bool walking = false;
  int panelChoice = -1;

  std::string Message(std::string_view title, std::string_view text, MessageMode mode,
                      std::string_view defaultText) override {
    if (mode == MessageMode::kYesNo && answers.empty()) {
      if (text.ends_with("戦いますか？")) {
        transcript.push_back("ask: " + std::string(text));
        return kYes;
      }
      if (walking && IsTravelQuestion(text)) {
        transcript.push_back("ask: " + std::string(text));
        return kNo;
      }
    }
    return ScriptedUi::Message(title, text, mode, defaultText);
  }
  int ChoosePartyMember() override {
    transcript.push_back("party panel");
    return panelChoice;
  }
};

// One leg of the route: the party goes to an event's square, faces it, and
// answers what it asks; or it dives from the edge of town.
enum class Act { kVisit, kDive };

struct Leg {
  const char* name;
  Act act = Act::kVisit;
  int floor = 0;
  int x = 0;
  int y = 0;
  int facing = kAnyWay;                // kAnyWay: the event takes any facing
  std::vector<std::string> answers{};  // in the order asked: kYes, kNo or a typed answer
  std::vector<int> fights{};           // the event battle fought here is one of these
  std::vector<int> gets{};             // carried afterwards
  std::vector<int> loses{};            // no longer carried afterwards
  int flag = 0;                        // set afterwards
  MazeSquare lands{};                  // where the party ends up; floor -1 town, 0 not asked
  std::vector<int> shows{};            // texts shown on the leg
  std::vector<int> hides{};            // texts not shown on the leg
};

std::vector<int> Run(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const MazeSquare kTown{-1, 0, 0};

// The way through the story, in the order a player would take it.
const std::vector<Leg>& Route() {
  // clang-format off
  static const std::vector<Leg> route{
      // The first expedition: floors 1 to 7, the chute to floor 10, floor 11.
      {.name = "down from the edge of town", .act = Act::kDive, .lands = {1, 0, 0}},
      {.name = "the gatekeeper turns away a party without the keys", .floor = 1, .x = 19, .y = 11,
       .facing = kEast, .shows = Joined(Run(401, 415), Run(416, 419)), .hides = Run(420, 423)},
      {.name = "the riddle of the sun", .floor = 1, .x = 9, .y = 19, .facing = kSouth,
       .answers = {"ヒカリ"}, .gets = {53}, .shows = {360, 365, 1078}},
      {.name = "down to floor 2", .floor = 1, .x = 19, .y = 0, .answers = {kYes}, .lands = {2, 19, 0}},
      {.name = "the riddle of the moon", .floor = 2, .x = 4, .y = 4, .facing = kWest,
       .answers = {"カゲ"}, .gets = {54}, .shows = {1680, 1684, 1078}},
      {.name = "down to floor 3", .floor = 2, .x = 0, .y = 7, .answers = {kYes}, .lands = {3, 4, 15}},
      {.name = "the riddle of the platinum plate", .floor = 3, .x = 9, .y = 8, .facing = kNorth,
       .answers = {"ヒ"}, .gets = {50}, .shows = {612, 263, 264, 265}},
      {.name = "down to floor 4", .floor = 3, .x = 15, .y = 17, .answers = {kYes}, .lands = {4, 0, 0}},
      {.name = "down to the chapel district", .floor = 4, .x = 0, .y = 18, .facing = kWest,
       .answers = {kYes}, .lands = {5, 1, 18}},
      {.name = "the prayer to the moon", .floor = 5, .x = 4, .y = 16, .facing = kSouth,
       .answers = {kYes}, .flag = 15, .shows = {1120, 1125}},
      {.name = "the prayer to water", .floor = 5, .x = 6, .y = 14, .facing = kNorth,
       .answers = {kYes}, .flag = 16, .shows = {1121, 1125}},
      {.name = "the prayer to wood", .floor = 5, .x = 4, .y = 14, .facing = kNorth,
       .answers = {kYes}, .flag = 17, .shows = {1122, 1125}},
      {.name = "the prayer to earth: the white tally", .floor = 5, .x = 6, .y = 16, .facing = kSouth,
       .answers = {kYes}, .gets = {63}, .shows = {1123, 1128, 1129}, .hides = {1126}},
      {.name = "back up to floor 4", .floor = 5, .x = 1, .y = 18, .facing = kEast,
       .answers = {kYes}, .lands = {4, 0, 18}},
      {.name = "down to the south-east district", .floor = 4, .x = 18, .y = 18,
       .answers = {kYes}, .lands = {5, 18, 19}},
      {.name = "the fire circle, the plate raised facing south", .floor = 5, .x = 15, .y = 14,
       .facing = kSouth, .answers = {kYes}, .gets = {55}, .loses = {50}, .shows = {268, 271, 272},
       .hides = {270}},
      {.name = "down to floor 6", .floor = 5, .x = 19, .y = 11, .facing = kEast,
       .answers = {kYes}, .lands = {6, 14, 12}},
      {.name = "the demon of limbo", .floor = 6, .x = 17, .y = 0, .facing = kWest, .fights = {661},
       .gets = {62}, .loses = {53}, .flag = 18, .shows = Joined(Run(700, 704), Run(705, 708))},
      {.name = "the stair by alignment: a party of good and evil", .floor = 6, .x = 12, .y = 19,
       .facing = kSouth, .answers = {kYes}, .lands = {7, 0, 18}},
      {.name = "the warden of the vortex", .floor = 7, .x = 12, .y = 17, .facing = kEast,
       .fights = {638}, .flag = 21, .shows = {725, 726, 727, 728}},
      {.name = "the chute", .floor = 7, .x = 14, .y = 18, .answers = {kYes}, .lands = {10, 1, 19}},
      {.name = "into the sealed room", .floor = 10, .x = 9, .y = 12, .lands = {10, 16, 4}, .shows = {756}},
      {.name = "the altar of earth", .floor = 10, .x = 17, .y = 8, .facing = kSouth,
       .answers = {"ツチ"}, .gets = {59}, .shows = {763, 764, 766, 768}},
      {.name = "the way to floor 11", .floor = 10, .x = 12, .y = 9, .lands = {11, 9, 17}, .shows = {757}},
      {.name = "the guardian of the mist", .floor = 11, .x = 1, .y = 12, .facing = kWest,
       .answers = {"アメ"}, .fights = {668, 669}, .gets = {56}, .shows = {304, 820, 823, 825, 826, 827}},
      {.name = "home through the mist gate", .floor = 11, .x = 9, .y = 11, .facing = kSouth,
       .answers = {kYes}, .lands = kTown},

      // The tallies' gate of floor 1: floor 9, then floor 8.
      {.name = "down again", .act = Act::kDive, .lands = {1, 0, 0}},
      {.name = "the gate of the tallies: the black one to floor 9", .floor = 1, .x = 19, .y = 15,
       .facing = kSouth, .answers = {kYes}, .lands = {9, 4, 6}, .shows = {3039, 3040, 3041}},
      {.name = "the blind dragon", .floor = 9, .x = 2, .y = 11, .answers = {"キン"}, .fights = {686},
       .gets = {58}, .flag = 28, .shows = {1241, 1242, 1244, 1246, 1247, 1248}},
      {.name = "home from floor 9", .floor = 9, .x = 18, .y = 18, .facing = kEast,
       .answers = {kYes}, .lands = kTown},
      {.name = "down once more", .act = Act::kDive, .lands = {1, 0, 0}},
      {.name = "the gate of the tallies: the white one to floor 8", .floor = 1, .x = 19, .y = 15,
       .facing = kSouth, .answers = {kNo, kYes}, .lands = {8, 8, 2}},
      {.name = "the riddle of the court door", .floor = 8, .x = 9, .y = 7, .facing = kSouth,
       .answers = {"キ"}, .flag = 24, .shows = {1204, 1205, 1207, 1209}},
      {.name = "the dead knight and the bell-ringer", .floor = 8, .x = 9, .y = 8, .facing = kSouth,
       .fights = {222}, .gets = {57}, .flag = 25, .shows = {1211, 1212, 1213, 1215}},
      {.name = "home from floor 8 with six keys and the two tallies", .floor = 8, .x = 9, .y = 18,
       .facing = kSouth, .answers = {kYes}, .gets = {54, 55, 56, 57, 58, 59, 62, 63}, .loses = {53, 50},
       .lands = kTown},

      // Seven keys: the gatekeeper, then down to the palace.
      {.name = "down with six keys", .act = Act::kDive, .lands = {1, 0, 0}},
      {.name = "the riddle of the sun again: seven keys", .floor = 1, .x = 9, .y = 19, .facing = kSouth,
       .answers = {"ヒカリ"}, .gets = kSevenKeys},
      {.name = "the gatekeeper of fate", .floor = 1, .x = 19, .y = 11, .facing = kEast, .fights = {670},
       .loses = {53}, .flag = 3, .shows = Joined(Joined(Run(401, 415), Run(420, 423)), Run(424, 432)),
       .hides = Run(416, 419)},
      {.name = "the sun key back from its altar", .floor = 1, .x = 9, .y = 19, .facing = kSouth,
       .answers = {"ヒカリ"}, .gets = {53}},
      {.name = "the deep stair of the hidden room", .floor = 1, .x = 3, .y = 19, .facing = kSouth,
       .answers = {kYes}, .lands = {6, 19, 0}, .shows = {356}},
      {.name = "the stair by alignment again", .floor = 6, .x = 12, .y = 19, .facing = kSouth,
       .answers = {kYes}, .lands = {7, 0, 18}},
      {.name = "the chute again", .floor = 7, .x = 14, .y = 18, .answers = {kYes}, .lands = {10, 1, 19}},
      {.name = "the way to floor 11 again", .floor = 10, .x = 12, .y = 9,
       .gets = kSevenKeys, .lands = {11, 9, 17}},
      {.name = "the steel giant", .floor = 11, .x = 19, .y = 8, .facing = kNorth, .fights = {643},
       .flag = 33, .shows = {2000, 2001, 2002}},
      {.name = "the two-headed dragon", .floor = 11, .x = 19, .y = 3, .facing = kWest, .fights = {666},
       .flag = 34, .shows = {2003, 2004, 2005}},
      {.name = "the frost knight", .floor = 11, .x = 13, .y = 6, .facing = kSouth, .fights = {667},
       .flag = 35, .shows = {2006, 2007, 2008}},
      {.name = "the thunder", .floor = 11, .x = 16, .y = 10, .facing = kEast, .fights = {662, 663},
       .flag = 36, .shows = {2009, 2010, 2011}},
      {.name = "the stair to the halls of pain, its seal broken", .floor = 11, .x = 17, .y = 10,
       .answers = {kYes}, .lands = {12, 9, 10}, .hides = {835, 836}},
      {.name = "the square of despair", .floor = 12, .x = 12, .y = 16, .lands = {12, 12, 16},
       .shows = {3027, 3028}},
      {.name = "the spiral's end", .floor = 12, .x = 1, .y = 0, .facing = kEast, .lands = {13, 7, 12},
       .shows = {2048}},
      {.name = "into the sealed north-east room", .floor = 13, .x = 16, .y = 15, .lands = {13, 13, 3},
       .shows = {2089}},
      {.name = "on to the blind halls", .floor = 13, .x = 17, .y = 5, .facing = kEast, .lands = {14, 1, 1},
       .shows = {2086}},
      {.name = "down to the palace", .floor = 14, .x = 16, .y = 17, .lands = {15, 9, 16}, .shows = {2128}},
      {.name = "the Dusk King", .floor = 15, .x = 9, .y = 7, .facing = kNorth, .fights = {671},
       .loses = kSevenKeys, .flag = 45,
       .shows = Joined(Joined(Run(402, 408), Run(802, 803)), Run(804, 809)), .hides = {800, 801}},
      {.name = "the altar of the sun orb, lifted by the artificial human", .floor = 15, .x = 5, .y = 2,
       .facing = kNorth, .gets = {60, 61}, .shows = {3050, 812, 814}, .hides = {3051}},
      {.name = "home with the two orbs", .floor = 15, .x = 9, .y = 19, .facing = kSouth, .answers = {kYes},
       .loses = {60, 61}, .lands = kTown, .shows = {670, 671}},
  };
  // clang-format on
  return route;
}

class StoryWalkTest : public ::testing::Test {
 protected:
  StoryWalkTest() {
    const std::filesystem::path content(QUORVATH_CONTENT_DIR);
    std::filesystem::copy_file(content / "QEL1.DAT", dir_ / "QEL1.DAT");
    game_->DataDir = dir_.Path();
    game_->MasterDir = content;
    LoadGameData(*game_);
    InstallBattles(*game_, host_);
    InstallEvents(*game_);
    // The chance meeting of floor 13 waits for ten minutes of play: this run
    // has only just begun.
    game_->PlayStartSeconds = SecondsAfterMidnight();
    // Every fight begins with the encounter tune: an event battle has its
    // group in FixedEncounter by then, a random one 0.
    ui_.onScene = [this](int scene) {
      if (scene == kSceneEncounter) fights_.push_back(game_->FixedEncounter);
    };
  }

  // The town party: the standard party of the palace's floor, raised to
  // kPartyLevel, with an artificial human made in the workshop in the second
  // wizard's place and the thief turned evil (a party of good and evil goes
  // down floor 6's stair to floor 7).
  void MakeParty() {
    qeldata::StandardParty strong = qeldata::StandardPartyOf(15);
    strong.Level = kPartyLevel;
    game_->Floor = -1;
    qeldata::MakeStandardParty(*game_, ui_, strong);

    Character& first = game_->Roster[1];
    first.ItemId[11] = kSpiritOrb;
    first.ItemState[11] = 0;
    first.ItemId[12] = kMaterial;
    first.ItemState[12] = 0;
    ui_.answers = {kYes, "ルナ"};
    ASSERT_TRUE(MakeArtificialHuman(*game_, ui_, 1, 12));
    const int made = 7;
    ASSERT_EQ(game_->Roster[made].Race, kArtificialRace);

    Character& wizard = game_->Roster[6];
    wizard.PartyNo = 0;
    wizard.MazeFloor = 0;
    Character& human = game_->Roster[made];
    human.PartyNo = game_->CurrentPartyNo;
    human.MazeFloor = -1;
    human.PartySlot = 6;
    qeldata::TrainMember(*game_, ui_, made, kPartyLevel, strong.CasterArms);
    game_->Roster[4].Alignment = 4;
    for (const int k : {1, 2, 3, 4, 5, made}) game_->Roster[At(k)].Luck = kFateProofLuck;
    RefreshParty(*game_, ui_);
    ASSERT_EQ(game_->PartyCount, 6);
    for (int i = 1; i <= 6; ++i) lineup_[At(i)] = game_->Party[At(i)];
    ui_.Reset();
  }

  // After every fight and every leg the party is made whole by hand, as a
  // player would with camp magic, the inn and the temple: hit points and
  // spell points set to their maximum, every status cleared, the first order
  // again. Nobody may have been lost for good.
  void Rest() {
    for (int i = 1; i <= 6; ++i) {
      Character& c = game_->Roster[At(lineup_[At(i)])];
      ASSERT_EQ(c.Status & kStatusLost, 0) << c.Name.Utf8() << " was lost";
      ASSERT_GT(c.Id, 0) << "roster slot " << lineup_[At(i)] << " was erased";
      c.Status = 0;
      c.HP = c.MaxHP;
      for (int list = 0; list <= 1; ++list) {
        for (int level = 1; level <= 9; ++level) c.Points(list, level) = c.MaxPoints(list, level);
      }
      c.PartySlot = static_cast<Integer>(i);
    }
    RefreshParty(*game_, ui_);
  }

  // Plays the fight that is up, and any the story starts after it, to the
  // end: the policy's commands, then Start; a chest is left closed.
  void FightOut() {
    for (int turns = 0; Battle* b = host_.Current(); ++turns) {
      ASSERT_LT(turns, 400) << "a fight that does not end";
      if (b->Phase() == BattlePhase::kCommands) {
        qeldata::ChooseCommands(*game_, *b, ui_.panelChoice);
        if (b->Phase() == BattlePhase::kCommands) b->Choose(kCmdStart);
      } else if (b->Phase() == BattlePhase::kChest) {
        b->ChestCommand(kChestLeave);
      } else {
        FAIL() << "a fight in phase " << static_cast<int>(b->Phase());
      }
      host_.Tidy();
    }
    ASSERT_NE(game_->Floor, -1) << "the party fell:\n" << Tail(40);
    Rest();
  }

  // One key of the maze, then whatever fight it started.
  void Key(int key) {
    MazeKey(*game_, ui_, key);
    if (host_.Current() != nullptr) FightOut();
  }

  int Facing() const { return Facing4(*game_); }

  // What standing on (x, y) facing f now would cost the walk: nothing; a
  // text to read; a trap, a spinner or despair, crossed only where the way
  // has no other; kBlocked, an event that would stop the walk there (a
  // question, a stair, a teleport, a fight).
  static constexpr int kText = 20;
  static constexpr int kHurt = 1000;
  static constexpr int kDespair = 3000;
  static constexpr int kBlocked = 1000000;
  int PoseCost(const std::vector<MazeEvent>& events, int x, int y, int f) const {
    for (const MazeEvent& e : events) {
      if (e.Anywhere || e.X != x || e.Y != y || (e.Facings & (1 << f)) == 0) continue;
      if (!ConditionHolds(*game_, e.When)) continue;
      int cost = 0;
      ForEachStep(e.Do, [&](const EventStep& s) {
        switch (s.Op) {
          case StepOp::kTexts:
          case StepOp::kSay:
          case StepOp::kSetFlag:
          case StepOp::kIf: cost = std::max(cost, kText); break;
          case StepOp::kTrap:
          case StepOp::kSpin: cost = std::max(cost, kHurt); break;
          case StepOp::kDespair: cost = std::max(cost, kDespair); break;
          default: cost = kBlocked; break;
        }
      });
      return cost;
    }
    return 0;
  }

  bool Passable(int x, int y, int f) const {
    const int side = 1 << f;
    return (FloorDoorsAt(*game_, x, y) & side) != 0 || (FloorWallsAt(*game_, x, y) & side) == 0;
  }

  // The first key of the cheapest way from where the party stands to
  // (x, y) facing `facing` (any facing for kAnyWay): a step with Space, a
  // turn with an arrow. Also tells whether that key ends the way.
  int NextKey(int x, int y, int facing, bool& last) const {
    const auto& events = BuiltInEvents().Floors[At(game_->Floor)];
    constexpr int kPoses = kFloorSide * kFloorSide * 4;
    const auto index = [](int px, int py, int f) { return (py * kFloorSide + px) * 4 + f; };
    std::vector<int> cost(kPoses, std::numeric_limits<int>::max());
    std::vector<int> firstKey(kPoses, 0);
    std::vector<int> steps(kPoses, 0);
    using Entry = std::pair<int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int start = index(game_->PosX, game_->PosY, Facing());
    cost[At(start)] = 0;
    open.push({0, start});
    const auto isTarget = [&](int p) {
      const int f = p % 4;
      const int square = p / 4;
      return square % kFloorSide == x && square / kFloorSide == y && (facing == kAnyWay || f == facing);
    };
    while (!open.empty()) {
      const auto [c, p] = open.top();
      open.pop();
      if (c != cost[At(p)]) continue;
      if (p != start && isTarget(p)) {
        last = steps[At(p)] == 1;
        return firstKey[At(p)];
      }
      // An event in the way ends the walk there (a stair, a teleport, a
      // fight), unless it is the square the party stands on: turning there
      // only asks again what the party has just answered.
      if (p / 4 != start / 4 && !isTarget(p) &&
          PoseCost(events, (p / 4) % kFloorSide, (p / 4) / kFloorSide, p % 4) >= kBlocked) {
        continue;
      }
      const int px = (p / 4) % kFloorSide;
      const int py = (p / 4) / kFloorSide;
      const int pf = p % 4;
      const auto relax = [&](int q, int key) {
        const int qx = (q / 4) % kFloorSide;
        const int qy = (q / 4) / kFloorSide;
        const int extra = isTarget(q) ? 0 : PoseCost(events, qx, qy, q % 4);
        const int next = c + 1 + extra;
        if (next >= cost[At(q)]) return;
        cost[At(q)] = next;
        firstKey[At(q)] = p == start ? key : firstKey[At(p)];
        steps[At(q)] = steps[At(p)] + 1;
        open.push({next, q});
      };
      relax(index(px, py, (pf + 1) % 4), kKeyRight);
      relax(index(px, py, (pf + 2) % 4), kKeyDown);
      relax(index(px, py, (pf + 3) % 4), kKeyLeft);
      if (Passable(px, py, pf)) {
        relax(index(WrapCoordinate(px + kStepX[pf]), WrapCoordinate(py + kStepY[pf]), pf), kKeySpace);
      }
    }
    return 0;
  }

  // Walks to the leg's square and facing; the key that gets there runs its
  // event with the leg's answers queued.
  void Visit(const Leg& leg) {
    ASSERT_EQ(game_->Floor, leg.floor) << "the leg starts on another floor";
    for (int moves = 0;; ++moves) {
      ASSERT_LT(moves, 1500) << "no way to (" << leg.x << ", " << leg.y << ")";
      ASSERT_EQ(game_->Floor, leg.floor) << "the party left the floor on the way:\n" << Tail(60);
      bool last = false;
      const int key = NextKey(leg.x, leg.y, leg.facing, last);
      ASSERT_NE(key, 0) << "no way from (" << game_->PosX << ", " << game_->PosY << ") facing " << Facing()
                        << " to (" << leg.x << ", " << leg.y << ")";
      ui_.walking = !last;
      if (last) ui_.answers.assign(leg.answers.begin(), leg.answers.end());
      Key(key);
      ui_.walking = false;
      if (last || HasFatalFailure()) return;
    }
  }

  void Dive() {
    ASSERT_EQ(game_->Floor, -1);
    DiveIntoMaze(*game_, ui_);
  }

  // The last lines the player saw, for a failure's message.
  std::string Tail(std::size_t n) const {
    std::string out;
    const std::size_t size = ui_.transcript.size();
    for (std::size_t i = size > n ? size - n : 0; i < size; ++i) out += ui_.transcript[i] + "\n";
    return out;
  }

  bool Carries(int item) const { return PartyCarries(*game_, item); }

  // Where text `id` was shown from transcript line `from` on; npos when not.
  std::size_t Shown(int id, std::size_t from) const {
    const std::string line = "say: " + StringText(id);
    for (std::size_t i = from; i < ui_.transcript.size(); ++i) {
      if (ui_.transcript[i] == line) return i;
    }
    return std::string::npos;
  }

  // Runs the leg and holds it to what it says.
  void Play(const Leg& leg) {
    const std::size_t from = ui_.transcript.size();
    const std::size_t foughtBefore = fights_.size();
    if (leg.act == Act::kDive) {
      Dive();
    } else {
      Visit(leg);
    }
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(ui_.answers.empty()) << ui_.answers.size() << " answers nobody asked for";
    ui_.answers.clear();
    std::vector<int> fought;
    for (std::size_t i = foughtBefore; i < fights_.size(); ++i) {
      if (fights_[i] != 0) fought.push_back(fights_[i]);
    }
    if (leg.fights.empty()) {
      EXPECT_TRUE(fought.empty()) << "an event battle against " << fought.front();
    } else {
      ASSERT_EQ(fought.size(), 1u) << "one event battle";
      EXPECT_NE(std::find(leg.fights.begin(), leg.fights.end(), fought.front()), leg.fights.end())
          << "fought " << fought.front();
    }
    for (const int item : leg.gets) EXPECT_TRUE(Carries(item)) << "item " << item;
    for (const int item : leg.loses) EXPECT_FALSE(Carries(item)) << "item " << item;
    if (leg.flag != 0) {
      EXPECT_NE(game_->GameVars[At(leg.flag)], 0) << "flag " << leg.flag;
    }
    if (leg.lands.Floor == -1) {
      EXPECT_EQ(game_->Floor, -1) << "not in town";
    } else if (leg.lands.Floor != 0) {
      EXPECT_EQ((MazeSquare{game_->Floor, game_->PosX, game_->PosY}), leg.lands)
          << "stands on floor " << game_->Floor << " (" << game_->PosX << ", " << game_->PosY << ")";
    }
    for (const int id : leg.shows) EXPECT_NE(Shown(id, from), std::string::npos) << "text " << id;
    for (const int id : leg.hides) EXPECT_EQ(Shown(id, from), std::string::npos) << "text " << id;
  }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  SeededDice seed_{*game_, kSeed};
  StoryUi ui_;
  BattleHost host_;
  std::array<int, 7> lineup_{};
  std::vector<int> fights_;  // every fight's group in order, 0 for a random encounter
};

TEST_F(StoryWalkTest, TheQuestCanBeFinished) {
  MakeParty();
  ASSERT_FALSE(HasFatalFailure());
  for (const Leg& leg : Route()) {
    SCOPED_TRACE(leg.name);
    Play(leg);
    if (HasFatalFailure()) return;
    if (game_->Floor != -1) Rest();
  }
  // The ending, whole and in order, and the mark it leaves on the heroes.
  ASSERT_EQ(game_->PartyCount, 6);
  const std::size_t start = Shown(3053, 0);
  ASSERT_NE(start, std::string::npos);
  for (int id = 3054; id <= 3064; ++id) {
    EXPECT_EQ(Shown(id, start), start + static_cast<std::size_t>(id - 3053)) << "text " << id;
  }
  for (const int k : MemberIndices(*game_)) EXPECT_NE(game_->Roster[At(k)].EventMarks & 0x10, 0);
  // The orb was lifted by the artificial human, nobody else.
  EXPECT_NE(std::find(ui_.transcript.begin(), ui_.transcript.end(), "say: ルナ" + StringText(3052)),
            ui_.transcript.end());
  const auto random = std::count(fights_.begin(), fights_.end(), 0);
  RecordProperty("random_fights", static_cast<int>(random));
  RecordProperty("event_fights", static_cast<int>(fights_.size() - static_cast<std::size_t>(random)));
}

}  // namespace
}  // namespace quorvath
