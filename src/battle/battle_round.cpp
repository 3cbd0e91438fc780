/*
 * Runs a round once commands are in, and handles every way a fight ends. ResolveRound works
 * through initiative values from the highest down, letting party members and monsters act in turn.
 * EndOfRound then applies regen, poison and waking, and either wipes the party, reopens the
 * command phase or declares victory. Escape and the end go through EndBattle or Wiped, which set
 * phase_ to over and zero BattleState. The order of turns is carried in actions_ and in each
 * monster's Initiative, which the command phase fills and this file clears.
 */
#include <algorithm>

#include "battle/battle.h"
#include "battle/battle_rules.h"
#include "core/codec.h"
#include "core/data_files.h"
#include "core/party.h"
#include "core/save_point.h"
#include "maze/expedition.h"
#include "maze/maze.h"

namespace quorvath {

using namespace battle_rules;

namespace {

// A present group whose header level is above this makes every flee fail.
constexpr int kInescapableLevel = 35;

}  // namespace

// Only members with a chosen action get an initiative, from 1 to Agility; the rest stay at 0 and
// never act.
void Battle::RollPartyInitiative() {
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
    PartyAction& a = actions_[At(i)];
    const Character* c = MemberAt(i);
    a.initiative = (a.action >= 1 && c != nullptr) ? static_cast<int>(game_.Roll(1, c->Agility, 0)) : 0;
  }
}

// Gone slots get 0 and so never act.
void Battle::RollMonsterInitiative() {
  for (int g = 1; g <= kGroups; ++g) {
    for (int m = 1; m <= kGroupSize; ++m) {
      Monster& mon = Mon(g, m);
      mon.Initiative =
          mon.BattleStatus == kMonsterGone ? Integer{0} : static_cast<Integer>(game_.Roll(1, mon.Agility, 0));
    }
  }
}

void Battle::ResolveRound() {
  // The passes start at the highest initiative anybody rolled, so that a
  // very quick actor still gets its turn.
  int top = 0;
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) top = std::max(top, actions_[At(i)].initiative);
  for (int g = 1; g <= kGroups; ++g) {
    for (int m = 1; m <= kGroupSize; ++m) top = std::max<int>(top, Mon(g, m).Initiative);
  }
  // Within one value, each pass of the inner loop picks the first party member and the first
  // monster holding that value. The member goes first when their Luck is at least the monster's,
  // so at equal Luck 10 the member acts. Each turn sets the actor's initiative to 0, which ends
  // the loop once nobody at this value is left.
  for (int v = top; v >= 1; --v) {
    while (true) {
      int position = 0;
      for (int i = 1; i <= game_.PartyCount && i <= 6 && position == 0; ++i) {
        const Character* c = MemberAt(i);
        if (c != nullptr && actions_[At(i)].initiative == v && (c->Status & kNoTurnMask) == 0) position = i;
      }
      int group = 0;
      int member = 0;
      for (int g = 1; g <= kGroups && group == 0; ++g) {
        for (int m = 1; m <= kGroupSize; ++m) {
          const Monster& mon = Mon(g, m);
          // Empty slots (MonsterNo 0) and slots with a no-turn bit are passed over.
          if (mon.MonsterNo > 0 && mon.Initiative == v && (mon.BattleStatus & kNoTurnMask) == 0) {
            group = g;
            member = m;
            break;
          }
        }
      }
      if (position == 0 && group == 0) break;
      const bool partyFirst =
          position != 0 && (group == 0 || MemberAt(position)->Luck >= Mon(group, member).Luck);
      if (partyFirst) {
        PartyTurn(position);
      } else {
        MonsterTurn(group, member);
      }
    }
  }
  // Whoever did not get a turn (asleep, afraid, fallen) keeps no number into
  // the next round.
  for (int i = 1; i <= 6; ++i) actions_[At(i)].initiative = 0;
  for (int g = 1; g <= kGroups; ++g) {
    for (int m = 1; m <= kGroupSize; ++m) Mon(g, m).Initiative = 0;
  }
  EndOfRound();
}

