#pragma once

#include <string>
#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The chest list's entries, by their command letters.
inline constexpr int kChestInspect = 'I';
inline constexpr int kChestSpell = 'D';
inline constexpr int kChestDisarm = 'P';
inline constexpr int kChestOpen = 'O';
inline constexpr int kChestLeave = 'L';

// What a won fight may leave behind: the trap (a copy of one entry of the
// chest trap table) and the levels the monsters give it.
struct ChestContents {
  ChestTrap trap;
  int chestLevel = 1;     // 1..31, the best item it can hold
  int treasureLevel = 1;  // 1..20
  int third = 20;
};

// An open treasure chest, from the victory to the moment it is opened or
// left behind. It holds no Qt: the chest panel shows its lines and its label
// and hands it the keys; the members are picked through the Ui.
class Chest {
 public:
  Chest(Game& game, Ui& ui, const ChestContents& contents, bool eventBattle);
  Chest(const Chest&) = delete;
  Chest& operator=(const Chest&) = delete;

  // The list lines; each carries its command letter. Inspecting takes its
  // line away, so a chest is inspected once.
  const std::vector<ListLine>& Lines() const { return lines_; }
  // The trap name on show, "" while none is. While a name shows, the list
  // waits for the timer to take it down.
  const std::string& Label() const { return label_; }
  bool Waiting() const { return !label_.empty(); }
  // The timer's tick: the name goes and the list takes keys again.
  void TimerTick() { label_.clear(); }
  // Opened (with or without its trap) or left: nothing more to do here.
  bool Closed() const { return closed_; }
  // The trap killed the whole party, which has been taken to town.
  bool Wiped() const { return wiped_; }
  const ChestContents& Contents() const { return contents_; }

  // Runs a line of the list (its letter). Every line but leaving asks the
  // party panel who is to do it; backing out there does nothing. A letter
  // the list does not show, or any line while a name is on show, is ignored.
  void Choose(int letter);

  // The commands themselves, for the member at roster index `k`.
  void Inspect(int k);
  void Disarm(int k);
  void CastSpell(int k);
  // The chest is opened: its trap first when it springs, then the treasure;
  // the game is saved. A save that fails puts the game back as it was and
  // leaves the chest closed, to be tried again.
  void Open(bool trapSprung);

 private:
  bool Has(int letter) const;
  void ShowName(const std::string& name) { label_ = name.empty() ? std::string("　") : name; }
  std::string RandomTrapName(int entries);

  Game& game_;
  Ui& ui_;
  ChestContents contents_;
  bool eventBattle_ = false;
  std::vector<ListLine> lines_;
  std::string label_;
  bool closed_ = false;
  bool wiped_ = false;
};

}  // namespace quorvath
