#include "qeldata/balance.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "battle/battle.h"
#include "core/silent_ui.h"
#include "maze/maze.h"
#include "qeldata/fight_policy.h"
#include "qeldata/maze_events.h"
#include "qeldata/standard_party.h"

namespace quorvath::qeldata {
namespace {

// A fight no side can finish (a regenerating wall, a party out of blows)
// ends with the party running after this many rounds; from a foe that
// cannot be fled it counts as fled once the party has tried as long again.
constexpr int kRoundLimit = 60;
constexpr std::uint64_t kPartySeed = 1000;

constexpr int kBossMusic = 14;  // 14 a guardian or boss, 15 the last boss

// Nobody watches: every message closes, every friendly meeting is fought
// (the party is here to fight), and a spell for one member goes to the one
// the policy picked.
class SimulationUi : public SilentUi {
 public:
  std::string Message(std::string_view, std::string_view, MessageMode mode, std::string_view) override {
    return mode == MessageMode::kYesNo ? "-1" : "13";
  }
  int ChoosePartyMember() override { return chosen; }

  int chosen = -1;
};

bool Standing(const Game& game) {
  for (int i = 1; i <= game.PartyCount && i <= 6; ++i) {
    if ((game.Roster[At(game.Party[At(i)])].Status & kStatusOutOfAction) == 0) return true;
  }
  return false;
}

}  // namespace

std::string FormatBalance(const BalanceResult& r) {
  const double n = r.Battles > 0 ? r.Battles : 1;
  char line[200];
  std::snprintf(
      line, sizeof line,
      "%s %d: party level %d, %d battles, won %.1f%%, fled %.1f%%, wiped %.1f%%, %.1f rounds per battle",
      r.Encounter != 0 ? "encounter" : "floor", r.Encounter != 0 ? r.Encounter : r.Floor, r.PartyLevel,
      r.Battles, 100.0 * r.Won / n, 100.0 * r.Fled / n, 100.0 * r.Wiped / n,
      static_cast<double>(r.Rounds) / n);
  return line;
}

std::vector<EventFight> EventFights(const EventBook& book) {
  std::vector<EventFight> fights;
  for (const auto& floor : book.Floors) {
    for (const MazeEvent& e : floor) {
      const auto add = [&](const EventStep& s) {
        const int partyFloor = s.PartyFloor > 0 ? s.PartyFloor : e.Floor;
        // The engine's own meeting plays the ordinary event tune (its step has no music).
        const bool boss = s.Music >= kBossMusic;
        for (const int group : BattleGroups(s)) {
          const auto same = std::find_if(fights.begin(), fights.end(), [&](const EventFight& f) {
            return f.Encounter == group && f.PartyFloor == partyFloor;
          });
          if (same != fights.end()) {
            same->Boss = same->Boss || boss;
          } else {
            fights.push_back({group, partyFloor, boss});
          }
        }
      };
      ForEachStep(e.Do, add);
      ForEachStep(e.After, add);
    }
  }
  std::stable_sort(fights.begin(), fights.end(),
                   [](const EventFight& a, const EventFight& b) { return a.PartyFloor < b.PartyFloor; });
  return fights;
}

BalanceResult PlayFights(const Game& tables, int floor, int encounter, int partyFloor, int battles,
                         std::uint64_t seed) {
  auto game = std::make_unique<Game>();
  static_cast<PlayerTables&>(*game) = tables;
  static_cast<MasterTables&>(*game) = tables;
  game->Floor = static_cast<Integer>(floor >= 1 ? floor : partyFloor);
  LoadFloor(*game);
  SimulationUi ui;
  const StandardParty& standard = StandardPartyOf(partyFloor);
  // The party of a floor is one party, whatever the seed of the fights: its
  // hit points and spells are rolled from dice of their own.
  game->dice.Seed(kPartySeed + static_cast<std::uint64_t>(partyFloor));
  MakeStandardParty(*game, ui, standard);
  game->dice.Seed(seed);
  std::array<Character, 7> fresh{};
  for (int k = 1; k <= 6; ++k) fresh[At(k)] = game->Roster[At(k)];
  const auto party = game->Party;
  const Integer count = game->PartyCount;

  BalanceResult result;
  result.Floor = floor;
  result.Encounter = encounter;
  result.PartyLevel = standard.Level;
  std::unique_ptr<Battle> battle;
  for (int n = 0; n < battles; ++n) {
    // Every fight starts rested: full hit points and spell points.
    for (int k = 1; k <= 6; ++k) {
      Character& c = game->Roster[At(k)];
      c = fresh[At(k)];
      for (int list = 0; list <= 1; ++list) {
        for (int level = 1; level <= 9; ++level) c.Points(list, level) = c.MaxPoints(list, level);
      }
    }
    game->Party = party;
    game->PartyCount = count;
    game->PartyEffects = 0;
    battle = std::make_unique<Battle>(*game, ui);
    battle->KeepOffDisk();
    if (!battle->Start(encounter)) continue;
    ++result.Battles;
    int rounds = 0;
    while (battle->Phase() == BattlePhase::kCommands) {
      if (++rounds > kRoundLimit) {
        if (rounds > 2 * kRoundLimit || !battle->Choose(kCmdFlee)) break;
        continue;
      }
      ChooseCommands(*game, *battle, ui.chosen);
      if (battle->Phase() == BattlePhase::kCommands) battle->Choose(kCmdStart);
    }
    result.Rounds += std::min(rounds, kRoundLimit);
    // A chest (or anything after the last blow) is the end of a won fight.
    if (!Standing(*game)) {
      ++result.Wiped;
    } else if (battle->GroupLines().empty()) {
      ++result.Won;
    } else {
      ++result.Fled;
    }
  }
  return result;
}

std::vector<BalanceResult> RunBalance(const Game& tables, const EventBook& book, int battles,
                                      std::uint64_t seed) {
  std::vector<BalanceResult> results;
  for (int floor = 1; floor <= 15; ++floor) {
    results.push_back(PlayFights(tables, floor, 0, floor, battles, seed + static_cast<std::uint64_t>(floor)));
  }
  for (const EventFight& f : EventFights(book)) {
    results.push_back(PlayFights(tables, 0, f.Encounter, f.PartyFloor, battles,
                                 seed + static_cast<std::uint64_t>(f.Encounter) * 7919u));
  }
  return results;
}

}  // namespace quorvath::qeldata
