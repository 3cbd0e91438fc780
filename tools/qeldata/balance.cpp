#include "qeldata/balance.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "battle/battle.h"
#include "battle/battle_rules.h"
#include "core/silent_ui.h"
#include "maze/maze.h"
#include "qeldata/maze_events.h"
#include "qeldata/standard_party.h"

namespace quorvath::qeldata {
namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// A fight no side can finish (a regenerating wall, a party out of blows)
// ends with the party running after this many rounds; from a foe that
// cannot be fled it counts as fled once the party has tried as long again.
constexpr int kRoundLimit = 60;
constexpr std::uint64_t kPartySeed = 1000;

constexpr int kBossMusic = 14;  // 14 a guardian or boss, 15 the last boss

constexpr int kEffectDamage = 2;
constexpr int kEffectHeal = 7;
constexpr int kEffectHealAll = 29;
constexpr int kTargetOne = 1;
constexpr int kTargetGroup = 2;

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

bool Offered(const Battle& b, int command) {
  const auto& lines = b.CommandLines();
  return std::any_of(lines.begin(), lines.end(), [&](const ListLine& l) { return l.data == command; });
}

int Alive(const Battle& b, int group) {
  int n = 0;
  for (int m = 1; m <= kGroupSize; ++m) {
    const Monster& mon = b.Mon(group, m);
    if (mon.MonsterNo > 0 && (mon.BattleStatus & kStatusDead) == 0) ++n;
  }
  return n;
}

// Whether a group sends a spell of `attribute` back or feeds on it: a
// player who has seen it once casts elsewhere.
bool Turns(const Battle& b, int group, int attribute) {
  const Monster& head = b.Mon(group, 0);
  const auto resist = [&](int a) {
    return a >= 1 && a < static_cast<int>(head.MonResist.size()) ? head.MonResist[At(a)] : 0;
  };
  return resist(10) < 0 || resist(10) > 100 || resist(attribute) < 0 || resist(attribute) > 100;
}

bool CanCast(const Character& c, const Spell& s) {
  const int list = s.School == 0 ? 0 : 1;
  if (s.SpellLevel < 1 || s.SpellLevel > 9 || s.KnowSlot < 1 || s.KnowSlot > 3) return false;
  if ((s.SpellFlags & 1) == 0) return false;
  auto& cc = const_cast<Character&>(c);
  return cc.Known(list, s.SpellLevel, s.KnowSlot) != 0 && cc.Points(list, s.SpellLevel) > 0;
}

double Average(const std::array<Integer, 3>& dice) { return dice[0] * (dice[1] + 1) / 2.0 + dice[2]; }

// The caster's pick for this turn: its most telling damage spell, or, for a
// member of the priest list, a heal when somebody is down to half. Index into
// Spells, 0 for none; `member` gets the member to heal.
int PickSpell(const Game& game, const Battle& b, const Character& c, int& member, int& row) {
  if ((c.Status & kStatusSilenced) != 0) return 0;
  int weakest = 0;
  double lowest = 0.5;
  for (int i = 1; i <= game.PartyCount && i <= 6; ++i) {
    const Character& m = game.Roster[At(game.Party[At(i)])];
    if ((m.Status & kStatusOutOfAction) != 0 || m.MaxHP <= 0) continue;
    const double share = static_cast<double>(m.HP) / static_cast<double>(m.MaxHP);
    if (share < lowest) {
      lowest = share;
      weakest = game.Party[At(i)];
    }
  }
  const auto& lines = b.GroupLines();
  int best = 0;
  int bestRow = 0;
  double bestValue = 0;
  for (int i = 1; i < kSpellCount; ++i) {
    const Spell& s = game.Spells[At(i)];
    if (!CanCast(c, s)) continue;
    double value = 0;
    int target = 0;
    if (s.EffectType == kEffectDamage) {
      // Worth the number of monsters it reaches that take it.
      int reached = 0;
      bool turned = false;
      for (std::size_t r = 0; r < lines.size(); ++r) {
        const int g = lines[r].data;
        if (Turns(b, g, s.Attribute)) {
          turned = true;
          continue;
        }
        const int n = s.TargetKind == kTargetOne ? 1 : Alive(b, g);
        if (s.TargetKind == kTargetOne || s.TargetKind == kTargetGroup) {
          if (n > reached) {
            reached = n;
            target = static_cast<int>(r);
          }
        } else {
          reached += n;
        }
      }
      if (s.TargetKind != kTargetOne && s.TargetKind != kTargetGroup && turned) reached = 0;
      value = Average(s.EffectDice) * reached;
    } else if (weakest != 0 && (s.EffectType == kEffectHeal || s.EffectType == kEffectHealAll)) {
      // A heal comes first: a fallen member deals nothing.
      value = 10000 + s.SpellLevel;
    }
    if (value > bestValue) {
      bestValue = value;
      best = i;
      bestRow = target;
    }
  }
  member = weakest;
  row = bestRow;
  return best;
}

// One member's command by the fixed policy. False when it took none (the
// caller then parries).
bool Command(Game& game, Battle& b, SimulationUi& ui, const Character& c) {
  const int position = b.CurrentMember();
  if (c.Class == kClassThief) {
    if (Offered(b, kCmdAmbush) && b.Choose(kCmdAmbush)) return b.ChooseGroupLine(0);
    if (Offered(b, kCmdHide)) return b.Choose(kCmdHide);
  }
  int member = 0;
  int row = 0;
  if (const int spell = PickSpell(game, b, c, member, row); spell != 0 && Offered(b, kCmdSpell)) {
    ui.chosen = member;
    b.Choose(kCmdSpell);
    b.EnterSpell(game.Spells[At(spell)].Name.Utf8());
    if (b.Mode() == CommandMode::kChooseGroup) return b.ChooseGroupLine(row);
    return b.CurrentMember() != position;
  }
  if (Offered(b, kCmdFight) && b.Choose(kCmdFight)) return b.ChooseGroupLine(0);
  return false;
}

void ChooseCommands(Game& game, Battle& b, SimulationUi& ui) {
  // Each pass gives one member a command; a member the policy could not
  // serve parries, so the input always moves on.
  for (int guard = 0; guard < 64 && b.Phase() == BattlePhase::kCommands && !Offered(b, kCmdStart); ++guard) {
    if (b.Mode() != CommandMode::kCommandList) b.Back();
    const int position = b.CurrentMember();
    const Character& c = game.Roster[At(game.Party[At(position)])];
    if (!Command(game, b, ui, c) && b.CurrentMember() == position && b.Phase() == BattlePhase::kCommands) {
      if (b.Mode() != CommandMode::kCommandList) b.Back();
      b.Choose(kCmdParry);
    }
  }
}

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
      ChooseCommands(*game, *battle, ui);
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
