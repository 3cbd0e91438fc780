/*
 * Runs the item-list commands of the status sheet: give, drop, use, identify and appraise. Each
 * takes a roster index and a slot 1..12 and checks them through ItemIn, so an empty or invalid
 * slot does nothing. Refusals are told through Say. The commands change ItemId and ItemState in
 * the roster directly, and none of them saves. Give and drop refuse cursed or worn items through
 * RefusedAsFixed. UseItem turns the two catalogue books into a random page and casts any other
 * item's UseSpell through CastCampSpell as the user.
 */
#include "status/item_commands.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/helpers.h"
#include "core/party.h"
#include "core/string_table.h"
#include "status/catalogue.h"
#include "status/equipment.h"

namespace quorvath {
namespace {

bool ValidCharacter(int k) { return k >= 1 && k < kRosterSize; }
bool ValidItem(int id) { return id >= 1 && id < kItemCount; }

// The two books whose pages are the party's own findings.
constexpr int kItemCatalogue = 434;
constexpr int kMonsterCatalogue = 435;

// The slot's item when `slot` holds a real one, else 0.
int ItemIn(const Game& game, int rosterIndex, int slot) {
  // Callers need only test for 0, which stands for a bad character, a slot outside 1..12, or a
  // slot without a real item.
  if (!ValidCharacter(rosterIndex) || slot < 1 || slot > 12) return 0;
  const int id = game.Roster[At(rosterIndex)].ItemId[At(slot)];
  return ValidItem(id) ? id : 0;
}

// Cursed and worn items stay where they are; says why.
bool RefusedAsFixed(Ui& ui, Integer state, const char* title) {
  // The curse is checked first, so a cursed item that is also worn reports the curse.
  if ((state & kSlotCursed) != 0) {
    Say(ui, "呪われている！", title);
    return true;
  }
  if ((state & kSlotWornMask) != 0) {
    Say(ui, "装備しています", title);
    return true;
  }
  return false;
}

// Skips the first `n` characters of UTF-8 text.
std::string FromCharacter(const std::string& text, int n) {
  // Characters are counted by lead bytes: each step moves past one byte and then past any
  // continuation bytes of the form 10xxxxxx. Example: for "12短剣" with n = 2 the result is "短剣".
  // When n is more than the text's length in characters, the result is empty.
  std::size_t i = 0;
  for (int skipped = 0; skipped < n && i < text.size(); ++skipped) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(i);
}

}  // namespace

const char* ItemCommandTitle(ItemCommand command) {
  switch (command) {
    case ItemCommand::kGive: return "アイテムを渡す";
    case ItemCommand::kDrop: return "アイテムを捨てる";
    case ItemCommand::kUse: return "アイテムを使う";
    case ItemCommand::kIdentify: return "アイテムの識別";
    case ItemCommand::kAppraise: return "アイテムの鑑定";
  }
  // Reached only for a value outside the enum.
  return "";
}

const char* ItemCommandPrompt(ItemCommand command) {
  switch (command) {
    case ItemCommand::kGive: return "どれを渡しますか？";
    case ItemCommand::kDrop: return "どれを捨てますか？";
    case ItemCommand::kUse: return "どれを使いますか？";
    case ItemCommand::kIdentify: return "どれを識別しますか？";
    case ItemCommand::kAppraise: return "どれを鑑定しますか？";
  }
  return "";
}

bool HoldsItems(const Game& game, int rosterIndex) {
  for (int slot = 1; slot <= 12; ++slot) {
    if (ItemIn(game, rosterIndex, slot) != 0) return true;
  }
  return false;
}

// A fixed item is refused before the recipient's room is checked, so a cursed item reports its
// curse even when the recipient is full.
GiveResult GiveItem(Game& game, Ui& ui, int giver, int slot, int recipient) {
  const char* title = ItemCommandTitle(ItemCommand::kGive);
  const int id = ItemIn(game, giver, slot);
  if (id == 0 || !ValidCharacter(recipient)) return GiveResult::kRefused;
  Character& from = game.Roster[At(giver)];
  if (RefusedAsFixed(ui, from.ItemState[At(slot)], title)) return GiveResult::kRefused;
  Character& to = game.Roster[At(recipient)];
  const int free = FirstFreeSlot(to);
  if (free == 0) {
    Say(ui, "アイテムがいっぱいですよ", title);
    return GiveResult::kFull;
  }
  const Integer unidentified = static_cast<Integer>(from.ItemState[At(slot)] & kSlotUnidentified);
  from.ItemId[At(slot)] = 0;
  from.ItemState[At(slot)] = 0;
  to.ItemId[At(free)] = static_cast<Integer>(id);
  // Only the unidentified mark travels with the item. Worn and cursed marks cannot be on it here,
  // and usability is worked out again for the recipient.
  to.ItemState[At(free)] = static_cast<Integer>(unidentified | CanEquip(game, recipient, id));
  return GiveResult::kGiven;
}

std::optional<std::string> DropItem(Game& game, Ui& ui, int rosterIndex, int slot,
                                    const std::string& lineText) {
  const char* title = ItemCommandTitle(ItemCommand::kDrop);
  const int id = ItemIn(game, rosterIndex, slot);
  if (id == 0) return std::nullopt;
  Character& c = game.Roster[At(rosterIndex)];
  if (RefusedAsFixed(ui, c.ItemState[At(slot)], title)) return std::nullopt;
  // Kind 128 items, the story's own items on the catalogue page, cannot be thrown away.
  if (game.Items[At(id)].Kind == 128) {
    Say(ui, "捨てられない", title);
    return std::nullopt;
  }
  c.ItemId[At(slot)] = 0;
  c.ItemState[At(slot)] = 0;
  // The line without its number: the mark and the name as the list showed them.
  return FromCharacter(lineText, 3) + "を" + "捨てました";
}

void CollectGold(Game& game, Ui& ui, int rosterIndex) {
  if (!ValidCharacter(rosterIndex)) return;
  GatherGoldInto(game, rosterIndex);
  Say(ui, "お金を集めました", "お金を集める");
}

IdentifyResult IdentifyItem(Game& game, Ui& ui, int rosterIndex, int slot) {
  const char* title = ItemCommandTitle(ItemCommand::kIdentify);
  const int id = ItemIn(game, rosterIndex, slot);
  if (id == 0) return IdentifyResult::kRefused;
  Character& c = game.Roster[At(rosterIndex)];
  if ((c.ItemState[At(slot)] & kSlotUnidentified) == 0) {
    Say(ui, "既に識別されています", title);
    return IdentifyResult::kRefused;
  }
  const int difficulty = game.Items[At(id)].ItemLevel;
  // Both rolls are made on every try, even when the first already wins. Example: ItemLevel 6 and
  // Level 10 give a roll of 2..11, and the item is named on 7..11. A roll of 2 (below 6 / 2 = 3),
  // or a 1 on the d25, frightens the identifier. A roll of 3..6 otherwise just fails.
  const Long roll = game.Roll(1, static_cast<int>(std::clamp<Long>(c.Level, 0, 32767)), 1);
  const Long luck = game.Roll(1, 50, 0);
  if (luck == 1 || roll > difficulty) {
    c.ItemState[At(slot)] = static_cast<Integer>(c.ItemState[At(slot)] & ~kSlotUnidentified);
    Say(ui, "識別できました", title);
    return IdentifyResult::kIdentified;
  }
  const Long fright = game.Roll(1, 25, 0);
  if (roll < difficulty / 2 || fright == 1) {
    // The afraid status hides the identify and appraise commands from the camp menu until it is
    // cleared.
    c.Status = static_cast<Integer>(c.Status | kStatusAfraid);
    Say(ui, "恐怖に犯された", title);
    return IdentifyResult::kFrightened;
  }
  Say(ui, "識別できなかった", title);
  return IdentifyResult::kFailed;
}

int AppraiseItem(Game& game, Ui& ui, int rosterIndex, int slot) {
  const char* title = ItemCommandTitle(ItemCommand::kAppraise);
  const int id = ItemIn(game, rosterIndex, slot);
  if (id == 0) return 0;
  const Character& c = game.Roster[At(rosterIndex)];
  if ((c.ItemState[At(slot)] & kSlotUnidentified) != 0) {
    Say(ui, "識別されていません", title);
  } else if (c.Level >= game.Items[At(id)].ItemLevel) {
    return id;
  } else {
    Say(ui, "鑑定できなかった・・・", title);
  }
  return 0;
}

UseOutcome UseItem(Game& game, Ui& ui, int rosterIndex, int slot) {
  UseOutcome out;
  const int id = ItemIn(game, rosterIndex, slot);
  if (id == 0) return out;
  Character& c = game.Roster[At(rosterIndex)];
  const Item& item = game.Items[At(id)];
  if (item.Code == kItemCatalogue || item.Code == kMonsterCatalogue) {
    // The catalogue is used up before the page is chosen, so it is gone even when nothing is
    // found.
    c.ItemId[At(slot)] = 0;
    c.ItemState[At(slot)] = 0;
    if (item.Code == kItemCatalogue) {
      out.itemPage = RandomObtainedItem(game);
      if (out.itemPage == 0)
        Say(ui, "大百科には何も載っていなかった・・・", ItemCommandTitle(ItemCommand::kUse));
    } else {
      out.monsterPage = RandomDefeatedMonster(game);
      if (out.monsterPage == 0)
        Say(ui, "辞典には何も載っていなかった・・・", ItemCommandTitle(ItemCommand::kUse));
    }
    return out;
  }
  // Only spells 1..60 (and below kSpellCount) are searched, and the first whose SpellNo matches
  // UseSpell is cast. UseSpell 0 never matches, so such an item falls through to the message below
  // and nothing changes.
  for (int i = 1; i < kSpellCount && i <= 60; ++i) {
    if (item.UseSpell == 0 || game.Spells[At(i)].SpellNo != item.UseSpell) continue;
    const Integer before = game.CurChar;
    // The spell is cast as the user, and CurChar is put back afterwards whatever the cast
    // returned.
    game.CurChar = static_cast<Integer>(rosterIndex);
    out.cast = CastCampSpell(game, ui, game.Spells[At(i)].Name.Utf8(), false, id);
    game.CurChar = before;
    return out;
  }
  Say(ui, StringText(1062), ItemCommandTitle(ItemCommand::kUse));
  return out;
}

}  // namespace quorvath
