#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "core/dice.h"
#include "core/records.h"
#include "core/scenes.h"

namespace quorvath {

class Ui;

// A game number (a roster index, a slot, a group) as an index into the
// tables' arrays.
inline std::size_t At(int i) { return static_cast<std::size_t>(i); }
struct EventBook;

inline constexpr int kRosterSize = 51;  // 0 is the blank template, 1..50 slots
inline constexpr int kMonsterCount = 501;
inline constexpr int kItemCount = 501;
inline constexpr int kGameVarCount = 51;
inline constexpr int kSpellCount = 61;
inline constexpr int kChestTrapCount = 21;
inline constexpr int kEncounterRows = 701;
inline constexpr int kEncounterColumns = 7;
inline constexpr int kEncounterSize = kEncounterRows * kEncounterColumns;
inline constexpr int kFloors = 16;  // 0 is above ground; the maze is 1..15
inline constexpr int kFloorSide = 20;
inline constexpr int kMazeLayerSize = kFloors * kFloorSide * kFloorSide;

// Status bits of a character, worst first.
inline constexpr Integer kStatusLost = 0x400;
inline constexpr Integer kStatusAshes = 0x200;
inline constexpr Integer kStatusDead = 0x20;
inline constexpr Integer kStatusStoned = 0x10;
inline constexpr Integer kStatusParalysed = 0x8;
inline constexpr Integer kStatusConfused = 0x1000;
inline constexpr Integer kStatusAsleep = 0x2;
inline constexpr Integer kStatusAfraid = 0x1;
inline constexpr Integer kStatusPoisoned = 0x4;
inline constexpr Integer kStatusSilenced = 0x40;
inline constexpr Integer kStatusHiding = 0x100;
// Lost, ashes or dead: gone from the fight and from every count of the living.
inline constexpr Integer kStatusGone = kStatusLost | kStatusAshes | kStatusDead;
// Lost, ashes, dead, stoned, paralysed: cannot act.
inline constexpr Integer kStatusOutOfAction = 0x638;
// Ashes, dead, stoned, paralysed.
inline constexpr Integer kStatusDisabled = 0x238;

// What QEL1.DAT holds: the player's side of the game.
struct PlayerTables {
  std::array<Character, kRosterSize> Roster{};
  std::array<Monster, kMonsterCount> Monsters{};
  std::array<Item, kItemCount> Items{};
  std::array<Long, kGameVarCount> GameVars{};
};

// What QEL2.DAT holds: the master data, only ever read by the game.
struct MasterTables {
  std::array<Spell, kSpellCount> Spells{};
  std::array<ChestTrap, kChestTrapCount> ChestTraps{};
  std::array<Integer, kEncounterSize> EncounterTable{};  // element row + 701 * column
  std::array<Integer, kMazeLayerSize> MazeWalls{};       // element floor + 16*y + 320*x
  std::array<Integer, kMazeLayerSize> MazeDoors{};       // element floor + 16*y + 320*x
  std::array<Integer, kMazeLayerSize> MazeCellFlags{};   // element floor + 16*x + 320*y

  Integer& Encounter(int row, int column) { return EncounterTable.at(row + kEncounterRows * column); }
  Integer& WallsAt(int floor, int x, int y) { return MazeWalls.at(floor + 16 * y + 320 * x); }
  Integer& DoorsAt(int floor, int x, int y) { return MazeDoors.at(floor + 16 * y + 320 * x); }
  Integer& CellFlagsAt(int floor, int x, int y) { return MazeCellFlags.at(floor + 16 * x + 320 * y); }
  const Integer& Encounter(int row, int column) const {
    return EncounterTable.at(row + kEncounterRows * column);
  }
  const Integer& WallsAt(int floor, int x, int y) const { return MazeWalls.at(floor + 16 * y + 320 * x); }
  const Integer& DoorsAt(int floor, int x, int y) const { return MazeDoors.at(floor + 16 * y + 320 * x); }
  const Integer& CellFlagsAt(int floor, int x, int y) const {
    return MazeCellFlags.at(floor + 16 * x + 320 * y);
  }
};

// The state of play outside the tables: the party, where it stands, what is
// going on. Everything here, with the player tables, is what a rule may
// change, and what a failed save puts back.
struct PlayState {
  Integer PartyCount = 0;
  std::array<Integer, 7> Party{};  // positions 1..6: roster index of each member
  Integer CurrentPartyNo = 0;
  Integer Floor = -1;  // -1 in town
  Integer PosX = 0;
  Integer PosY = 0;
  Integer Facing = 0;  // 0 north, 1 east, 2 south, 3 west
  Long PartyEffects = 0;
  Integer CurChar = 0;

