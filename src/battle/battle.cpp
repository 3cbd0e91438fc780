/*
 * Runs one fight against up to four monster groups. Start picks an encounter row, fills each group
 * with battle copies of a master monster record, rolls for a surprise or a friendly meeting, then
 * opens the command phase. The groups live in groups_, indexed by group 1..4 and member 0..9, with
 * member 0 as a header copy. shownNames_ and groupLines_ are rebuilt from the groups whenever
 * FormatGroupLine runs. Every change of phase_ here is also written into Game::BattleState, and
 * each kill adds into totals_.
 */
#include "battle/battle.h"

#include <algorithm>

#include "battle/battle_rules.h"
#include "core/party.h"

namespace quorvath {

using namespace battle_rules;

namespace {

// Surprise offers a friendly meeting only when no group's header level is above this.
constexpr int kFriendlyLevelLimit = 29;
// The name column of a group line: 18 characters, left-aligned, and a space.
constexpr const char* kNameMask = "!@@@@@@@@@@@@@@@@@@ ";

}  // namespace

// Every slot starts out gone, so until Start or SetGroup runs, FirstLiving finds nobody in any
// group.
Battle::Battle(Game& game, Ui& ui) : game_(game), ui_(ui) {
  for (auto& group : groups_) {
    for (auto& m : group) m.BattleStatus = kMonsterGone;
  }
}

// Indexing goes through .at(), so a group or member outside the arrays throws std::out_of_range.
Monster& Battle::Mon(int group, int member) { return groups_.at(At(group)).at(At(member)); }
const Monster& Battle::Mon(int group, int member) const { return groups_.at(At(group)).at(At(member)); }
const std::string& Battle::ShownName(int group, int member) const {
  return shownNames_.at(At(group)).at(At(member));
}

const std::string& Battle::StateLabel(int position) const {
  static const std::string kNone;
  // Positions outside 1..6 get a shared empty string rather than an exception, so a window can ask
  // for any slot.
  if (position < 1 || position > 6) return kNone;
  return stateLabels_[At(position)];
}

const std::string& Battle::SpellPrompt() { return StringText(1041); }

Character* Battle::MemberAt(int position) {
  // Null for a position past the party count or past six, and for a slot whose roster index fails
  // ValidRoster.
  if (position < 1 || position > game_.PartyCount || position > 6) return nullptr;
  const int k = game_.Party[At(position)];
  return ValidRoster(k) ? &game_.Roster[At(k)] : nullptr;
}

int Battle::PositionOf(int rosterIndex) const {
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
    if (game_.Party[At(i)] == rosterIndex) return i;
  }
  return 0;
}

int Battle::FirstLiving(int group) const {
  if (group < 1 || group > kGroups) return 0;
  for (int m = 1; m <= kGroupSize; ++m) {
    const Monster& mon = Mon(group, m);
    // Empty slots (MonsterNo 0) and dead members are skipped; a result of 0 means the group has
    // nobody left to target.
    if (mon.MonsterNo > 0 && (mon.BattleStatus & kStatusDead) == 0) return m;
  }
  return 0;
}

std::string Battle::CastLine(const std::string& caster) const {
  return About(caster, ToFullWidth(currentSpell_.Name.Utf8()) + StringText(1061));
}

// ---- The encounter ----------------------------------------------------------

int Battle::EncounterRow(int number) const {
  if (number <= 0) return 0;
  for (int row = 1; row < kEncounterRows; ++row) {
    // The first column of row r sits at EncounterTable[r + kEncounterRows]; the first row from 1
    // up that holds `number` wins.
    if (game_.EncounterTable[At(row + kEncounterRows)] == number) return row;
  }
  // A table whose first column was never filled in names its rows by number.
  return number < kEncounterRows ? number : 0;
}

