/*
 * Tests spells cast outside battle. CastCampSpell looks up a typed name in the game's spell list,
 * checks that the caster knows the spell and has points left, and applies its effect. It returns a
 * CampCast that tells the caller whether to stay, leave the maze or go to appraisal, along with
 * any title and text to show. The fixture fills the spell list from a shelf of named effects,
 * places a three-member party on floor 3 at 5,6 with facing 1, and gives the first hero one known
 * slot holding 4 points. Scripted dice and queued UI answers drive each cast; the teleport tests
 * cover coordinate offsets, rock checks and refused targets, and the last tests run the same casts
 * through the camp StatusScreen.
 */
#include "status/camp_magic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/string_table.h"
#include "maze/maze.h"
#include "status/status_screen.h"
#include "status_fixture.h"

namespace quorvath {
namespace {

using testing::StatusFixture;

// The spell shelf: every camp effect under a name of its own.
struct ShelfSpell {
  const char* name;
  int code;
  std::array<Integer, 3> dice;
  // Flags default to 2. FIRE alone takes 1 and is refused at camp with the same reply as an
  // unknown name.
  int flags = 2;
};
// Entry i becomes spell i + 1, so HEAL is spell 1, JUMP is spell 13 and SEEK is spell 18. The code
// is the effect type, not the spell number.
constexpr ShelfSpell kShelf[] = {
    {"HEAL", 7, {1, 8, 0}},    {"SHIELD", 5, {2, 0, 0}}, {"STRONG", 5, {5, 0, 0}}, {"WHERE", 3, {}},
    {"FLOAT", 6, {}},          {"RAISE", 1, {}},         {"REVIVE", 9, {}},        {"UNPARA", 10, {}},
    {"IDENT", 11, {}},         {"HOME", 14, {}},         {"CURE", 15, {}},         {"UNPOISON", 20, {}},
    {"JUMP", 21, {}},          {"APPR", 22, {}},         {"COMPASS", 26, {}},      {"ALLHEAL", 29, {0, 0, 7}},
    {"FIRE", 2, {1, 6, 0}, 1}, {"SEEK", 8, {}},
};

class CampMagicTest : public StatusFixture {
 protected:
  void SetUp() override {
    StatusFixture::SetUp();
    for (std::size_t i = 0; i < std::size(kShelf); ++i) {
      Spell& s = game_->Spells[i + 1];
      s.SpellNo = static_cast<Integer>(i + 1);
      s.Name = kShelf[i].name;
      s.EffectType = static_cast<Integer>(kShelf[i].code);
      s.SpellFlags = static_cast<Integer>(kShelf[i].flags);
      s.EffectDice = kShelf[i].dice;
      // Every shelf spell sits in school 1, level 2, slot 1, so the single known flag and the
      // point pool set below cover all of them.
      s.School = 1;
      s.SpellLevel = 2;
      s.KnowSlot = 1;
    }
    game_->Floor = 3;
    game_->PosX = 5;
    game_->PosY = 6;
    game_->Facing = 1;
    game_->CurrentPartyNo = 1;
    for (int k = 1; k <= 3; ++k) {
      Character& c = Hero(k);
      c.MazeFloor = 3;
      c.MazeX = 5;
      c.MazeY = 6;
      c.PartyNo = 1;
      c.Gold = 100 * k;
    }
    Hero().Known(1, 2, 1) = 1;
    Hero().Points(1, 2) = 4;
  }

