#pragma once

#include <optional>
#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The training-grounds menu (fraProvingGrounds / lstProvingGrounds): each
// line's data is its index in the table of entries.
std::vector<ListLine> TrainingMenuLines();
inline constexpr const char* kTrainingCaption = "訓練場";

// The line a key picks: the command letter (either case), Esc (27) and
// Backspace (8) for the way out. -1 for none.
int TrainingLineForKey(int key);

// What running a menu line leaves to the window.
enum class TrainingOutcome {
  kStay,         // the menu stays (a list, a message, or nothing)
  kCreate,       // a roster slot is free: start a Creation
  kClassChange,  // go on with BeginClassChange
  kLeft,         // the party is back in the castle town
};
TrainingOutcome RunTrainingGrounds(Game& game, Ui& ui, int line);

// A class change under way: who changes, and the lines of lstClassChange
// (the classes open to the character, each carrying its class code, then
// "止める" carrying 0).
struct ClassChange {
  int rosterIndex = 0;
  std::vector<ListLine> lines;
};
inline constexpr const char* kClassChangeCaption = "どの職業に就きますか？";

// Picks the character and lists the classes open to them; nullopt when the
// change ends here (nobody healthy in town, the player backed out, or no
// class is open, each said so where the player needs telling).
std::optional<ClassChange> BeginClassChange(Game& game, Ui& ui);

// The line with this class code was chosen (0 for "止める"): the same class
// is refused, another one asked about and, on yes, taken. The class-change
// list closes after this whatever the answer.
void ChooseNewClass(Game& game, Ui& ui, const ClassChange& change, int classCode);

// The character at `rosterIndex` starts again as a level-1 `newClass`: race
// attributes with the class's settings, a year or more older, no equipment
// worn, spell points recounted from the spells known. Hit points, gold,
// items, status and earlier class gifts stay.
void ChangeClass(Game& game, int rosterIndex, int newClass);

}  // namespace quorvath
