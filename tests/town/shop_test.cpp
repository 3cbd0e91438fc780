/*
 * Tests the shop's buying, selling, uncursing, identifying and gold pooling against a Game held in
 * memory. ScriptedUi records what is said, and TempDir gives the save directory. The fixture puts
 * roster character 1 alone in the party as the current character, with 100 gold; each test then
 * writes goods and pack items straight into the Game's arrays. Trades are expected to save at
 * once. Saved() rereads the file and compares it with memory, and a save that fails must leave
 * gold, pack and stock as they were.
 */
#include "town/shop.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "../core/temp_dir.h"
#include "../support/saved_game.h"
#include "../support/scripted_ui.h"
#include "core/codec.h"

namespace quorvath {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_->DataDir = dir_.Path();
    Add(1, "アリス", 100);
    game_->CurChar = 1;
  }

  // Fills in roster slot k and appends it to the party, so the Nth call puts k in party slot N and
  // sets its PartySlot to N.
  Character& Add(int k, const char* name, Long gold) {
    Character& c = game_->Roster[static_cast<std::size_t>(k)];
    c.Id = k;
    c.Name = name;
    c.Class = 1;
    c.Sex = 1;
    c.Race = 1;
    c.Alignment = 1;
    c.Gold = gold;
    c.AC = 10;
    c.MazeFloor = -1;
    c.PartySlot = static_cast<Integer>(++game_->PartyCount);
    game_->Party[static_cast<std::size_t>(game_->PartyCount)] = static_cast<Integer>(k);
    return c;
  }
  // Goods entry k with every mask at -1, so no mask excludes the character unless a test narrows
  // one afterwards.
  Item& Goods(int k, const char* name, int kind, Long price, Integer stock) {
    Item& item = game_->Items[static_cast<std::size_t>(k)];
    item.Code = static_cast<Integer>(k);
    item.Name = name;
    item.UnidentifiedName = "なにか";
    item.Kind = static_cast<Integer>(kind);
    item.Price = price;
    item.ShopStock = stock;
    item.SexMask = item.AlignMask = item.RaceMask = item.ClassMask = -1;
    return item;
  }
  void Give(int slot, int item, Integer state = 0) {
    C().ItemId[static_cast<std::size_t>(slot)] = static_cast<Integer>(item);
    C().ItemState[static_cast<std::size_t>(slot)] = state;
  }
  Character& C() { return game_->Roster[1]; }
  std::vector<int> Data(const std::vector<ListLine>& lines) {
    std::vector<int> out;
    for (const ListLine& l : lines) out.push_back(l.data);
    return out;
  }
  // Shop text is full-width, so padding is counted in full-width spaces, one column each.
  static std::string Spaces(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "　";
    return out;
  }
  // QEL1.DAT holds the game as it is now: the change was saved, whole.
  ::testing::AssertionResult Saved() const { return testing::SavedAsInMemory(dir_.Path(), *game_); }

  TempDir dir_;
  std::unique_ptr<Game> game_ = std::make_unique<Game>();
  ScriptedUi ui_;
};

TEST_F(ShopTest, KeysPickTheirLines) {
  const std::pair<int, int> menu[] = {{'b', 0},  {'S', 1}, {'D', 2}, {'I', 3}, {'G', 4},
                                      {'P', -1}, {'L', 5}, {27, 5},  {8, 5}};
  // Upper and lower case pick the same line, and the control codes 27 and 8 pick the same last
  // line as 'L'.
  for (const auto& [key, line] : menu) EXPECT_EQ(ShopMenuLineForKey(key), line) << key;
  const std::pair<int, int> kinds[] = {{'W', 0},  {'a', 1},  {'O', 8}, {'T', 9},
                                       {'I', 10}, {'L', 11}, {27, 11}, {'Z', -1}};
  for (const auto& [key, line] : kinds) EXPECT_EQ(ShopKindLineForKey(key), line) << key;
  EXPECT_EQ(ShopKindOf(1), 3);
  EXPECT_EQ(ShopKindOf(8), 12);
}

