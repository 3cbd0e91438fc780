#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "core/classes.h"
#include "core/records.h"

namespace quorvath {

// One race: its code bit, its name in the lists, the attributes a newcomer
// starts from, the armour class it has with nothing worn, and the
// protections it is born with (resistance entry, value; entry 0 ends the list).
struct RaceInfo {
  int code = 0;
  const char* name = "";
  Attributes base{};
  Integer naturalAC = 10;
  std::array<std::pair<int, Integer>, 3> gifts{};
};

// The ten races, in the order creation lists them; the artificial human,
// made only at the star-reading house, comes last.
const std::array<RaceInfo, 10>& RaceTable();
// How many of them creation offers: all but the artificial human.
inline constexpr std::size_t kOfferedRaces = 9;

// The row of a race code; nullptr for a value that is not one race.
const RaceInfo* FindRace(int code);

// Sets the resistance entries the character's race is born with; the
// others are left as they are.
void ApplyRaceGifts(Character& c);

}  // namespace quorvath
