#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "core/data_files.h"
#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// A copy of everything a rule may change: the player tables and the state of
// play. The master tables, the dice and the data folder are not a rule's to
// change and are left out.
class SavePoint {
 public:
  explicit SavePoint(const Game& game);
  // Puts the game back as it was when the point was taken.
  void Restore(Game& game) const;

 private:
  std::unique_ptr<PlayerTables> tables_;
  PlayState play_;
};

// Saves the game changed since `before` was taken; when the save fails the
// game goes back to `before`, the windows are told, and the DataFileError
// goes on to the caller. For rules whose refusals come between their changes.
void SaveOrUndo(Game& game, Ui& ui, const SavePoint& before);

// Tells the player that a save failed, and why. For the few places that play
// on in memory after a failed save (the end of a fight and what follows it).
void TellSaveFailed(Ui& ui, const std::exception& error);

// Runs `change` on the game, then saves it: the change is made first and the
// save comes last. Should the change or the save throw, the game goes back to
// how it was before the change and the exception goes on to the caller, whose
// boundary tells the player. Nothing half-done is ever played on.
template <class F>
void ChangeAndSave(Game& game, F&& change) {
  const SavePoint before(game);
  try {
    std::forward<F>(change)();
    SaveGameData(game);
  } catch (...) {
    before.Restore(game);
    throw;
  }
}

// The same, telling the windows that the party may look different again.
template <class F>
void ChangeAndSave(Game& game, Ui& ui, F&& change) {
  try {
    ChangeAndSave(game, std::forward<F>(change));
  } catch (...) {
    ui.PartyChanged();
    throw;
  }
}

}  // namespace quorvath
