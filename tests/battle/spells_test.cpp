/*
 * Tests spell casting in battle: typed names, silence and empty points, magic shields, monster
 * resistances that absorb or reflect, item spells, damaged spell records, and a monster with no
 * spell. Mage makes member 1 a class-2 caster who knows two spells and has 2 points for each. Cast
 * writes a spell action for member 1 straight into the action table and resolves it, bypassing the
 * menu. Script fixes the dice each cast rolls.
 */
#include "battle_fixture.h"
#include "core/text.h"

namespace quorvath::testing {
namespace {

class SpellsTest : public BattleFixture {
 protected:
  // A mage who knows GLAY and HALITO, with points for both.
  Character& Mage() {
    Character& c = Member("メイジ", 2);
    c.Known(0, 1, 1) = -1;
    c.Known(0, 2, 1) = -1;
    c.Points(0, 1) = 2;
    c.Points(0, 2) = 2;
    return c;
  }
  // Target 1 is the first group unless a test names another.
  void Cast(Battle& b, int spell, int target = 1) {
    b.Action(1).action = kActSpell;
    b.Action(1).spell = spell;
    b.Action(1).target = target;
    b.CastBattleSpell(1);
  }
};

// Whatever is typed is upper-cased and compared with the spell names; no
// match is told only when the turn comes.
TEST_F(SpellsTest, TypedSpellNamesMatchOnlyTheNamesThemselves) {
  struct Case {
    std::string typed;
    int spell;
  };
  // Only the plain spell name, in either case, matches. Every other row, whatever its bytes, must
  // leave the spell at 0.
  const std::vector<Case> cases = {
      {"", 0},         {"glay", kGlay},
      {"GLAY", kGlay}, {"ＧＬＡＹ", 0},
      {" GLAY", 0},    {std::string(10000, 'A'), 0},
      {"\xff\xfe", 0}, {"\xf0\xa0\xae\xb7", 0},  // 𠮷: not in CP932
  };
  for (const Case& c : cases) {
    // The trace is cut to 10 characters so the 10000-character row stays readable.
    SCOPED_TRACE(c.typed.substr(0, 10));
    ui_.transcript.clear();
    game_->PartyCount = 0;
    Mage();
    battle_.reset();
    Battle& b = Fight();
    b.BeginCommands();
    ASSERT_TRUE(b.Letter('S'));
    EXPECT_EQ(b.Mode(), CommandMode::kTypeSpell);
    b.EnterSpell(c.typed);
    EXPECT_EQ(b.Action(1).spell, c.spell);
    // Nothing is said when the name is typed; any failure is only reported when the turn is
    // resolved.
    EXPECT_TRUE(ui_.Said().empty());
    if (c.spell != 0) {
      EXPECT_EQ(b.Mode(), CommandMode::kChooseGroup);
      EXPECT_TRUE(b.ChooseGroupLine(0));
      continue;
    }
    // An unmatched name still ends this member's choice. Casting later fails without spending the
    // point, which stays at 2.
    EXPECT_EQ(b.CurrentMember(), 2);  // on to the next member at once
    b.CastBattleSpell(1);
    EXPECT_EQ(Last(), "メイジは呪文に失敗した");
    EXPECT_EQ(Hero(1).Points(0, 1), 2);
  }
}

// Silence lets the spell be spoken but costs nothing. With 0 points the cast is refused before any
// damage, so the monster keeps 50 HP.
TEST_F(SpellsTest, SilenceAndEmptyPointsCostNothing) {
  Character& mage = Mage();
  Battle& b = Fight();
  mage.Status = kStatusSilenced;
  Cast(b, kGlay);
  EXPECT_EQ(Last(), "メイジは\nＧＬＡＹの呪文を唱えた\nしかし呪文は音にならなかった");
  EXPECT_EQ(mage.Points(0, 1), 2);
  mage.Status = 0;
  mage.Points(0, 1) = 0;
  Cast(b, kGlay);
  EXPECT_EQ(Last(), "メイジには\nＧＬＡＹを唱える魔力がなかった");
  EXPECT_EQ(b.Mon(1, 1).BattleHP, 50);
}

TEST_F(SpellsTest, MagicShieldsTakeFivePercentEach) {
  struct Case {
    int shields;
    Long damage;
  };
  // Each magic shield takes 5% of the damage roll of 8: 0 shields leave 8, 5 shields take 25% and
  // leave 6, and 10 shields take half and leave 4. Each cast spends one point, from 2 down to 1.
  for (const Case& c : {Case{0, 8}, Case{5, 6}, Case{10, 4}}) {
    SCOPED_TRACE(c.shields);
    game_->PartyCount = 0;
    Mage();
    battle_.reset();
    Battle& b = Fight();
    b.MonsterShields().magic = c.shields;
    // The final 8 is the damage roll the expected values are built from.
    Script({50, 50, 8});
    Cast(b, kGlay);
    EXPECT_EQ(b.Mon(1, 1).BattleHP, 50 - c.damage);
    EXPECT_NE(Last().find(FullWidthNumber(c.damage) + "のダメージをうけた"), std::string::npos) << Last();
    EXPECT_EQ(Hero(1).Points(0, 1), 1);
  }
}

// A magic resistance of 150 absorbs the spell even though the element resistance is 0. The monster
// at 45 HP ends at 50, not at 45 plus the roll.
TEST_F(SpellsTest, MagicValueAboveHundredAbsorbsWhateverTheElement) {
  Mage();
  Battle& b = Fight(1, kBeast, 1, 50);
  b.Mon(1, 1).BattleHP = 45;
  b.Mon(1, 1).MonResist[10] = 150;
  b.Mon(1, 1).MonResist[2] = 0;
  Script({8});
  Cast(b, kGlay);
  EXPECT_NE(Last().find("呪文を吸収した！"), std::string::npos);
  EXPECT_EQ(b.Mon(1, 1).BattleHP, 50);
}

// Both groups reflect HALITO's attribute 2, and the 5-HP mage dies from the first reflection. The
// spell then stops, so reflection is said only once.
TEST_F(SpellsTest, ReflectedSpellThatKillsTheCasterStopsTheSpell) {
  Character& mage = Mage();
  mage.HP = 5;
  game_->Spells[kHalito].Attribute = 2;
  Battle& b = Fight(1);
  Fight(2);
  b.Mon(1, 1).MonResist[2] = -1;
  b.Mon(2, 1).MonResist[2] = -1;
  Script({8});
  Cast(b, kHalito);
  EXPECT_EQ(SaidCount("呪文を反射した！"), 1);
  EXPECT_NE(mage.Status & kStatusDead, 0);
  EXPECT_NE(Last().find("メイジは\n死んだ・・・"), std::string::npos);
}

// The salve's spell is DIOS, and ui_.members answers the member prompt with 2, so Bob is the
// target. The dice are 50 for no break and then 6, which heals Bob from 10 to 16.
TEST_F(SpellsTest, UsedItemCastsItsSpellOnTheChosenMember) {
  Member("アリス");
  Character& bob = Member("ボブ");
  bob.HP = 10;
  Equip(1, kSalve, 0);
  Battle& b = Fight();
  b.BeginCommands();
  ASSERT_TRUE(b.Letter('U'));
  ASSERT_EQ(b.ItemLines().size(), 1u);
  ui_.members.push_back(2);
  b.ChooseItem(kSalve);
  EXPECT_EQ(b.Action(1).item, kSalve);
  EXPECT_EQ(b.Action(1).spell, kDios);
  EXPECT_EQ(b.Action(1).target, 2);
  EXPECT_EQ(b.StateLabel(1), "アイテム");
  EXPECT_EQ(b.CurrentMember(), 2);
  Script({50, 6});  // no break, then the healing roll
  b.CastBattleSpell(1);
  EXPECT_EQ(bob.HP, 16);
  EXPECT_EQ(Last(), "アリスは\nＤＩＯＳの呪文を唱えた\nボブは\n６ポイント回復した");
}

// A damaged spell record (a knowledge slot off the table, an attribute
// beyond the resistances) is refused, never read past the tables.
TEST_F(SpellsTest, DamagedSpellRecordsAreRefusedQuietly) {
  Mage();
  game_->Spells[kGlay].KnowSlot = 7;
  game_->Spells[kGlay].Attribute = 99;
  Battle& b = Fight();
  Cast(b, kGlay);
  EXPECT_EQ(Last(), "メイジには\nＧＬＡＹを唱える魔力がなかった");
  // A monster whose spell levels reach no spell fights instead.
  b.Mon(1, 1).WizLevel = 0;
  b.Mon(1, 1).CleLevel = 0;
  b.MonsterCastSpell(1, 1);
  EXPECT_NE(Last().find("スライムの攻撃！！"), std::string::npos) << Last();
}

// With spell flag 1 set on DIOS, the race-256 member nullifies the heal and keeps 10 HP. Alice is
// given the spell and one point so the cast itself goes ahead.
TEST_F(SpellsTest, AnAngelIsUntouchedByHealing) {
  Member("アリス");
  Character& angel = Member("ミカ");
  angel.Race = 256;
  angel.HP = 10;
  game_->Spells[kDios].SpellFlags = 1;
  Battle& b = Fight();
  b.Action(1) = {1, kActSpell, 2, kDios, 0, 0, 0};
  Hero(1).Known(1, 1, 1) = -1;
  Hero(1).Points(1, 1) = 1;
  b.CastBattleSpell(1);
  EXPECT_EQ(angel.HP, 10);
  EXPECT_EQ(Last(), "アリスは\nＤＩＯＳの呪文を唱えた\nミカは\n呪文を無効化した");
}

}  // namespace
}  // namespace quorvath::testing