  // A fresh game, set up again, for each row of a table.
  void Reset() {
    // The game and the UI log are both replaced before SetUp runs again, so no state from an
    // earlier table row carries over.
    game_ = std::make_unique<Game>();
    ui_.Reset();
    SetUp();
  }
  // The caster's pool for school 1, level 2. Every point-paid cast from the shelf draws on it.
  Integer Points() { return Hero().Points(1, 2); }
  CampCast Cast(const char* name) { return CastCampSpell(*game_, ui_, name, true); }
  std::string LastSaid() {
    const auto said = ui_.Said();
    return said.empty() ? std::string() : said.back();
  }
};

// One cast on member 2 (when the spell asks), from a given state.
struct EffectCase {
  const char* label;
  const char* spell;
  // Runs on the fresh game before the cast to set the target's state; null means no change.
  std::function<void(Game&)> before;
  // Each value is scripted as one roll, and the loop then checks that all of them were used. A
  // case therefore lists exactly the rolls its effect takes.
  std::vector<Long> dice;
  std::string said;  // the last message box, "" for none
  std::function<void(const Game&)> check;
};

TEST_F(CampMagicTest, EffectsOnOneMember) {
  // Member 2 starts at 20 of 30 HP, so a roll of 3 gives 23 and a roll of 10 lands exactly on 30,
  // which is reported as full.
  const std::vector<EffectCase> cases = {
      {"heal short of full",
       "HEAL",
       nullptr,
       {3},
       "ボルグは\n３ポイント回復した\n２３/３０",
       [](const Game& g) { EXPECT_EQ(g.Roster[2].HP, 23); }},
      {"heal to exactly full",
       "HEAL",
       nullptr,
       {10},
       "ボルグは全快した",
       [](const Game& g) { EXPECT_EQ(g.Roster[2].HP, 30); }},
      {"heal the dead",
       "HEAL",
       [](Game& g) { g.Roster[2].Status = kStatusDead; },
       {5},
       "ボルグは\n効果がなかった",
       [](const Game& g) { EXPECT_EQ(g.Roster[2].HP, 20); }},
      {"raise the dead",
       "RAISE",
       [](Game& g) { g.Roster[2].Status = kStatusDead; },
       {9},
       "回復した",
       [](const Game& g) {
         // With a roll of 9, the raise leaves the target alive at 1 HP with Rip 1 and Vitality 11;
         // the next case shows that a roll of 4 turns the target to ashes instead.
         EXPECT_EQ(g.Roster[2].Status, 0);
         EXPECT_EQ(g.Roster[2].HP, 1);
         EXPECT_EQ(g.Roster[2].Rip, 1);
         EXPECT_EQ(g.Roster[2].Vitality, 11);
       }},
      {"raise turns to ashes",
       "RAISE",
       [](Game& g) { g.Roster[2].Status = kStatusDead; },
       {4},
       "ボルグは\n灰燼と化した！！",
       [](const Game& g) { EXPECT_EQ(g.Roster[2].Status, kStatusAshes); }},
      {"raise the living",
       "RAISE",
       nullptr,
       {},
       "しかし何もおこらなかった",
       [](const Game& g) { EXPECT_EQ(g.Roster[2].HP, 20); }},
      {"revive ashes",
       "REVIVE",
       [](Game& g) { g.Roster[2].Status = kStatusAshes | 0x800; },
       {12},
       "回復した",
       [](const Game& g) {
         // Only the ashes bit is cleared, so the unrelated 0x800 bit survives, and HP returns to
         // full.
         EXPECT_EQ(g.Roster[2].Status, 0x800);
         EXPECT_EQ(g.Roster[2].HP, 30);
       }},
      {"revive fails on ashes",
       "REVIVE",
       [](Game& g) { g.Roster[2].Status = kStatusAshes; },
       {3},
       "ボルグは消滅した！！！",
       [](const Game& g) { EXPECT_EQ(g.Roster[2].Id, 0); }},
      {"revive the lost",
       "REVIVE",
       [](Game& g) { g.Roster[2].Status = kStatusLost; },
       {},
       "しかし何もおこらなかった",
       [](const Game& g) { EXPECT_EQ(g.Roster[2].Status, kStatusLost); }},
      {"cure paralysis",
       "UNPARA",
       [](Game& g) { g.Roster[2].Status = kStatusParalysed | kStatusPoisoned; },
       {},
       "回復した",
       [](const Game& g) { EXPECT_EQ(g.Roster[2].Status, kStatusPoisoned); }},
      {"cure poison",
       "UNPOISON",
       [](Game& g) { g.Roster[2].Status = kStatusPoisoned; },
       {},
       "回復した",
       [](const Game& g) { EXPECT_EQ(g.Roster[2].Status, 0); }},
      {"full cure",
       "CURE",
       [](Game& g) { g.Roster[2].Status = kStatusAsleep | kStatusStoned | kStatusConfused | kStatusAfraid; },
       {},
       "ボルグは全快した",
       [](const Game& g) {
         EXPECT_EQ(g.Roster[2].Status, 0);
         EXPECT_EQ(g.Roster[2].HP, 30);
       }},
      {"an angel shrugs it off",
       "HEAL",
       [](Game& g) { g.Roster[2].Race = 256; },
       {},
       "ボルグは\n呪文を無効化した",
       [](const Game& g) { EXPECT_EQ(g.Roster[2].HP, 20); }},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.label);
    Reset();
    if (c.before) c.before(*game_);
    for (Long d : c.dice) game_->dice.Script({d});
    // Member 2 is queued as the target of every case.
    ui_.picks.push_back(2);
    const CampCast cast = Cast(c.spell);
    EXPECT_EQ(cast.next, CampNext::kStay);
    EXPECT_EQ(LastSaid(), c.said);
    EXPECT_EQ(Points(), 3) << "every cast costs its point";
    EXPECT_EQ(game_->dice.ScriptLeft(), 0u);
    c.check(*game_);
  }
}

TEST_F(CampMagicTest, RefusalsSayWhyAndSpendNothing) {
  struct Refusal {
    std::string typed;
    std::string said;
  };
  // Unknown, empty, full-width, overlong, invalid-byte and wrong-context names all get the same
  // single message and spend nothing.
  const std::vector<Refusal> cases = {
      {"NOSUCH", "なに？"},       {"", "なに？"},
      {"ＨＥＡＬ", "なに？"},     {std::string(10000, 'H'), "なに？"},
      {"\xff\xfeHEAL", "なに？"}, {"FIRE", "なに？"},
  };
  for (const Refusal& r : cases) {
    SCOPED_TRACE(r.typed.substr(0, 20));
    ui_.Reset();
    EXPECT_EQ(CastCampSpell(*game_, ui_, r.typed, true).next, CampNext::kStay);
    EXPECT_EQ(ui_.transcript, std::vector<std::string>{"say: " + r.said});
    EXPECT_EQ(Points(), 4);
  }
  ui_.Reset();
  // An unlearned spell gets a different reply from an unknown name, and an empty pool gets a third
  // reply; neither spends a point.
  Hero().Known(1, 2, 1) = 0;
  Cast("HEAL");
  EXPECT_EQ(LastSaid(), "おや？");
  Hero().Known(1, 2, 1) = 1;
  Hero().Points(1, 2) = 0;
  Cast("HEAL");
  EXPECT_EQ(LastSaid(), "無理だ");
  EXPECT_EQ(Points(), 0);
}

// A pick of -1 cancels after the target prompt, yet the point is already spent: 4 drops to 3.
TEST_F(CampMagicTest, LowerCaseNameFindsTheSpellAndCancelledTargetEndsIt) {
  ui_.picks.push_back(-1);
  Cast("heal");
  EXPECT_EQ(ui_.transcript, std::vector<std::string>{"pick: キャラクターを選んでください"});
  EXPECT_EQ(Points(), 3);
}

// SHIELD and STRONG set separate PartyEffects bits and lower the members' BattleAC. A repeat cast
// reports that the effect is already active but still costs its point. 0x1C5 is the combined mask
// after SHIELD, STRONG, FLOAT, COMPASS and IDENT.
TEST_F(CampMagicTest, PartyEffectsAndTheirMessages) {
  Hero().Points(1, 2) = 9;
  CampCast cast = Cast("SHIELD");
  EXPECT_TRUE(cast.text.empty());
  EXPECT_EQ(LastSaid(), "唱えた");
  EXPECT_EQ(game_->PartyEffects, kEffectShield);
  EXPECT_EQ(Hero(3).BattleAC, 8);
  cast = Cast("SHIELD");
  EXPECT_EQ(cast.text, "すでに効いている");
  EXPECT_EQ(Points(), 7) << "the second cast still costs its point";
  Cast("STRONG");
  EXPECT_EQ(game_->PartyEffects, kEffectShield | kEffectStrongShield);
  EXPECT_EQ(Hero(2).BattleAC, 5);

  EXPECT_EQ(Cast("FLOAT").text, "浮かんだ");
  EXPECT_EQ(Cast("COMPASS").text, "唱えた");
  Cast("IDENT");
  EXPECT_EQ(game_->PartyEffects, 0x1C5);
  EXPECT_EQ(
      MazeStatusLine(*game_),
      "Ｅ)再編成　Ｉ）調べる　Ｓ）探す　Ｗ）ウィンドウ　Ｑ）冒険の中断　【識別】【浮遊】【保護】\n≪Ｅ≫");
}

// Member 1 gains the fixed 7 from ALLHEAL's third die, going from 20 to 27. Member 2, at 28,
// reaches full, and the dead member 3 is reported as unaffected.
TEST_F(CampMagicTest, PartyHealSkipsTheFallen) {
  Hero(3).Status = kStatusDead;
  Hero(2).HP = 28;
  Cast("ALLHEAL");
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"アリスは\n７ポイント回復した\n２７/３０",
                                                  "ボルグは全快した", "セシルは\n効果がなかった"}));
}

