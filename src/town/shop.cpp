/*
 * Runs the shop for the roster character at game.CurChar. Menu and kind lists map keys and lines
 * to actions and item kinds. Goods lists carry the item index as line data and slot lists carry
 * the slot number, and the action functions then change gold, slots and shop stock. Buying and
 * selling go through ChangeAndSave. Uncursing and identifying take a SavePoint before the fee and
 * end in SaveOrUndo, so a failed save undoes the fee along with the rest.
 */
#include "town/shop.h"

#include <algorithm>
#include <array>
#include <climits>
#include <limits>

#include "core/data_files.h"
#include "core/helpers.h"
#include "core/menu_keys.h"
#include "core/party.h"
#include "core/saturating.h"
#include "core/save_point.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quorvath {
namespace {

constexpr std::array<const char*, 6> kMenu{
    "B)買 う", "S)売 る", "D)呪 い を 解 く", "I)識 別 す る", "P)お 金 を 集 め る", "L)店 か ら 出 る",
};
// Matched after UpperKey; the index found is the menu line.
constexpr std::array<char, 6> kMenuKeys{'B', 'S', 'D', 'I', 'G', 'L'};

struct Kind {
  const char* line;
  int kind;
};
// Maps a line index to an item kind; the last line, with kind 0, goes back.
constexpr std::array<Kind, 12> kKinds{{
    {"W)武　器", 1},
    {"A)鎧", 3},
    {"S)盾", 2},
    {"H)兜", 6},
    {"G)小　手", 4},
    {"B)靴", 5},
    {"C)ア　ク　セ　サ　リ", 7},
    {"M)楽　器", 9},
    {"O)護　符　・　宝　珠", 12},
    {"T)合　体　法　具", 10},
    {"I)そ　の　他", 8},
    {"L)戻　る", 0},
}};

// ItemState bits: 0x10 marks a cursed slot, and the low four bits mark an equipped one.
constexpr Integer kCursed = 0x10;
constexpr Integer kEquipped = 0xF;
constexpr int kUnsellableKind = 11;

Character& Buyer(Game& game) { return game.Roster.at(static_cast<std::size_t>(game.CurChar)); }

// A slot holds an item when it is 1..12 and its id is a real item index, 1 to kItemCount-1; an id
// of 0 means the slot is empty.
bool ValidSlot(const Character& c, int slot) {
  return slot >= 1 && slot <= 12 && c.ItemId[static_cast<std::size_t>(slot)] > 0 &&
         c.ItemId[static_cast<std::size_t>(slot)] < kItemCount;
}

const Item& ItemIn(const Game& game, const Character& c, int slot) {
  return game.Items[static_cast<std::size_t>(c.ItemId[static_cast<std::size_t>(slot)])];
}

// Half the price, for selling and for the services; never below nothing.
Long HalfPrice(const Item& item) { return std::max<Long>(item.Price, 0) / 2; }

// Takes the fee from the buyer, or says they are short and takes nothing; a fee equal to the gold
// is allowed.
bool PayFee(Game& game, Ui& ui, Long fee) {
  Character& c = Buyer(game);
  if (fee > c.Gold) {
    Say(ui, "お金が足りませんよ\nもっと稼いできて下さい", StringText(1400));
    return false;
  }
  c.Gold -= fee;
  return true;
}

}  // namespace

std::vector<ListLine> ShopMenuLines() {
  std::vector<ListLine> lines;
  for (std::size_t i = 0; i < kMenu.size(); ++i) lines.push_back({kMenu[i], static_cast<int>(i)});
  return lines;
}

int ShopMenuLineForKey(int key) {
  if (IsBackKey(key)) return kShopLeaveLine;
  key = UpperKey(key);
  for (std::size_t i = 0; i < kMenuKeys.size(); ++i) {
    if (kMenuKeys[i] == key) return static_cast<int>(i);
  }
  return -1;
}

std::vector<ListLine> ShopKindLines() {
  std::vector<ListLine> lines;
  for (std::size_t i = 0; i < kKinds.size(); ++i) lines.push_back({kKinds[i].line, static_cast<int>(i)});
  return lines;
}

int ShopKindLineForKey(int key) { return MenuLineForKey(ShopKindLines(), key, kShopKindBackLine); }

// Out-of-range lines give kind 0, the same as the back line.
int ShopKindOf(int line) {
  return line >= 0 && line < static_cast<int>(kKinds.size()) ? kKinds[static_cast<std::size_t>(line)].kind
                                                             : 0;
}

std::string ShopEntryText() {
  return "トロメア商店\n誰が入りますか？ 番号を選んで下さい\n\nＥＳＣ or ＢＳで抜ける";
}

