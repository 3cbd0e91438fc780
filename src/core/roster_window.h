#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/names.h"
#include "core/ui.h"

namespace quorvath {

// What the roster window is opened for.
enum class RosterMode {
  kJoinParty = 1,  // add characters to the party, one after another
  kFromMaze = 2,   // pick a party left in the maze
  kView = 3,       // pick a character for the opener to show
  kFree = 4,       // pick a character who is in town and in no party
  kDelete = 5,
  kRename = 6,
  kStatus = 7,  // open the status sheet of the picked character
  kMove = 10,   // move a character to another roster position
};

// One line of the roster list for roster index `index`, numbered `number`.
std::string RosterLine(const Game& game, int index, int number);

// The alignments that may still join a party of the given PartyAlignment().
// The first filling of the join list lets a party holding both 秩序 and 混沌
// take 中立 characters; the refills after each addition let it take none.
int AllowedAlignments(int partyAlignment, bool firstFilling);

// The rules of the roster window: its lines, and what choosing a line does.
class RosterWindow {
 public:
  RosterWindow(Game& game, Ui& ui, RosterMode mode);

  RosterMode Mode() const { return mode_; }
  const std::vector<ListLine>& Lines() const { return lines_; }
  // Lines other than "Ｒ）戻る".
  bool HasCharacters() const { return lines_.size() > 1; }

  // Acts on line `line` (0 = first). Returns true when the window closes.
  bool Choose(std::size_t line);
  // Esc, Backspace or R: the last line is selected and the window closes.
  void Back() { selected_ = lines_.size() - 1; }
  // The roster index of the selected line when the window closed; 0 for none.
  int Result() const;
  std::size_t Selected() const { return selected_; }

 private:
  void Fill(bool firstFilling);
  bool Qualifies(const Character& c, int allowed) const;
  bool Move(int target);

  Game& game_;
  Ui& ui_;
  RosterMode mode_;
  std::vector<ListLine> lines_;
  std::size_t selected_ = 0;
};

// Opens the roster window in `mode` and returns the picked roster index, 0
// when none. Modes 1 and 2 first say so when nobody qualifies, and do not
// open the window then.
int PickRosterCharacter(Game& game, Ui& ui, RosterMode mode);

}  // namespace quorvath
