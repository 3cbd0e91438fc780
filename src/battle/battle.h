#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/chest.h"
#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// What a fight is doing; Game::BattleState carries the same number for the
// maze, whose keys only work while no fight is up.
enum class BattlePhase {
  kOver = 0,      // no fight (never begun, or ended)
  kCommands = 1,  // the party is choosing commands
  kRound = 2,     // the round is being fought
  kChest = 3,     // a won fight left a chest, still closed
};

// What the command input is waiting for while the phase is kCommands.
enum class CommandMode {
  kCommandList,  // a line of the command list
  kChooseGroup,  // a line of the monster list (the target group)
  kTypeSpell,    // the spell name in the spell box
  kChooseItem,   // a line of the item list
  kReorder,      // the party-order panel is up
};

// The action codes of a member's command.
inline constexpr int kActFight = 1;  // also the ambush
inline constexpr int kActSpell = 2;
inline constexpr int kActItem = 4;
inline constexpr int kActParry = 8;
inline constexpr int kActDispel = 16;
inline constexpr int kActHide = 32;
inline constexpr int kActBreath = 64;
inline constexpr int kActSteal = 128;

// The command list's lines: each is its text's number in the string table.
inline constexpr int kCmdStart = 1308;
inline constexpr int kCmdBack = 1309;
inline constexpr int kCmdRedo = 1310;
inline constexpr int kCmdFight = 1311;
inline constexpr int kCmdParry = 1312;
inline constexpr int kCmdSpell = 1313;
inline constexpr int kCmdDispel = 1314;
inline constexpr int kCmdItem = 1315;
inline constexpr int kCmdFlee = 1316;
inline constexpr int kCmdReorder = 1317;
inline constexpr int kCmdBreath = 1318;
inline constexpr int kCmdHide = 1319;
inline constexpr int kCmdAmbush = 1320;
inline constexpr int kCmdSteal = 1321;
inline constexpr int kCmdStatus = 1326;

// The status window opened from the command list shows the sheet and the
// spell book only.
inline constexpr int kStatusFromBattle = 4;

inline constexpr int kGroups = 4;
inline constexpr int kGroupSize = 9;

// One party position's command for this round.
struct PartyAction {
  int rosterIndex = 0;
  int action = 0;  // kAct... ; 0 none
  int target = 0;  // a group 1..4, or a member's roster index
  int spell = 0;   // index into Spells; 0 = a name that matched nothing
  int initiative = 0;
  int unused = 0;
  int item = 0;  // the item being used
};

// Experience, gold, levels and count of the monsters killed this fight.
// Wide, so that nine times four strong monsters never wrap.
struct BattleTotals {
  std::int64_t exp = 0;
  std::int64_t gold = 0;
  std::int64_t levels = 0;
  std::int64_t defeated = 0;
};

// Magic and breath shields of one side, each 0..10.
struct BattleShields {
  int magic = 0;
  int breath = 0;
};

// A monster group on the battle's list: its line and its group number.
using GroupLine = ListLine;

// One fight, from the encounter to its end. It lives beside the saved tables:
// the monsters are battle copies of their master records, and nothing here is
// written to the player file except what the fight does to the party.
class Battle {
 public:
  Battle(Game& game, Ui& ui);
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  // ---- The encounter ------------------------------------------------------
  // `number` 0 rolls from the floor's encounter list; any other number is an
  // encounter of the table. False when nothing was met (no list, a damaged
  // row): the phase stays kOver and nothing has changed.
  bool Start(int number);

  BattlePhase Phase() const { return phase_; }
  bool Over() const { return phase_ == BattlePhase::kOver; }

  // ---- The command input ----------------------------------------------------
  CommandMode Mode() const { return mode_; }
  // The command list of the member whose turn it is (or the start-battle
  // lines once everybody has a command), and its caption.
  const std::vector<ListLine>& CommandLines() const { return commandLines_; }
  const std::string& Caption() const { return caption_; }
  // The label under party position 1..6: the chosen command, the status word
  // or the maximum hit points.
  const std::string& StateLabel(int position) const;
  // The monster list: one line per group still standing.
  const std::vector<GroupLine>& GroupLines() const { return groupLines_; }
  // The item list of U) (item number as the data).
  const std::vector<ListLine>& ItemLines() const { return itemLines_; }
  // The prompt over the spell box.
  static const std::string& SpellPrompt();
  int CurrentMember() const { return currentMember_; }

  // Runs a command line (its string-table number); a command the list does
  // not show does nothing. Returns false when nothing ran.
  bool Choose(int command);
  // A letter key on the command list; false when no line has that letter.
  bool Letter(int key);
  // Esc or Backspace: back one member on the command list, back to the
  // command list from the target, spell or item choice.
  void Back();
  // Line `row` of the monster list as the target. False when the member's
  // weapon does not reach that far (the player was told).
  bool ChooseGroupLine(int row);
  // The selection moved onto line `row` of the monster list (an arrow key).
  // False when the member's weapon does not reach that far: the player was
  // told, and the selection belongs on the first line again.
  bool PointAtGroupLine(int row);
  // The spell name typed in the spell box, with Enter.
  void EnterSpell(std::string_view typed);
  // A line of the item list (its item number).
  void ChooseItem(int itemNumber);
  // The party-order panel closed: the party may stand in a new order.
  void ReorderDone();

