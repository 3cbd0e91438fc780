/*
 * Drives the command phase of a fight. It walks the party member by member, offers each a list of
 * commands that fits their row, class, race, spells and state, and records the choice in actions_.
 * Once the walk is past the last member, only start, back and redo are offered. Keys reach Choose
 * through Letter. A command that needs more input switches to a mode (group, spell, item, member
 * or reorder), and that mode's own entry point fills in the rest and calls Advance. Every entry
 * point first checks phase_ and mode_, so a call made in the wrong mode does nothing.
 */
#include <algorithm>

#include "battle/battle.h"
#include "battle/battle_rules.h"
#include "core/classes.h"
#include "core/helpers.h"
#include "core/party.h"

namespace quorvath {

using namespace battle_rules;

namespace {

// Positions from this one on are the back row: they may fight only with a main-hand range above 1,
// and CanReach asks more range of them.
constexpr int kFirstBackRow = 4;
// Typed spell names are matched only among spells 1 to this number.
constexpr int kNamedSpells = 54;
constexpr int kItemStealGloves = 159;  // worn as gloves (category 4)
constexpr int kItemStealCharm = 49;    // worn as an accessory (category 7)
// Items of these two kinds are listed in ChooseItem only for a bard (kind 9) or an onmyoji (kind
// 12).
constexpr int kKindInstrument = 9;
constexpr int kKindOrb = 12;

// The label a command leaves under its member.
const char* LabelOf(int command) {
  switch (command) {
    case kCmdFight: return "戦う";
    case kCmdAmbush: return "奇襲";
    case kCmdBreath: return "ブレス";
    case kCmdSteal: return "盗む";
    case kCmdDispel: return "呪いを解く";
    case kCmdParry: return "身を守る";
    case kCmdHide: return "隠　れ　る";
    default: return "";
  }
}

// The key of a command line: its text's letter before ")".
int LetterOf(int command) { return static_cast<unsigned char>(StringText(command).front()); }

// What a player types for a spell: the ASCII letters in capitals; anything
// else (full-width letters included) stays as it is and simply matches no
// spell name.
std::string UpperCased(std::string_view typed) {
  // Only the bytes a to z change, so multibyte UTF-8 sequences pass through untouched; "fire"
  // becomes "FIRE".
  std::string out(typed);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

// True when any of eight SpellKnown entries is set: offsets 3, 33, 63 and 93 for list 0, and 4,
// 34, 64 and 94 for list 1. Only then is the spell command offered.
bool KnowsFirstLevelSpell(const Character& c) {
  for (int list = 0; list <= 1; ++list) {
    for (int s = 0; s <= 3; ++s) {
      if (c.SpellKnown[At(list + 3 + 30 * s)] != 0) return true;
    }
  }
  return false;
}

// The range of the weapon in the main hand (1 when none).
int MainHandRange(const Game& game, const Character& c) {
  // Takes the first of the twelve slots whose state is exactly 1 and that holds a valid item. With
  // no such slot the result is 0, which counts as short range in both BuildCommandList and
  // CanReach.
  for (int k = 1; k <= 12; ++k) {
    if (c.ItemState[At(k)] == 1 && ValidItem(c.ItemId[At(k)])) return game.Items[At(c.ItemId[At(k)])].Range;
  }
  return 0;
}

}  // namespace

void Battle::BuildCommandList(int direction) {
  mode_ = CommandMode::kCommandList;
  commandLines_.clear();
  // A missing member, or one with any no-turn status bit, is skipped when finding whose command
  // comes next.
  auto cannotAct = [&](int position) {
    const Character* c = MemberAt(position);
    return c == nullptr || (c->Status & kNoTurnMask) != 0;
  };
  // Going back (any direction but 1) walks down to the nearest member at or before currentMember_
  // who can act; position 1 is the floor of that walk.
  if (direction != 1) {
    while (currentMember_ > 1 && cannotAct(currentMember_)) --currentMember_;
    // Nobody before can act: the first who can is the one to choose.
    if (cannotAct(currentMember_)) direction = 1;
  }
  // Going forward skips those who cannot act; stepping past PartyCount means every command is in.
  if (direction == 1) {
    while (currentMember_ <= game_.PartyCount && cannotAct(currentMember_)) ++currentMember_;
  }
  auto add = [&](int command) { commandLines_.push_back({StringText(command), command}); };
  // Past the last member the list offers only starting the round, going back to the last member,
  // or redoing all commands.
  if (currentMember_ > game_.PartyCount) {
    caption_.clear();
    add(kCmdStart);
    add(kCmdBack);
    add(kCmdRedo);
    return;
  }
  const int position = currentMember_;
  Character& c = *MemberAt(position);
  game_.CurChar = game_.Party[At(position)];
  // The member's line shows a status word when any status bit is set, and otherwise MaxHP in
  // full-width digits; a chosen command later overwrites it.
  stateLabels_[At(position)] = c.Status != 0 ? StatusWord(c.Status) : FullWidthNumber(c.MaxHP);
  actions_[At(position)].rosterIndex = game_.Party[At(position)];
  // A hiding member ambushes instead of fighting and may also steal. A thief may steal from level
  // 12 on. Another class may steal when its first slot with equip category 4 or 7 holds the
  // matching gloves or charm; only that first such slot decides, because the loop breaks there.
  if ((c.Status & kStatusHiding) != 0) {
    add(kCmdAmbush);
    bool steals = c.Class == kClassThief && c.Level > 11;
    if (c.Class != kClassThief) {
      for (int k = 1; k <= 12; ++k) {
        const int category = c.ItemState[At(k)] & 0x0F;
        if (category != 4 && category != 7) continue;
        steals = (category == 4 && c.ItemId[At(k)] == kItemStealGloves) ||
                 (category == 7 && c.ItemId[At(k)] == kItemStealCharm);
        break;
      }
    }
    if (steals) add(kCmdSteal);
  } else if (position < kFirstBackRow || MainHandRange(game_, c) > 1) {
    add(kCmdFight);
  }
  add(kCmdParry);
  if (MayHide(c.Class)) add(kCmdHide);
  if (c.Race == kRaceDragon) add(kCmdBreath);
  if (KnowsFirstLevelSpell(c)) add(kCmdSpell);
  if (MayDispel(c.Class, c.Level)) add(kCmdDispel);
  add(kCmdItem);
  add(kCmdFlee);
  add(kCmdStatus);
  // The first member has nobody to go back to, so the place of Back is taken by Reorder.
  add(position == 1 ? kCmdReorder : kCmdBack);
  caption_ = c.Name.Utf8() + "はどうしますか？";
}

void Battle::Advance() {
  // Moves on to the next member and lets BuildCommandList skip anyone who cannot act.
  ++currentMember_;
  BuildCommandList(1);
}

void Battle::ClearCommand(int position) {
  PartyAction& a = actions_[At(position)];
  // Only the command fields are zeroed; rosterIndex and initiative stay as they are.
  a.action = a.target = a.spell = a.item = 0;
}

bool Battle::Letter(int key) {
  if (mode_ != CommandMode::kCommandList) return false;
  // A lower-case key matches the capital letter a line starts with. The first line whose letter
  // matches wins, and a key that matches none is refused.
  if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
  for (const ListLine& line : commandLines_) {
    if (LetterOf(line.data) == key) return Choose(line.data);
  }
  return false;
}

bool Battle::Choose(int command) {
  if (phase_ != BattlePhase::kCommands || mode_ != CommandMode::kCommandList) return false;
  // A command not on the current list is refused, for instance Start while a member is still
  // choosing.
  const bool offered = std::any_of(commandLines_.begin(), commandLines_.end(),
                                   [&](const ListLine& l) { return l.data == command; });
  if (!offered) return false;
  const int position = currentMember_;
  switch (command) {
    case kCmdStart:
      phase_ = BattlePhase::kRound;
      game_.BattleState = static_cast<Integer>(phase_);
      // Party initiative is always rolled. A pending first strike is used up instead of rolling
      // monster initiative, so this round's monster initiatives are not rolled.
      RollPartyInitiative();
      if (partyFirstStrike_) {
        partyFirstStrike_ = false;
      } else {
        RollMonsterInitiative();
      }
      ResolveRound();
      return true;
    case kCmdBack:
      // Back steps to the previous member, and BuildCommandList(0) walks further down past anyone
      // who cannot act.
      currentMember_ = std::max(1, currentMember_ - 1);
      BuildCommandList(0);
      return true;
    case kCmdRedo:
      // Redo refreshes the party display, clears every command and resets the roster links, giving
      // empty positions 0, and then starts again at member 1.
      RefreshParty(game_, ui_);
      for (int i = 1; i <= 6; ++i) {
        ClearCommand(i);
        actions_[At(i)].rosterIndex = i <= game_.PartyCount ? game_.Party[At(i)] : 0;
      }
      currentMember_ = 1;
      BuildCommandList(1);
      return true;
    case kCmdFlee: TryFlee(); return true;
    case kCmdFight:
    case kCmdAmbush:
    case kCmdBreath:
    case kCmdSteal:
    case kCmdDispel:
      // These five all need a monster group next: the action and label are stored now, and
      // ChooseGroupLine sets the target and advances. Ambush is stored as a plain fight.
      actions_[At(position)].action = command == kCmdBreath   ? kActBreath
                                      : command == kCmdSteal  ? kActSteal
                                      : command == kCmdDispel ? kActDispel
                                                              : kActFight;
      stateLabels_[At(position)] = LabelOf(command);
      mode_ = CommandMode::kChooseGroup;
      return true;
    // Parry and hide need no target, so the next member is up at once.
    case kCmdParry:
    case kCmdHide:
      actions_[At(position)].action = command == kCmdParry ? kActParry : kActHide;
      stateLabels_[At(position)] = LabelOf(command);
      Advance();
      return true;
    case kCmdSpell:
      actions_[At(position)].action = kActSpell;
      // The spell itself is chosen by typing its name into EnterSpell.
      mode_ = CommandMode::kTypeSpell;
      return true;
    case kCmdItem: {
      itemLines_.clear();
      const Character& c = *MemberAt(position);
      // Only items with a use spell are listed, under their unidentified name while the slot's
      // unidentified bit is set. With none listed, the member stays on the command list with no
      // action set.
      for (int k = 1; k <= 12; ++k) {
        const int id = c.ItemId[At(k)];
        if (!ValidItem(id)) continue;
        const Item& item = game_.Items[At(id)];
        if (item.UseSpell == 0) continue;
        if (item.Kind == kKindInstrument && c.Class != kClassBard) continue;
        if (item.Kind == kKindOrb && c.Class != kClassOnmyoji) continue;
        const bool unknown = (c.ItemState[At(k)] & kSlotUnidentified) != 0;
        itemLines_.push_back({unknown ? item.UnidentifiedName.Utf8() : item.Name.Utf8(), id});
      }
      if (itemLines_.empty()) {
        Say(ui_, "使えるアイテムをもっていません");
        return true;
      }
      actions_[At(position)].action = kActItem;
      mode_ = CommandMode::kChooseItem;
      return true;
    }
    case kCmdReorder: mode_ = CommandMode::kReorder; return true;
    case kCmdStatus:
      game_.CurChar = game_.Party[At(position)];
      // Status leaves the mode and the command untouched, so the same list stays up.
      ui_.ShowStatus(kStatusFromBattle);
      return true;
    default: return false;
  }
}

void Battle::Back() {
  if (phase_ != BattlePhase::kCommands) return;
  switch (mode_) {
    // In the command list Back is the Back command; in reorder mode it finishes the reorder.
    case CommandMode::kCommandList: Choose(kCmdBack); return;
    case CommandMode::kReorder: ReorderDone(); return;
    default:
      // Backing out of a target, a spell or an item leaves the member with
      // no command, choosing again.
      ClearCommand(currentMember_);
      BuildCommandList(1);
      return;
  }
}

// Rows 0 and 1 are in reach of anyone. Further rows need a main-hand range of 2 from positions 1
// to 3, or 3 from the back row; a back-row member with a range-2 weapon reaches rows 0 and 1 only.
bool Battle::CanReach(int row) const {
  if (row < 2) return true;
  const Character* c = const_cast<Battle*>(this)->MemberAt(currentMember_);
  if (c == nullptr) return false;
  const int needed = currentMember_ < kFirstBackRow ? 2 : 3;
  return MainHandRange(game_, *c) >= needed;
}

bool Battle::ChooseGroupLine(int row) {
  if (phase_ != BattlePhase::kCommands || mode_ != CommandMode::kChooseGroup) return false;
  if (row < 0 || row >= static_cast<int>(groupLines_.size())) return false;
  // An unreachable row gets a message and leaves the group mode open for another pick.
  if (!CanReach(row)) {
    Say(ui_, StringText(3023));
    return false;
  }
  actions_[At(currentMember_)].target = groupLines_[At(row)].data;
  Advance();
  return true;
}

// Checks a row the way ChooseGroupLine does, with the same message, but commits nothing and does
// not advance.
bool Battle::PointAtGroupLine(int row) {
  if (phase_ != BattlePhase::kCommands || mode_ != CommandMode::kChooseGroup) return false;
  if (row < 0 || row >= static_cast<int>(groupLines_.size())) return false;
  if (CanReach(row)) return true;
  Say(ui_, StringText(3023));
  return false;
}

void Battle::EnterSpell(std::string_view typed) {
  if (phase_ != BattlePhase::kCommands || mode_ != CommandMode::kTypeSpell) return;
  // The typed name becomes the member's label whether or not it names a spell. Without a match,
  // spell stays 0 and currentSpell_ is entry 0, whose TargetKind drives ChooseTarget;
  // CastBattleSpell reports the failure when the turn comes.
  const std::string name = UpperCased(typed);
  PartyAction& a = actions_[At(currentMember_)];
  stateLabels_[At(currentMember_)] = name;
  a.action = kActSpell;
  a.spell = 0;
  currentSpell_ = game_.Spells[0];
  for (int i = 1; i <= kNamedSpells && i < kSpellCount; ++i) {
    const Spell& s = game_.Spells[At(i)];
    // An empty spell name never matches.
    if (!s.Name.Utf8().empty() && s.Name.Utf8() == name) {
      a.spell = i;
      currentSpell_ = s;
      break;
    }
  }
  ChooseTarget();
}

void Battle::ChooseItem(int itemNumber) {
  if (phase_ != BattlePhase::kCommands || mode_ != CommandMode::kChooseItem) return;
  const bool listed = std::any_of(itemLines_.begin(), itemLines_.end(),
                                  [&](const ListLine& l) { return l.data == itemNumber; });
  if (!listed) return;
  PartyAction& a = actions_[At(currentMember_)];
  a.item = itemNumber;
  a.spell = 0;
  currentSpell_ = game_.Spells[0];
  // UseSpell is compared against SpellNo, not used as an index: the first spell whose SpellNo
  // equals it gives the index, and with no match spell stays 0.
  const int spellNo = game_.Items[At(itemNumber)].UseSpell;
  for (int i = 1; i < kSpellCount; ++i) {
    if (game_.Spells[At(i)].SpellNo == spellNo) {
      a.spell = i;
      currentSpell_ = game_.Spells[At(i)];
      break;
    }
  }
  stateLabels_[At(currentMember_)] = StringText(1115);
  ChooseTarget();
}

void Battle::ChooseTarget() {
  // Target kinds 1 and 2 wait for a group line, and kind 4 asks for a party member now; any other
  // kind needs no target and advances.
  const int kind = currentSpell_.TargetKind;
  if (kind == 1 || kind == 2) {
    mode_ = CommandMode::kChooseGroup;
    return;
  }
  if (kind == 4) {
    const int chosen = ui_.ChoosePartyMember();
    // A pick that is not a valid roster index, or not in the party, cancels the member's command
    // and rebuilds the list from the same member.
    if (!ValidRoster(chosen) || PositionOf(chosen) == 0) {
      ClearCommand(currentMember_);
      BuildCommandList(1);
      return;
    }
    actions_[At(currentMember_)].target = chosen;
  }
  Advance();
}

// Like Redo, but the chosen commands are kept; only the roster links follow the new order before
// the walk restarts at member 1.
void Battle::ReorderDone() {
  if (mode_ != CommandMode::kReorder) return;
  RefreshParty(game_, ui_);
  for (int i = 1; i <= 6; ++i) actions_[At(i)].rosterIndex = i <= game_.PartyCount ? game_.Party[At(i)] : 0;
  currentMember_ = 1;
  BuildCommandList(1);
}

}  // namespace quorvath