TEST_F(ShopTest, GoodsInStockByKindWithTheMark) {
  Goods(3, "ロングソード", 1, 25, 2);
  Goods(5, "ショートソード", 1, 15, 0);        // sold out
  Goods(7, "ダガー", 1, 5, -1);                // never stocked
  Goods(9, "メイス", 1, 30, 1).ClassMask = 4;  // not for a 戦士
  Goods(11, "盾", 2, 20, 3);
  // Only kind 1 goods with stock above zero are listed, with data holding the item code; the mace
  // is listed even though this character cannot use it.
  const auto lines = ShopGoodsLines(*game_, 1, 1);
  EXPECT_EQ(Data(lines), (std::vector<int>{3, 9}));
  // Name in 20 columns, 3 spaces, price in 8 columns, the mark; all full-width.
  EXPECT_EQ(lines[0].text, "ロングソード" + Spaces(14 + 3 + 6) + "２５" + "　");
  EXPECT_EQ(lines[1].text, "メイス" + Spaces(17 + 3 + 6) + "３０" + "＃");
}

TEST_F(ShopTest, BuyingTakesStockAndTheLastPieceIsSaidSo) {
  Goods(3, "ロングソード", 1, 25, 2);
  Goods(9, "メイス", 1, 30, 1).ClassMask = 4;
  // last starts true to show that the first buy, which leaves 1 of 2 in stock, resets it to false.
  bool last = true;
  EXPECT_TRUE(BuyItem(*game_, ui_, 3, last));
  EXPECT_FALSE(last);
  // 100 - 25 = 75, and the sword lands in the first empty pack slot, 1.
  EXPECT_EQ(C().Gold, 75);
  EXPECT_EQ(C().ItemId[1], 3);
  EXPECT_EQ(C().ItemState[1], 0);
  EXPECT_EQ(game_->Items[3].ShopStock, 1);
  EXPECT_TRUE(Saved());

  // Still sold to a member who cannot use it, marked unusable in the pack.
  EXPECT_TRUE(BuyItem(*game_, ui_, 9, last));
  // The mace's stock goes from 1 to 0, so last is set and the second message is the last-piece
  // one.
  EXPECT_TRUE(last);
  EXPECT_EQ(C().ItemState[2], 64);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"まいどありっ\n他にも何かいかがですか？",
                                                  "まいどありっ\nこれが最後の一つですよ"}));
  // Only the sword remains, at stock 1.
  EXPECT_TRUE(ShopGoodsLines(*game_, 1, 1).size() == 1);
}

// A sale the disk refuses is no sale: gold, pack and stock stay as they were,
// and the failure reaches the shop's caller, which tells the player.
TEST_F(ShopTest, AFailedSaveUndoesTheTrade) {
  Goods(3, "ロングソード", 1, 25, 2);
  Add(2, "ボブ", 50);
  // A subdirectory that was never made, so the save inside BuyItem and PoolGold fails.
  game_->DataDir = dir_.Path() / "gone";
  bool last = false;
  EXPECT_THROW(BuyItem(*game_, ui_, 3, last), DataFileError);
  EXPECT_EQ(C().Gold, 100);
  EXPECT_EQ(C().ItemId[1], 0);
  EXPECT_EQ(game_->Items[3].ShopStock, 2);
  EXPECT_THROW(PoolGold(*game_, ui_), DataFileError);
  EXPECT_EQ(C().Gold, 100);
  EXPECT_EQ(game_->Roster[2].Gold, 50);
  // Nothing is said when the save fails.
  EXPECT_TRUE(ui_.Said().empty());
}

