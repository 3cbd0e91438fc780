/*
 * Ends a won fight. It shares experience and gold among the able members and adds each group's
 * dead to the monster records. It then either returns to the maze through AfterVictory or opens a
 * chest, whose commands arrive through ChestCommand and ChestTimer. phase_ and game_.BattleState
 * change together: to kChest while the chest is open, and to kOver with 0 once everything is
 * settled.
 */
#include <algorithm>

#include "battle/battle.h"
#include "battle/battle_rules.h"
#include "core/party.h"

namespace quorvath {

using namespace battle_rules;

namespace {

// Upper bounds for the chest's level and its treasure level.
constexpr int kChestLevelCap = 31;
constexpr int kTreasureLevelCap = 20;

}  // namespace

void Battle::Victory() {
  ui_.RedrawMaze();
  int able = 0;
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
    const Character* c = MemberAt(i);
    if (c != nullptr && (c->Status & kStatusOutOfAction) == 0) ++able;
  }
  ui_.PlayScene(kSceneVictory);
  // Integer division drops the remainder: 1000 experience over 3 able members gives 333 each, and
  // with no able member nobody gets anything.
  const std::int64_t exp = able > 0 ? totals_.exp / able : 0;
  const std::int64_t gold = able > 0 ? totals_.gold / able : 0;
  Say(ui_, "モンスターを倒した\n経験値" + Number(exp) + "ＥＸＰ獲得");
  for (int g = 1; g <= kGroups; ++g) {
    const int no = Mon(g, 0).MonsterNo;
    if (ValidMonster(no)) {
      Monster& master = game_.Monsters[At(no)];
      // Each group record's DeadCount is added to the master record, saturating.
      master.Defeated = SaturatingAdd(master.Defeated, Mon(g, 0).DeadCount);
    }
  }
  Say(ui_, "パーティーはそれぞれ" + Number(gold) + "Ｇ手に入れた");
  for (int i = 1; i <= game_.PartyCount && i <= 6; ++i) {
    Character* c = MemberAt(i);
    if (c == nullptr || (c->Status & kStatusOutOfAction) != 0) continue;
    c->Gold = SaturatingAdd(c->Gold, gold);
    c->Exp = SaturatingAdd(c->Exp, exp);
  }
  EndBattle();

  // Only monsters that were killed carry chests: a fight won by flight or
  // dispelling leaves nothing behind.
  const bool chest = game_.Roll(1, 3, 0) == 1 && totals_.defeated > 0;
  if (!chest) {
    AfterVictory();
    return;
  }
  Say(ui_, "モンスターは宝箱を持っていた");
  // The average level of the defeated monsters. Example: levels totalling 25 over 2 kills give 12,
  // so both levels become 13; a large average is cut to 31 and 20.
  const std::int64_t a = totals_.levels / totals_.defeated;
  ChestContents contents;
  contents.chestLevel = static_cast<int>(std::clamp<std::int64_t>(a + 1, 1, kChestLevelCap));
  contents.treasureLevel = static_cast<int>(std::clamp<std::int64_t>(a + 1, 1, kTreasureLevelCap));
  // The trap entry is drawn from 1..kChestTrapCount - 1 and clamped to that same range.
  const int entry =
      std::clamp(static_cast<int>(game_.Roll(1, kChestTrapCount - 1, 0)), 1, kChestTrapCount - 1);
  contents.trap = game_.ChestTraps[At(entry)];
  chest_ = std::make_unique<Chest>(game_, ui_, contents, game_.FixedEncounter != 0);
  phase_ = BattlePhase::kChest;
  game_.BattleState = static_cast<Integer>(phase_);
}

void Battle::ChestCommand(int letter) {
  if (phase_ != BattlePhase::kChest || chest_ == nullptr) return;
  chest_->Choose(letter);
  if (!chest_->Closed()) return;
  // A party wiped out by the chest gets no maze redraw and no follow-up fight.
  const bool wiped = chest_->Wiped();
  chest_.reset();
  phase_ = BattlePhase::kOver;
  game_.BattleState = 0;
  if (!wiped) AfterVictory();
}

void Battle::ChestTimer() {
  if (chest_ != nullptr) chest_->TimerTick();
}

// The maze again, unless the story of an event battle goes on with another
// fight. Nothing may touch this fight after that one has started.
void Battle::AfterVictory() {
  phase_ = BattlePhase::kOver;
  game_.BattleState = 0;
  if (game_.FixedEncounter != 0 && game_.BossAftermath) {
    const int next = game_.BossAftermath(game_, ui_);
    if (next != 0 && game_.StartEncounter) {
      game_.StartEncounter(game_, ui_, next);
      return;
    }
  }
  ui_.PlayScene(game_.MazeMusicScene);
  ui_.RedrawMaze();
}

}  // namespace quorvath
