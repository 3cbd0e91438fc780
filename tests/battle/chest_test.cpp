/*
 * Carries a fight through to its end and checks what victory brings: experience and gold shared
 * among the able, whether a chest appears, and event battles passing to the aftermath hook or to a
 * chained fight started by a BattleHost. It also covers each chest command (inspect, disarm,
 * spell, open, leave) and the floor trap. ChestTest names every trap entry and makes its kind
 * equal to its index. MakeChest builds a level-5 chest directly, while Win drives a whole battle
 * through its command letters and scripts the victory's own dice from the scene callback.
 * ui_.members and ui_.answers script who acts and what is typed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "battle/battle_host.h"
#include "battle/chest.h"
#include "battle_fixture.h"
#include "core/classes.h"
#include "maze/floor_trap.h"
#include "maze/maze.h"

namespace quorvath::testing {
namespace {

class ChestTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // Kind equals entry, so MakeChest(n) springs trap kind n.
    for (int entry = 1; entry <= 20; ++entry) {
      ChestTrap& t = game_->ChestTraps[static_cast<std::size_t>(entry)];
      t.TrapKind = static_cast<Integer>(entry);
      t.TrapName = "ワナ" + std::to_string(entry);
    }
    // Names the tests type or expect to read back as labels.
    game_->ChestTraps[3].TrapName = "クラヤミ";
    game_->ChestTraps[9].TrapName = "ドクガス";
    game_->Items[kSword].ItemLevel = 3;
    // Only the sword fits a level-5 chest, so every treasure draw in these tests yields the sword.
    game_->Items[kBow].ItemLevel = 9;  // above the chests made here
  }

  // A chest of level 5 holding trap entry `entry` (its kind is the entry).
  Chest MakeChest(int entry, bool eventBattle = false) {
    ChestContents contents;
    contents.trap = game_->ChestTraps[static_cast<std::size_t>(entry)];
    contents.chestLevel = 5;
    contents.treasureLevel = 5;
    return Chest(*game_, ui_, contents, eventBattle);
  }

  // Wins a fight against one beast with every able member ambushing it.
  // The dice of the victory itself (the chest's d3, the trap's entry) are
  // `afterVictory`, scripted the moment the victory tune starts.
  Battle& Win(std::initializer_list<Long> afterVictory) {
    // The fight's own rolls come from the seed; only the dice rolled from the victory scene onward
    // are fixed.
    ui_.onScene = [this, afterVictory](int scene) {
      if (scene == kSceneVictory) game_->dice.Script(afterVictory);
    };
    int able = 0;
    for (int i = 1; i <= game_->PartyCount; ++i) {
      Character& c = Hero(game_->Party[static_cast<std::size_t>(i)]);
      // Dead, paralysed or otherwise disabled members get no command, so they are neither hidden
      // nor counted.
      if ((c.Status & kStatusOutOfAction) == 0) {
        c.Status = kStatusHiding;
        ++able;
      }
    }
    // 1 HP, so a single ambush ends the fight.
    Battle& b = Fight(1, kBeast, 1, 1);
    b.BeginCommands();
    for (int member = 0; member < able; ++member) {
      EXPECT_TRUE(b.Letter('A'));
      EXPECT_TRUE(b.ChooseGroupLine(0));
    }
    EXPECT_TRUE(b.Letter('G'));
    // Cleared so that no later victory scene in the test queues dice again.
    ui_.onScene = nullptr;
    return b;
  }
};

TEST_F(ChestTest, VictorySharesAmongTheAbleAndMayLeaveAChest) {
  Member("アリス");
  Member("ボブ");
  Member("キャロル").Status = kStatusDead;
  Member("デイブ").Status = kStatusParalysed;
  game_->Monsters[kBeast].MonLevel = 7;
  // A d3 of 1 brings a chest, and 9 picks trap entry 9.
  Battle& b = Win({1, 9});
  // 100 experience over the two able members is 50 each.
  EXPECT_TRUE(Said("モンスターを倒した\n経験値５０ＥＸＰ獲得"));
  EXPECT_TRUE(Said("パーティーはそれぞれ３０Ｇ手に入れた"));
  // 60 gold splits as 30 each; the dead and the paralysed get nothing.
  EXPECT_EQ(Hero(1).Gold + Hero(2).Gold, 60);
  EXPECT_EQ(Hero(1).Exp, 50);
  EXPECT_EQ(Hero(3).Gold + Hero(4).Gold + Hero(3).Exp + Hero(4).Exp, 0);
  EXPECT_EQ(game_->Monsters[kBeast].Defeated, 1);
  EXPECT_TRUE(Said("モンスターは宝箱を持っていた"));
  ASSERT_EQ(b.Phase(), BattlePhase::kChest);
  EXPECT_EQ(game_->BattleState, 3);
  ASSERT_NE(b.CurrentChest(), nullptr);
  EXPECT_EQ(b.CurrentChest()->Contents().chestLevel, 8);  // the level 7 beast, plus one
  EXPECT_EQ(b.CurrentChest()->Contents().trap.TrapName.Utf8(), "ドクガス");
  EXPECT_EQ(b.CurrentChest()->Lines().front().text, "I)調べる");
  // The spoils are on disk before the chest is touched.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QEL1.DAT"));

  // Leaving ends the battle, drops BattleState back to 0 and returns to the maze's scene.
  b.ChestCommand(kChestLeave);
  EXPECT_TRUE(b.Over());
  EXPECT_EQ(game_->BattleState, 0);
  EXPECT_EQ(ui_.scenes.back(), game_->MazeMusicScene);
}

TEST_F(ChestTest, NoChestOnTwoInThreeOrWhenNothingWasKilled) {
  Member("アリス");
  // A d3 of 2 means no chest, so the battle is over at once.
  Battle& won = Win({2});
  EXPECT_TRUE(won.Over());
  EXPECT_FALSE(Said("宝箱"));

  // A beast that ran: no experience, no gold, no chest even on a d3 of 1.
  battle_.reset();
  ui_.transcript.clear();
  Hero(1).Gold = Hero(1).Exp = 0;
  game_->Monsters[kBeast].Defeated = 0;
  Battle& b = Fight(1, kBeast, 1, 50);
  // The only monster runs, so the round ends in a victory with nothing killed.
  b.MonsterFlees(1, 1);
  ui_.onScene = [this](int scene) {
    // The d3 of 1 is still consumed (teardown would flag it otherwise), yet no chest follows.
    if (scene == kSceneVictory) Script({1});
  };
  b.ResolveRound();
  EXPECT_TRUE(Said("モンスターを倒した\n経験値０ＥＸＰ獲得"));
  EXPECT_EQ(Hero(1).Gold, 0);
  EXPECT_EQ(game_->Monsters[kBeast].Defeated, 0);
  EXPECT_TRUE(b.Over());
  EXPECT_FALSE(Said("宝箱"));
}

TEST_F(ChestTest, AnEventBattleHandsOverToItsAftermath) {
  Member("アリス");
  // A nonzero FixedEncounter marks the fight as an event battle.
  game_->FixedEncounter = 5;
  int asked = 0;
  int next = 0;
  game_->BossAftermath = [&](Game&, Ui&) {
    ++asked;
    return 42;
  };
  game_->StartEncounter = [&](Game&, Ui&, int group) { next = group; };
  // Entry 8 is the teleporter.
  Battle& b = Win({1, 8});
  ASSERT_EQ(b.Phase(), BattlePhase::kChest);
  // The teleporter after an event battle only shows its line.
  const Integer x = game_->PosX;
  // Member 1 is picked to open the chest.
  ui_.members = {1};
  b.ChestCommand(kChestOpen);
  EXPECT_TRUE(Said("おおっと　テレポーター"));
  EXPECT_EQ(game_->PosX, x);
  EXPECT_EQ(asked, 1);
  // The value the aftermath hook returns reaches StartEncounter.
  EXPECT_EQ(next, 42);

  // Left empty, the hook means the story goes on in the maze.
  battle_.reset();
  game_->BossAftermath = nullptr;
  next = 0;
  // A d3 of 2: with no chest, the battle ends straight away.
  Battle& again = Win({2});
  EXPECT_TRUE(again.Over());
  EXPECT_EQ(next, 0);
}

TEST_F(ChestTest, AChainedFightStartsFromTheHostWithoutLosingTheOldOne) {
  Member("アリス");
  // Gives encounter 9 a table entry and the beast to field.
  game_->EncounterTable[static_cast<std::size_t>(1 + kEncounterRows)] = 9;
  game_->Encounter(1, 3) = kBeast;
  BattleHost host;
  // The host now starts the next fight when the aftermath returns 9.
  InstallBattles(*game_, host);
  game_->FixedEncounter = 9;
  game_->BossAftermath = [](Game&, Ui&) { return 9; };
  battle_ = std::make_unique<Battle>(*game_, ui_);
  Battle& b = Win({2});
  EXPECT_TRUE(b.Over());
  ASSERT_NE(host.Current(), nullptr);
  // The old Battle has finished, while the new one held by the host is still running.
  EXPECT_FALSE(host.Current()->Over());
  EXPECT_EQ(SaidCount("モンスターが現れた"), 1);
}

TEST_F(ChestTest, InspectingShowsANameOnceAndMaySpringTheTrap) {
  struct Case {
    const char* what;
    Integer classBit;
    std::vector<Long> dice;  // agility roll, then the spring die
    const char* label;       // "" when the trap sprang
  };
  // The first die is the agility roll. A guess rolls a second die and, after it, the entry whose
  // name is shown, so the fighter's guess of 3 is right and the bard's 9 is wrong. A spring runs
  // the darkness trap on the remaining dice.
  const std::vector<Case> cases = {
      {"a thief reads the chest", kClassThief, {2}, "クラヤミ"},
      {"a bard's 1 guesses", kClassBard, {1, 2, 9}, "ドクガス"},
      {"a thief's 1 and a d50 of 1 spring it", kClassThief, {1, 1, 3, 99, 5, 2}, ""},
      {"a ninja needs 3", kClassNinja, {3}, "クラヤミ"},
      {"a ninja's 2 and a d20 of 1", kClassNinja, {2, 1, 3, 99, 5, 2}, ""},
      {"a fighter needs 17", kClassFighter, {17}, "クラヤミ"},
      {"a fighter's 16 and a d8 of 2 guesses", kClassFighter, {16, 2, 3}, "クラヤミ"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    game_->PartyCount = 0;
    ui_.transcript.clear();
    // Agility 18 sets the bar for the first die in every case.
    Member("アリス", tc.classBit).Agility = 18;
    Chest chest = MakeChest(3);
    for (const Long r : tc.dice) Script({r});
    ui_.members = {1};
    chest.Choose(kChestInspect);
    // Checked here as well as at teardown, so the trace names the case that rolled too few dice.
    EXPECT_EQ(game_->dice.ScriptLeft(), 0u);
    EXPECT_EQ(chest.Label(), tc.label);
    // An empty label means the trap went off and the chest closed.
    EXPECT_EQ(chest.Closed(), *tc.label == '\0');
    if (chest.Closed()) {
      EXPECT_TRUE(Said("罠に引っかかった！"));
      EXPECT_TRUE(Said("暗闇が襲ってきたっ"));
      continue;
    }
    EXPECT_EQ(chest.Lines().size(), 4u);
    EXPECT_EQ(chest.Lines().front().data, kChestSpell);
    // The name is on show: the list waits; then inspecting is gone for good.
    chest.Choose(kChestOpen);
    EXPECT_FALSE(chest.Closed());
    // Without this tick the chest would still be showing the name.
    chest.TimerTick();
    chest.Choose(kChestInspect);
    EXPECT_EQ(chest.Label(), "");
  }
}

TEST_F(ChestTest, DisarmingWantsTheTrapsNameHoweverItIsTyped) {
  struct Case {
    const char* what;
    std::string typed;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"as written", "クラヤミ", true},
      {"hiragana", "くらやみ", true},
      {"half-width katakana", "ｸﾗﾔﾐ", true},
      {"a letter off", "クラヤメ", false},
      {"10,000 characters", std::string(10000, 'x'), false},
      {"control characters", "クラ\tヤミ\x1b", false},
      {"what the data file cannot store", "クラヤミ😀", false},
      {"lower case against upper", "ｘ", false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    game_->PartyCount = 0;
    ui_.transcript.clear();
    Member("アリス", kClassThief);
    Chest chest = MakeChest(3);
    ui_.members = {1};
    ui_.answers = {tc.typed};
    // A match rolls w = 2 (below agility + level) and the single draw; a
    // miss springs the darkness (d100, luck) and then the draw.
    if (tc.matches) {
      Script({2, 1, 1});
    } else {
      Script({99, 12, 1, 1});
    }
    chest.Choose(kChestDisarm);
    // Success and a sprung trap both close the chest.
    EXPECT_TRUE(chest.Closed());
    EXPECT_EQ(Said("罠を外した"), tc.matches);
    EXPECT_EQ(Said("罠に引っかかった！"), !tc.matches);
    // The treasure follows whether the trap was removed or sprang.
    EXPECT_TRUE(Said("アリスは\nロングソードを手に入れた"));
  }
}

TEST_F(ChestTest, DisarmingRollsAgainstAgilityLevelAndLuck) {
  struct Case {
    const char* what;
    Integer classBit;
    std::vector<Long> dice;
    const char* said;
    bool closed;
  };
  // A die of 13 fails because it is not below agility 12 plus level 1. A fighter must then beat
  // luck 12 with a second die: 13 succeeds and 12 springs the trap.
  const std::vector<Case> cases = {
      {"a roll of 1 springs it", kClassThief, {1, 99, 12, 1, 1}, "罠に引っかかった！", true},
      {"too high a roll fails", kClassThief, {13}, "罠を外すことができなかった", false},
      {"a fighter needs luck 13", kClassFighter, {2, 13, 1, 1}, "罠を外した", true},
      {"a fighter's luck 12 springs it", kClassFighter, {2, 12, 99, 12, 1, 1}, "罠に引っかかった！", true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    game_->PartyCount = 0;
    ui_.transcript.clear();
    Member("アリス", tc.classBit);  // agility 12 + level 1
    Chest chest = MakeChest(3);
    ui_.members = {1};
    ui_.answers = {"クラヤミ"};
    for (const Long r : tc.dice) Script({r});
    chest.Choose(kChestDisarm);
    EXPECT_TRUE(Said(tc.said));
    // A plain failure leaves the chest open for another attempt.
    EXPECT_EQ(chest.Closed(), tc.closed);
  }
}

TEST_F(ChestTest, BackingOutIsNoAttemptAndTheDisabledCannotTry) {
  Member("アリス", kClassThief);
  Member("ボブ").Status = kStatusStoned;
  Chest chest = MakeChest(20);
  // Member 1 twice for disarming, then nobody (-1) and the stoned Bob for opening.
  ui_.members = {1, 1, -1, 2};
  ui_.answers = {"", "\x1b"};
  // An empty answer counts as no attempt: no dice, no trap, chest still open.
  chest.Choose(kChestDisarm);  // nothing typed
  EXPECT_FALSE(chest.Closed());
  EXPECT_FALSE(Said("罠に引っかかった！"));
  // The dice of the sprung trap and of the draw that follows.
  Script({99, 12, 1, 1});
  chest.Choose(kChestDisarm);  // a stray key is a wrong name
  EXPECT_TRUE(chest.Closed());

  Chest other = MakeChest(20);
  ui_.transcript.clear();
  other.Choose(kChestOpen);  // nobody picked
  other.Choose(kChestOpen);  // the stoned cannot
  // Picking nobody says nothing; the stoned member gets the single refusal.
  EXPECT_EQ(ui_.Said(), std::vector<std::string>{"無理だ"});
  EXPECT_FALSE(other.Closed());
}

TEST_F(ChestTest, TheChestSpellCostsAPointAndSometimesLies) {
  MakeSpell(40, "DISBA", 1, 2, 18, 0);
  Character& c = Member("アリス", kClassCleric);
  Chest chest = MakeChest(3);
  ui_.members = {1, 1, 1};
  // Member 1 has no points at level 2, so nothing is spent and the chest stays as it was.
  chest.Choose(kChestSpell);
  EXPECT_EQ(Last(), "唱える力がありません");
  c.Known(1, 2, 1) = 1;
  c.Points(1, 2) = 2;
  // A die of 5 shows the true name.
  Script({5});
  chest.Choose(kChestSpell);
  EXPECT_EQ(chest.Label(), "クラヤミ");
  EXPECT_EQ(c.Points(1, 2), 1);
  // Spending the point is saved at once.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QEL1.DAT"));
  chest.TimerTick();
  // A 1 followed by 9 shows the name of entry 9 instead of the real trap.
  Script({1, 9});
  chest.Choose(kChestSpell);
  EXPECT_EQ(chest.Label(), "ドクガス");
  EXPECT_EQ(c.Points(1, 2), 0);
}

TEST_F(ChestTest, OpeningSpringsTheTrapThenHandsOutTheTreasure) {
  // fill covers every slot, so Alice can receive nothing.
  Member("アリス").ItemId.fill(kWand);  // a full pack
  Character& bob = Member("ボブ");
  bob.ItemId[1] = kWand;
  Chest chest = MakeChest(4);
  ui_.members = {1};
  // The weight (two luck rolls), then three draws, all of the one candidate.
  Script({12, 3, 3, 1, 1, 1});
  // Alice opens, but the treasure goes to Bob's free slots 2 to 4.
  chest.Choose(kChestOpen);
  EXPECT_TRUE(chest.Closed());
  // The weight trap leaves Alice at 100 and halves Bob to 50.
  EXPECT_EQ(Hero(1).HP, 100);
  EXPECT_EQ(bob.HP, 50);
  for (std::size_t s = 2; s <= 4; ++s) {
    EXPECT_EQ(bob.ItemId[s], kSword);
    EXPECT_EQ(bob.ItemState[s], 0x20);  // unidentified, usable
  }
  // Each item handed out counts once in Obtained.
  EXPECT_EQ(game_->Items[kSword].Obtained, 3);
  EXPECT_EQ(SaidCount("ボブは\nロングソードを手に入れた"), 3);
  EXPECT_FALSE(Said("いっぱい"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QEL1.DAT"));

  // Every pack full: the trap still runs, then the treasure is lost.
  bob.ItemId.fill(kWand);
  ui_.transcript.clear();
  Chest full = MakeChest(4);
  ui_.members = {2};
  // Treasure that no pack can hold is not counted, so Obtained stays at 3.
  Script({12, 12, 2, 1, 1});
  full.Choose(kChestOpen);
  EXPECT_EQ(ui_.Said().back(), "パーティーの持ち物はいっぱいだった");
  EXPECT_TRUE(Said("うぐぅ、体が重い・・・"));
  EXPECT_EQ(game_->Items[kSword].Obtained, 3);
}

TEST_F(ChestTest, ATrapThatKillsEveryoneEndsTheExpedition) {
  Member("アリス");
  Chest chest = MakeChest(11);
  ui_.members = {1};
  // Requiem: a d100 of 99 and a 3 kill the only member.
  Script({99, 3});
  chest.Choose(kChestOpen);
  EXPECT_TRUE(chest.Closed());
  EXPECT_TRUE(chest.Wiped());
  EXPECT_EQ(game_->BattleState, 0);
  EXPECT_NE(std::find(ui_.scenes.begin(), ui_.scenes.end(), kSceneWiped), ui_.scenes.end());
  // A wiped party ends with Floor set to -1.
  EXPECT_EQ(game_->Floor, -1);
}

TEST_F(ChestTest, ATeleportIntoRockIsTheTeleportersRisk) {
  Member("アリス");
  game_->Floor = 2;
  // The rock cell at x 5, y 7: 5 + 21 * 7 = 152.
  game_->FloorWalls[static_cast<std::size_t>(5 + 21 * 7)] = kAllSides;
  Chest chest = MakeChest(8);
  ui_.members = {1};
  // The teleporter's dice are x, y and facing, so it lands inside that rock.
  Script({5, 7, 1});
  chest.Choose(kChestOpen);
  EXPECT_TRUE(Said("石の中にいる"));
  EXPECT_TRUE(chest.Wiped());
  // Everyone is lost, leaving the party empty.
  EXPECT_EQ(game_->PartyCount, 0);
}

TEST_F(ChestTest, AFailedSaveLeavesTheChestShut) {
  Member("アリス");
  // A folder that does not exist, so saving fails.
  game_->DataDir = dir_ / "no" / "such" / "folder";
  Chest chest = MakeChest(4);
  ui_.members = {1};
  // The dice are still rolled, but nothing they decide is applied: HP, pack and Obtained stay
  // untouched.
  Script({3, 1, 1});
  chest.Choose(kChestOpen);
  EXPECT_FALSE(chest.Closed());
  EXPECT_EQ(Hero(1).HP, 100);
  EXPECT_EQ(Hero(1).ItemId[1], 0);
  EXPECT_EQ(game_->Items[kSword].Obtained, 0);
  EXPECT_TRUE(Said("データを保存できませんでした"));
}

TEST_F(ChestTest, TrapSquaresHurtByLuckAndNeverTheFloating) {
  Member("アリス").Luck = 1;
  Character& bob = Member("ボブ");
  bob.Luck = 15;
  bob.HP = 30;
  Member("キャロル").Status = kStatusDead;
  game_->PartyEffects = kEffectLevitation;
  FloorTrap(*game_, ui_);
  // Levitation skips all dice and damage; there is only the floating line.
  EXPECT_EQ(ui_.Said(), std::vector<std::string>{"トラップの上に浮かんでいる"});
  game_->PartyEffects = 0;
  ui_.transcript.clear();
  // Alice's 20 leaves her untouched, while Bob's 14 against luck 15 lets the 40 through. Carol is
  // dead and rolls nothing.
  Script({20, 14, 40});
  FloorTrap(*game_, ui_);
  EXPECT_EQ(Hero(1).HP, 100);
  // 30 HP minus 40 stops at 0, and he dies.
  EXPECT_EQ(bob.HP, 0);
  EXPECT_EQ(bob.Status, kStatusDead);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"トラップだ！", "アリスは\nダメージを受けなかった",
                                                  "ボブは\nダメージを受けた", "ボブは\n死んだ・・・"}));
}

}  // namespace
}  // namespace quorvath::testing
