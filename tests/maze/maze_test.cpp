/*
 * Tests the maze rules against a party that MazeTest sets up as roster character 1 alone, party
 * number 3, standing on floor 1 at (5, 5) and facing 0. Each test adds the squares, events,
 * scripted dice rolls or roster entries it needs, drives a rule such as PartyMove, MazeKey,
 * SearchForCharacters, CheckInRock or Camp, and then reads back both the game and what the
 * recording UI captured: messages, scenes, places, arrows, HP texts and redraws. Rules that end an
 * expedition are checked through Saved(), which decodes the written file rather than the roster in
 * memory. Where a roll decides the outcome the dice are scripted, and ScriptLeft shows whether the
 * rule rolled at all.
 */
#include "maze/maze.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/string_table.h"
#include "maze/expedition.h"
#include "maze_fixture.h"

namespace quorvath {
namespace {

using testing::MazeFixture;

// StandAt has to run before AddMember, because AddMember copies the current floor and position
// into the character's maze fields.
class MazeTest : public MazeFixture {
 protected:
  MazeTest() {
    game_->CurrentPartyNo = 3;
    StandAt(1, 5, 5, 0);
    AddMember(1, "アリス");
  }
  // An event on the party's square (5, 5) that only speaks, whatever the
  // facing.
  void SpeakingSquare() {
    UseEvents("floor = 1\n[[event]]\nx = 5\ny = 5\nkind = \"text\"\ndo = [{ say = \"ここ\" }]\n");
  }
  // Counts every time the square's text has been said across the whole transcript, so each rerun
  // of the square adds one; the transcript is held in a local so both iterators come from the same
  // vector.
  int SquareEvents() const {
    const auto said = ui_.Said();
    return static_cast<int>(std::count(said.begin(), said.end(), "ここ"));
  }
};

// Floor 12's square (3, 7) gets walls 9 and doors 1. Encounter rows whose second field is 12
// belong to floor 12, so 401 and 402 are kept in table order and the 999 row goes to floor 11,
// which then counts one encounter. In both cases the expected tune is one below the floor number:
// 11 on floor 12 and 10 on floor 11.
TEST_F(MazeTest, LoadFloorCopiesTheFloorPicksItsTuneAndItsEncounters) {
  SetSquare(12, 3, 7, 9, 1);
  game_->Encounter(5, 1) = 401;
  game_->Encounter(5, 2) = 12;
  game_->Encounter(9, 1) = 402;
  game_->Encounter(9, 2) = 12;
  game_->Encounter(6, 1) = 999;
  game_->Encounter(6, 2) = 11;
  StandAt(12, 0, 0, 0);
  EXPECT_EQ(FloorWallsAt(*game_, 3, 7), 9);
  EXPECT_EQ(FloorDoorsAt(*game_, 3, 7), 1);
  EXPECT_EQ(FloorWallsAt(*game_, 7, 3), 0) << "x and y kept apart";
  EXPECT_EQ(game_->MazeMusicScene, 11);
  ASSERT_EQ(game_->FloorEncounterCount, 2);
  EXPECT_EQ(game_->FloorEncounters[0], 401);
  EXPECT_EQ(game_->FloorEncounters[1], 402);

  StandAt(11, 0, 0, 0);
  EXPECT_EQ(FloorWallsAt(*game_, 3, 7), 0);
  EXPECT_EQ(game_->MazeMusicScene, 10);
  EXPECT_EQ(game_->FloorEncounterCount, 1);

  StandAt(40, 0, 0, 0);  // no such floor: an empty copy, nothing read out of bounds
  EXPECT_EQ(game_->FloorEncounterCount, 0);
}

// The grid runs from 0 to 19 on each axis. Facing 0 lowers y, 1 raises x, 2 raises y and 3 lowers
// x, so a step off either edge lands on the opposite edge. PrevX and PrevY keep the square that
// was left, and a step never changes the facing.
TEST_F(MazeTest, StepsWrapAtEveryEdge) {
  struct Case {
    int x, y, facing, toX, toY;
  };
  const Case cases[] = {
      {19, 5, 1, 0, 5}, {0, 5, 3, 19, 5}, {5, 0, 0, 5, 19}, {5, 19, 2, 5, 0}, {5, 5, 1, 6, 5},
  };
  for (const Case& c : cases) {
    StandAt(1, c.x, c.y, c.facing);
    PartyMove(*game_, ui_, kMoveStep);
    EXPECT_EQ(game_->PosX, c.toX) << c.x << "," << c.y << " facing " << c.facing;
    EXPECT_EQ(game_->PosY, c.toY) << c.x << "," << c.y << " facing " << c.facing;
    EXPECT_EQ(game_->PrevX, c.x);
    EXPECT_EQ(game_->PrevY, c.y);
    EXPECT_EQ(game_->Facing, c.facing);
  }
}

// The facing side of the party's square decides: the arrow key stops at
// doors as at walls; Space and Enter pass doors, hidden ones too.
TEST_F(MazeTest, ArrowKeyBumpsDoorsSpaceAndEnterOpenThem) {
  struct Case {
    int walls, doors, key;
    bool moves;
  };
  // At facing 0 the value 1 marks the side being faced. Walls 14 and 2 lack that bit, so the party
  // walks through. A door bit without the wall bit (the hidden door) still stops the arrow key,
  // while Space and Enter pass whenever a door bit is set.
  const Case cases[] = {
      {0, 0, kKeyUp, true},     {1, 0, kKeyUp, false},    {1, 1, kKeyUp, false},   {0, 1, kKeyUp, false},
      {0, 0, kKeySpace, true},  {1, 0, kKeySpace, false}, {1, 1, kKeySpace, true}, {0, 1, kKeyEnter, true},
      {1, 0, kKeyEnter, false}, {14, 0, kKeyUp, true},    {2, 2, kKeyUp, true},
  };
  for (const Case& c : cases) {
    SetSquare(1, 5, 5, c.walls, c.doors);
    StandAt(1, 5, 5, 0);
    ui_.transcript.clear();
    // One roll is queued: a step uses it for the encounter check, and a bump leaves it unused.
    game_->dice.Script({1});
    MazeKey(*game_, ui_, c.key);
    const std::string label = "walls " + std::to_string(c.walls) + " doors " + std::to_string(c.doors) +
                              " key " + std::to_string(c.key);
    EXPECT_EQ(game_->PosY, c.moves ? 4 : 5) << label;
    EXPECT_EQ(game_->Facing, 0) << label;
    if (c.moves) {
      EXPECT_TRUE(ui_.Said().empty()) << label;
      EXPECT_EQ(game_->dice.ScriptLeft(), 0U) << label << ": a step rolls for an encounter";
    } else {
      EXPECT_EQ(ui_.Said(), std::vector<std::string>{"いてっ！"}) << label;
      EXPECT_EQ(game_->dice.ScriptLeft(), 1U) << label << ": a bump rolls nothing";
      // A bump leaves the queued roll behind, so the dice are rebuilt from the seed before the
      // next case queues its own roll.
      game_->dice = Dice(kSeed);
    }
  }
}

TEST_F(MazeTest, TurnsRunTheSquareAgainButNeitherPoisonNorRegenerate) {
  SpeakingSquare();
  Character& c = game_->Member(1);
  c.Status = kStatusPoisoned;
  c.HP = 5;
  struct Case {
    int key, facing, arrow;
  };
  // From facing 0, right gives 1, down turns about from 1 to 3, and left from 3 gives 2. Each turn
  // shows its own arrow and runs the square's event again.
  const Case cases[] = {{kKeyRight, 1, kMoveRight}, {kKeyDown, 3, kMoveAbout}, {kKeyLeft, 2, kMoveLeft}};
  int runs = 0;
  for (const Case& k : cases) {
    MazeKey(*game_, ui_, k.key);
    EXPECT_EQ(game_->Facing, k.facing) << k.key;
    EXPECT_EQ(ui_.arrows.back(), k.arrow) << k.key;
    EXPECT_EQ(SquareEvents(), ++runs) << k.key;
  }
  EXPECT_EQ(game_->PosX, 5);
  EXPECT_EQ(game_->PosY, 5);
  // Three turns while poisoned: HP is still 5 and no HP text is shown, because only steps apply
  // poison and regeneration.
  EXPECT_EQ(c.HP, 5);
  EXPECT_TRUE(ui_.hpTexts.empty());
  EXPECT_EQ(ui_.redraws, 3);
}

// One step: the poisoned member goes 4 to 3 even with Regen 2, the healer goes 19 plus 3 to 22
// past MaxHP 20, and the dead member stays at 0 with no text. Only positions 1 and 2 get HP texts,
// written in full-width digits with a minus or plus sign.
TEST_F(MazeTest, PoisonAndRegenerationOnEveryStep) {
  Character& poisoned = game_->Member(1);
  poisoned.Status = kStatusPoisoned;
  poisoned.HP = 4;
  poisoned.Regen = 2;  // poison wins
  Character& healer = AddMember(2, "ボルグ");
  healer.Regen = 3;
  healer.MaxHP = 20;
  healer.HP = 19;
  Character& dead = AddMember(3, "セシル");
  dead.Status = kStatusDead | kStatusPoisoned;
  dead.HP = 0;
  dead.Regen = 5;
  PartyMove(*game_, ui_, kMoveStep);
  EXPECT_EQ(poisoned.HP, 3);
  EXPECT_EQ(healer.HP, 22) << "regeneration is not capped at the maximum";
  EXPECT_EQ(dead.HP, 0);
  const std::vector<std::pair<int, std::string>> shown{{1, "３－"}, {2, "２２＋"}};
  EXPECT_EQ(ui_.hpTexts, shown);
  PartyMove(*game_, ui_, kMoveStep);
  EXPECT_EQ(healer.HP, 22) << "at the maximum nothing more comes";
}

// Both members at 1 HP die on the same step: the first death re-orders the
// party, and the second member must not be passed over.
TEST_F(MazeTest, PoisonKillsEveryMemberItReaches) {
  Character& a = game_->Member(1);
  a.Status = kStatusPoisoned;
  a.HP = 1;
  Character& b = AddMember(2, "ボルグ");
  b.Status = kStatusPoisoned;
  b.HP = 1;
  AddMember(4, "ダナエ");
  PartyMove(*game_, ui_, kMoveStep);
  // Both members at 1 HP die on the same step, and each gets the name plus text 1066. Character 4,
  // still alive, moves up to lead, so the party stays on floor 1.
  for (Character* c : {&a, &b}) {
    EXPECT_EQ(c->HP, 0);
    EXPECT_NE(c->Status & kStatusDead, 0);
  }
  const std::vector<std::string> said{"アリス" + StringText(1066), "ボルグ" + StringText(1066)};
  EXPECT_EQ(ui_.Said(), said);
  EXPECT_EQ(game_->Party[1], 4) << "the living lead the party";
  EXPECT_EQ(game_->Floor, 1) << "one member still stands";
}

// The step onto (5, 4) kills the only member before the event there runs. The wipe plays scenes 17
// and 2 and returns to the castle town. The saved character keeps the square where it fell and
// party 3, and its BattleAC is saved as AC 4 in place of the -1 it held.
TEST_F(MazeTest, APartyThatCannotStandIsWipedWhereItFell) {
  UseEvents("floor = 1\n[[event]]\nx = 5\ny = 4\nkind = \"text\"\ndo = [{ say = \"ここ\" }]\n");
  Character& a = game_->Member(1);
  a.Status = kStatusPoisoned;
  a.HP = 1;
  a.AC = 4;
  a.BattleAC = -1;
  PartyMove(*game_, ui_, kMoveStep);
  EXPECT_EQ(SquareEvents(), 0) << "the wipe comes before the square";
  EXPECT_EQ(ui_.Said().back(), StringText(1060));
  EXPECT_EQ(ui_.scenes, (std::vector<int>{17, 2}));
  EXPECT_EQ(ui_.places, (std::vector<Place>{Place::kCastleTown}));
  EXPECT_EQ(game_->Floor, -1);
  EXPECT_EQ(game_->PartyCount, 0);
  EXPECT_EQ(game_->CurrentPartyNo, 0);
  const auto saved = Saved();
  EXPECT_EQ(saved->Roster[1].MazeFloor, 1);
  EXPECT_EQ(saved->Roster[1].MazeX, 5);
  EXPECT_EQ(saved->Roster[1].MazeY, 4);
  EXPECT_EQ(saved->Roster[1].PartyNo, 3);
  EXPECT_EQ(saved->Roster[1].BattleAC, 4);
}

// The boss event on (5, 4) starts group 670 with tune 14 and leaves the queued 10 untouched. The
// next step uses that 10 to start random group 0 with FixedEncounter cleared and tune 12. A turn
// right with a queued 9 starts nothing more.
TEST_F(MazeTest, EventBattlesAndRandomEncountersGoThroughTheBattleHook) {
  std::vector<int> started;
  game_->StartEncounter = [&](Game&, Ui&, int group) { started.push_back(group); };
  UseEvents("floor = 1\n[[event]]\nx = 5\ny = 4\nkind = \"boss\"\ndo = [{ battle = 670, music = 14 }]\n");
  game_->dice.Script({10});
  PartyMove(*game_, ui_, kMoveStep);
  EXPECT_EQ(started, std::vector<int>{670});
  EXPECT_EQ(game_->FixedEncounter, 670);
  EXPECT_EQ(game_->BattleMusicScene, 14);
  EXPECT_EQ(game_->dice.ScriptLeft(), 1U) << "an event battle rolls no random encounter";

  PartyMove(*game_, ui_, kMoveStep);  // the scripted 10: one chance in fifty
  EXPECT_EQ(started, (std::vector<int>{670, 0}));
  EXPECT_EQ(game_->FixedEncounter, 0);
  EXPECT_EQ(game_->BattleMusicScene, 12);

  game_->dice.Script({9});
  PartyMove(*game_, ui_, kMoveRight);
  EXPECT_EQ(started.size(), 2U);

  // The facing stays 1, the value left by the earlier turn right.
  game_->BattleState = 2;  // a battle under way: the keys are dead
  MazeKey(*game_, ui_, kKeyRight);
  EXPECT_EQ(game_->Facing, 1);
}

// StartEncounter is never set here, so the rolls of 10 that began a battle in the test above now
// leave the floor, the battle state and the transcript unchanged.
TEST_F(MazeTest, WithoutHooksASquareStartsNothing) {
  game_->dice.Script({10, 10});
  PartyMove(*game_, ui_, kMoveStep);
  PartyMove(*game_, ui_, kMoveLeft);
  EXPECT_EQ(game_->Floor, 1);
  EXPECT_EQ(game_->BattleState, 0);
  EXPECT_TRUE(ui_.Said().empty());
}

TEST_F(MazeTest, StatusLineShowsEffectsAndTheCompass) {
  const std::string keys = "Ｅ)再編成　Ｉ）調べる　Ｓ）探す　Ｗ）ウィンドウ　Ｑ）冒険の中断　";
  struct Case {
    Long effects;
    int facing;
    std::string tail;
  };
  // Both 0x40 and 0x80 show the same 【保護】 tag. Only 0x100 adds a second line, with the compass
  // letter for the facing: 3 shows W and 1 shows E. Without 0x100 the facing does not appear at
  // all.
  const Case cases[] = {
      {0, 0, ""},
      {0x1 | 0x4 | 0x40, 0, "【識別】【浮遊】【保護】"},
      {0x80, 0, "【保護】"},
      {0x100, 3, "\n≪Ｗ≫"},
      {0x100 | 0x4, 1, "【浮遊】\n≪Ｅ≫"},
  };
  for (const Case& c : cases) {
    game_->PartyEffects = c.effects;
    game_->Facing = static_cast<Integer>(c.facing);
    EXPECT_EQ(MazeStatusLine(*game_), keys + c.tail) << c.effects;
  }
}

// Only characters on the party's floor and square are offered. Entry 12 is one square over and
// entry 13 is a floor down. The picker lines carry roster numbers as data, and picking 11 moves
// that character to party 3 as the last member.
TEST_F(MazeTest, SearchFindsOneCharacterLeftOnThisSquare) {
  auto leave = [&](int k, const char* name, int floor, int x, int y, int partyNo) {
    Character& c = game_->Roster[static_cast<std::size_t>(k)];
    c.Id = k;
    c.Name = name;
    c.MazeFloor = static_cast<Integer>(floor);
    c.MazeX = static_cast<Integer>(x);
    c.MazeY = static_cast<Integer>(y);
    c.PartyNo = static_cast<Integer>(partyNo);
  };
  leave(10, "エルク", 1, 5, 5, 7);
  leave(11, "フィン", 1, 5, 5, 8);
  leave(12, "ギル", 1, 6, 5, 7);  // next square
  leave(13, "ハル", 2, 5, 5, 7);  // another floor
  ui_.picks = {11};
  SearchForCharacters(*game_, ui_);
  ASSERT_EQ(ui_.pickers.size(), 1U);
  EXPECT_EQ(ui_.pickers[0].prompt, "見つかりました");
  ASSERT_EQ(ui_.pickers[0].lines.size(), 2U);
  EXPECT_EQ(ui_.pickers[0].lines[0].text, "エルク");
  EXPECT_EQ(ui_.pickers[0].lines[1].data, 11);
  ASSERT_EQ(game_->PartyCount, 2);
  EXPECT_EQ(game_->Party[2], 11) << "the new member comes last";
  EXPECT_EQ(game_->Roster[11].PartyNo, 3);
  EXPECT_EQ(game_->Roster[10].PartyNo, 7) << "one character per search";

  game_->PosX = 9;
  SearchForCharacters(*game_, ui_);
  EXPECT_EQ(ui_.Said().back(), "誰もいない");

  // Roster entries 23 to 26 join, taking the party from two members to six.
  for (int k = 3; k <= 6; ++k) AddMember(k + 20);
  game_->PosX = 5;
  SearchForCharacters(*game_, ui_);
  EXPECT_EQ(ui_.Said().back(), "これ以上パーティーを増やせません");
  EXPECT_EQ(ui_.pickers.size(), 1U) << "six members: the square is not even searched";
}

// 'Q' sends the party home while every member stays saved at (5, 5) on floor 1 as party 3. The
// party effects are cleared, and member 2 is saved with BattleAC equal to its AC of 6.
TEST_F(MazeTest, SuspendLeavesThePartyStandingAndGoesHome) {
  Character& b = AddMember(2);
  b.AC = 6;
  b.BattleAC = 1;
  game_->PartyEffects = 0x100;
  MazeKey(*game_, ui_, 'Q');
  EXPECT_EQ(game_->Floor, -1);
  EXPECT_EQ(game_->PartyCount, 0);
  EXPECT_EQ(game_->CurrentPartyNo, 0);
  EXPECT_EQ(game_->PartyEffects, 0);
  EXPECT_EQ(ui_.places.back(), Place::kCastleTown);
  const auto saved = Saved();
  for (int k : {1, 2}) {
    EXPECT_EQ(saved->Roster[k].MazeFloor, 1) << k;
    EXPECT_EQ(saved->Roster[k].MazeX, 5) << k;
    EXPECT_EQ(saved->Roster[k].MazeY, 5) << k;
    EXPECT_EQ(saved->Roster[k].PartyNo, 3) << k;
  }
  EXPECT_EQ(saved->Roster[2].BattleAC, 6);
}

TEST_F(MazeTest, CheckInRock) {
  using Texts = std::vector<std::string>;
  struct Case {
    const char* what;
    int floor, x, y, walls, doors;
    bool destroyed, erased;
    Texts said;
  };
  const Case cases[] = {
      {"an open square", 3, 4, 4, 0, 0, false, false, {}},
      {"walled round with a door", 3, 4, 4, 15, 8, false, false, {}},
      {"solid rock", 3, 4, 4, 15, 0, true, true, {"石の中にいる\n"}},
      {"off the floor", 3, 20, 4, 0, 0, true, true, {"石の中にいる\n"}},
      {"below the deepest floor", 16, 4, 4, 0, 0, true, true, {"石の中にいる\n"}},
      {"the castle moat", 0, 4, 4, 0, 0, true, false, {StringText(3016)}},
      {"mid-air", -1, 4, 4, 0, 0, true, false, {StringText(3015)}},
  };
  // Each case starts from a new Game and a reset UI, so one destroyed party cannot leak into the
  // next case.
  for (const Case& c : cases) {
    game_ = std::make_unique<Game>();
    game_->DataDir = dir_.Path();
    ui_.Reset();
    // Floors 0 to 15 have layouts. Any other floor loads floor 5 and then overwrites Floor, so
    // CheckInRock sees the odd floor number while a layout is still loaded.
    const bool real = c.floor >= 0 && c.floor <= 15;
    if (real) SetSquare(c.floor, 4, 4, c.walls, c.doors);
    StandAt(real ? c.floor : 5, c.x, c.y, 0);
    game_->Floor = static_cast<Integer>(c.floor);
    AddMember(7).AC = 2;
    const bool destroyed = CheckInRock(*game_, ui_);
    EXPECT_EQ(destroyed, c.destroyed) << c.what;
    EXPECT_EQ(ui_.Said(), c.said) << c.what;
    if (!destroyed) continue;
    EXPECT_EQ(game_->PartyCount, 0) << c.what;
    const auto saved = Saved();
    const Character& c7 = saved->Roster[7];
    // Rock, off-grid squares and floor 16 erase the character. The moat (floor 0) and mid-air
    // (floor -1) instead leave it dead at MazeFloor 0, with BattleAC restored from AC 2.
    if (c.erased) {
      EXPECT_EQ(c7.Id, 0) << c.what;
    } else {
      EXPECT_EQ(c7.Status, kStatusDead) << c.what;
      EXPECT_EQ(c7.MazeFloor, 0) << c.what;
      EXPECT_EQ(c7.BattleAC, 2) << c.what;
    }
    // The wipe that follows finds nobody left to place, and the blank
    // template of an empty slot stays blank.
    PartyWiped(*game_, ui_);
    // Roster entry 0 is the blank template.
    EXPECT_EQ(game_->Roster[0].MazeFloor, 0) << c.what;
    EXPECT_EQ(game_->Roster[0].MazeX, 0) << c.what;
  }
}

// 'I' with member 1 chosen shows that member's status under scene 18, then goes back to the
// floor's tune 11 and redraws. Backing out with -1 shows nothing, and '2' does nothing until a
// second member exists.
TEST_F(MazeTest, CampOpensTheStatusWindowAndComesBackToTheMaze) {
  game_->MazeMusicScene = 11;
  ui_.members = {1};
  MazeKey(*game_, ui_, 'I');
  EXPECT_EQ(ui_.statusShown, 1);
  EXPECT_EQ(game_->CurChar, 1);
  EXPECT_EQ(ui_.scenes, (std::vector<int>{18, 11}));
  EXPECT_EQ(ui_.transcript.back(), "redraw");

  ui_.members = {-1};  // backed out of the party panel
  MazeKey(*game_, ui_, 'I');
  MazeKey(*game_, ui_, '2');  // nobody is member 2
  EXPECT_EQ(ui_.statusShown, 1);
  AddMember(2);
  MazeKey(*game_, ui_, '2');
  EXPECT_EQ(ui_.statusShown, 2);
  EXPECT_EQ(game_->CurChar, 2);
}

// The UI moves the party into solid rock on floor 2 at (9, 9) while the status window is open.
// Camp then finds the party in rock: character 1 is erased, the wipe text follows, and the party
// is back in town.
TEST_F(MazeTest, CampThatLeavesThePartyInRockEndsTheExpedition) {
  SetSquare(2, 9, 9, 15);
  struct Teleporting : testing::MazeUi {
    Game* game = nullptr;
    void ShowStatus(int context) override {
      MazeUi::ShowStatus(context);
      game->Floor = 2;
      game->PosX = game->PosY = 9;
      LoadFloor(*game);
    }
  } ui;
  ui.game = game_.get();
  Camp(*game_, ui, 1);
  EXPECT_EQ(ui.Said().front(), "石の中にいる\n");
  EXPECT_EQ(ui.Said().back(), StringText(1060));
  EXPECT_EQ(game_->Floor, -1);
  EXPECT_EQ(game_->Roster[1].Id, 0);
}

}  // namespace
}  // namespace quorvath