bool Battle::Start(int number) {
  if (number == 0) {
    // The count is clamped to the list's size, and the roll is clamped to 1..count and lowered by
    // one. For example, count 3 and a roll of 2 pick FloorEncounters[1].
    const int count =
        std::clamp<int>(game_.FloorEncounterCount, 0, static_cast<int>(game_.FloorEncounters.size()));
    if (count == 0) return false;
    number = game_.FloorEncounters[At(std::clamp(static_cast<int>(game_.Roll(1, count, 0)), 1, count) - 1)];
  }
  const int row = EncounterRow(number);
  if (row == 0) return false;
  // A damaged row may name monsters the table has not got: those groups are
  // left out, and a row with none left starts nothing.
  std::array<int, 5> monsterNos{};
  bool any = false;
  for (int g = 1; g <= kGroups; ++g) {
    // Columns 3..6 of the row hold the monster numbers of groups 1..4.
    const int no = game_.Encounter(row, g + 2);
    if (ValidMonster(no) && game_.Monsters[At(no)].MonsterNo > 0) {
      monsterNos[At(g)] = no;
      any = true;
    }
  }
  if (!any) return false;

  // Everything above returns false without touching the game or the UI.
  ui_.PlayScene(kSceneEncounter);
  Say(ui_, "モンスターが現れた");
  phase_ = BattlePhase::kCommands;
  game_.BattleState = static_cast<Integer>(phase_);
  for (int g = 1; g <= kGroups; ++g) {
    if (monsterNos[At(g)] != 0) RollGroup(g, monsterNos[At(g)]);
  }
  groupLines_.clear();
  for (int g = 1; g <= kGroups; ++g) {
    // Every rolled group is listed here, unlike RebuildGroupLines, which lists only groups with a
    // living member. FormatGroupLine also fills shownNames_, which Surprise reads.
    if (monsterNos[At(g)] != 0) groupLines_.push_back({FormatGroupLine(g), g});
  }
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
    if (Character* c = MemberAt(i)) ClearBits(c->Status, kStatusAfraid);
    actions_[At(i)].rosterIndex = game_.Party[At(i)];
  }
  // front() exists because `any` was set, so at least one group was rolled and listed.
  const int first = groupLines_.front().data;
  ui_.ShowMonsterPicture(Mon(first, 0).Name.Utf8());
  Surprise();
  // Surprise can end the fight or play a whole monster round, so the command list is built only
  // while the party is still choosing.
  if (Over()) return true;
  if (phase_ == BattlePhase::kCommands) {
    currentMember_ = 1;
    BuildCommandList(1);
  }
  return true;
}

void Battle::RollGroup(int group, int monsterNo) {
  const Monster& master = game_.Monsters[At(monsterNo)];
  const int size = std::clamp<int>(static_cast<int>(RollDice(game_, master.GroupDice)), 1, kGroupSize);
  // All ten slots are cleared first, so members left over from a larger earlier group do not stay.
  for (int m = 0; m <= kGroupSize; ++m) Mon(group, m).BattleStatus = kMonsterGone;
  // Slot 0 is filled too: it is the header copy that FormatGroupLine and Surprise read, but it
  // stays marked gone.
  for (int m = 0; m <= size; ++m) {
    Monster& mon = Mon(group, m);
    mon = master;
    mon.BattleStatus = m == 0 ? kMonsterGone : 0;
    mon.Initiative = 0;
    mon.DeadCount = 0;
    // A monster always has at least one hit point, whatever its dice say.
    mon.BattleHP = std::max<Long>(1, RollDice(game_, master.HPDice));
    mon.BattleMaxHP = mon.BattleHP;
  }
  // Bit 1 of PartyEffects identifies the group; otherwise it is a 1-in-2 roll. Header and members
  // share the result, -1 for identified and 0 for not.
  const bool identified = (game_.PartyEffects & 1) != 0 || game_.Roll(1, 2, 0) == 1;
  for (int m = 0; m <= kGroupSize; ++m) Mon(group, m).Identified = identified ? -1 : 0;
}

void Battle::SetGroup(int group, const Monster& record, int count, Long hp, bool identified) {
  // Unlike RollGroup, a count of 0 is allowed, and every slot past the count is reset to an empty
  // record.
  count = std::clamp(count, 0, kGroupSize);
  for (int m = 0; m <= kGroupSize; ++m) {
    Monster& mon = Mon(group, m);
    if (m <= count) {
      mon = record;
      mon.BattleHP = mon.BattleMaxHP = hp;
    } else {
      mon = Monster{};
    }
    mon.BattleStatus = (m == 0 || m > count) ? kMonsterGone : 0;
    mon.Initiative = 0;
    mon.DeadCount = 0;
    mon.Identified = identified ? -1 : 0;
  }
  // A hand-built group can open a fight: from kOver the phase moves to kCommands and the action
  // slots are bound to the party, as in Start.
  if (phase_ == BattlePhase::kOver) {
    phase_ = BattlePhase::kCommands;
    game_.BattleState = static_cast<Integer>(phase_);
    for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) actions_[At(i)].rosterIndex = game_.Party[At(i)];
  }
  RebuildGroupLines();
}