TEST_F(CampMagicTest, LocationNamesTheSquareOrTheHall) {
  Hero().Points(1, 2) = 30;
  CampCast cast = Cast("WHERE");
  EXPECT_EQ(cast.title, "現在位置");
  EXPECT_EQ(cast.text, "東を向いています\nパーティーは現在　\n城から東に　５南に６地下３階にいます");
  // On floors 12 to 14, the location message names the hall instead of giving coordinates. HOME
  // and JUMP do nothing there, but the camp stays open.
  for (int floor : {12, 13, 14}) {
    SCOPED_TRACE(floor);
    game_->Floor = static_cast<Integer>(floor);
    EXPECT_EQ(Cast("WHERE").text, "パーティーは現在　\nホール・オブ・ペインの\n何処かにいます");
    ui_.Reset();
    EXPECT_EQ(Cast("HOME").next, CampNext::kStay);
    EXPECT_EQ(Cast("JUMP").next, CampNext::kStay);
    EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"しかし何もおこらなかった", "しかし何もおこらなかった"}));
  }
}

// HOME leaves the maze: the party and each member go to floor 1 at 0,0, and each member's gold is
// zeroed.
TEST_F(CampMagicTest, EscapeEmptiesEveryPurse) {
  EXPECT_EQ(Cast("HOME").next, CampNext::kLeave);
  EXPECT_EQ(game_->Floor, 1);
  EXPECT_EQ(game_->PosX, 0);
  EXPECT_EQ(game_->PosY, 0);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(Hero(k).Gold, 0);
    EXPECT_EQ(Hero(k).MazeFloor, 1);
    EXPECT_EQ(Hero(k).MazeX, 0);
  }
}