std::string ShopWelcome(const Game& game, int rosterIndex) {
  return "いらっしゃい　" + game.Roster.at(static_cast<std::size_t>(rosterIndex)).Name.Utf8() +
         "　さん　今日は何のようだい？";
}

std::string ShopGreeting(const Game& game, int rosterIndex) {
  return "いらっしゃい " + game.Roster.at(static_cast<std::size_t>(rosterIndex)).Name.Utf8() +
         "　さん   今日はどのようなご用件で？";
}

std::string ShopBuyPrompt(const Game& game, int rosterIndex, bool masked) {
  const Long gold = game.Roster.at(static_cast<std::size_t>(rosterIndex)).Gold;
  // When masked, the gold is formatted through a fifteen-place mask; otherwise the plain digits
  // are shown.
  const std::string shown = masked ? FormatNumberMask(gold, "###############") : std::to_string(gold);
  return "何をお買い上げですか？\n所持金 " + ToFullWidth(shown) +
         "\nＥｎｔｅｒで購入  Ｅｓｃ or ＢＳで抜ける";
}

std::string ShopListPrompt(ShopStep step) {
  switch (step) {
    case ShopStep::kSelling: return "何を売ってくれますか？\n\nＥｎｔｅｒで売却  Ｅｓｃ or ＢＳで抜ける";
    case ShopStep::kUncursing: return "どの呪いを解きますか？" + StringText(3025);
    case ShopStep::kIdentifying: return "どれを識別しますか？" + StringText(3025);
    default: return "";
  }
}

std::vector<ListLine> ShopGoodsLines(const Game& game, int rosterIndex, int kind) {
  std::vector<ListLine> lines;
  for (int k = 1; k < kItemCount; ++k) {
    const Item& item = game.Items[static_cast<std::size_t>(k)];
    // Only items in stock and of the chosen kind are listed; ＃ marks goods for which CanEquip
    // gives a non-zero state.
    if (item.ShopStock <= 0 || item.Kind != kind) continue;
    const char* mark = CanEquip(game, rosterIndex, k) == 0 ? "　" : "＃";
    lines.push_back({ToFullWidth(FormatMask(item.Name.Utf8(), "!@@@@@@@@@@@@@@@@@@@@   ") +
                                 FormatNumberMask(item.Price, "@@@@@@@@")) +
                         mark,
                     k});
  }
  return lines;
}

std::vector<ListLine> ShopSlotLines(const Game& game, int rosterIndex, ShopStep step) {
  std::vector<ListLine> lines;
  const Character& c = game.Roster.at(static_cast<std::size_t>(rosterIndex));
  for (int slot = 1; slot <= 12; ++slot) {
    if (!ValidSlot(c, slot)) continue;
    const Integer state = c.ItemState[static_cast<std::size_t>(slot)];
    // Selling lists every filled slot, cursed and equipped ones too, and SellItem refuses those.
    // Uncursing keeps only cursed slots, and identifying only unidentified ones.
    if (step == ShopStep::kUncursing && (state & kCursed) == 0) continue;
    if (step == ShopStep::kIdentifying && (state & kSlotUnidentified) == 0) continue;
    const Item& item = ItemIn(game, c, slot);
    const std::string name =
        (state & kSlotUnidentified) != 0 ? item.UnidentifiedName.Utf8() : item.Name.Utf8();
    // The price column shows HalfPrice, which is what a sale pays and what each service costs; the
    // line data is the slot.
    lines.push_back(
        {ToFullWidth(FormatNumberMask(slot, "00") + " " + FormatMask(name, "!@@@@@@@@@@@@@@@@@@@@  ") +
                     FormatNumberMask(HalfPrice(item), "@@@@@@@@")),
         slot});
  }
  return lines;
}

std::vector<ListLine> OpenShopList(Game& game, Ui& ui, ShopStep step) {
  std::vector<ListLine> lines = ShopSlotLines(game, game.CurChar, step);
  if (!lines.empty()) return lines;
  // An empty list comes back with a message saying why; uncursing with nothing cursed also clears
  // status bit 0x800.
  switch (step) {
    case ShopStep::kSelling: Say(ui, "アンタ，売れるもの何も持ってないよ"); break;
    case ShopStep::kUncursing:
      Say(ui, "アンタ，呪われた装備してないよ");
      Buyer(game).Status = static_cast<Integer>(Buyer(game).Status & ~0x800);
      break;
    case ShopStep::kIdentifying: Say(ui, "どれも識別されてるよ"); break;
    default: break;
  }
  return lines;
}

