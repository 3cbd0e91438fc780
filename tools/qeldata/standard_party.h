#pragma once

#include <array>
#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath::qeldata {

// The party the bestiary is written against: two fighters and a cleric in
// front, a thief and two wizards behind, all at one level and in the arms of
// one tier. data/README.md lists the same party floor by floor.
struct StandardParty {
  int Level = 1;
  std::vector<int> FrontArms;   // every front-rank member wears these
  std::vector<int> SecondArms;  // the second fighter's arms instead, when not empty
  std::vector<int> CasterArms;  // the thief and the two wizards
};

// The standard party of floor 1..15 (floor 0 and others: floor 1's).
const StandardParty& StandardPartyOf(int floor);

// Makes the party in roster slots 1..6 of `game` and puts it in the maze:
// each member made at level 1 by the training grounds' rules, raised to the
// party's level one level at a time, spell points at every spell level it
// knows, and its arms worn as the status window would wear them.
void MakeStandardParty(Game& game, Ui& ui, const StandardParty& party);

// Raises roster character `k` to `level` one level at a time by the inn's
// rules, gives its deeper spell levels as many points as it knows spells
// there, and puts on `arms` as the status window would; it ends rested, with
// full hit points and no status. MakeStandardParty does this for each member.
void TrainMember(Game& game, Ui& ui, int k, int level, const std::vector<int>& arms);

}  // namespace quorvath::qeldata
