/*
 * Tests the catalogue pages built from item and monster records, and using catalogue books and
 * other items through UseItem and the status screen. A fixture subclass fills three extra item
 * records and one monster record. Each test then checks page rows by their label, the UseOutcome
 * of a use, the lines said through ui_, or the status screen's mode changes. Dice rolls are
 * scripted so that a random pick lands on a known entry.
 */
#include "status/catalogue.h"

#include <gtest/gtest.h>

#include "../support/seeded_dice.h"

#include "status/item_commands.h"
#include "status/status_screen.h"
#include "status_fixture.h"

namespace quorvath {
namespace {

using testing::StatusFixture;

// Item ids for the fixture's extra records; SetUp gives the two books Codes 434 and 435, while the
// wand's Code is just its own id.
constexpr int kItemBook = 30;
constexpr int kMonsterBook = 31;
constexpr int kWand = 32;

class CatalogueTest : public StatusFixture {
 protected:
  void SetUp() override {
    StatusFixture::SetUp();
    game_->Items[kItemBook].Name = "大百科";
    game_->Items[kItemBook].Code = 434;
    game_->Items[kMonsterBook].Name = "辞典";
    game_->Items[kMonsterBook].Code = 435;
    game_->Items[kWand].Name = "杖";
    game_->Items[kWand].Code = kWand;
    Monster& m = game_->Monsters[7];
    m.Name = "スライム";
    m.UnidentifiedName = "何か";
    // A zero third die part shows as "２Ｄ４" with no plus term, while HPDice {3, 8, 2} shows
    // "３Ｄ８＋２".
    m.GroupDice = {2, 4, 0};
    m.HPDice = {3, 8, 2};
    m.AC = 5;
    m.Exp = 120;
    // Four non-zero ability fields here give the four attack entries expected on the page, in that
    // order.
    m.FleeChance = 10;
    m.BreathChance = 30;
    m.ExtraAttack[2] = 40;
    m.ExtraAttack[8] = 5;
    // Four protection entries are set, but the expected defences list holds only three names.
    m.MonResist[1] = 100;
    m.MonResist[2] = -1;
    m.MonResist[3] = 150;
    m.MonResist[10] = 50;
  }

