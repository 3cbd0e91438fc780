/*
 * Runs the character status sheet as a state machine on mode_. StatusCommands builds the menu from
 * the context (tavern or camp), the character's status and its class, and Run or RunLetter starts
 * a command only if it is on that menu. A command that needs more input switches mode_ to an equip
 * walk, an item choice, a teleport panel, a page or a notice. ChooseEquipment, ChooseItem,
 * Teleport, Back and Dismiss then finish it, mostly back in kCommands. Every completed change goes
 * through Save. The character shown is game_.CurChar, which StepMember moves around the party.
 */
#include "status/status_screen.h"

#include <algorithm>

#include "core/classes.h"
#include "core/data_files.h"
#include "core/party.h"
#include "core/string_table.h"
#include "status/camp_magic.h"

namespace quorvath {
namespace {

bool ValidCharacter(int k) { return k >= 1 && k < kRosterSize; }

constexpr Integer kCannotIdentify = 0x639;  // out of action, or afraid

// The command number is both the menu line's data and its string-table entry.
void Add(std::vector<ListLine>& lines, int command) { lines.push_back({StringText(command), command}); }

}  // namespace

// A context other than tavern or camp gets only the spell book and leave lines. Both of those end
// every menu.
std::vector<ListLine> StatusCommands(const Game& game, int rosterIndex, int context) {
  std::vector<ListLine> lines;
  if (context == kContextTavern) {
    for (int command :
         {kCommandEquip, kCommandGive, kCommandCollectGold, kCommandDrop, kCommandNext, kCommandPrevious}) {
      Add(lines, command);
    }
  } else if (context == kContextCamp) {
    // An invalid roster index reads roster entry 0 instead.
    const Character& c = ValidCharacter(rosterIndex) ? game.Roster[At(rosterIndex)] : game.Roster[0];
    // A character out of action can still give items and pool gold, but cannot cast, equip, use or
    // drop.
    if ((c.Status & kStatusOutOfAction) != 0) {
      Add(lines, kCommandGive);
      Add(lines, kCommandCollectGold);
    } else {
      for (int command :
           {kCommandCast, kCommandEquip, kCommandGive, kCommandUse, kCommandCollectGold, kCommandDrop}) {
        Add(lines, command);
      }
    }
    const bool steady = (c.Status & kCannotIdentify) == 0;
    const ClassInfo* row = FindClass(c.Class);
    if (row != nullptr && row->mayIdentify && steady) Add(lines, kCommandIdentify);
    if (row != nullptr && row->mayAppraise && steady) Add(lines, kCommandAppraise);
    Add(lines, kCommandNext);
    Add(lines, kCommandPrevious);
  }
  Add(lines, kCommandSpellBook);
  Add(lines, kCommandLeave);
  return lines;
}

// Only upper-case letters are mapped; any other key gives 0.
int CommandForLetter(int key) {
  switch (key) {
    case 'E': return kCommandEquip;
    case 'T': return kCommandGive;
    case 'P': return kCommandCollectGold;
    case 'D': return kCommandDrop;
    case 'S': return kCommandCast;
    case 'U': return kCommandUse;
    case 'I': return kCommandIdentify;
    case 'J': return kCommandAppraise;
    case 'R': return kCommandSpellBook;
    case 'N': return kCommandNext;
    case 'B': return kCommandPrevious;
    case 'L': return kCommandLeave;
    default: return 0;
  }
}

// saved_ starts as a snapshot of the game as the screen opens, and the first Save hands it to
// SaveOrUndo.
StatusScreen::StatusScreen(Game& game, Ui& ui, int context)
    : game_(game), ui_(ui), context_(context), saved_(std::make_unique<SavePoint>(game)) {}

StatusSheet StatusScreen::Sheet() { return DrawSheet(game_, game_.CurChar); }

std::vector<ListLine> StatusScreen::Items() { return ItemListLines(game_, game_.CurChar); }

void StatusScreen::Run(int command) {
  // Any command clears a notice first.
  if (mode_ == StatusMode::kNotice) mode_ = StatusMode::kCommands;
  if (mode_ != StatusMode::kCommands) return;
  const std::vector<ListLine> menu = Commands();
  // A command that is not on the current menu is ignored.
  if (std::none_of(menu.begin(), menu.end(), [command](const ListLine& l) { return l.data == command; }))
    return;
  itemHighlight_ = -1;
  const int k = game_.CurChar;
  switch (command) {
    case kCommandEquip:
      // Any earlier walk is replaced. A walk that ends at once, for example with only cursed items
      // to put back, is saved straight away.
      walk_.emplace(game_, ui_, k);
      walk_->Start();
      if (walk_->Active()) {
        mode_ = StatusMode::kEquip;
      } else {
        Save();
      }
      break;
    case kCommandGive:
      if (!HoldsItems(game_, k)) {
        Say(ui_, "アイテムを持ってません", ItemCommandTitle(ItemCommand::kGive));
        break;
      }
      recipient_ = PickPartyMember(game_, ui_, true);
      if (ValidCharacter(recipient_)) StartItemCommand(ItemCommand::kGive);
      break;
    case kCommandCollectGold:
      CollectGold(game_, ui_, k);
      Save();
      break;
    case kCommandDrop: StartItemCommand(ItemCommand::kDrop); break;
    case kCommandIdentify: StartItemCommand(ItemCommand::kIdentify); break;
    case kCommandAppraise: StartItemCommand(ItemCommand::kAppraise); break;
    case kCommandUse: StartItemCommand(ItemCommand::kUse); break;
    case kCommandCast: {
      // The last spell is offered as the default. An empty answer cancels the cast and is not
      // remembered.
      const std::string spell =
          ui_.Message("呪文を唱える", StringText(1041), MessageMode::kInput, lastSpell_);
      if (spell.empty()) break;
      lastSpell_ = spell;
      AfterCast(CastCampSpell(game_, ui_, spell, true));
      break;
    }
    case kCommandSpellBook: mode_ = StatusMode::kSpellBook; break;
    case kCommandNext: StepMember(1); break;
    case kCommandPrevious: StepMember(-1); break;
    case kCommandLeave: Leave(); break;
    default: break;
  }
}

int StatusScreen::RunLetter(int key) {
  const int command = CommandForLetter(key);
  // Leave goes through even outside command mode, unlike Run. For example, it abandons an equip
  // walk that is in progress.
  if (command == kCommandLeave) {
    Leave();
    return command;
  }
  const std::vector<ListLine> menu = Commands();
  if (command == 0 ||
      std::none_of(menu.begin(), menu.end(), [command](const ListLine& l) { return l.data == command; })) {
    return 0;
  }
  Run(command);
  return command;
}

void StatusScreen::ChooseEquipment(int slot) {
  if (mode_ != StatusMode::kEquip || !walk_) return;
  walk_->Choose(slot);
  // Saving waits until the walk is over, so the choices of one walk are saved together.
  if (!walk_->Active()) {
    mode_ = StatusMode::kCommands;
    Save();
  }
}

void StatusScreen::StartItemCommand(ItemCommand command) {
  if (!HoldsItems(game_, game_.CurChar)) {
    Say(ui_, "アイテムを持ってません", ItemCommandTitle(command));
    return;
  }
  itemCommand_ = command;
  panelHint_.clear();
  panelTitle_ = ItemCommandTitle(command);
  panelText_ = ItemCommandPrompt(command);
  mode_ = StatusMode::kChooseItem;
}

void StatusScreen::EndItemCommand() {
  mode_ = StatusMode::kCommands;
  panelTitle_.clear();
  panelText_.clear();
  panelHint_.clear();
}

std::string StatusScreen::LineTextOf(int slot) {
  // This reads the item list afresh; a slot that has no line gives empty text.
  for (const ListLine& line : Items()) {
    if (line.data == slot) return line.text;
  }
  return {};
}

void StatusScreen::ChooseItem(int slot) {
  if (mode_ != StatusMode::kChooseItem) return;
  const int k = game_.CurChar;
  switch (itemCommand_) {
    case ItemCommand::kGive: {
      const GiveResult result = GiveItem(game_, ui_, k, slot, recipient_);
      // A refused or full give closes the command; a successful one is saved at once.
      if (result == GiveResult::kGiven) {
        Items();  // closes the gap the item left
        Save();
        // With something left to give the list stays open for the same
        // recipient.
        if (HoldsItems(game_, k)) return;
      }
      EndItemCommand();
      return;
    }
    case ItemCommand::kDrop: {
      const std::optional<std::string> notice = DropItem(game_, ui_, k, slot, LineTextOf(slot));
      if (!notice) {
        EndItemCommand();
        return;
      }
      Items();
      Save();
      // The message stays up in kNotice until Dismiss, Back or the next command.
      panelText_ = *notice;
      mode_ = StatusMode::kNotice;
      return;
    }
    case ItemCommand::kIdentify: {
      const IdentifyResult result = IdentifyItem(game_, ui_, k, slot);
      if (result == IdentifyResult::kIdentified) {
        // The next line still unnamed is where the eye goes next.
        const std::vector<ListLine> lines = Items();
        const Character& c = game_.Roster[At(k)];
        // The highlight goes to the first unidentified line after the chosen slot. With none, it
        // stays at -1 from Run.
        for (std::size_t i = 0; i < lines.size(); ++i) {
          if (lines[i].data > slot && (c.ItemState[At(lines[i].data)] & kSlotUnidentified) != 0) {
            itemHighlight_ = static_cast<int>(i);
            break;
          }
        }
      }
      // Fright and plain failure change the game (status, random rolls) and are saved too.
      if (result != IdentifyResult::kRefused) Save();
      EndItemCommand();
      return;
    }
    case ItemCommand::kAppraise: {
      const int page = AppraiseItem(game_, ui_, k, slot);
      EndItemCommand();
      if (page != 0) {
        pageItem_ = page;
        mode_ = StatusMode::kItemPage;
      }
      return;
    }
    case ItemCommand::kUse: {
      const UseOutcome used = UseItem(game_, ui_, k, slot);
      // The command is ended before AfterCast, so a page chosen here leaves mode_ off kCommands,
      // and the page wins over any cast text.
      EndItemCommand();
      if (used.itemPage != 0) {
        pageItem_ = used.itemPage;
        mode_ = StatusMode::kItemPage;
      } else if (used.monsterPage != 0) {
        pageMonster_ = used.monsterPage;
        mode_ = StatusMode::kMonsterPage;
      }
      Items();
      AfterCast(used.cast);
      return;
    }
  }
}

// Every outcome is saved. A cast text is shown only when nothing else took the screen.
void StatusScreen::AfterCast(const CampCast& cast) {
  switch (cast.next) {
    case CampNext::kLeave:
      mode_ = StatusMode::kClosed;
      Save();
      return;
    case CampNext::kTeleportPanel:
      Save();
      mode_ = StatusMode::kTeleport;
      return;
    case CampNext::kAppraise:
      Save();
      itemCommand_ = ItemCommand::kAppraise;
      panelTitle_ = ItemCommandTitle(ItemCommand::kAppraise);
      panelText_ = ItemCommandPrompt(ItemCommand::kAppraise);
      // Unlike a menu-started appraisal, this one shows the escape hint.
      panelHint_ = "ＥＳＣでやめる";
      mode_ = StatusMode::kChooseItem;
      return;
    case CampNext::kStay: break;
  }
  Save();
  if (!cast.text.empty() && mode_ == StatusMode::kCommands) {
    panelTitle_ = cast.title;
    panelText_ = cast.text;
    mode_ = StatusMode::kNotice;
  }
}

void StatusScreen::Teleport(const std::string& x, const std::string& y, const std::string& z) {
  if (mode_ != StatusMode::kTeleport) return;
  TeleportByCoordinates(game_, ui_, x, y, z);
  // Sent back or gone ahead, the camp is over: what happened is saved and
  // the maze looks for rock.
  mode_ = StatusMode::kClosed;
  Save();
}

void StatusScreen::CancelTeleport() {
  if (mode_ != StatusMode::kTeleport) return;
  // Cancelling returns to the menu without a save.
  Say(ui_, StringText(1015));
  mode_ = StatusMode::kCommands;
}

void StatusScreen::Back() {
  switch (mode_) {
    case StatusMode::kCommands: Leave(); break;
    // Back in the equip walk answers "nothing" for the current category; it does not abandon the
    // walk.
    case StatusMode::kEquip: ChooseEquipment(0); break;
    case StatusMode::kChooseItem:
    case StatusMode::kNotice: EndItemCommand(); break;
    case StatusMode::kSpellBook:
    case StatusMode::kItemPage:
    case StatusMode::kMonsterPage: mode_ = StatusMode::kCommands; break;
    case StatusMode::kTeleport: CancelTeleport(); break;
    case StatusMode::kClosed: break;
  }
}

// Only notices and pages are dismissed; other modes ignore this.
void StatusScreen::Dismiss() {
  if (mode_ == StatusMode::kNotice) EndItemCommand();
  if (mode_ == StatusMode::kSpellBook || mode_ == StatusMode::kItemPage || mode_ == StatusMode::kMonsterPage)
    mode_ = StatusMode::kCommands;
}

void StatusScreen::StepMember(int step) {
  // Example with 4 members: from position 4 a step of +1 gives 4 % 4 + 1 = 1, and from position 1
  // a step of -1 gives 4. A CurChar outside the party leaves position 0, so +1 goes to the first
  // member and -1 to the last.
  const int count = std::clamp<int>(game_.PartyCount, 0, 6);
  if (count < 1) return;
  int position = 0;
  for (int i = 1; i <= count; ++i) {
    if (game_.Party[At(i)] == game_.CurChar) position = i;
  }
  // From the last member on to the first, from the first back to the last.
  int next = 0;
  if (step > 0) {
    next = position % count + 1;
  } else {
    next = position <= 1 ? count : position - 1;
  }
  if (ValidCharacter(game_.Party[At(next)])) game_.CurChar = game_.Party[At(next)];
}

void StatusScreen::Leave() {
  if (mode_ == StatusMode::kClosed) return;
  // Abandoning the walk first puts cursed items back on before the state is saved.
  if (mode_ == StatusMode::kEquip && walk_) walk_->Abandon();
  mode_ = StatusMode::kClosed;
  Save();
}

void StatusScreen::Save() {
  // SaveOrUndo receives the snapshot from the previous Save, or from construction, and a fresh
  // snapshot of the current state replaces it.
  SaveOrUndo(game_, ui_, *saved_);
  saved_ = std::make_unique<SavePoint>(game_);
}

}  // namespace quorvath
