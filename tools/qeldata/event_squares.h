#pragma once

// The named squares of the maze: where the scripted events of each floor
// sit (stairs, exits, signboards, riddles, gates, bosses, guardians,
// spinners, the chute, teleports, goal squares, trap squares). The game's
// event scripts test these squares in code; data/event_squares.toml lists
// them once more so that `qeldata check` can hold the maps to them and
// `qeldata map` can mark them. Nothing of it goes into the data files.
//
//   [[square]]
//   floor = 1
//   x = 14
//   y = 15
//   facing = 2            # 0 north, 1 east, 2 south, 3 west, a list such as
//                         # [0, 1], or left out: any facing
//   kind = "stairs-down"
//   target_floor = 2      # stairs, gates, the chute and teleports
//   target_x = 14
//   target_y = 15
//   note = "short note"
//
// One square may carry several entries of one kind (a gate that leads to
// two places, stairs whose end depends on the party's alignment).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "qeldata/content.h"

namespace quorvath::qeldata {

inline constexpr std::string_view kEventSquaresFile = "event_squares.toml";

enum class EventKind {
  kStairsDown,
  kStairsUp,
  kExit,       // back to the castle, after a yes
  kText,       // writing on a wall
  kSignboard,  // the shop's advertisement board
  kRiddle,
  kGate,  // asks for an item, then sends the party elsewhere
  kBoss,
  kGuardian,
  kBattle,  // any other event battle
  kSpinner,
  kChute,
  kTeleport,  // sends the party on without a question
  kGoal,
  kTrap,
  kTrader,
  kDespair,
};

// How the kind is written in the file ("stairs-down", ...).
std::string_view KindName(EventKind kind);

// Whether the kind moves the party to a target square: stairs, gates and the
// chute after a yes, a teleport at once.
bool HasTarget(EventKind kind);

// Kinds that are read off a wall: the side the party faces must be one.
bool HangsOnWall(EventKind kind);

inline constexpr int kAnyFacing = 15;  // bits 1 << facing

struct EventSquare {
  int Floor = 0;
  int X = 0;
  int Y = 0;
  int Facings = kAnyFacing;  // the facings that set the event off, as bits 1 << facing
  EventKind Kind = EventKind::kText;
  int TargetFloor = 0;  // where HasTarget(Kind)
  int TargetX = 0;
  int TargetY = 0;
  std::string Note;
  int Line = 0;  // of its [[square]] header
};

struct EventSquares {
  std::string File;
  bool Present = false;  // false when the content folder has no such file
  std::vector<EventSquare> Squares;
};

// "north", "north or east", "any facing".
std::string FacingText(int facings);

// Reads dir/event_squares.toml; a missing file is an empty list. What the
// file says wrongly goes to `problems`, and that entry is left out.
EventSquares LoadEventSquares(const std::filesystem::path& dir, std::vector<Problem>& problems);

// The folder a loaded content came from.
std::filesystem::path ContentFolder(const Content& content);

}  // namespace quorvath::qeldata
