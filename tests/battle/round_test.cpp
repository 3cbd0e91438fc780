/*
 * Tests a whole battle from the start of an encounter to its end. It covers group dice, surprise
 * and friendly meetings, initiative, fleeing, poison, a wiped party, the spoils and the save, and
 * fights started from the maze through BattleHost. Encounter writes one row of the encounter
 * table. Start builds a new Battle over the fixture's game and ui and starts it, so a test can
 * begin several encounters in turn. Script queues the dice the battle will roll, which fixes each
 * outcome being checked.
 */
#include <filesystem>

#include "battle/battle_host.h"
#include "battle_fixture.h"
#include "core/string_table.h"

namespace quorvath::testing {
namespace {

class RoundTest : public BattleFixture {
 protected:
  // Encounter 7, row 3, on floor 1: the beast, and a damaged group 2.
  void Encounter(int group1 = kBeast, int group2 = 600) {
    game_->Encounter(3, 1) = 7;
    game_->Encounter(3, 2) = 1;
    game_->Encounter(3, 3) = static_cast<Integer>(group1);
    game_->Encounter(3, 4) = static_cast<Integer>(group2);
  }
  // Replacing battle_ each time discards any earlier battle, so state from a previous Start never
  // leaks into the next.
  bool Start(int number = 7) {
    battle_ = std::make_unique<Battle>(*game_, ui_);
    return battle_->Start(number);
  }
  // Slots 1 to 9 are scanned, the most a group can hold once its dice are clamped. A monster
  // counts as living when its BattleStatus is zero.
  int Living(int group) {
    int n = 0;
    for (int m = 1; m <= 9; ++m) n += battle_->Mon(group, m).BattleStatus == 0 ? 1 : 0;
    return n;
  }
};

// List 0 yields no encounter. A row whose first group is 600, off the monster table, and whose
// second is 0 yields none either. Neither case may say anything or leave BattleState set.
TEST_F(RoundTest, NothingIsMetWithoutAListOrWithARowOfNoRealMonster) {
  Member("アリス");
  EXPECT_FALSE(Start(0));
  Encounter(600, 0);
  EXPECT_FALSE(Start(7));
  EXPECT_TRUE(ui_.transcript.empty());
  EXPECT_EQ(game_->BattleState, 0);
}

// Group dice of a damaged record are held to 1..9 monsters, hit-point dice
// to at least one point; a monster number off the table is no group.
TEST_F(RoundTest, DamagedGroupDiceAreClamped) {
  Member("アリス");
  Encounter();
  // Each pair is a group-dice bonus and the group size it must give with zero dice: 40 is held to
  // 9, both 0 and -5 are raised to 1, and 3 stays 3.
  for (auto [bonus, size] : {std::pair{40, 9}, std::pair{0, 1}, std::pair{-5, 1}, std::pair{3, 3}}) {
    SCOPED_TRACE(bonus);
    game_->Monsters[kBeast].GroupDice = {0, 0, static_cast<Integer>(bonus)};
    // All-zero hit-point dice must still give each monster 1 HP, as the check on BattleHP below
    // shows.
    game_->Monsters[kBeast].HPDice = {0, 0, 0};
    Script({1, 4});  // identified, no surprise
    ASSERT_TRUE(Start());
    EXPECT_EQ(Living(1), size);
    EXPECT_EQ(battle_->Mon(1, 1).BattleHP, 1);
    EXPECT_EQ(battle_->GroupLines().size(), 1u);
    // The default second group, 600, lies off the table, so its first slot keeps MonsterNo 0 and
    // only one group line is shown.
    EXPECT_EQ(battle_->Mon(2, 1).MonsterNo, 0);
  }
  EXPECT_EQ(ui_.scenes.front(), 19);
  EXPECT_EQ(ui_.Said().front(), "モンスターが現れた");
}

TEST_F(RoundTest, GroupLineShowsNameAndCounts) {
  Member("アリス");
  Encounter();
  Script({2, 4});  // not identified
  ASSERT_TRUE(Start());
  // Without identification the group line shows "なにか" in place of the monster's name, padded to a
  // fixed width before the counts.
  EXPECT_EQ(battle_->GroupLines().at(0).text, "　１なにか" + std::string(16, ' ') + "２（２）");
  EXPECT_EQ(battle_->Caption(), "アリスはどうしますか？");
}

TEST_F(RoundTest, SurpriseRolls) {
  Member("アリス");
  Encounter();
  // With the first die identifying the monsters, a second die of 2 gives the party the first
  // strike and a second die of 1 gives it to the monsters.
  Script({1, 2});
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Said("パーティーの先制攻撃"));
  EXPECT_TRUE(battle_->PartyFirstStrike());
  // The first round is the party's alone.
  ASSERT_TRUE(battle_->Letter('P'));
  ASSERT_TRUE(battle_->Letter('G'));
  EXPECT_FALSE(Said("スライムの攻撃"));
  EXPECT_EQ(battle_->Phase(), BattlePhase::kCommands);