// A roster choice of -1 backs out with a warning and returns no text.
TEST_F(CampMagicTest, LocateSomeoneBacksOutWithAWarning) {
  ui_.rosterChoices.push_back(-1);
  EXPECT_TRUE(Cast("SEEK").text.empty());
  EXPECT_EQ(LastSaid(), "おおっと！");
}

TEST_F(CampMagicTest, LocateSomeoneNamesWhereTheyAre) {
  Character& far = Member(4, "ダリア", 1);
  far.PartyNo = 2;
  far.MazeFloor = 7;
  far.MazeX = 12;
  far.MazeY = 3;
  Member(5, "エド", 1).MazeFloor = 0;
  struct Case {
    int line;  // of the roster window: the roster in order
    std::string text;
  };
  const Case cases[] = {
      {0, "アリスは\n自分だ！"},
      {1, "ボルグは\n目の前にいる！"},
      {3, "ダリアは現在\n城から東に　１２南に３地下７階にいます"},
      {4, "エドは現在\n城内にいます"},
  };
  Hero().Points(1, 2) = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui_.rosterChoices.push_back(c.line);
    const CampCast cast = Cast("SEEK");
    EXPECT_EQ(cast.title, "現在位置");
    EXPECT_EQ(cast.text, c.text);
    EXPECT_EQ(game_->CurChar, 1) << "the caster stays the one shown";
  }
}

