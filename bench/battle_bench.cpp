// Whole battle rounds, rules only: six members against four groups of nine,
// every member fighting, every monster acting, with the end-of-round upkeep
// and the next command phase. Nothing is shown.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/battle.h"
#include "core/game.h"
#include "core/silent_ui.h"

namespace quorvath {
namespace {

// Each iteration is one round from a fresh start: hit points, status and monster groups are reset,
// every member is told to fight, initiative is rolled for both sides and the round is resolved.
// The party and the beast are built once, outside the timing.
void BM_BattleRound(benchmark::State& state) {
  auto game = std::make_unique<Game>();
  game->dice.Seed(7);
  game->Floor = 1;
  game->CurrentPartyNo = 1;
  for (int k = 1; k <= 6; ++k) {
    Character& c = game->Roster[static_cast<std::size_t>(k)];
    c.Id = k;
    c.Name = "メンバー";
    c.Level = 10;
    c.Class = 1;
    c.Race = 1;
    c.Str = c.Agility = c.Luck = c.Vitality = 14;
    // Hit points are refilled to this at the top of each iteration, so every round starts with the
    // same full party.
    c.MaxHP = 1000000;
    c.AC = c.BattleAC = 5;
    c.PartyNo = 1;
    c.PartySlot = static_cast<Integer>(k);
    c.MazeFloor = 1;
    game->Party[static_cast<std::size_t>(k)] = static_cast<Integer>(k);
  }
  game->PartyCount = 6;
  Monster beast;
  beast.MonsterNo = 1;
  beast.MonLevel = 5;
  beast.Name = "オーク";
  beast.UnidentifiedName = "なにか";
  beast.AC = 8;
  beast.Str = 12;
  beast.Agility = 12;
  beast.Luck = 8;
  beast.Attacks = 2;
  beast.DmgDice = {1, 6, 0};
  beast.Reach = 1;
  SilentUi ui;
  Battle battle(*game, ui);
  for (auto _ : state) {
    for (int k = 1; k <= 6; ++k) {
      Character& c = game->Roster[static_cast<std::size_t>(k)];
      c.HP = c.MaxHP;
      c.Status = 0;
    }
    for (int g = 1; g <= kGroups; ++g) battle.SetGroup(g, beast, kGroupSize, 1000000, true);
    battle.BeginCommands();
    for (int i = 1; i <= 6; ++i) {
      battle.Action(i).action = kActFight;
      // Targets spread round the groups: with four groups, members 1 to 6 attack groups 1, 2, 3,
      // 4, 1, 2.
      battle.Action(i).target = (i - 1) % kGroups + 1;
    }
    battle.RollPartyInitiative();
    battle.RollMonsterInitiative();
    battle.ResolveRound();
  }
  // One item per iteration, so items per second reads as rounds per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleRound);

}  // namespace
}  // namespace quorvath