  // The transcript is cleared and new dice queued so the second Start's messages are judged on
  // their own. That Start's monster strike happens inside Start itself.
  ui_.transcript.clear();
  Script({1, 1});
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Said("モンスターの先制攻撃"));
  EXPECT_TRUE(Said("スライムの攻撃！！"));
  EXPECT_EQ(battle_->Phase(), BattlePhase::kCommands);
}

// An alignment-4 member meets friendly monsters and answers "0" to the question. The fight ends,
// the alignment becomes 1, and the player file is written to disk.
TEST_F(RoundTest, FriendlyMonstersLeftInPeaceMayTurnTheChaoticLawful) {
  Member("アリス").Alignment = 4;
  Encounter();
  Script({1, 3, 2});
  ui_.answers.push_back("0");
  ASSERT_TRUE(Start());
  EXPECT_EQ(ui_.transcript.at(1), "ask: 友好的な\nスライム\n戦いますか？");
  EXPECT_TRUE(battle_->Over());
  EXPECT_EQ(Hero(1).Alignment, 1);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QEL1.DAT"));
}

// A race-256 member of alignment 1 answers "-1" and attacks the friendly group. The race becomes
// 128 and the alignment 4, resistances 8 and 10 drop to 0 while 9 rises to 100, and the party
// still gets the first strike.
TEST_F(RoundTest, AnAngelWhoAttacksTheFriendlyMayFall) {
  Character& angel = Member("ミカ");
  angel.Race = 256;
  angel.Alignment = 1;
  angel.Resist[8] = angel.Resist[10] = 100;
  Encounter();
  Script({1, 3, 2});
  ui_.answers.push_back("-1");
  ASSERT_TRUE(Start());
  EXPECT_EQ(angel.Race, 128);
  EXPECT_EQ(angel.Alignment, 4);
  EXPECT_EQ(angel.Resist[8], 0);
  EXPECT_EQ(angel.Resist[9], 100);
  EXPECT_EQ(angel.Resist[10], 0);
  EXPECT_TRUE(Said("ミカは\n堕天しました"));
  EXPECT_TRUE(battle_->PartyFirstStrike());
}

// A group of kGiant with the beast: the same style of dice leaves the fight running with no party
// first strike.
TEST_F(RoundTest, StrongMonstersAreNeverFriendly) {
  Member("アリス");
  Encounter(kBeast, kGiant);
  Script({1, 1, 3});
  ASSERT_TRUE(Start());
  EXPECT_FALSE(battle_->Over());
  EXPECT_FALSE(battle_->PartyFirstStrike());
}

// An initiative above 50 still gets its turn.
TEST_F(RoundTest, PassesStartFromTheHighestInitiative) {
  Character& alice = Member("アリス");
  alice.Agility = 80;
  Battle& b = Fight();
  b.Action(1).action = kActFight;
  b.Action(1).target = 1;
  Script({70});
  // The scripted 70 is consumed by RollPartyInitiative, and ResolveRound must then still give
  // Alice her attack.
  b.RollPartyInitiative();
  b.ResolveRound();
  EXPECT_TRUE(Said("アリスの攻撃！！"));
}

// Both sides are set to initiative 10. Luck 5 lets Alice act first, while luck 4 lets the slime
// act first. rfind(..., 0) == 0 is a starts-with test on the first message.
TEST_F(RoundTest, LuckBreaksATieOfInitiative) {
  for (int luck : {5, 4}) {
    SCOPED_TRACE(luck);
    ui_.transcript.clear();
    game_->PartyCount = 0;
    Member("アリス").Luck = static_cast<Integer>(luck);
    battle_.reset();
    Battle& b = Fight();
    b.Action(1).action = kActFight;
    b.Action(1).target = 1;
    b.Action(1).initiative = 10;
    b.Mon(1, 1).Initiative = 10;
    b.ResolveRound();
    const auto said = ui_.Said();
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[0].rfind(luck == 5 ? "アリス" : "スライム", 0), 0u) << said[0];
  }
}

// With the same die of 20, fleeing the giant fails and PosX stays 5. Fleeing the beast ends the
// fight and moves the party back to PrevX, 4.
TEST_F(RoundTest, NoRunningFromAMonsterAboveLevel35) {
  for (auto [monster, escapes] : {std::pair{kGiant, false}, std::pair{kBeast, true}}) {
    SCOPED_TRACE(monster);
    ui_.transcript.clear();
    game_->PartyCount = 0;
    Member("アリス");
    game_->PosX = 5;
    game_->PrevX = 4;
    battle_.reset();
    Battle& b = Fight(1, monster);
    b.BeginCommands();
    Script({20});
    ASSERT_TRUE(b.Letter('R'));
    EXPECT_EQ(Said("逃げれない！！"), !escapes);
    EXPECT_EQ(b.Over(), escapes);
    EXPECT_EQ(game_->PosX, escapes ? 4 : 5);
  }
}