TEST_F(ShopTest, BuyingRefusals) {
  Goods(3, "ロングソード", 1, 101, 2);
  bool last = false;
  // Price 101 against 100 gold is refused with the first message. At price 100 the gold is enough,
  // and the full 12-slot pack refuses with the second.
  EXPECT_FALSE(BuyItem(*game_, ui_, 3, last));
  game_->Items[3].Price = 100;
  for (int slot = 1; slot <= 12; ++slot) Give(slot, 3);
  EXPECT_FALSE(BuyItem(*game_, ui_, 3, last));
  EXPECT_EQ(ui_.Said(),
            (std::vector<std::string>{"お金が足りませんよ", "アイテムが一杯ですよ\n何か売って下さい"}));
  EXPECT_EQ(C().Gold, 100);
  EXPECT_EQ(game_->Items[3].ShopStock, 2);
}

TEST_F(ShopTest, SellingPaysHalfAndStocksOnlyWhatTheShopCarries) {
  struct Case {
    Long price;
    Integer stock;
    Long paid;
    Integer stockAfter;
  } cases[] = {{10, 0, 5, 1}, {1, 3, 0, 4}, {11, -1, 5, -1}, {-8, 0, 0, 1}, {10, SHRT_MAX, 5, SHRT_MAX}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.price);
    Goods(3, "ロングソード", 1, k.price, k.stock);
    C().Gold = 100;
    // Each case resets the gold and puts the sword back in slot 1, so the cases do not depend on
    // each other.
    Give(1, 3);
    EXPECT_TRUE(SellItem(*game_, ui_, 1, true));
    EXPECT_EQ(C().Gold, 100 + k.paid);
    EXPECT_EQ(C().ItemId[1], 0);
    EXPECT_EQ(game_->Items[3].ShopStock, k.stockAfter);
  }
  EXPECT_EQ(ui_.Said().back(), "まいどありっ");
}

TEST_F(ShopTest, SellingRefusalsChangeNothing) {
  Goods(3, "ロングソード", 1, 10, 0);
  Goods(4, "鍵", 11, 10, 0);
  Give(1, 3, 0x10 | 0x1);
  Give(2, 3, 0x2);
  Give(3, 4);
  // The three slots give the three refusals in turn; the sell list still shows all three, so no
  // refusal removed anything.
  for (int slot : {1, 2, 3}) EXPECT_FALSE(SellItem(*game_, ui_, slot, false));
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"呪われてますよ", "装備してるものは引き取れませんよ",
                                                  "それはうちじゃ引き取れないよ"}));
  EXPECT_EQ(C().Gold, 100);
  EXPECT_EQ(Data(ShopSlotLines(*game_, 1, ShopStep::kSelling)), (std::vector<int>{1, 2, 3}));
}

TEST_F(ShopTest, UncursingDestroysTheItemAndTakesBackWhatItGave) {
  Item& cursed = Goods(3, "呪いの鎧", 3, 20, 0);
  cursed.ItemAC = -3;
  cursed.ItemRegen = 1;
  Goods(4, "鎧", 3, 1, 0);
  Goods(5, "ロングソード", 1, 40, 0);
  C().AC = 7;
  C().Regen = 1;
  Give(1, 4, 0x10 | 0x1);  // price 1: free to uncurse
  Give(2, 3, 0x10 | 0x2);
  Give(3, 5);
  // Only slots whose state has the 0x10 bit set are offered; the plain sword in slot 3 is not.
  EXPECT_EQ(Data(OpenShopList(*game_, ui_, ShopStep::kUncursing)), (std::vector<int>{1, 2}));
  // The fee is half the price rounded down: price 1 costs nothing and price 20 costs 10.
  EXPECT_TRUE(UncurseItem(*game_, ui_, 1));
  EXPECT_EQ(C().Gold, 100);
  EXPECT_TRUE(UncurseItem(*game_, ui_, 2));
  EXPECT_EQ(C().Gold, 90);
  // The destroyed armour's ItemAC -3 and ItemRegen 1 are taken back, so AC goes from 7 to 10 and
  // Regen from 1 to 0.
  EXPECT_EQ(C().AC, 10);
  EXPECT_EQ(C().Regen, 0);
  EXPECT_EQ(C().ItemId[2], 0);
  EXPECT_EQ(C().ItemId[3], 5) << "no packing after an uncurse";

  // The gap stays: the sell line of slot 3 sells slot 3's sword.
  const auto lines = ShopSlotLines(*game_, 1, ShopStep::kSelling);
  ASSERT_EQ(Data(lines), (std::vector<int>{3}));
  EXPECT_TRUE(SellItem(*game_, ui_, lines[0].data, true));
  // The sword's price of 40 pays 20, and 90 + 20 = 110.
  EXPECT_EQ(C().Gold, 110);

  // Opening the list with nothing left to uncurse clears the 0x800 bit from Status and leaves 0x4
  // as it is.
  C().Status = 0x800 | 0x4;
  EXPECT_TRUE(OpenShopList(*game_, ui_, ShopStep::kUncursing).empty());
  EXPECT_EQ(C().Status, 0x4);
  EXPECT_EQ(ui_.Said().back(), "アンタ，呪われた装備してないよ");
}