bool BuyItem(Game& game, Ui& ui, int item, bool& lastOne) {
  lastOne = false;
  // Checked in order: item index, stock, gold, free slot. Each refusal changes nothing and leaves
  // lastOne false.
  if (item < 1 || item >= kItemCount) return false;
  Item& goods = game.Items[static_cast<std::size_t>(item)];
  Character& c = Buyer(game);
  if (goods.ShopStock <= 0) return false;
  // A negative price is charged as 0.
  const Long price = std::max<Long>(goods.Price, 0);
  if (c.Gold < price) {
    Say(ui, StringText(3020));
    return false;
  }
  const auto slot = static_cast<std::size_t>(FirstFreeSlot(c));
  if (slot == 0) {
    Say(ui, "アイテムが一杯ですよ\n何か売って下さい");
    return false;
  }
  ChangeAndSave(game, ui, [&] {
    c.Gold -= price;
    c.ItemId[slot] = static_cast<Integer>(item);
    c.ItemState[slot] = CanEquip(game, game.CurChar, item);
    --goods.ShopStock;
  });
  // lastOne means the stock is now empty, so the item drops out of ShopGoodsLines.
  lastOne = goods.ShopStock == 0;
  Say(ui, lastOne ? "まいどありっ\nこれが最後の一つですよ" : "まいどありっ\n他にも何かいかがですか？");
  return true;
}

bool SellItem(Game& game, Ui& ui, int slot, bool onlyLine) {
  Character& c = Buyer(game);
  if (!ValidSlot(c, slot)) return false;
  const auto s = static_cast<std::size_t>(slot);
  Item& item = game.Items[static_cast<std::size_t>(c.ItemId[s])];
  // Refused in order: cursed, then equipped, then kind 11.
  if ((c.ItemState[s] & kCursed) != 0) {
    Say(ui, "呪われてますよ");
    return false;
  }
  if ((c.ItemState[s] & kEquipped) != 0) {
    Say(ui, "装備してるものは引き取れませんよ");
    return false;
  }
  if (item.Kind == kUnsellableKind) {
    Say(ui, "それはうちじゃ引き取れないよ");
    return false;
  }
  ChangeAndSave(game, ui, [&] {
    c.Gold = SaturatingAdd(c.Gold, HalfPrice(item));
    // A negative stock stays as it is, so the item still does not show among the goods; otherwise
    // it goes back on the shelf. CompactItems runs after the slot is cleared.
    if (item.ShopStock >= 0) item.ShopStock = SaturatingAdd(item.ShopStock, 1);
    c.ItemId[s] = 0;
    c.ItemState[s] = 0;
    CompactItems(game);
  });
  Say(ui, onlyLine ? "まいどありっ" : "まいどありっ\n他にも何か売ってください");
  return true;
}

bool UncurseItem(Game& game, Ui& ui, int slot) {
  Character& c = Buyer(game);
  if (!ValidSlot(c, slot) || (c.ItemState[static_cast<std::size_t>(slot)] & kCursed) == 0) return false;
  const auto s = static_cast<std::size_t>(slot);
  const Item& item = ItemIn(game, c, slot);
  // Taken before the fee, so a failed save returns the fee too.
  const SavePoint before(game);
  if (!PayFee(game, ui, HalfPrice(item))) return false;
  // The item goes with its curse, and so does what it gave its wearer.
  c.AC = SaturatingAdd(c.AC, -static_cast<long long>(item.ItemAC));
  c.Regen = SaturatingAdd(c.Regen, -static_cast<long long>(item.ItemRegen));
  // The slot is emptied, not just freed of its curse: the item is gone, for half its price.
  c.ItemId[s] = 0;
  c.ItemState[s] = 0;
  SaveOrUndo(game, ui, before);
  Say(ui, "呪いを解きました", StringText(1400));
  return true;
}

bool IdentifyItem(Game& game, Ui& ui, int slot) {
  Character& c = Buyer(game);
  if (!ValidSlot(c, slot) || (c.ItemState[static_cast<std::size_t>(slot)] & kSlotUnidentified) == 0)
    return false;
  const SavePoint before(game);
  if (!PayFee(game, ui, HalfPrice(ItemIn(game, c, slot)))) return false;
  // Only the unidentified bit is cleared; the curse and equip bits stay.
  c.ItemState[static_cast<std::size_t>(slot)] &= static_cast<Integer>(~kSlotUnidentified);
  SaveOrUndo(game, ui, before);
  Say(ui, StringText(1049), StringText(1400));
  return true;
}

void PoolGold(Game& game, Ui& ui) {
  // GatherGoldInto runs inside ChangeAndSave, and the total shown is read after it.
  ChangeAndSave(game, ui, [&] { GatherGoldInto(game, game.CurChar); });
  const Character& taker = Buyer(game);
  Say(ui, "お金を一人占めしました\n" + ToFullWidth(FormatNumberMask(taker.Gold, "###############")) +
              "Ｇ持っています");
}

}  // namespace quorvath