TEST_F(CampMagicTest, AppraisalNeedsSomethingToAppraise) {
  const CampCast none = Cast("APPR");
  EXPECT_EQ(none.title, "鑑定");
  EXPECT_EQ(none.text, "アイテムを持ってません");
  Give(1, kSword);
  EXPECT_EQ(Cast("APPR").next, CampNext::kAppraise);
}

// The break chance is 50: a roll of 70 keeps the item, while 49 turns it into kShards with state
// 64.
TEST_F(CampMagicTest, AnItemSpellMayBreakTheItem) {
  Item& wand = game_->Items[kPowerRing];
  wand.UseSpell = 6;  // FLOAT
  wand.UseBreakChance = 50;
  const int slot = Give(1, kPowerRing);
  game_->dice.Script({70});
  CastCampSpell(*game_, ui_, "FLOAT", false, kPowerRing);
  EXPECT_EQ(Hero().ItemId[slot], kPowerRing);
  EXPECT_EQ(Points(), 4) << "an item spends no spell points";
  game_->dice.Script({49});
  CastCampSpell(*game_, ui_, "FLOAT", false, kPowerRing);
  EXPECT_EQ(Hero().ItemId[slot], kShards);
  EXPECT_EQ(Hero().ItemState[slot], 64) << "the pieces fit elves only";
}

class TeleportTest : public CampMagicTest {
 protected:
  TeleportResult Go(const char* x, const char* y, const char* z) {
    return TeleportByCoordinates(*game_, ui_, x, y, z);
  }
};

TEST_F(TeleportTest, OffsetsMoveThePartyWithOneWrap) {
  struct Case {
    const char* x;
    const char* y;
    const char* z;
    int floor, posX, posY;
  };
  // Offsets are added to floor 3 at 5,6, and x and y wrap by only one maze width of 20. For
  // example, 5 + 15 = 20 becomes 0 and 6 - 7 = -1 becomes 19, but 5 - 30 = -25 becomes only -5.
  // Text is read as a leading number: "1.5" and "2.5" both give 2, "1abc" gives 1, full-width "２"
  // gives 2, and "-", "--5" or "" give 0. A huge floor offset is capped at 9999.
  const Case cases[] = {
      {"0", "0", "0", 3, 5, 6},     {"3", "-2", "1", 4, 8, 4},
      {"15", "-7", "0", 3, 0, 19},  {"-", "--5", "", 3, 5, 6},
      {"1.5", "2.5", "0", 3, 7, 8}, {"２", "1abc", "0", 3, 7, 7},
      {"-30", "0", "0", 3, -5, 6},  {"0", "0", "99999999999", 9999 + 3, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + "," + c.y + "," + c.z);
    Reset();
    game_->Party[1] = 1;
    EXPECT_EQ(Go(c.x, c.y, c.z), TeleportResult::kMoved);
    EXPECT_EQ(game_->Floor, c.floor);
    EXPECT_EQ(game_->PosX, c.posX);
    EXPECT_EQ(game_->PosY, c.posY);
    EXPECT_EQ(Hero(2).MazeFloor, c.floor);
    EXPECT_EQ(Hero(2).MazeX, c.posX);
    EXPECT_EQ(game_->PrevY, c.posY);
  }
}

