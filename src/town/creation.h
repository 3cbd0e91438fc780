#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/classes.h"
#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

inline constexpr std::array<const char*, kAttributeCount> kAttributeNames{"力",     "知恵",   "信仰心",
                                                                          "生命力", "素早さ", "運"};
// Points cannot raise an attribute past this.
inline constexpr Integer kAttributeCeiling = 18;

// The attribute values of a character, in the bonus screen's order.
Attributes AttributesOf(const Character& c);
void SetAttributes(Character& c, const Attributes& values);

// The race's base attributes (the artificial human, 512, has 10 in each), or
// nullopt for a value that is not one of the races.
std::optional<Attributes> RaceBase(int race);
// The sex adds to the race base: 男 力 and 生命力 +1, 女 素早さ and 運 +1.
Attributes WithSex(Attributes values, int sex);
// The race's natural armour class and its resistances: sets AC and the
// Resist entries the race owns, nothing else. A value that is no race
// leaves the character as it is.
void SetRaceValues(Character& c);

// Whether the class takes a character with these attributes, alignment and
// sex.
bool ClassAdmits(int classCode, const Attributes& values, int alignment, int sex);
// Every class that admits the character, in the order the class lists show
// them; each line carries its class code.
std::vector<ListLine> AdmittedClasses(const Attributes& values, int alignment, int sex);

// Bonus points for a 6d10 roll (6..60).
int BonusPoints(int roll);

// Hit points of a new character of the class: one die sized by the class
// from 生命力, plus the class's bonus.
Long StartingHitPoints(Game& game, int classCode, int vitality);

// Where the player is while a character is being made.
enum class CreationScreen {
  kMaking,  // fraMaking: race, alignment, sex, or the final question
  kBonus,   // fraBounas and fraClass: points to spend, then a class
  kDone,    // back at the training-grounds menu
};

// The steps of fraMaking.
enum class CreationStep {
  kName = 0,
  kRace = 1,
  kAlignment = 2,
  kSex = 3,
  kConfirm = 4,
};

// One character being made, from the typed name to the written record.
// Nothing reaches the roster before the player says "はい" at the end.
class Creation {
 public:
  Creation(Game& game, Ui& ui) : game_(game), ui_(ui) {}

  // Asks for the name. True when the race list comes next; false when the
  // player is back at the menu: an empty answer, a name the data file cannot
  // store (said so), or a name already in the roster (whose sheet is shown).
  bool AskName();

  CreationStep Step() const { return step_; }
  const std::string& Name() const { return name_; }
  // fraMaking's caption and lines for the current step.
  std::string Caption() const;
  std::vector<ListLine> Lines() const;
  // The line with this data was chosen in fraMaking.
  CreationScreen Choose(int data);

  // Esc or Backspace on fraMaking: the sex list goes back to the alignment
  // (to the race for a demon or an angel), the alignment to the race, the
  // race out of the creation (kDone). The final question stays.
  CreationScreen Back();

  // The bonus screen.
  const Attributes& Points() const { return points_; }
  const Attributes& Floor() const { return floor_; }
  int BonusLeft() const { return bonusLeft_; }
  int BonusGranted() const { return bonusGranted_; }
  // Left and Right on row `row`; false when refused (at the floor, at 18, or
  // no points left).
  bool Lower(int row);
  bool Raise(int row);
  // The classes the displayed values admit.
  std::vector<ListLine> ClassLines() const;
  // A class can be picked: every point spent and at least one class open.
  bool ClassOpen() const { return bonusLeft_ == 0 && !ClassLines().empty(); }
  // Why Enter on the attributes does not move on to the classes, or nullopt
  // when it does.
  std::optional<std::string> WhyNoClass() const;
  // The class with this code was chosen; refused (the bonus screen stays)
  // unless ClassOpen() and the class is listed.
  CreationScreen ChooseClass(int classCode);

  int Race() const { return race_; }
  int Alignment() const { return alignment_; }
  int Sex() const { return sex_; }
  int Class() const { return class_; }
  // The roster slot the character was written to, 0 when none was.
  int Created() const { return created_; }

 private:
  void RollBonus();
  void CreateRecord();

  Game& game_;
  Ui& ui_;
  CreationStep step_ = CreationStep::kName;
  std::string name_;
  int race_ = 0;
  int alignment_ = 0;
  int sex_ = 0;
  int class_ = 0;
  int bonusGranted_ = 0;
  int bonusLeft_ = 0;
  Attributes points_{};  // the displayed values
  Attributes floor_{};   // race and sex base while spending; the final values once a class is chosen
  int created_ = 0;
};

// Level-1 spells of a new mage, sage or priest: passes over the three
// level-1 spells of `list` (0 mage, 1 priest), each learnt when 1d10 comes up
// above 5, until at least one pass has found one. Returns how many came up.
int LearnFirstSpells(Game& game, Character& c, int list);

}  // namespace quorvath
