#include "maze/expedition.h"

#include "core/data_files.h"
#include "core/helpers.h"
#include "core/party.h"
#include "core/roster_window.h"
#include "core/save_point.h"
#include "core/scenes.h"
#include "core/string_table.h"
#include "maze/maze.h"

namespace quorvath {
namespace {

bool CarriedOutsideParty(const Game& game, int number, bool partyCounts) {
  for (int k = 1; k < kRosterSize; ++k) {
    if (game.Roster[static_cast<std::size_t>(k)].PartyNo != number) continue;
    bool member = false;
    for (int i = 1; i <= game.PartyCount && i <= 6; ++i)
      member = member || game.Party[static_cast<std::size_t>(i)] == k;
    if (partyCounts || !member) return true;
  }
  return false;
}

}  // namespace

int NewPartyNumber(const Game& game) {
  for (int n = 1; n < kRosterSize; ++n) {
    if (!CarriedOutsideParty(game, n, true)) return n;
  }
  // Fifty numbers for fifty characters: when every one is taken, the party's
  // own members hold one that nobody else does.
  for (int n = 1; n < kRosterSize; ++n) {
    if (!CarriedOutsideParty(game, n, false)) return n;
  }
  return 1;
}

namespace {

// The state side of stepping into the maze: the floor loaded, the party
// gathered on it.
void PrepareMaze(Game& game) {
  LoadFloor(game);
  game.BattleState = 0;
  GatherParty(game);
}

// What the player sees once the step in is saved.
void ShowMaze(Game& game, Ui& ui) {
  ui.PartyChanged();
  ui.ShowPlace(Place::kMaze);
  ui.RedrawMaze();
  ui.PlayScene(game.MazeMusicScene);
}

}  // namespace

void DiveIntoMaze(Game& game, Ui& ui) {
  if (game.PartyCount < 1) {
    Say(ui, StringText(1063));
    return;
  }
  bool anyStanding = false;
  ForEachMember(
      game, [&](int, Character& c) { anyStanding = anyStanding || (c.Status & kStatusOutOfAction) == 0; });
  if (!anyStanding) {
    // Refused before the party takes its number, so that nothing changes.
    Say(ui, "そのパーティーは全滅しています");
    return;
  }
  ChangeAndSave(game, ui, [&] {
    const auto number = static_cast<Integer>(NewPartyNumber(game));
    game.PosX = game.PosY = game.PrevX = game.PrevY = 0;
    game.Facing = 2;
    game.Floor = 1;
    game.CurrentPartyNo = number;
    ForEachMember(game, [&](int i, Character& c) {
      c.MazeX = 0;
      c.MazeY = 0;
      c.MazeFloor = 1;
      c.PartySlot = static_cast<Integer>(i);
      c.PartyNo = number;
    });
    game.MazeMusicScene = kSceneMaze1;
    PrepareMaze(game);
  });
  ShowMaze(game, ui);
}

void ResumeAdventure(Game& game, Ui& ui) {
  const int chosen = PickRosterCharacter(game, ui, RosterMode::kFromMaze);
  if (chosen < 1 || chosen >= kRosterSize) {
    RefreshParty(game, ui);
    return;
  }
  ChangeAndSave(game, ui, [&] {
    ForEachMember(game, [](int, Character& c) {
      c.MazeFloor = 0;
      c.PartyNo = 0;
      c.MazeX = 0;
      c.MazeY = 0;
    });
    const Character& left = game.Roster[static_cast<std::size_t>(chosen)];
    game.PosX = game.PrevX = left.MazeX;
    game.PosY = game.PrevY = left.MazeY;
    game.Floor = left.MazeFloor;
    game.Facing = 0;
    game.CurrentPartyNo = left.PartyNo;
    GatherParty(game);
    ForEachMember(game, [&](int, Character& c) {
      c.MazeFloor = game.Floor;
      c.PartyNo = game.CurrentPartyNo;
      c.MazeX = game.PosX;
      c.MazeY = game.PosY;
    });
    PrepareMaze(game);
  });
  ShowMaze(game, ui);
}

void EnterMaze(Game& game, Ui& ui) {
  ChangeAndSave(game, ui, [&] { PrepareMaze(game); });
  ShowMaze(game, ui);
}

bool LeavePartyStanding(Game& game) {
  ForEachMember(game, [&](int, Character& c) {
    c.MazeFloor = game.Floor;
    c.MazeX = game.PosX;
    c.MazeY = game.PosY;
    c.BattleAC = c.AC;
  });
  game.Party.fill(0);
  game.PartyCount = 0;
  game.Floor = 0;
  game.BattleState = 0;
  // Town has no current party; those left keep their own number, so that a
  // rescue or a resume finds them as one party.
  game.CurrentPartyNo = 0;
  return BringPartyToTown(game);
}

void PartyWiped(Game& game, Ui& ui) {
  bool ending = false;
  ChangeAndSave(game, ui, [&] { ending = LeavePartyStanding(game); });
  ui.PlayScene(kSceneWiped);
  Say(ui, StringText(1060));
  ShowTownReturn(ui, ending);
}

}  // namespace quorvath