// Landing on the party's own square counts as rock only once every side of that square is walled.
TEST_F(TeleportTest, OwnSquareIsRockOnlyWhenSolid) {
  Go("0", "0", "0");
  EXPECT_FALSE(CheckInRock(*game_, ui_));
  game_->WallsAt(3, 5, 6) = kAllSides;
  Go("0", "0", "0");
  EXPECT_TRUE(CheckInRock(*game_, ui_));
}

// Floor offsets of 20 and -5 give floors 23 and -2, and x offset -30 gives -5; each of these ends
// in rock.
TEST_F(TeleportTest, FarOffSquaresAndFloorsEndInRock) {
  for (const char* z : {"20", "-5"}) {
    Reset();
    Go("0", "0", z);
    EXPECT_TRUE(CheckInRock(*game_, ui_)) << z;
  }
  SetUp();
  Go("-30", "0", "0");
  EXPECT_TRUE(CheckInRock(*game_, ui_));
}

// A teleport-proof target at 7,6 on floor 4 refuses the move, and the party stays at 5,6 on floor
// 3.
TEST_F(TeleportTest, RefusedTargetsSendThePartyBack) {
  game_->CellFlagsAt(4, 7, 6) = kCellTeleportProof;
  EXPECT_EQ(Go("2", "0", "1"), TeleportResult::kRefused);
  EXPECT_EQ(LastSaid(), "パーティーは元の位置に戻された\n");
  EXPECT_EQ(game_->Floor, 3);
  EXPECT_EQ(Hero().MazeX, 5);
  // Floors 7, 8 and 9 let in only a party of the right alignments; these
  // members are all neutral.
  EXPECT_EQ(Go("0", "0", "6"), TeleportResult::kRefused);
  EXPECT_EQ(Go("0", "0", "5"), TeleportResult::kRefused);
  EXPECT_EQ(Go("0", "0", "4"), TeleportResult::kMoved);
  EXPECT_EQ(game_->Floor, 7);
}

// Spell 13, renamed DIRKIT, is found in either case and opens the teleport mode. Backing out warns
// and returns to commands. The second cast teleports by 1,2,-1 to floor 2 and saves, and the two
// casts together take the pool from 4 to 2.
TEST_F(CampMagicTest, TheCampScreenCastsTeleportsAndSaves) {
  game_->Spells[13].Name = "DIRKIT";
  ui_.answers.push_back("dirkit");
  StatusScreen screen(*game_, ui_, kContextCamp);
  screen.Run(kCommandCast);
  ASSERT_EQ(screen.Mode(), StatusMode::kTeleport);
  screen.Back();
  EXPECT_EQ(LastSaid(), "おおっと！");
  EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
  ui_.answers.push_back("DIRKIT");
  screen.Run(kCommandCast);
  screen.Teleport("1", "2", "-1");
  EXPECT_EQ(screen.Mode(), StatusMode::kClosed);
  EXPECT_EQ(game_->Floor, 2);
  EXPECT_EQ(Points(), 2);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "QEL1.DAT"));
}

// FLOAT's text appears in the panel as a notice. With an item held, APPR switches to item choice,
// and choosing item 1 opens that item's page.
TEST_F(CampMagicTest, TheCampScreenShowsCampMessagesInItsPanel) {
  ui_.answers.push_back("FLOAT");
  StatusScreen screen(*game_, ui_, kContextCamp);
  screen.Run(kCommandCast);
  EXPECT_EQ(screen.Mode(), StatusMode::kNotice);
  EXPECT_EQ(screen.PanelText(), "浮かんだ");
  Give(1, kSword);
  ui_.answers.push_back("APPR");
  screen.Dismiss();
  screen.Run(kCommandCast);
  EXPECT_EQ(screen.Mode(), StatusMode::kChooseItem);
  EXPECT_EQ(screen.PanelTitle(), "アイテムの鑑定");
  EXPECT_EQ(screen.PanelHint(), "ＥＳＣでやめる");
  screen.ChooseItem(1);
  EXPECT_EQ(screen.Mode(), StatusMode::kItemPage);
  EXPECT_EQ(screen.PageItem(), kSword);
}

}  // namespace
}  // namespace quorvath
