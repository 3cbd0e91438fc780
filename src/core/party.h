#pragma once

#include <string>
#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// One row of the party panel under the main window.
struct PartyRow {
  std::string line;  // "1：name", full-width
  int rosterIndex = 0;
  std::string classText;  // alignment and class
  std::string acText;
  std::string hpText;     // hit points and the regeneration / poison mark
  std::string stateText;  // the status word, or the maximum hit points
};

// The rows of the party panel for the current Party.
std::vector<PartyRow> PartyPanelRows(const Game& game);

// Rebuilds Party from the roster (members who can act first) and tells the
// windows to show it.
void RefreshParty(Game& game, Ui& ui);

// The party picker: one line per member with the character's name, the
// belongings panel when asked for. Returns the roster index, -1 when the
// player backed out.
int PickPartyMember(Game& game, Ui& ui, bool showItems);

// The lines of a character's belongings panel ("01:* name" and so on).
std::vector<std::string> BelongingsLines(const Game& game, int rosterIndex);

// The general list picker: a line for every non-empty text, carrying the
// number beside it. Returns that number, -1 when the player backed out.
int PickFromList(Ui& ui, const std::vector<std::string>& texts, const std::vector<int>& data,
                 std::string_view prompt);

// True when some party member carries item `item`.
bool PartyCarries(const Game& game, int item);

// Takes the first copy of `item` found among the party's belongings (party
// order, slots 1..12); the holder's other items close the gap. False when
// nobody carries it.
bool TakeFromParty(Game& game, int item);

// Everyone's gold into the purse of party member `rosterIndex`. Nothing is
// made or lost: a purse holds at most 2,147,483,647, and what would not fit
// stays with its owner; a purse in debt (only a damaged file holds one)
// gives nothing and keeps its debt, so the others' gold is never spent on it.
void GatherGoldInto(Game& game, int rosterIndex);

// Brings the party back to the castle town: effects end, the lost are erased,
// the dead and the disabled stay in town outside the party, the game is saved,
// and a party carrying a goal item sees the ending. A failed save leaves the
// game as it was and goes on to the caller.
void ReturnToTown(Game& game, Ui& ui);

// The two halves of the return, for rules that end in it: the change to the
// game (true when the party brought a goal item home, which is now gone),
// and what the player sees once it is saved.
bool BringPartyToTown(Game& game);
void ShowTownReturn(Ui& ui, bool ending);

}  // namespace quorvath

namespace quorvath {

// What closing the game does to the party before the last save: a party in
// town breaks up; a party in the maze stays standing where it is, to be picked
// up again from the edge of town. Then the player data is saved; when that
// fails the game is left as it was and the DataFileError goes on.
void LeaveGame(Game& game);

}  // namespace quorvath