  // The roster window remembers a move half made (the character picked to be
  // moved, 0 when none) until the player picks where it goes.
  Integer RosterMoveFrom = 0;

  // Seconds after midnight when this run's play began.
  Long PlayStartSeconds = 0;

  // ---- The maze --------------------------------------------------------
  // The square the party stood on before its last step (a party that flees
  // a battle goes back there); stairs and teleports set it to the new square.
  Integer PrevX = 0;
  Integer PrevY = 0;
  // The floor being walked, copied from MazeWalls and MazeDoors by LoadFloor:
  // entry x + 21*y for x, y 0..19 (row and column 20 stay 0). Steps and the
  // view read these copies, never the layers.
  std::array<Integer, 21 * 21> FloorWalls{};
  std::array<Integer, 21 * 21> FloorDoors{};
  // The encounter numbers of this floor's rows of EncounterTable, in table
  // order (entries 0..FloorEncounterCount-1), also filled by LoadFloor.
  std::array<Integer, 350> FloorEncounters{};
  Integer FloorEncounterCount = 0;
  // The tune while walking (10, or 11 on the deep floors) and the tune of the
  // next battle (12 random, 13..15 set by the event that starts it).
  Integer MazeMusicScene = kSceneMaze1;
  Integer BattleMusicScene = kSceneBattle;
  // The monster group of an event battle; 0 while the battle is random.
  Integer FixedEncounter = 0;
  // 0 walking, 1 battle commands, 2 the round, 3 an open chest: the maze keys
  // only work at 0.
  Integer BattleState = 0;

  // ---- The maze's events (for this run of the program, never saved) ------
  // -1 once the party has come upon either of the chance events (the EXP
  // trader, the hidden meeting): neither happens again until the program
  // starts anew.
  Integer ChanceEventSpent = 0;
  // The won battles of the repeated-battle events, which share it.
  Integer BattleRepeatCount = 0;
};

// The whole state of one run: every table, every global, the dice. Rule code
// changes it in place; there is no other mutable state.
struct Game : PlayerTables, MasterTables, PlayState {
  // Where QEL1.DAT and QEL.ini live (and QEL2.DAT, unless MasterDir is set).
  std::filesystem::path DataDir;
  // An installed game reads its master data from the share folder; empty
  // when it lies in DataDir with the rest.
  std::filesystem::path MasterDir;

  // The maze's events (maze/event_script.h) that a step runs; null runs the
  // ones built into the program. Tests put a small book of their own here.
  const EventBook* Events = nullptr;

  // What a step hands on once its square has had its say. Left empty they
  // do nothing: the battle fills StartEncounter (group 0 for a random
  // encounter); the maze's events fill BossAftermath, what follows a won
  // event battle: the monster group of the next fight, or 0 when the story
  // goes on in the maze.
  std::function<void(Game&, Ui&, int group)> StartEncounter;
  std::function<int(Game&, Ui&)> BossAftermath;

  quorvath::Dice dice;

  Long Roll(int n, int s, int b) { return dice.Roll(n, s, b); }
  Character& Member(int position) { return Roster.at(Party.at(position)); }
  const Character& Member(int position) const { return Roster.at(Party.at(position)); }
};

}  // namespace quorvath
