#pragma once

#include <string>
#include <string_view>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// What the camp window does once a spell has been cast.
enum class CampNext {
  kStay,           // back to the command list
  kTeleportPanel,  // the coordinate teleport asks for its offsets
  kAppraise,       // the item list waits for the item to appraise
  kLeave,          // the party went elsewhere: save and close the window
};

// The outcome of a cast: what comes next and, when `text` is not empty, a
// message for the camp window's own panel.
struct CampCast {
  CampNext next = CampNext::kStay;
  std::string title;
  std::string text;
};

// The spell (1..60) a typed name stands for, matched without regard to the
// case of its ASCII letters; 0 when none is called so.
int FindSpellByName(const Game& game, std::string_view typed);

// game.CurChar casts `spellText` out of battle. A member casting spends a
// point of the spell's level (`byMember`); an item used for its spell
// (`itemId`) may break instead. Changes the game but does not save it.
CampCast CastCampSpell(Game& game, Ui& ui, std::string_view spellText, bool byMember, int itemId = 0);

// The healing of one member by `amount`, with its message.
void HealMember(Game& game, Ui& ui, Character& target, Long amount);

enum class TeleportResult {
  kMoved,    // the party stands on the new square (perhaps in rock)
  kRefused,  // the target refused the party, which stays
};

// The coordinate teleport by the offsets typed east, south and down
// (negative goes the other way). Changes the game but does not save it;
// either way the camp window closes afterwards.
TeleportResult TeleportByCoordinates(Game& game, Ui& ui, std::string_view xText, std::string_view yText,
                                     std::string_view zText);

}  // namespace quorvath