TEST_F(ShopTest, IdentifyingAndItsFee) {
  Goods(3, "ロングソード", 1, 202, 0);
  Give(1, 3, 0x20 | 0x1);
  const auto lines = OpenShopList(*game_, ui_, ShopStep::kIdentifying);
  ASSERT_EQ(lines.size(), 1u);
  // The unidentified name, and half the price as the fee.
  EXPECT_EQ(lines[0].text, "０１　なにか" + Spaces(17 + 2 + 5) + "１０１");
  C().Gold = 100;
  // The fee is 202 / 2 = 101, so 100 gold is refused and the 0x20 bit stays set.
  EXPECT_FALSE(IdentifyItem(*game_, ui_, 1));
  EXPECT_EQ(C().ItemState[1], 0x21);
  C().Gold = 101;
  // With exactly 101 the fee leaves 0 gold, and only the 0x20 bit is cleared.
  EXPECT_TRUE(IdentifyItem(*game_, ui_, 1));
  EXPECT_EQ(C().Gold, 0);
  EXPECT_EQ(C().ItemState[1], 0x1);
  EXPECT_EQ(ui_.Said(), (std::vector<std::string>{"お金が足りませんよ\nもっと稼いできて下さい [トロメア亭主]",
                                                  "識別できました [トロメア亭主]"}));
  EXPECT_TRUE(OpenShopList(*game_, ui_, ShopStep::kIdentifying).empty());
  EXPECT_EQ(ui_.Said().back(), "どれも識別されてるよ");
}

TEST_F(ShopTest, PoolingGoldNeverPassesAPurse) {
  Add(2, "ボブ", 50);
  Add(3, "キャス", 7);
  PoolGold(*game_, ui_);
  // 100 + 50 + 7 = 157, and every other purse is emptied.
  EXPECT_EQ(C().Gold, 157);
  EXPECT_EQ(game_->Roster[2].Gold, 0);
  EXPECT_EQ(game_->Roster[3].Gold, 0);
  EXPECT_EQ(ui_.Said().back(), "お金を一人占めしました\n１５７Ｇ持っています");
  EXPECT_TRUE(Saved());

  // What would pass 2,147,483,647 stays with its owner.
  C().Gold = INT32_MAX - 10;
  game_->Roster[2].Gold = 4;
  game_->Roster[3].Gold = 20;
  PoolGold(*game_, ui_);
  EXPECT_EQ(C().Gold, INT32_MAX);
  EXPECT_EQ(game_->Roster[2].Gold, 0);
  // From INT32_MAX - 10, the 4 fits and leaves room for 6 more, so only 6 of the 20 move and 14
  // stay.
  EXPECT_EQ(game_->Roster[3].Gold, 14);
}

}  // namespace
}  // namespace quorvath
