#pragma once

#include <string>
#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The inn (fraINN / lstINN): each line's data is its room number, 0 the
// kennel up to 4 the VIP room, 5 the way out.
std::vector<ListLine> InnRoomLines();
inline constexpr const char* kInnCaption = "ジュデッカの宿屋";
inline constexpr int kInnLeaveLine = 5;

// The line a key picks: the digits 1..6, Esc (27) and Backspace (8) for the
// way out. -1 for none.
int InnLineForKey(int key);

// The message line while the party panel asks who comes in, and once a
// member has been chosen.
std::string InnWelcomeText();
std::string InnRoomPrompt(const Game& game, int rosterIndex);

// What a stay left behind.
enum class InnOutcome {
  kStayOpen,    // a level went up: the same member may rest again at once
  kClosed,      // back to choosing who comes in
  kNextMember,  // rested without a level to gain: the next member is offered
  kPartyGone,   // the last member died in their sleep: back to the castle town
};

// game.CurChar takes room `room`: weeks asked, paid, slept, aged, and the
// level checked. Refusals change nothing. Leaving (room 5) closes.
InnOutcome StayAtInn(Game& game, Ui& ui, int room);

}  // namespace quorvath
