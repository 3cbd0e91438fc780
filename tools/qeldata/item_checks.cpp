#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qeldata/checks.h"
#include "qeldata/toml_fields.h"

namespace quorvath::qeldata {
namespace {

using Problems = std::vector<Problem>;
using Kinds = std::vector<int>;  // the kinds that serve; empty: any kind

const Kinds kAnyKind{};
const Kinds kEventKinds{11, 128};                           // kept from the shop or from the bin
const Kinds kEquipment{1, 2, 3, 4, 5, 6, 7};                // what the equip walk offers
const Kinds kShopKinds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};  // what the shop's counters list
const Kinds kNotEquipment{8, 9, 10, 11, 12, 128};
const Kinds kCatalogueKinds{8, 11, 128};
const Kinds kWeapon{1};
const Kinds kArmour{3};
const Kinds kGauntlets{4};
const Kinds kAccessory{7};

// The inn's VIP prizes, by the stay that wins them. A prize that does not
// fit the winner's pack is left at the shop, so the shop must be able to
// put it on its shelf.
constexpr std::array<int, 23> kVipPrizes = {218, 221, 181, 127, 400, 94,  8,   455, 103, 128, 418, 78,
                                            11,  404, 466, 268, 253, 283, 185, 292, 305, 323, 489};

// A signboard's goods, and how many the shop gets in when it is read.
struct SignboardGoods {
  int Floor;
  int Item;
  int Stock;
};

// Every signboard step of the maze's events.
std::vector<SignboardGoods> Signboards(const EventBook& book) {
  std::vector<SignboardGoods> goods;
  for (const auto& floor : book.Floors) {
    for (const MazeEvent& e : floor) {
      const auto note = [&](const EventStep& s) {
        if (s.Op == StepOp::kSignboard) goods.push_back({e.Floor, s.Item, s.Stock});
      };
      ForEachStep(e.Do, note);
      ForEachStep(e.After, note);
    }
  }
  return goods;
}

constexpr int kLastPower = 21;

// One use the game makes of an item it names by number.
struct Need {
  std::string What;
  const Kinds* Allowed;
};

// Every item the game names by number, with what it is used as. The data
// upgrade at first start renames, re-levels or re-masks some of them, so
// they must already be the kind of thing the new values describe.
std::map<int, std::vector<Need>> NamedItems(const Content& c) {
  std::map<int, std::vector<Need>> named;
  const auto need = [&](int no, std::string what, const Kinds& kinds) {
    named[no].push_back({std::move(what), &kinds});
  };
  need(48, "霊珠, the orb an artificial human is made from", kNotEquipment);
  need(49, "the accessory that lets a hidden member steal", kAccessory);
  need(159, "the gauntlets that let a hidden member steal", kGauntlets);
  for (int no = 53; no <= 59; ++no) need(no, "a key of fate", kEventKinds);
  need(60, "a goal treasure", kEventKinds);
  need(61, "a goal treasure", kEventKinds);
  need(62, "the pass through the floor-1 gate to floor 9", kEventKinds);
  need(63, "the pass through the floor-1 gate to floor 8", kEventKinds);
  need(434, "the item catalogue", kCatalogueKinds);
  need(435, "the monster catalogue", kCatalogueKinds);
  need(196, "the reward of the floor-9 battles", kAnyKind);
  need(12, "the weapon the data upgrade renames シューティングスター", kWeapon);
  need(389, "the sword the data upgrade renames 神器・天叢雲劒", kWeapon);
  need(494, "the armour the data upgrade calls 鎧 while unidentified", kArmour);
  need(99, "the equipment whose magic resistance the data upgrade raises", kEquipment);
  for (int no = 119; no <= 122; ++no)
    need(no, "equipment whose race mask the data upgrade rewrites", kEquipment);
  need(268, "an item the data upgrade re-levels", kAnyKind);
  need(351, "an item the data upgrade re-levels", kAnyKind);
  for (const int no : {410, 393, 392})
    need(no, "an item the data upgrade gives a monster to carry", kAnyKind);
  for (const int no : kVipPrizes) need(no, "a VIP room prize", kShopKinds);
  for (const SignboardGoods& board : Signboards(c.Events.Book)) {
    need(board.Item, "the goods of the floor-" + std::to_string(board.Floor) + " signboard", kShopKinds);
  }
  for (const FusionRecipe& r : c.Recipes) {
    const std::string recipe = "fusion recipe " + std::to_string(r.NameId);
    for (const int no : r.Materials) need(no, "a material of " + recipe, kAnyKind);
    need(r.Product, "the product of " + recipe, kAnyKind);
  }
  return named;
}

bool InUse(const Content& c, int no) {
  return no >= 1 && no < kItemCount && c.Player->Items[static_cast<std::size_t>(no)].Code >= 1;
}

bool AnyItemInUse(const Content& c) {
  for (int no = 1; no < kItemCount; ++no) {
    if (InUse(c, no)) return true;
  }
  return false;
}

std::string KindList(const Kinds& kinds) {
  std::string text;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ") + std::to_string(kinds[i]);
  }
  return text;
}

}  // namespace

