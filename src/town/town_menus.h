#pragma once

#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The three menus that tie the town together.
enum class TownMenu {
  kCastleTown,   // fraVerandil / lstVerandil
  kEdgeOfTown,   // fraEdgeOfTowm / lstEdgeOfTown
  kStarReading,  // fraRank / lstRank
};

// The menu's lines; each line's data is its index in the table of entries
// (the star-reading house lists "A)人 造 人 間 創 造" only while a party
// member carries the spirit orb).
std::vector<ListLine> TownMenuLines(const Game& game, TownMenu menu);

// The caption of the menu's frame.
const char* TownMenuCaption(TownMenu menu);

// The line that a key press picks: the line's command letter (either case),
// and Esc (27) or Backspace (8) for the menu's way back. -1 for none.
int TownMenuLineForKey(const Game& game, TownMenu menu, int key);

// Runs line `line` of the menu.
void RunTownMenu(Game& game, Ui& ui, TownMenu menu, int line);

// Item 48, the spirit orb that lets the star-reading house make an
// artificial human.
inline constexpr int kSpiritOrb = 48;

}  // namespace quorvath
