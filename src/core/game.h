#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "core/dice.h"
#include "core/records.h"

namespace quorvath {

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
};

// The whole state of one run: every table, every global, the dice. Rule code
// changes it in place; there is no other mutable state.
struct Game : PlayerTables, MasterTables {
  // Where QEL1.DAT, QEL2.DAT and QEL.ini live.
  std::filesystem::path DataDir;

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

  quorvath::Dice dice;

  Long Roll(int n, int s, int b) { return dice.Roll(n, s, b); }
  Character& Member(int position) { return Roster.at(Party.at(position)); }
};

}  // namespace quorvath