// Every item the game names exists, with a kind that can do what it is
// named for; the goods that end up on the shop's shelf can be stocked.
void CheckNamedItems(const Content& c, Problems& out) {
  if (!AnyItemInUse(c)) return;  // not written yet: the game has no items then
  const TableSource& src = c.Sources.Items;
  for (const auto& [no, needs] : NamedItems(c)) {
    if (!InUse(c, no)) {
      std::string message =
          "item " + std::to_string(no) + " does not exist, but the game needs it as " + needs.front().What;
      if (needs.size() > 1) message += " (and for " + std::to_string(needs.size() - 1) + " more uses)";
      out.push_back({src.File, 0, message});
      continue;
    }
    const Item& item = c.Player->Items[static_cast<std::size_t>(no)];
    for (const Need& need : needs) {
      const Kinds& kinds = *need.Allowed;
      if (kinds.empty() || std::find(kinds.begin(), kinds.end(), item.Kind) != kinds.end()) continue;
      out.push_back(src.At(no, "Kind",
                           "Kind is " + std::to_string(item.Kind) + ", but as " + need.What + " it must be " +
                               KindList(kinds)));
    }
  }
  for (const int no : kVipPrizes) {
    const Item& item = c.Player->Items[static_cast<std::size_t>(no)];
    if (InUse(c, no) && item.ShopStock < 0) {
      out.push_back(
          src.At(no, "ShopStock",
                 "ShopStock is " + std::to_string(item.ShopStock) +
                     ": a VIP room prize left at the shop would never be on sale (it must be 0 or more)"));
    }
  }
  for (const SignboardGoods& board : Signboards(c.Events.Book)) {
    if (!InUse(c, board.Item)) continue;  // told above
    const Item& item = c.Player->Items[static_cast<std::size_t>(board.Item)];
    if (item.ShopStock + board.Stock < 1) {
      out.push_back(src.At(board.Item, "ShopStock",
                           "ShopStock is " + std::to_string(item.ShopStock) + ": after the floor-" +
                               std::to_string(board.Floor) + " signboard adds " +
                               std::to_string(board.Stock) + " the shop still would not sell it"));
    }
  }
}

// What one item refers to: its names, what it breaks into, its hidden
// power and the spell it casts.
void CheckItemFields(const Content& c, Problems& out) {
  const TableSource& src = c.Sources.Items;
  bool anySpell = false;
  for (int s = 1; s < kSpellCount; ++s)
    anySpell = anySpell || !IsBlank(c.Master->Spells[static_cast<std::size_t>(s)]);
  for (int no = 1; no < kItemCount; ++no) {
    if (!InUse(c, no)) continue;
    const Item& item = c.Player->Items[static_cast<std::size_t>(no)];
    if (item.Name.Cp932().empty()) out.push_back(src.At(no, "Name", "the item has no Name"));
    if (item.UnidentifiedName.Cp932().empty()) {
      out.push_back(
          src.At(no, "UnidentifiedName", "the item has no UnidentifiedName (shown until it is identified)"));
    }
    if (item.BrokenItem != 0 && !InUse(c, item.BrokenItem)) {
      out.push_back(src.At(no, "BrokenItem",
                           "BrokenItem " + std::to_string(item.BrokenItem) +
                               " is not an item in use (0 leaves nothing behind)"));
    }
    if (item.PowerNo < 0 || item.PowerNo > kLastPower) {
      out.push_back(src.At(no, "PowerNo",
                           "PowerNo is " + std::to_string(item.PowerNo) +
                               "; it must be 0 (none) or a power 1.." + std::to_string(kLastPower)));
    }
    for (const auto& [field, value] :
         {std::pair{"BreakChance", item.BreakChance}, std::pair{"UseBreakChance", item.UseBreakChance}}) {
      if (value < 0 || value > 100) {
        out.push_back(src.At(
            no, field, std::string(field) + " is " + std::to_string(value) + "; it is a percentage, 0..100"));
      }
    }
    if (item.UseSpell == 0 || !anySpell) continue;  // no spell table yet: nothing to look the spell up in
    const Spell* spell = nullptr;
    for (int s = 1; s < kSpellCount && spell == nullptr; ++s) {
      const Spell& candidate = c.Master->Spells[static_cast<std::size_t>(s)];
      if (candidate.SpellNo == item.UseSpell) spell = &candidate;
    }
    if (spell == nullptr) {
      out.push_back(
          src.At(no, "UseSpell", "UseSpell " + std::to_string(item.UseSpell) + " is no spell's SpellNo"));
    } else if ((spell->SpellFlags & 3) == 0) {
      out.push_back(src.At(no, "UseSpell",
                           "UseSpell " + std::to_string(item.UseSpell) + " is " + spell->Name.Utf8() +
                               ", which works neither in battle nor in camp"));
    }
  }
}

}  // namespace quorvath::qeldata
