#include "maze/maze.h"

#include <vector>

#include "core/data_files.h"
#include "core/helpers.h"
#include "core/party.h"
#include "core/save_point.h"
#include "core/scenes.h"
#include "core/string_table.h"
#include "core/text.h"
#include "maze/events.h"
#include "maze/expedition.h"
#include "sound/scene_music.h"

namespace quorvath {
namespace {

constexpr int kCopySide = 21;
constexpr int kDeepestFloor = 15;
constexpr int kMaxFloorEncounters = 350;
// Lost, ashes or dead: poison and regeneration pass them by.
constexpr Integer kBeyondHealing = 0x620;

// Entry (x, y) of the working copies; entry (floor, x, y) of the master
// layers, walls and doors by y before x, the cell flags by x before y.
std::size_t CopyIndex(int x, int y) {
  return static_cast<std::size_t>(x) + kCopySide * static_cast<std::size_t>(y);
}
std::size_t WallsIndex(int floor, int x, int y) {
  return static_cast<std::size_t>(floor) + 16 * static_cast<std::size_t>(y) +
         320 * static_cast<std::size_t>(x);
}
std::size_t FlagsIndex(int floor, int x, int y) {
  return static_cast<std::size_t>(floor) + 16 * static_cast<std::size_t>(x) +
         320 * static_cast<std::size_t>(y);
}

int PositionOf(const Game& game, int rosterIndex) {
  for (int i = 1; i <= game.PartyCount && i <= 6; ++i) {
    if (game.Party[static_cast<std::size_t>(i)] == rosterIndex) return i;
  }
  return 0;
}

// Poison and regeneration of one step. The party is re-ordered when somebody
// dies, so the members are walked from a list taken before the first change.
void StepEffects(Game& game, Ui& ui) {
  for (const int k : MemberIndices(game)) {
    Character& c = game.Roster[static_cast<std::size_t>(k)];
    if ((c.Status & kBeyondHealing) != 0) continue;
    if ((c.Status & kStatusPoisoned) != 0) {
      c.HP -= 1;
      ui.ShowMemberHP(PositionOf(game, k), ToFullWidth(std::to_string(c.HP) + "-"));
      if (c.HP < 1) {
        Say(ui, c.Name.Utf8() + StringText(1066));
        c.Status = static_cast<Integer>(c.Status | kStatusDead);
        c.HP = 0;
        RefreshParty(game, ui);
      }
    } else if (c.Regen > 0 && c.HP < c.MaxHP) {
      // Regeneration is not held back at the maximum: a long walk can
      // leave a member a little above it until the next rest.
      c.HP += c.Regen;
      ui.ShowMemberHP(PositionOf(game, k), ToFullWidth(std::to_string(c.HP) + "+"));
    }
  }
}

bool FacingSideIs(const Game& game, bool doors) {
  const int side = 1 << Facing4(game);
  const int mask =
      doors ? FloorDoorsAt(game, game.PosX, game.PosY) : FloorWallsAt(game, game.PosX, game.PosY);
  return (mask & side) != 0;
}

}  // namespace

Integer FloorWallsAt(const Game& game, int x, int y) {
  if (x < 0 || x >= kFloorSide || y < 0 || y >= kFloorSide) return 0;
  return game.FloorWalls[CopyIndex(x, y)];
}

Integer FloorDoorsAt(const Game& game, int x, int y) {
  if (x < 0 || x >= kFloorSide || y < 0 || y >= kFloorSide) return 0;
  return game.FloorDoors[CopyIndex(x, y)];
}

Integer CellFlags(const Game& game, int floor, int x, int y) {
  if (floor < 0 || floor >= kFloors || x < 0 || x >= kFloorSide || y < 0 || y >= kFloorSide) return 0;
  return game.MazeCellFlags[FlagsIndex(floor, x, y)];
}

void LoadFloor(Game& game) {
  game.FloorWalls.fill(0);
  game.FloorDoors.fill(0);
  game.FloorEncounters.fill(0);
  game.FloorEncounterCount = 0;
  game.MazeMusicScene = static_cast<Integer>(SceneMusic::MazeScene(game.Floor));
  const int floor = game.Floor;
  if (floor < 0 || floor >= kFloors) return;
  for (int x = 0; x < kFloorSide; ++x) {
    for (int y = 0; y < kFloorSide; ++y) {
      const std::size_t at = WallsIndex(floor, x, y);
      game.FloorWalls[CopyIndex(x, y)] = game.MazeWalls[at];
      game.FloorDoors[CopyIndex(x, y)] = game.MazeDoors[at];
    }
  }
  for (int row = 1; row < kEncounterRows && game.FloorEncounterCount < kMaxFloorEncounters; ++row) {
    if (game.Encounter(row, 2) != floor) continue;
    game.FloorEncounters[static_cast<std::size_t>(game.FloorEncounterCount++)] = game.Encounter(row, 1);
  }
}

void PartyMove(Game& game, Ui& ui, int move) {
  if (move == kMoveStep) {
    game.PrevX = game.PosX;
    game.PrevY = game.PosY;
    const int f = Facing4(game);
    game.PosX = static_cast<Integer>(WrapCoordinate(game.PosX + kStepX[f]));
    game.PosY = static_cast<Integer>(WrapCoordinate(game.PosY + kStepY[f]));
  } else {
    game.Facing = static_cast<Integer>((Facing4(game) + move) % 4);
  }
  ui.ShowMoveArrow(move);
  if (move == kMoveStep) StepEffects(game, ui);

  ui.RedrawMaze();
  if (IsPartyDown(game, game.CurrentPartyNo)) {
    PartyWiped(game, ui);
    game.BattleState = 0;
    return;
  }
  const SquareEventResult event = RunSquareEvent(game, ui);
  if (event.Moved || game.Floor == -1) return;  // down the stairs or out of the maze
  if (event.Group != 0) {
    game.FixedEncounter = static_cast<Integer>(event.Group);
    if (game.StartEncounter) game.StartEncounter(game, ui, event.Group);
    return;
  }
  // One chance in fifty, on every step and every turn.
  if (game.Roll(1, 50, -1) == 10) {
    game.FixedEncounter = 0;
    game.BattleMusicScene = kSceneBattle;
    if (game.BattleState == 0 && game.Floor > 0 && game.StartEncounter) game.StartEncounter(game, ui, 0);
  } else if (IsPartyDown(game, game.CurrentPartyNo)) {
    PartyWiped(game, ui);
    game.BattleState = 0;
  }
}

void MazeKey(Game& game, Ui& ui, int key) {
  if (game.Floor == -1 || game.BattleState != 0) return;
  switch (key) {
    case kKeyUp:
      // The arrow key never opens a door: doors want Space or Enter.
      if (FacingSideIs(game, true) || FacingSideIs(game, false)) {
        Say(ui, "いてっ！");
      } else {
        PartyMove(game, ui, kMoveStep);
      }
      break;
    case kKeySpace:
    case kKeyEnter:
      if (!FacingSideIs(game, true) && FacingSideIs(game, false)) {
        Say(ui, "いてっ！");
      } else {
        PartyMove(game, ui, kMoveStep);
      }
      break;
    case kKeyDown: PartyMove(game, ui, kMoveAbout); break;
    case kKeyLeft: PartyMove(game, ui, kMoveLeft); break;
    case kKeyRight: PartyMove(game, ui, kMoveRight); break;
    case 'S': SearchForCharacters(game, ui); break;
    case 'Q': SuspendAdventure(game, ui); break;
    case 'I': {
      const int member = ui.ChoosePartyMember();
      if (member >= 1) Camp(game, ui, member);
      break;
    }
    default:
      if (key >= '1' && key <= '6' && key - '0' <= game.PartyCount) {
        Camp(game, ui, game.Party[static_cast<std::size_t>(key - '0')]);
      }
      break;
  }
}

std::string MazeStatusLine(const Game& game) {
  std::string line = "Ｅ)再編成　Ｉ）調べる　Ｓ）探す　Ｗ）ウィンドウ　Ｑ）冒険の中断　";
  if ((game.PartyEffects & kEffectIdentify) != 0) line += "【識別】";
  if ((game.PartyEffects & kEffectLevitation) != 0) line += "【浮遊】";
  if ((game.PartyEffects & (kEffectShield | kEffectStrongShield)) != 0) line += "【保護】";
  if ((game.PartyEffects & kEffectCompass) != 0) {
    static constexpr const char* kCompass[4] = {"≪Ｎ≫", "≪Ｅ≫", "≪Ｓ≫", "≪Ｗ≫"};
    line += "\n";
    line += kCompass[Facing4(game)];
  }
  return line;
}

void SearchForCharacters(Game& game, Ui& ui) {
  if (game.PartyCount >= 6) {
    Say(ui, "これ以上パーティーを増やせません");
    return;
  }
  std::vector<std::string> names;
  std::vector<int> indices;
  for (int k = 1; k < kRosterSize; ++k) {
    const Character& c = game.Roster[static_cast<std::size_t>(k)];
    if (c.Id < 1 || c.MazeFloor != game.Floor || c.MazeX != game.PosX || c.MazeY != game.PosY ||
        c.PartyNo == game.CurrentPartyNo) {
      continue;
    }
    names.push_back(c.Name.Utf8());
    indices.push_back(k);
  }
  if (names.empty()) {
    Say(ui, "誰もいない");
    return;
  }
  const int chosen = PickFromList(ui, names, indices, "見つかりました");
  if (chosen < 1 || chosen >= kRosterSize) return;
  Character& c = game.Roster[static_cast<std::size_t>(chosen)];
  c.MazeX = game.PosX;
  c.MazeY = game.PosY;
  c.MazeFloor = game.Floor;
  c.PartyNo = game.CurrentPartyNo;
  c.PartySlot = static_cast<Integer>(game.PartyCount + 1);
  RefreshParty(game, ui);
}

void SuspendAdventure(Game& game, Ui& ui) {
  bool ending = false;
  ChangeAndSave(game, ui, [&] { ending = LeavePartyStanding(game); });
  ShowTownReturn(ui, ending);
}

bool CheckInRock(Game& game, Ui& ui) {
  const bool offFloor = game.PosX < 0 || game.PosX >= kFloorSide || game.PosY < 0 || game.PosY >= kFloorSide;
  const bool solid = !offFloor && (FloorDoorsAt(game, game.PosX, game.PosY) & kAllSides) == 0 &&
                     FloorWallsAt(game, game.PosX, game.PosY) == kAllSides;
  if (offFloor || solid || game.Floor > kDeepestFloor) {
    ChangeAndSave(game, ui, [&] {
      // Whoever materialises inside the rock is gone for good.
      for (const int k : MemberIndices(game)) game.Roster[static_cast<std::size_t>(k)] = game.Roster[0];
      game.Party.fill(0);
      game.PartyCount = 0;
    });
    Say(ui, "石の中にいる\n");
    return true;
  }
  if (game.Floor > 0) return false;
  // Above ground: in mid-air (the fall kills) or in the castle moat (the
  // cold does).
  ChangeAndSave(game, ui, [&] {
    ForEachMember(game, [](int, Character& c) {
      c.Status = kStatusDead;
      c.MazeFloor = 0;
      c.MazeX = 0;
      c.MazeY = 0;
      c.BattleAC = c.AC;
    });
    // Nobody is left standing in the party; without this the wipe that
    // follows would write the party's square into the empty slots' template.
    game.Party.fill(0);
    game.PartyCount = 0;
  });
  Say(ui, game.Floor < 0 ? StringText(3015) : StringText(3016));
  return true;
}

void Camp(Game& game, Ui& ui, int rosterIndex) {
  if (rosterIndex < 1 || rosterIndex >= kRosterSize) return;
  game.CurChar = static_cast<Integer>(rosterIndex);
  ui.PlayScene(kSceneCamp);
  ui.ShowStatus(3);
  // A spell cast in camp may have sent the party anywhere, rock included.
  if (CheckInRock(game, ui)) {
    PartyWiped(game, ui);
    return;
  }
  RefreshParty(game, ui);
  ui.PlayScene(game.MazeMusicScene);
  ui.RedrawMaze();
}

}  // namespace quorvath