  // A fight played out of the game (the balance runs): it never saves, and a
  // wiped party is only reported, not carried home.
  void KeepOffDisk() { offDisk_ = true; }

  // ---- The round ------------------------------------------------------------
  void RollPartyInitiative();
  void RollMonsterInitiative();
  void ResolveRound();
  void TryFlee();

  // ---- The chest a won fight left behind ------------------------------------
  // The chest while the phase is kChest; null otherwise.
  Chest* CurrentChest() { return chest_.get(); }
  const Chest* CurrentChest() const { return chest_.get(); }
  // A line of the chest list (its letter); once the chest is opened or left
  // the fight is over, or an event's next fight has begun.
  void ChestCommand(int letter);
  // The chest panel's timer: the trap name on show goes.
  void ChestTimer();

  // ---- State, for the windows and the tests ---------------------------------
  Monster& Mon(int group, int member);
  const Monster& Mon(int group, int member) const;
  const std::string& ShownName(int group, int member) const;
  PartyAction& Action(int position) { return actions_.at(static_cast<std::size_t>(position)); }
  BattleShields& PartyShields() { return partyShields_; }
  BattleShields& MonsterShields() { return monsterShields_; }
  const BattleTotals& Totals() const { return totals_; }
  bool PartyFirstStrike() const { return partyFirstStrike_; }
  int BreathUses(int rosterIndex) const { return breathUses_.at(static_cast<std::size_t>(rosterIndex)); }
  const Spell& CurrentSpell() const { return currentSpell_; }

  // Puts a group together by hand (tests and event fights): `count` copies
  // of monster record `record`, with `hp` hit points each, identified or not.
  void SetGroup(int group, const Monster& record, int count, Long hp, bool identified);
  // Rebuilds the monster list (and does the monsters' upkeep).
  void RebuildGroupLines();
  // Opens the command phase at the first member who can act.
  void BeginCommands();

  // ---- The actions, one turn each (public for the tests) --------------------
  void AttackMonster(int position, int hand);
  void ConfusedAttack(int position, int hand);
  void TryHide(int position);
  void TrySteal(int position);
  void DispelGroup(int position, int group);
  void CastBattleSpell(int position);
  void PartyBreath(int position);
  void MonsterCastSpell(int group, int member);
  void MonsterAttack(int group, int member);
  void ConfusedMonsterAttack(int group, int member);
  void MonsterBreath(int group, int member);
  void CallForHelp(int group, int member);
  void FateAttack(int group, int member);
  void MonsterFlees(int group, int member);
  // 0 the spell takes, 1 avoided or resisted (already told), 2 reflected,
  // 3 absorbed.
  int ResistSpell(const std::string& caster, const std::string& target, int element, int luck, int magic);

 private:
  // One side of a spell or a breath: a party member or a monster.
  struct Fighter;
  Fighter MemberFighter(Character& c);
  Fighter MonsterFighter(int group, int member);
  void SpellDamage(Fighter& caster, Fighter& target, int kind);
  void StatusSpell(Fighter& caster, Fighter& target);
  void PartySpellEffect(int position, Character& caster);
  void MonsterSpellEffect(int group, int member);
  std::vector<std::pair<int, int>> MonstersOfKind(int kind, int group) const;

  // Encounter.
  int EncounterRow(int number) const;
  void RollGroup(int group, int monsterNo);
  void Surprise();
  std::string FormatGroupLine(int group);

  // Round.
  void PartyTurn(int position);
  void MonsterTurn(int group, int member);
  void EndOfRound();
  void NextCommandPhase();
  void Victory();
  void AfterVictory();
  void EndBattle();
  void Wiped();
  void SaveLast();

  // Commands.
  void BuildCommandList(int direction);
  void Advance();
  void ChooseTarget();
  void ClearCommand(int position);
  bool CanReach(int row) const;

  // Shared pieces of the actions.
  std::string MonsterKilled(int group, int member, Character* killer);
  std::string CharacterKilled(Character& c);
  int FirstLiving(int group) const;
  Character* MemberAt(int position);
  int PositionOf(int rosterIndex) const;
  bool ActsAsParry(const Character& c) const;
  std::string CastLine(const std::string& caster) const;

  Game& game_;
  Ui& ui_;
  BattlePhase phase_ = BattlePhase::kOver;
  CommandMode mode_ = CommandMode::kCommandList;

  // Groups 1..4, members 0..9; member 0 is the group's header, never listed,
  // targeted or given a turn.
  std::array<std::array<Monster, 10>, 5> groups_{};
  std::array<std::array<std::string, 10>, 5> shownNames_{};
  std::array<PartyAction, 7> actions_{};
  std::array<std::string, 7> stateLabels_{};
  std::array<int, kRosterSize> breathUses_{};
  BattleShields partyShields_;
  BattleShields monsterShields_;
  BattleTotals totals_;
  Spell currentSpell_;
  bool partyFirstStrike_ = false;
  bool offDisk_ = false;
  int currentMember_ = 1;

  std::unique_ptr<Chest> chest_;

  std::vector<GroupLine> groupLines_;
  std::vector<ListLine> commandLines_;
  std::vector<ListLine> itemLines_;
  std::string caption_;
};

// Swings per round of a class at a level, and the bonus a strength (or any
// attribute) of `v` gives to hits and damage.
int StatBonus(int v);

}  // namespace quorvath
