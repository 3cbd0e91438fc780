#pragma once

#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The tavern menu (fraHobrecht / lstHobrecht): each line's data is its index
// in the table of entries.
std::vector<ListLine> TavernMenuLines();
inline constexpr const char* kTavernCaption = "カイーナ の 酒 場";
inline constexpr int kTavernInspectLine = 2;

// The line a key picks: the command letter (either case), Esc (27) and
// Backspace (8) for the way back. -1 for none.
int TavernLineForKey(int key);

// Runs a line: add a member, remove one, inspect one, share the gold, or go
// back to the castle town. Removing and inspecting ask the party panel which
// member; backing out of it changes nothing.
void RunTavern(Game& game, Ui& ui, int line);

// A digit key 1..6 on the tavern menu: member n's status sheet opens at once
// when the party has that many members. False when it has not.
bool InspectMember(Game& game, Ui& ui, int position);

// The party-order panel (fraReorder): the members in party order, moved up
// and down a line at a time, the ends wrapping round.
class PartyOrder {
 public:
  explicit PartyOrder(const Game& game);

  // One line per member: the name, carrying the roster index.
  const std::vector<ListLine>& Lines() const { return lines_; }
  // F: the line moves up one place, the top line to the bottom. Returns the
  // line's new row, which the highlight follows.
  int MoveUp(int row);
  // B: the line moves down one place, the bottom line to the top.
  int MoveDown(int row);
  // O: the party takes the order of the lines.
  void Apply(Game& game, Ui& ui) const;

  inline static constexpr const char* kCaption = "再　編　成";

 private:
  std::vector<ListLine> lines_;
};

}  // namespace quorvath
