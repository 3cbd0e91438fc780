#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/game.h"
#include "maze/event_script.h"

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

// An event encounter the balance run plays, against the standard party of
// the floor where the story meets it.
struct EventFight {
  int Encounter = 0;
  int PartyFloor = 0;
  bool Boss = false;  // a boss or guardian: meant to be won about two times in three
  bool operator==(const EventFight&) const = default;
};
// Every group the events of `book` fight (battle and repeat_battle steps,
// each group of a roll, the engine's battle of an action): the party of the
// event's floor meets it unless the step names another `party_floor`; a
// boss or guardian is fought to music 14 or 15. Each encounter and party
// floor once, in file order, ordered by the party's floor.
std::vector<EventFight> EventFights(const EventBook& book);

// Plays `battles` fights of the real battle rules against floor `floor`'s
// random encounters (encounter 0) or against one event encounter, with the
// standard party of `partyFloor`, fresh for every fight. `tables` is left as
// it was; the dice start from `seed`.
BalanceResult PlayFights(const Game& tables, int floor, int encounter, int partyFloor, int battles,
                         std::uint64_t seed);

// Every floor 1..15, then every event fight of `book`.
std::vector<BalanceResult> RunBalance(const Game& tables, const EventBook& book, int battles,
                                      std::uint64_t seed);

}  // namespace quorvath::qeldata
