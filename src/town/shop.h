#pragma once

#include <string>
#include <vector>

#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

inline constexpr const char* kShopCaption = "トロメア商店";

// What the goods list (lstShopItem) is showing.
enum class ShopStep {
  kMenu = 1,
  kBuying = 3,
  kSelling = 4,
  kUncursing = 5,
  kIdentifying = 6,
};

// The menu (lstShop): each line's data is its index.
std::vector<ListLine> ShopMenuLines();
inline constexpr int kShopBuyLine = 0;
inline constexpr int kShopSellLine = 1;
inline constexpr int kShopUncurseLine = 2;
inline constexpr int kShopIdentifyLine = 3;
inline constexpr int kShopPoolLine = 4;
inline constexpr int kShopLeaveLine = 5;
// B, S, D, I, G (pooling answers to G), L, and Esc / Backspace for L.
int ShopMenuLineForKey(int key);

// The kinds on sale (lstBuy): each line's data is its index; the last is
// the way back.
std::vector<ListLine> ShopKindLines();
inline constexpr int kShopKindBackLine = 11;
int ShopKindLineForKey(int key);
// The item Kind sold under a kind line; 0 for the way back.
int ShopKindOf(int line);

// The message lines of the shop.
std::string ShopEntryText();
std::string ShopWelcome(const Game& game, int rosterIndex);   // a member just came in
std::string ShopGreeting(const Game& game, int rosterIndex);  // back at the menu
// The buying prompt; the kind list shows the gold in its column mask.
std::string ShopBuyPrompt(const Game& game, int rosterIndex, bool masked);
std::string ShopListPrompt(ShopStep step);

// Goods of one Kind in stock, in item order, marked "＃" when the member
// cannot use them. Each line carries the item number.
std::vector<ListLine> ShopGoodsLines(const Game& game, int rosterIndex, int kind);
// The member's items for selling (every slot), uncursing (cursed slots) or
// identifying (unidentified slots). Each line carries the slot number.
std::vector<ListLine> ShopSlotLines(const Game& game, int rosterIndex, ShopStep step);

// Opens the member's list for `step`: its lines, or none after the message
// that says why there is nothing to do.
std::vector<ListLine> OpenShopList(Game& game, Ui& ui, ShopStep step);

// game.CurChar buys item `item`. Returns true when bought; `lastOne` tells
// whether it was the last piece in stock.
bool BuyItem(Game& game, Ui& ui, int item, bool& lastOne);
// game.CurChar sells the item in slot `slot`; the slots are packed after.
// `onlyLine` chooses the thanks. Returns true when sold.
bool SellItem(Game& game, Ui& ui, int slot, bool onlyLine);
// The curse of slot `slot` is lifted by destroying the item. True when done.
bool UncurseItem(Game& game, Ui& ui, int slot);
bool IdentifyItem(Game& game, Ui& ui, int slot);
// game.CurChar takes the whole party's gold, as much as a purse holds.
void PoolGold(Game& game, Ui& ui);

}  // namespace quorvath