void Battle::Surprise() {
  // One roll of 1..25 decides: 1 means the monsters strike first and a round is fought at once, 2
  // means the party strikes first, 3 means a possible friendly meeting, and anything else is a
  // plain fight.
  const Long roll = game_.Roll(1, 25, 0);
  if (roll == 1) {
    Say(ui_, "モンスターの先制攻撃");
    ui_.PlayScene(game_.BattleMusicScene);
    RollMonsterInitiative();
    phase_ = BattlePhase::kRound;
    game_.BattleState = static_cast<Integer>(phase_);
    ResolveRound();
    return;
  }
  if (roll == 2) {
    Say(ui_, "パーティーの先制攻撃");
    partyFirstStrike_ = true;
    ui_.PlayScene(game_.BattleMusicScene);
    return;
  }
  if (roll != 3) {
    ui_.PlayScene(game_.BattleMusicScene);
    return;
  }
  for (int g = 1; g <= kGroups; ++g) {
    if (Mon(g, 0).MonsterNo > 0 && Mon(g, 0).MonLevel > kFriendlyLevelLimit) return;
  }
  const int first = groupLines_.front().data;
  if (!Ask(ui_, "友好的な\n" + ShownName(first, 1) + "\n戦いますか？")) {
    // Sparing the peaceful brings the chaotic round to the light now and then.
    for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
      Character* c = MemberAt(i);
      if (c != nullptr && game_.Roll(1, 20, 0) == 2 && c->Alignment == 4) c->Alignment = 1;
    }
    ui_.PlayScene(game_.MazeMusicScene);
    EndBattle();
    return;
  }
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
    Character* c = MemberAt(i);
    // Choosing to fight turns a member with alignment 1 to 4 on a 1-in-20 roll. An angel turned
    // this way becomes a demon, with Resist[8..10] set to 0, 100 and 0.
    if (c == nullptr || game_.Roll(1, 20, 0) != 2 || c->Alignment != 1) continue;
    c->Alignment = 4;
    if (c->Race == kRaceAngel) {
      c->Race = kRaceDemon;
      c->Resist[8] = 0;
      c->Resist[9] = 100;
      c->Resist[10] = 0;
      Say(ui_, About(c->Name.Utf8(), "堕天しました"));
    }
  }
  ui_.PlayScene(game_.BattleMusicScene);
  partyFirstStrike_ = true;
  RefreshParty(game_, ui_);
  // Action slots are bound again from Party after RefreshParty.
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) actions_[At(i)].rosterIndex = game_.Party[At(i)];
}

std::string Battle::FormatGroupLine(int group) {
  const Monster& header = Mon(group, 0);
  // Identified -1 shows the true name and anything else the unidentified one; all members share
  // the header's choice.
  const std::string name = header.Identified == -1 ? header.Name.Utf8() : header.UnidentifiedName.Utf8();
  int alive = 0;
  int able = 0;
  for (int m = 1; m <= kGroupSize; ++m) {
    shownNames_[At(group)][At(m)] = name;
    Monster& mon = Mon(group, m);
    if ((mon.BattleStatus & kStatusDead) != 0) continue;
    ++alive;
    ClearBits(mon.BattleStatus, kStatusAfraid);
    // Each call also does upkeep: fear clears, and sleep and confusion each lift on a 1-in-2 roll.
    // Every extra call therefore spends rolls and may wake monsters.
    if ((mon.BattleStatus & kStatusAsleep) != 0 && game_.Roll(1, 2, 0) == 1)
      ClearBits(mon.BattleStatus, kStatusAsleep);
    if ((mon.BattleStatus & kStatusConfused) != 0 && game_.Roll(1, 2, 0) == 1) {
      ClearBits(mon.BattleStatus, kStatusConfused);
    }
    if ((mon.BattleStatus & kUnableMask) == 0) ++able;
  }
  shownNames_[At(group)][0] = name;
  // The line is the full-width group number, the name in an 18-column field, then the full-width
  // counts. For example, three living members with one still asleep end the line in 3(2).
  return ToFullWidth(" " + std::to_string(group)) + FormatMask(name, kNameMask) +
         ToFullWidth(std::to_string(alive) + "(" + std::to_string(able) + ")");
}

void Battle::RebuildGroupLines() {
  groupLines_.clear();
  for (int g = 1; g <= kGroups; ++g) {
    if (FirstLiving(g) != 0) groupLines_.push_back({FormatGroupLine(g), g});
  }
}

// ---- Deaths -------------------------------------------------------------------

std::string Battle::MonsterKilled(int group, int member, Character* killer) {
  Monster& mon = Mon(group, member);
  // The totals are 64-bit, so summed kills do not wrap. The slot is then zeroed and marked gone,
  // so FirstLiving skips it.
  totals_.exp += mon.Exp;
  totals_.gold += mon.MonGold;
  totals_.levels += mon.MonLevel;
  totals_.defeated += 1;
  mon.BattleHP = 0;
  mon.BattleStatus = kMonsterGone;
  Monster& header = Mon(group, 0);
  // Both counts use SaturatingAdd; a null killer only skips the mark.
  header.DeadCount = SaturatingAdd(header.DeadCount, 1);
  if (killer != nullptr) killer->Marks = SaturatingAdd(killer->Marks, 1);
  return ShownName(group, member) + StringText(1066);
}

std::string Battle::CharacterKilled(Character& c) {
  // The character gets the dead bit and zero HP; the returned line uses the same string-table
  // suffix as a monster's death.
  SetBits(c.Status, kStatusDead);
  c.HP = 0;
  return c.Name.Utf8() + StringText(1066);
}

}  // namespace quorvath
