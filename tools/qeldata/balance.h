#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/game.h"

namespace quorvath::qeldata {

// How one series of fights went.
struct BalanceResult {
  int Floor = 0;      // 1..15 for a floor's random encounters, else 0
  int Encounter = 0;  // the event encounter, 0 for a floor
  int PartyLevel = 0;
  int Battles = 0;  // fights that began
  int Won = 0;
  int Fled = 0;
  int Wiped = 0;
  std::int64_t Rounds = 0;
};

// "floor 1: party level 1, 500 battles, won 97.2%, fled 0.0%, wiped 0.4%,
// 2.3 rounds per battle" (an event: "encounter 670: ...").
std::string FormatBalance(const BalanceResult& result);

// The event encounters the balance run plays, each against the standard
// party of the floor where the story meets it.
struct EventFight {
  int Encounter;
  int PartyFloor;
  bool Boss;  // a boss or guardian: meant to be won about two times in three
};
const std::vector<EventFight>& EventFights();

// Plays `battles` fights of the real battle rules against floor `floor`'s
// random encounters (encounter 0) or against one event encounter, with the
// standard party of `partyFloor`, fresh for every fight. `tables` is left as
// it was; the dice start from `seed`.
BalanceResult PlayFights(const Game& tables, int floor, int encounter, int partyFloor, int battles,
                         std::uint64_t seed);

// Every floor 1..15, then every event fight.
std::vector<BalanceResult> RunBalance(const Game& tables, int battles, std::uint64_t seed);

}  // namespace quorvath::qeldata