// Bob dies of poison at the end of the round. Alice is still alive, so the battle returns to
// commands rather than ending.
TEST_F(RoundTest, PoisonKillsAtTheEndOfTheRound) {
  Member("アリス");
  Character& bob = Member("ボブ");
  bob.Status = kStatusPoisoned;
  bob.HP = 1;
  Battle& b = Fight();
  b.ResolveRound();
  EXPECT_TRUE(Said("ボブは\n死んだ・・・"));
  EXPECT_NE(bob.Status & kStatusDead, 0);
  EXPECT_EQ(b.Phase(), BattlePhase::kCommands);
}

// When the sole member dies, string 1060 is said and scene 17 shown, the party is emptied, and the
// body is left on floor 1 at the party's position, 7 and 8. BattleState is cleared.
TEST_F(RoundTest, AWipedPartyLiesWhereItFellAndThePlayerGoesToTown) {
  Character& alice = Member("アリス");
  alice.Status = kStatusPoisoned;
  alice.HP = 1;
  game_->PosX = 7;
  game_->PosY = 8;
  Battle& b = Fight();
  b.ResolveRound();
  EXPECT_TRUE(b.Over());
  EXPECT_TRUE(Said(StringText(1060)));
  EXPECT_NE(std::find(ui_.scenes.begin(), ui_.scenes.end(), 17), ui_.scenes.end());
  EXPECT_EQ(game_->PartyCount, 0);
  EXPECT_EQ(alice.MazeFloor, 1);
  EXPECT_EQ(alice.MazeX, 7);
  EXPECT_EQ(alice.MazeY, 8);
  EXPECT_EQ(game_->BattleState, 0);
}

// Two members who cannot miss (hidden), one weak monster: the fight is won,
// the shares are paid and the player file holds them.
TEST_F(RoundTest, AWonFightSharesTheSpoilsAndSaves) {
  // The second pass points DataDir into a folder that does not exist, so saving fails. The spoils,
  // experience and marks must be the same in both passes; only the file and the failure message
  // differ.
  for (bool diskFails : {false, true}) {
    SCOPED_TRACE(diskFails);
    ui_.transcript.clear();
    game_->PartyCount = 0;
    game_->DataDir = diskFails ? dir_ / "no" / "such" / "folder" : dir_.Path();
    // Defeated is reset because the previous pass raised it to 1.
    game_->Monsters[kBeast].Defeated = 0;
    Member("アリス").Status = kStatusHiding;
    Member("ボブ").Status = kStatusHiding;
    battle_.reset();
    Battle& b = Fight(1, kBeast, 1, 1);
    b.BeginCommands();
    for (int member = 0; member < 2; ++member) {
      ASSERT_TRUE(b.Letter('A'));
      ASSERT_TRUE(b.ChooseGroupLine(0));
    }
    ASSERT_TRUE(b.Letter('G'));
    EXPECT_TRUE(Said("の不意打ち！"));
    EXPECT_TRUE(Said("モンスターを倒した\n経験値５０ＥＸＰ獲得"));
    EXPECT_TRUE(Said("パーティーはそれぞれ３０Ｇ手に入れた"));
    // Whether the beast left a chest is up to the dice; either way the
    // fight itself is over.
    EXPECT_TRUE(b.Over() || b.Phase() == BattlePhase::kChest);
    // BattleState holds the phase as an int, whether that is the chest phase or the end.
    EXPECT_EQ(game_->BattleState, static_cast<int>(b.Phase()));
    EXPECT_EQ(Hero(1).Gold, 30);
    EXPECT_EQ(Hero(2).Exp, 50);
    // Exactly one of the two members gains a mark from the fight.
    EXPECT_EQ(Hero(1).Marks + Hero(2).Marks, 1);
    EXPECT_EQ(game_->Monsters[kBeast].Defeated, 1);
    EXPECT_EQ(std::filesystem::exists(dir_ / "QEL1.DAT"), !diskFails);
    EXPECT_EQ(Said("データを保存できませんでした"), diskFails);
    // The save is removed so the next pass's exists check sees only its own write.
    std::filesystem::remove(dir_ / "QEL1.DAT");
  }
}

// InstallBattles hooks the host into the game, so StartEncounter on a floor whose one encounter is
// list 7 starts a battle there. A second call while BattleState is 1 must not start another, so
// the appearance message is said once.
TEST_F(RoundTest, TheMazeStartsFightsThroughTheHost) {
  Member("アリス");
  Encounter();
  game_->FloorEncounters[0] = 7;
  game_->FloorEncounterCount = 1;
  BattleHost host;
  InstallBattles(*game_, host);
  Script({1, 1, 4});
  game_->StartEncounter(*game_, ui_, 0);
  ASSERT_NE(host.Current(), nullptr);
  EXPECT_EQ(game_->BattleState, 1);
  game_->StartEncounter(*game_, ui_, 0);  // no fight inside a fight
  EXPECT_EQ(SaidCount("モンスターが現れた"), 1);
}

}  // namespace
}  // namespace quorvath::testing
