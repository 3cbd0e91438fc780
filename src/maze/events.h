#pragma once

// The maze's events at play: a step or a turn runs the first event of the
// floor whose square, facing and condition hold (maze/event_script.h reads
// them from data/events). What an event changes in the saved tables (an item
// given or taken, a flag, gold, experience, hit points, shop stock) is saved
// once it is done; a failed save puts the game back as it was before the
// event and goes on to the caller's boundary.

#include <vector>

#include "core/game.h"
#include "core/string_table.h"
#include "core/ui.h"
#include "maze/event_script.h"

namespace quorvath {

// What a square did when the party stepped or turned onto it.
struct SquareEventResult {
  int Group = 0;       // the monster group of an event battle, 0 for none
  bool Moved = false;  // stairs, a chute or the way home taken: nothing more happens on this move
};

// The square's event from game.Events (the built-in events when null).
SquareEventResult RunSquareEvent(Game& game, Ui& ui);
// The same from `book`, showing the texts of `texts`.
SquareEventResult RunSquareEvent(Game& game, Ui& ui, const EventBook& book,
                                 const StringTable& texts = StringTable::BuiltIn());

// After a won event battle: FixedEncounter is cleared, and the event of the
// party's square and facing that has `after` (the first in file order; its
// `when` is not asked again, as the battle's own event may have changed what
// it tests) runs it. Returns the group of the next fight, which is then the
// FixedEncounter, or 0. Should the save of what it changed fail, it is
// undone and the player told, as for the battle's own last save.
int RunBossAftermath(Game& game, Ui& ui);
int RunBossAftermath(Game& game, Ui& ui, const EventBook& book,
                     const StringTable& texts = StringTable::BuiltIn());

// Fills the game's hooks that the events answer (BossAftermath).
void InstallEvents(Game& game);

// The pieces the events are made of.

// True when the party holds `when`.
bool ConditionHolds(const Game& game, const Condition& when);
// True when no party member (with `wholeRoster`, no roster character 1..50)
// carries `item` in any slot; true for an empty party.
bool LacksItem(const Game& game, int item, bool wholeRoster);
// The first empty item slot (1..12) of the first member in party order who
// has one, that member becoming CurChar; -1 when everybody's pack is full.
int FreeItemSlot(Game& game);
// Seconds after midnight now, local time (what PlayStartSeconds holds for
// the start of play).
Long SecondsAfterMidnight();

// The string-table texts the engine shows on its own, whatever the files say
// (each signboard's advertisement, 3067 + its number, comes on top).
std::vector<int> EngineTextIds();

// The monster groups the engine's own battle of `action` may draw, whatever
// the files say: the hidden meeting's 672 + 1d11 (with the event tune, 13);
// none for the trader.
std::vector<int> EngineBattleGroups(EventAction action);

}  // namespace quorvath