void Battle::PartyTurn(int position) {
  PartyAction& a = actions_[At(position)];
  Character& c = *MemberAt(position);
  game_.CurChar = game_.Party[At(position)];
  const bool confused = (c.Status & kStatusConfused) != 0;
  // A confused member always fights, whatever was chosen, and its blows go through ConfusedAttack.
  if (confused) a.action = kActFight;
  auto strike = [&](int hand) {
    if (confused) {
      ConfusedAttack(position, hand);
    } else {
      AttackMonster(position, hand);
    }
  };
  switch (a.action) {
    case kActFight:
      if (c.Class != kClassKunoichi) {
        strike(1);
        // The second blow needs the member still standing and an item of Kind 1 in the slot that
        // WeaponSlot finds for the other hand.
        const int off = WeaponSlot(c, 2);
        if ((c.Status & kGoneMask) == 0 && off != 0 && game_.Items[At(c.ItemId[At(off)])].Kind == 1)
          strike(2);
      } else {
        // A kunoichi makes one sure blow and at most Level/7 blows in all, capped at 8; each extra
        // blow needs an Agility roll of 11 or more. Level 21 gives 3: one sure blow and two
        // chances. Below level 14 only the sure blow is made.
        const int attacks = std::min<int>(static_cast<int>(c.Level / 7), 8);
        strike(1);
        for (int n = 2; n <= attacks; ++n) {
          if ((c.Status & kGoneMask) == 0 && game_.Roll(1, c.Agility, 0) >= 11) strike(1);
        }
      }
      break;
    case kActSpell:
    case kActItem: CastBattleSpell(position); break;
    case kActDispel: DispelGroup(position, a.target); break;
    case kActHide: TryHide(position); break;
    case kActBreath: PartyBreath(position); break;
    case kActSteal: TrySteal(position); break;
    default: break;  // parry is read by the blows aimed at the member
  }
  // Clearing initiative here is what lets ResolveRound's inner loop move past this member.
  a.action = 0;
  a.initiative = 0;
}

void Battle::MonsterTurn(int group, int member) {
  Monster& mon = Mon(group, member);
  // The chances are tried in this fixed order, each only if the ones before failed, and a value of
  // 1 or less never fires. With SpellChance 30, a roll below 30 casts.
  auto chance = [&](int percent) { return percent > 1 && game_.Roll(1, 100, 0) < percent; };
  if (chance(mon.SpellChance)) {
    MonsterCastSpell(group, member);
  } else if (chance(mon.BreathChance)) {
    MonsterBreath(group, member);
  } else if (chance(mon.FleeChance)) {
    MonsterFlees(group, member);
  } else if (chance(mon.HelpChance)) {
    CallForHelp(group, member);
  } else if (chance(mon.FateChance)) {
    FateAttack(group, member);
  } else if ((mon.BattleStatus & kStatusConfused) != 0) {
    ConfusedMonsterAttack(group, member);
  } else {
    MonsterAttack(group, member);
  }
  // A living monster regains MonRegen only while below the HP of its group's slot 0; the single
  // step may still pass that value.
  if ((mon.BattleStatus & kStatusDead) == 0 && mon.BattleHP < Mon(group, 0).BattleHP) {
    mon.BattleHP = SaturatingAdd(mon.BattleHP, mon.MonRegen);
  }
  mon.Initiative = 0;
}

void Battle::EndOfRound() {
  for (int g = 1; g <= kGroups; ++g) {
    Monster& header = Mon(g, 0);
    // Each round, every present group not yet identified becomes identified on a roll of 1 in 2.
    if (header.MonsterNo > 0 && header.Identified != -1 && game_.Roll(1, 2, 0) == 1) header.Identified = -1;
  }
  RebuildGroupLines();
  bool anyStanding = false;
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
    Character* c = MemberAt(i);
    if (c == nullptr) continue;
    if ((c->Status & kGoneMask) == 0) {
      // Regen is capped at MaxHP. Poison then costs 1 HP, and a member brought to 0 or below by it
      // gets the death message.
      c->HP = std::min(SaturatingAdd(c->HP, c->Regen), c->MaxHP);
      if ((c->Status & kStatusPoisoned) != 0) {
        c->HP -= 1;
        if (c->HP <= 0) Say(ui_, CharacterKilled(*c));
      }
    }
    // Members with an out-of-action bit neither count as standing nor lose fear or sleep.
    if ((c->Status & kStatusOutOfAction) != 0) continue;
    anyStanding = true;
    ClearBits(c->Status, kStatusAfraid);
    // Fear always ends with the round; sleep ends on a roll of 1 in 2.
    if ((c->Status & kStatusAsleep) != 0 && game_.Roll(1, 2, 0) == 1) ClearBits(c->Status, kStatusAsleep);
  }
  // An empty group list after RebuildGroupLines counts as victory.
  if (!anyStanding) {
    Wiped();
  } else if (!groupLines_.empty()) {
    NextCommandPhase();
  } else {
    Victory();
  }
}