  // Returns the value of the first row with that label; a missing label records a non-fatal
  // failure and yields an empty string, so the remaining checks still run.
  std::string Value(const std::vector<PageRow>& rows, const std::string& label) {
    for (const PageRow& r : rows) {
      if (r.label == label) return r.value;
    }
    ADD_FAILURE() << "no row " << label;
    return {};
  }
};

TEST_F(CatalogueTest, ItemPageShowsTheRecord) {
  Item& sword = game_->Items[kSword];
  sword.DmgDice = {2, 6, 1};
  sword.Range = 2;
  sword.Price = 1500;
  // ClassMask 1 | 256 leaves at least one class marked ×, and AlignMask 1 allows only the first
  // alignment.
  sword.ClassMask = 1 | 256;
  sword.AlignMask = 1;
  const InspectPage page = ItemPage(*game_, kSword);
  EXPECT_EQ(page.caption, "ロングソード");
  EXPECT_EQ(page.kind, "武器");
  EXPECT_EQ(Value(page.equipment, "ＡＣ"), "－１");
  EXPECT_EQ(Value(page.equipment, "レンジ"), "中距離");
  EXPECT_EQ(Value(page.equipment, "両手持ち"), "×");
  EXPECT_EQ(Value(page.details, "ａＤｂ＋ｃ"), "２Ｄ６＋１");
  EXPECT_EQ(Value(page.details, "値段"), "１５００");
  EXPECT_EQ(Value(page.details, "呪われている"), "×");
  EXPECT_EQ(Value(page.details, "ＭＰ"), "ＭＰなし");
  EXPECT_EQ(Value(page.users, "属性"), "秩序○　中立×　混沌×");
  EXPECT_NE(Value(page.users, "職業").find("×"), std::string::npos);
  EXPECT_EQ(ItemPage(*game_, kKeepsake).kind, "イベント");
  // An id past the item records yields an empty caption rather than failing.
  EXPECT_TRUE(ItemPage(*game_, 9999).caption.empty());
}

TEST_F(CatalogueTest, MonsterPageListsAbilitiesAndDefences) {
  const MonsterPage page = MonsterCataloguePage(*game_, 7);
  EXPECT_EQ(page.caption, "スライム");
  EXPECT_EQ(Value(page.rows, "不確定名"), "何か");
  EXPECT_EQ(Value(page.rows, "出現数"), "２Ｄ４");
  EXPECT_EQ(Value(page.rows, "ＨＰ"), "３Ｄ８＋２");
  EXPECT_EQ(Value(page.rows, "経験値"), "１２０");
  EXPECT_EQ(page.attacks, (std::vector<std::string>{"逃げる", "ブレス", "追加攻撃：毒", "エナジードレイン"}));
  EXPECT_EQ(page.defences, (std::vector<std::string>{"物理無効", "炎　反射", "冷気吸収"}));
}

// With nothing obtained or defeated, a book is still used up: its slot id drops to 0 and the
// outcome page stays 0.
TEST_F(CatalogueTest, CataloguesAreUsedUpAndShowWhatWasMet) {
  // Nothing met yet: the book is still used up.
  int slot = Give(1, kItemBook);
  UseOutcome out = UseItem(*game_, ui_, 1, slot);
  EXPECT_EQ(out.itemPage, 0);
  EXPECT_EQ(Hero().ItemId[static_cast<std::size_t>(slot)], 0);
  EXPECT_EQ(ui_.Said().back(), "大百科には何も載っていなかった・・・ [アイテムを使う]");
  slot = Give(1, kMonsterBook);
  out = UseItem(*game_, ui_, 1, slot);
  EXPECT_EQ(out.monsterPage, 0);
  EXPECT_EQ(ui_.Said().back(), "辞典には何も載っていなかった・・・ [アイテムを使う]");

  // Three items obtained: the die picks the second of them.
  for (int id : {kSword, kHelm, kShards}) game_->Items[static_cast<std::size_t>(id)].Obtained = 1;
  // Defeated 3 marks monster 7 as met; as the only met monster, a scripted roll of 1 picks it.
  game_->Monsters[7].Defeated = 3;
  game_->dice.Script({2});
  out = UseItem(*game_, ui_, 1, Give(1, kItemBook));
  EXPECT_EQ(out.itemPage, kHelm);
  game_->dice.Script({1});
  out = UseItem(*game_, ui_, 1, Give(1, kMonsterBook));
  EXPECT_EQ(out.monsterPage, 7);
}

TEST_F(CatalogueTest, OtherItemsCastTheirSpellOrDoNothing) {
  // The seeded value feeds the wand's break roll; the last check shows the wand is not used up.
  const testing::SeededDice seeded(*game_, 15);  // the wand's break roll
  const int slot = Give(1, kWand);
  // With UseSpell unset, the wand only reports that nothing happened.
  UseItem(*game_, ui_, 1, slot);
  EXPECT_EQ(ui_.Said().back(), "しかし何もおこらなかった [アイテムを使う]");
  Spell& s = game_->Spells[4];
  // The spell sits at index 4 but carries SpellNo 77, which UseSpell names, so the item reaches
  // the spell by its number and not by its array position.
  s.SpellNo = 77;
  s.Name = "FLOAT";
  s.EffectType = 6;
  s.SpellFlags = 2;
  game_->Items[kWand].UseSpell = 77;
  const UseOutcome out = UseItem(*game_, ui_, 1, slot);
  EXPECT_EQ(out.cast.text, "浮かんだ");
  EXPECT_EQ(game_->PartyEffects, 4);
  EXPECT_EQ(Hero().ItemId[static_cast<std::size_t>(slot)], kWand);
}

// Run(kCommandUse) asks which item to use; ChooseItem(1) with a roll of 1 opens monster 7's page,
// and Back returns to the command list.
TEST_F(CatalogueTest, UseThroughTheScreenOpensThePage) {
  game_->Monsters[7].Defeated = 1;
  Give(1, kMonsterBook);
  StatusScreen screen(*game_, ui_, kContextCamp);
  screen.Run(kCommandUse);
  ASSERT_EQ(screen.Mode(), StatusMode::kChooseItem);
  EXPECT_EQ(screen.PanelText(), "どれを使いますか？");
  game_->dice.Script({1});
  screen.ChooseItem(1);
  EXPECT_EQ(screen.Mode(), StatusMode::kMonsterPage);
  EXPECT_EQ(screen.PageMonster(), 7);
  screen.Back();
  EXPECT_EQ(screen.Mode(), StatusMode::kCommands);
}

}  // namespace
}  // namespace quorvath
