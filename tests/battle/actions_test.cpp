/*
 * Runs single Battle actions against small fights from BattleFixture and checks the results: party
 * attacks, monster attacks, the fate attack, breath, stealing, dispelling and calling for help.
 * Each case scripts the dice its action rolls, in order, calls one Battle method, and then reads
 * the ScriptedUi transcript and the state of members and monsters. Loops clear the transcript and
 * sometimes set PartyCount to 0, so that Member rebuilds slot 1 from scratch. Fight reuses a
 * single Battle and refills group 1. Teardown fails on unused dice, so every case must script
 * exactly the rolls its path takes.
 */
#include "battle_fixture.h"

namespace quorvath::testing {
namespace {

class ActionsTest : public BattleFixture {};

// The hit roll of a bare-handed level-1 fighter (threshold 49 - AC): 100
// always hits, 2 always falls, below the threshold misses.
TEST_F(ActionsTest, HitRollDecidesBetweenFallMissAndHit) {
  struct Case {
    Long roll;
    int ac;
    const char* expect;
  };
  // At AC 10 the threshold is 49 - 10 = 39, so 38 misses and 39 hits. At AC -100 it is 149, so no
  // roll reaches it: 100 still hits and 101 misses.
  for (const Case& c : {Case{2, 10, "は　ころんだ・・・"}, Case{100, -100, "に　１あたり３のダメージ"},
                        Case{101, -100, "ダメージをあたえられない"}, Case{38, 10, "ダメージをあたえられない"},
                        Case{39, 10, "に　１あたり３のダメージ"}}) {
    SCOPED_TRACE(c.roll);
    ui_.transcript.clear();
    // Adds the member on the first case only; later cases reuse her at slot 1.
    if (game_->PartyCount == 0) Member("アリス");
    Battle& b = Fight();
    b.Mon(1, 1).AC = static_cast<Integer>(c.ac);
    b.Action(1).target = 1;
    // Only the last die varies. The middle 3 reappears as the damage in a hit message.
    Script({50, 3, c.roll});
    b.AttackMonster(1, 1);
    // at(0) throws if nothing was said, so a silent attack fails the case instead of reading past
    // the end.
    EXPECT_NE(ui_.Said().at(0).find(c.expect), std::string::npos) << ui_.Said().at(0);
  }
}

TEST_F(ActionsTest, HiddenMemberAlwaysHitsWithAnAmbush) {
  Character& alice = Member("アリス");
  alice.Status = kStatusHiding;
  Battle& b = Fight();
  b.Mon(1, 1).AC = -100;  // out of reach of any ordinary roll
  b.Action(1).target = 1;
  // Two dice, against three for the plain attack above: the ambush spends no hit roll, and
  // teardown would catch any leftover die.
  Script({50, 3});
  b.AttackMonster(1, 1);
  EXPECT_EQ(ui_.Said().at(0), "アリスの不意打ち！\nスライムに　１あたり３のダメージ");
  // The beast starts at 50 HP; one hit of 3 leaves 47.
  EXPECT_EQ(b.Mon(1, 1).BattleHP, 47);
  // The attack also ends the hiding, so only the first blow is an ambush.
  EXPECT_EQ(alice.Status & kStatusHiding, 0);
}

// A slaying weapon (type 4) goes through reflection and absorption, not
// through the nullify chance; a sleeper takes double on top.
TEST_F(ActionsTest, SlayingWeaponAgainstResistances) {
  struct Case {
    int resist;
    int type;
    bool asleep;
    std::vector<Long> rolls;
    const char* expect;
    Long attackerHP;
  };
  // With type 4, a resistance of -50 or 150 still lets 10 through, and a sleeper takes 20. With
  // type 0, the same values reflect 5 onto the attacker (100 to 95) or absorb the blow. Resistance
  // 60 with a d100 of 10 nullifies on a single die.
  const std::vector<Case> cases = {
      {-50, 4, false, {50, 1, 5, 101}, "１０のダメージ", 100},
      {150, 4, false, {50, 1, 5, 101}, "１０のダメージ", 100},
      {60, 4, false, {10}, "は攻撃を無効化した！", 100},
      {0, 4, true, {50, 1, 5, 101}, "２０のダメージ", 100},
      {-50, 0, false, {50, 1, 5}, "は攻撃を反射した！！\nアリスは１あたり５のダメージ", 95},
      {150, 0, false, {50, 1, 5}, "は攻撃を吸収した！", 100},
  };
  Member("アリス");
  Equip(1, kSword, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    ui_.transcript.clear();
    // Restored each case because the reflection case lowers it.
    Hero(1).HP = 100;
    Battle& b = Fight(1, kBeast, 1, 40);
    b.Mon(1, 1).MonResist[1] = static_cast<Integer>(c.resist);
    b.Mon(1, 1).MonsterType = static_cast<Integer>(c.type);
    if (c.asleep) b.Mon(1, 1).BattleStatus = kStatusAsleep;
    b.Action(1).target = 1;
    // Queuing one die per call keeps the same order as a single Script call.
    for (Long r : c.rolls) game_->dice.Script({r});
    b.AttackMonster(1, 1);
    EXPECT_NE(ui_.Said().at(0).find(c.expect), std::string::npos) << ui_.Said().at(0);
    EXPECT_EQ(Hero(1).HP, c.attackerHP);
  }
}

// Parrying protects: the monster's threshold (39 here) rises by 20.
TEST_F(ActionsTest, ParryMakesTheMemberHarderToHit) {
  struct Case {
    bool parry;
    Long roll;
    bool hit;
  };
  Member("アリス");
  // Unparried, the threshold is 39: 45 hits and 38 misses. Parrying raises it to 59: 45 now misses
  // and 59 hits.
  for (const Case& c :
       {Case{false, 45, true}, Case{true, 45, false}, Case{true, 59, true}, Case{false, 38, false}}) {
    SCOPED_TRACE(c.roll);
    Hero(1).HP = 100;
    Battle& b = Fight();
    // Any action other than kActParry leaves the threshold alone.
    b.Action(1).action = c.parry ? kActParry : 0;
    Script({1, 50, 1, 1, c.roll});
    b.MonsterAttack(1, 1);
    // A hit costs exactly 1 HP here, so 99 means hit and 100 means miss.
    EXPECT_EQ(Hero(1).HP, c.hit ? 99 : 100);
  }
}

TEST_F(ActionsTest, LevelDrainOnlyWhenTheSwingsAreBelowTheLevel) {
  struct Case {
    int level;
    int expected;
  };
  Member("アリス");
  // Levels 5 and 4 lose three levels (to 2 and 1); level 3 keeps its level.
  for (const Case& c : {Case{5, 2}, Case{3, 3}, Case{4, 1}}) {
    SCOPED_TRACE(c.level);
    ui_.transcript.clear();
    Hero(1).Level = c.level;
    Hero(1).HP = Hero(1).MaxHP = 100;
    Battle& b = Fight();
    b.Mon(1, 1).Attacks = 5;
    b.Mon(1, 1).ExtraAttack[8] = 100;
    Script({1, 50, 3, 1, 1, 1, 101});
    // Only the drained cases roll these two extra dice. Scripting them at level 3 would leave dice
    // unused.
    if (3 < c.level) Script({50, 50});
    b.MonsterAttack(1, 1);
    EXPECT_EQ(Hero(1).Level, c.expected);
    EXPECT_EQ(Said("レベルを３下げられた！"), c.expected != c.level);
  }
}

TEST_F(ActionsTest, FateAttackSparesOnlyTheLucky) {
  for (int luck : {18, 19}) {
    SCOPED_TRACE(luck);
    // Resetting PartyCount makes Member rebuild slot 1 for each luck value.
    game_->PartyCount = 0;
    Character& alice = Member("アリス");
    alice.Luck = static_cast<Integer>(luck);
    Battle& b = Fight();
    // The same die in both cases, so luck alone decides between lost and spared.
    Script({1});
    b.FateAttack(1, 1);
    EXPECT_EQ(alice.Status, luck < 19 ? kStatusLost | kStatusDead : 0);
    EXPECT_NE(Last().find(luck < 19 ? "ロストした！！！" : "運命をつなぎとめた"), std::string::npos);
  }
}

// Without reach a monster only finds the front three; warded against its
// kind, they cannot be struck, and it gives up after fifty tries.
TEST_F(ActionsTest, ReachDecidesWhichRowsAMonsterStrikes) {
  for (const char* name : {"一", "二", "三", "四", "五", "六"}) Member(name);
  // Members 1 to 3 carry ability bit 4, and the monster is made type 4 below.
  for (int k = 1; k <= 3; ++k) Hero(k).AbilityMask1 = 4;
  Battle& b = Fight();
  b.Mon(1, 1).MonsterType = 4;
  b.Mon(1, 1).MonLevel = 100;
  // No dice are scripted, so these rolls come from the seed. Against warded front-row targets
  // nothing is ever said.
  for (int i = 0; i < 20; ++i) b.MonsterAttack(1, 1);
  EXPECT_TRUE(ui_.Said().empty());
  b.Mon(1, 1).Reach = 1;
  for (int i = 0; i < 20; ++i) b.MonsterAttack(1, 1);
  ASSERT_FALSE(ui_.Said().empty());
  for (const std::string& s : ui_.Said()) {
    // Messages put the victim's name after a line break, so a line break followed by a front-row
    // name would mean one of them was struck.
    for (const char* front : {"\n一", "\n二", "\n三"}) EXPECT_EQ(s.find(front), std::string::npos) << s;
  }
}

TEST_F(ActionsTest, BreathRaceOfLevelThreeBreathesThreeTimes) {
  Character& dra = Member("ドラ");
  dra.Race = 64;
  dra.Level = 3;
  // 30000 HP keeps the target alive through every breath.
  Battle& b = Fight(1, kBeast, 1, 30000);
  b.Action(1).target = 1;
  // Four calls against three uses: the fourth must produce no breath and leave the count at 3.
  for (int i = 0; i < 4; ++i) b.PartyBreath(1);
  EXPECT_EQ(SaidCount("炎のブレスを吐いた"), 3);
  EXPECT_EQ(b.BreathUses(1), 3);
}

TEST_F(ActionsTest, StealTakesTheLootOrNothingAndAlwaysEmptiesTheGroup) {
  struct Case {
    int common;
    int rare;
    std::vector<Long> rolls;
    int gained;
  };
  const std::vector<Case> cases = {
      {kSword, kBow, {13, 1}, kSword}, {kSword, kBow, {13, 2}, kBow},
      {kSword, kBow, {12}, 0},         {600, kBow, {}, 0},  // loot number off the item table
      {kSword, 700, {13, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.common);
    ui_.transcript.clear();
    game_->PartyCount = 0;
    Character& thief = Member("シーフ", 8);
    // Emptied so the loot can only land in slot 1.
    thief.ItemId = {};
    thief.Agility = 20;
    // A copy, so the changes to its loot never reach the fixture's bestiary.
    Monster record = game_->Monsters[kBeast];
    record.CommonItem = static_cast<Integer>(c.common);
    record.RareItem = static_cast<Integer>(c.rare);
    // A fresh Battle each case, so no group carries over.
    battle_ = std::make_unique<Battle>(*game_, ui_);
    battle_->SetGroup(1, record, 2, 10, true);
    battle_->Action(1).target = 1;
    for (Long r : c.rolls) game_->dice.Script({r});
    battle_->TrySteal(1);
    EXPECT_EQ(thief.ItemId[1], c.gained);
    if (c.gained != 0) {
      // Stolen loot arrives with state 0x20.
      EXPECT_EQ(thief.ItemState[1], 0x20);
    }
    EXPECT_NE(Last().find(c.gained != 0 ? "そしてアイテムを盗んだ！" : "しかし何も持っていなかった"),
              std::string::npos);
    // Slots 0 to 9 all lose their common loot, whether or not anything was stolen.
    for (int m = 0; m <= 9; ++m) EXPECT_EQ(battle_->Mon(1, m).CommonItem, 0);
  }
}

TEST_F(ActionsTest, DispelOnlyIdentifiedUndeadOfNoHigherLevel) {
  struct Case {
    int type;
    bool identified;
    int level;
    bool works;
  };
  // Only an identified monster of type 1024 at level 1 is dispelled by the level-5 member. Type
  // 1025, an unidentified group or monster level 6 all fail.
  for (const Case& c : {Case{1024, true, 1, true}, Case{1024, false, 1, false}, Case{1025, true, 1, false},
                        Case{1024, true, 6, false}}) {
    SCOPED_TRACE(c.type);
    ui_.transcript.clear();
    game_->PartyCount = 0;
    Member("クレア", 4).Level = 5;
    Monster record = game_->Monsters[kBeast];
    record.MonsterType = static_cast<Integer>(c.type);
    record.MonLevel = c.level;
    battle_ = std::make_unique<Battle>(*game_, ui_);
    battle_->SetGroup(1, record, 2, 10, c.identified);
    // Only success rolls dice; every failing case rolls none.
    if (c.works) Script({7, 6});
    battle_->DispelGroup(1, 1);
    EXPECT_EQ(Last(), c.works ? "クレアは\n１体のモンスターをディスペルした" : "クレアは呪いを解けなかった");
    EXPECT_EQ(battle_->Mon(1, 1).BattleStatus, c.works ? kStatusDead : 0);
  }
}

TEST_F(ActionsTest, CallForHelpRefillsTheSlotFromTheHeader) {
  Member("アリス");
  Battle& b = Fight(1, kBeast, 2, 20);
  // Slot 2 is made dead with 0 HP, so any restoration can only come from the call.
  b.Mon(1, 2).BattleStatus = kStatusDead;
  b.Mon(1, 2).BattleHP = 0;
  Script({2});
  b.CallForHelp(1, 1);
  EXPECT_EQ(b.Mon(1, 2).BattleStatus, 0);
  // 20 is the HP the group was created with in Fight.
  EXPECT_EQ(b.Mon(1, 2).BattleHP, 20);
  EXPECT_NE(Last().find("仲間が１体あらわれた"), std::string::npos);
}

}  // namespace
}  // namespace quorvath::testing
