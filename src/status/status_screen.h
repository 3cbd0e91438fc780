#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/save_point.h"
#include "core/ui.h"
#include "status/camp_magic.h"
#include "status/equipment.h"
#include "status/item_commands.h"
#include "status/status_sheet.h"

namespace quorvath {

// Who opened the status window, which decides its commands.
enum StatusContext : int {
  kContextTrainingGrounds = 0,
  kContextAfterCreation = 1,
  kContextTavern = 2,
  kContextCamp = 3,
};

// The commands of the status window: each is its text's number in the string
// table, and a menu line carries that number as its data.
inline constexpr int kCommandEquip = 1300;
inline constexpr int kCommandGive = 1301;
inline constexpr int kCommandCollectGold = 1302;
inline constexpr int kCommandDrop = 1303;
inline constexpr int kCommandCast = 1304;
inline constexpr int kCommandIdentify = 1305;
inline constexpr int kCommandSpellBook = 1306;
inline constexpr int kCommandLeave = 1307;
inline constexpr int kCommandUse = 1322;
inline constexpr int kCommandAppraise = 1323;
inline constexpr int kCommandNext = 1324;
inline constexpr int kCommandPrevious = 1325;

// The command menu of the character at `rosterIndex` in `context`.
std::vector<ListLine> StatusCommands(const Game& game, int rosterIndex, int context);

// The command a letter key stands for (E, T, P, D, S, U, I, J, R, N, B, L),
// 0 for any other key.
int CommandForLetter(int key);

// What the status window is doing.
enum class StatusMode {
  kCommands,     // the command list has the focus
  kEquip,        // the equip walk asks for a category
  kChooseItem,   // an item command waits for a line of the item list
  kNotice,       // the message panel tells what happened, until Enter
  kSpellBook,    // the spell book hides the sheet, until Enter or Esc
  kTeleport,     // the teleport panel asks for the offsets
  kItemPage,     // an item's catalogue page hides the sheet, until Enter or Esc
  kMonsterPage,  // a monster's catalogue page hides the sheet, until Enter or Esc
  kClosed,       // the player left; the window hides
};

// The rules of the status window for game.CurChar. The window shows what
// this computes and hands it the player's keys and clicks.
class StatusScreen {
 public:
  StatusScreen(Game& game, Ui& ui, int context);

  int Context() const { return context_; }
  StatusMode Mode() const { return mode_; }
  // The character shown: game.CurChar, which N)次へ and B)前へ move.
  int Shown() const { return game_.CurChar; }

  // What the window shows. Sheet() also brings BattleAC up to date, and
  // Items() closes up the gaps in the item slots.
  StatusSheet Sheet();
  std::vector<ListLine> Commands() const { return StatusCommands(game_, game_.CurChar, context_); }
  std::vector<ListLine> Items();
  std::vector<SpellLabel> SpellBookLabels(int list) const { return SpellBook(game_, game_.CurChar, list); }
  // The equip walk's question and lines while Mode() is kEquip.
  std::string EquipCaption() const { return walk_ ? walk_->Caption() : EquipPrompt(0); }
  std::vector<ListLine> EquipLines() const { return walk_ ? walk_->Lines() : std::vector<ListLine>{}; }
  // The message panel: shown while an item command waits and for a notice.
  bool PanelShown() const { return mode_ == StatusMode::kChooseItem || mode_ == StatusMode::kNotice; }
  const std::string& PanelTitle() const { return panelTitle_; }
  const std::string& PanelText() const { return panelText_; }
  // The item line to select after a command (-1: leave the selection be).
  int ItemHighlight() const { return itemHighlight_; }
  // What the catalogue page shows while Mode() is kItemPage or kMonsterPage.
  int PageItem() const { return pageItem_; }
  int PageMonster() const { return pageMonster_; }
  // The hint under the item prompt ("ＥＳＣでやめる" for the appraisal
  // spell), empty for the plain item commands.
  const std::string& PanelHint() const { return panelHint_; }

  // Runs the command of a menu line. A command the menu does not offer now
  // does nothing.
  void Run(int command);
  // A letter key in the command list: its command when the menu offers it.
  // L leaves whatever the menu says. Returns the command run, 0 for none.
  int RunLetter(int key);
  // The answer for the equip walk's current category (a slot, 0 = nothing).
  void ChooseEquipment(int slot);
  // The line of the item list an item command acts on (its slot).
  void ChooseItem(int slot);
  // Esc or Backspace: ends an item command, closes the spell book or the
  // notice, passes over the current equip category; in the command list it
  // leaves.
  void Back();
  // Enter where no line is chosen: closes the spell book or the notice.
  void Dismiss();
  // Enter in the teleport panel: the party goes by the typed offsets (or is
  // sent back), the game is saved and the window closes.
  void Teleport(const std::string& x, const std::string& y, const std::string& z);
  // Esc in the teleport panel: the spell fizzles.
  void CancelTeleport();
  // Saves the player data and closes the window. Closing during the equip
  // walk finishes it first, putting cursed items back on.
  void Leave();

 private:
  void StartItemCommand(ItemCommand command);
  // What a cast (by a member or through an item) asks of the window.
  void AfterCast(const CampCast& cast);
  void EndItemCommand();
  void StepMember(int step);
  void Save();
  std::string LineTextOf(int slot);

  Game& game_;
  Ui& ui_;
  int context_;
  StatusMode mode_ = StatusMode::kCommands;
  std::optional<EquipWalk> walk_;
  ItemCommand itemCommand_ = ItemCommand::kGive;
  int recipient_ = 0;
  std::string lastSpell_;
  std::string panelTitle_;
  std::string panelText_;
  int itemHighlight_ = -1;
  int pageItem_ = 0;
  int pageMonster_ = 0;
  std::string panelHint_;
  // The game as last saved (or as the screen opened): a failed save goes
  // back to it, so the player never plays on over changes the file lacks.
  std::unique_ptr<SavePoint> saved_;
};

}  // namespace quorvath
