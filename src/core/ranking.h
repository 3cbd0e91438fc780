#pragma once

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The lists of the star-reading house.
enum class Collection {
  kMarks = 1,           // characters by monsters killed
  kRip = 2,             // characters by deaths
  kLevel = 3,           // characters by level
  kMaxHP = 4,           // characters by maximum hit points
  kItemsObtained = 5,   // items by times obtained
  kMonstersDefeated = 6,
  kCriticals = 7,
  kItemList = 8,        // every item of the catalogue, in order
  kMonsterList = 9,     // every monster of the catalogue, in order
};

// The lines and count label of one list; the live tables stay unsorted.
RankingView CollectionView(const Game& game, Collection type);

// Shows the list in the ranking window.
void ShowCollection(const Game& game, Ui& ui, Collection type);

}  // namespace quorvath