void Battle::NextCommandPhase() {
  ui_.ShowMonsterPicture(Mon(groupLines_.front().data, 0).Name.Utf8());
  RefreshParty(game_, ui_);
  // Unlike BeginCommands, every action is wiped, including target, spell, item and initiative,
  // before the roster links are set again.
  for (int i = 1; i <= 6; ++i) {
    actions_[At(i)] = PartyAction{};
    actions_[At(i)].rosterIndex = i <= game_.PartyCount ? game_.Party[At(i)] : 0;
  }
  phase_ = BattlePhase::kCommands;
  game_.BattleState = static_cast<Integer>(phase_);
  mode_ = CommandMode::kCommandList;
  currentMember_ = 1;
  game_.CurChar = game_.Party[1];
  BuildCommandList(1);
}

void Battle::BeginCommands() {
  phase_ = BattlePhase::kCommands;
  game_.BattleState = static_cast<Integer>(phase_);
  mode_ = CommandMode::kCommandList;
  currentMember_ = 1;
  BuildCommandList(1);
}

void Battle::TryFlee() {
  Character* c = MemberAt(currentMember_);
  if (c == nullptr) return;
  // Fleeing rolls on the member's Agility; a ninja adds 1 and a thief 2, and a result above 4
  // escapes. A thief whose roll comes to 3 reaches 5 and escapes.
  int r = static_cast<int>(game_.Roll(1, c->Agility, 1));
  if (c->Class == kClassNinja) r += 1;
  if (c->Class == kClassThief) r += 2;
  for (int g = 1; g <= kGroups; ++g) {
    // Any present group above level 35 forces the result to 1, after the class bonus, so the flee
    // fails.
    if (Mon(g, 0).MonsterNo > 0 && Mon(g, 0).MonLevel > kInescapableLevel) {
      Say(ui_, "逃げれない！！");
      r = 1;
      break;
    }
  }
  if (r > 4) {
    // Escaping puts the party back on the square it came from.
    game_.PosX = game_.PrevX;
    game_.PosY = game_.PrevY;
    ui_.PlayScene(game_.MazeMusicScene);
    EndBattle();
    return;
  }
  // A failed flee costs the whole party its turn: every party initiative is 0, so only monsters
  // act in the round that follows.
  phase_ = BattlePhase::kRound;
  game_.BattleState = static_cast<Integer>(phase_);
  RollMonsterInitiative();
  for (int i = 1; i <= 6; ++i) {
    actions_[At(i)].rosterIndex = i <= game_.PartyCount ? game_.Party[At(i)] : 0;
    actions_[At(i)].initiative = 0;
  }
  ResolveRound();
}

void Battle::MonsterFlees(int group, int member) {
  Say(ui_, About(ShownName(group, 1), "逃げた・・・"));
  Mon(group, member).BattleStatus = kMonsterGone;
}

void Battle::EndBattle() {
  phase_ = BattlePhase::kOver;
  game_.BattleState = 0;
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
    const int k = game_.Party[At(i)];
    if (!ValidRoster(k)) continue;
    Character& c = game_.Roster[At(k)];
    // States that exist only in battle end with the fight. A lost member's roster record is
    // overwritten with record 0.
    ClearBits(c.Status, kStatusConfused | kStatusHiding | kStatusSilenced | kStatusAsleep | kStatusAfraid);
    if ((c.Status & kStatusLost) != 0) {
      c = game_.Roster[0];
      continue;
    }
    // Battle AC starts again from AC, less 5 under the strong shield effect or less 3 under the
    // shield effect.
    if ((game_.PartyEffects & kEffectStrongShield) != 0) {
      c.BattleAC = c.AC - 5;
    } else if ((game_.PartyEffects & kEffectShield) != 0) {
      c.BattleAC = c.AC - 3;
    } else {
      c.BattleAC = c.AC;
    }
  }
  partyShields_ = {};
  monsterShields_ = {};
  partyFirstStrike_ = false;
  RefreshParty(game_, ui_);
  ui_.ShowMonsterPicture("");
  ui_.RedrawMaze();
  SaveLast();
}

void Battle::Wiped() {
  phase_ = BattlePhase::kOver;
  game_.BattleState = 0;
  ui_.ShowMonsterPicture("");
  // With offDisk_ set nothing is written.
  if (offDisk_) return;
  try {
    PartyWiped(game_, ui_);
  } catch (const DataFileError& e) {
    TellSaveFailed(ui_, e);
  }
}

// The fight is over in memory whatever the disk says; a save that fails is
// told, and the next save writes it all.
void Battle::SaveLast() {
  if (offDisk_) return;
  try {
    SaveGameData(game_);
  } catch (const DataFileError& e) {
    TellSaveFailed(ui_, e);
  }
}

}  // namespace quorvath
