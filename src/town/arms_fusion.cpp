/*
 * Lets the party fuse carried items into a new one. Whether a recipe is listed depends on the
 * party's total of defeated monsters. A listed line carries the recipe's index, which FusionLabel
 * and FuseRecipe turn back into the recipe; a hidden line carries kFusionPlaceholder, which turns
 * into nothing. Fusing checks every member's slots for the materials, removes one of each, gives
 * the product to the first member with a free slot and saves, all inside one ChangeAndSave.
 */
#include "town/arms_fusion.h"

#include <algorithm>
#include <map>

#include "core/helpers.h"
#include "core/save_point.h"
#include "core/string_table.h"
#include "status/equipment.h"

namespace quorvath {
namespace {

// String-table numbers for the prompt, the hidden recipe's text and the refusal when materials are
// short.
constexpr int kPromptText = 501;
constexpr int kPlaceholderText = 3024;
constexpr int kShortText = 3022;

const FusionRecipe* RecipeOf(int data, const std::vector<FusionRecipe>& recipes) {
  // The placeholder -1 and any index past the list both end here with no recipe.
  if (data < 0 || data >= static_cast<int>(recipes.size())) return nullptr;
  return &recipes[static_cast<std::size_t>(data)];
}

// How many of `item` the party carries in all.
int CarriedCount(const Game& game, int item) {
  int count = 0;
  for (int i = 1; i <= game.PartyCount; ++i) {
    const Character& c = game.Roster[static_cast<std::size_t>(game.Party[static_cast<std::size_t>(i)])];
    for (std::size_t k = 1; k <= 12; ++k) count += c.ItemId[k] == item ? 1 : 0;
  }
  return count;
}

bool PartyHasMaterials(const Game& game, const FusionRecipe& recipe) {
  std::map<int, int> needed;
  // Duplicates are tallied, so a recipe naming one item twice needs two carried, by any members.
  for (const int item : recipe.Materials) ++needed[item];
  return std::all_of(needed.begin(), needed.end(),
                     [&](const auto& need) { return CarriedCount(game, need.first) >= need.second; });
}

// Empties the first slot holding `item`, members in party order. A material
// that was worn takes its armour and protections with it.
void UseUpMaterial(Game& game, int item) {
  for (int i = 1; i <= game.PartyCount; ++i) {
    const int k = game.Party[static_cast<std::size_t>(i)];
    Character& c = game.Roster[static_cast<std::size_t>(k)];
    // Only one slot is emptied per call, which is why FuseRecipe calls this once per listed
    // material.
    for (std::size_t slot = 1; slot <= 12; ++slot) {
      if (c.ItemId[slot] != item) continue;
      const bool worn = (c.ItemState[slot] & kSlotWornMask) != 0;
      c.ItemId[slot] = 0;
      c.ItemState[slot] = 0;
      // Recomputing when a worn material goes keeps AC and protections in step with what is still
      // worn.
      if (worn) RecomputeEquipment(game, k);
      return;
    }
  }
}

}  // namespace

long long DefeatedTotal(const Game& game) {
  long long total = 0;
  for (std::size_t no = 1; no < kMonsterCount; ++no) {
    // Counters at or below 0 add nothing, and index 0 is skipped.
    if (game.Monsters[no].Defeated > 0) total += game.Monsters[no].Defeated;
  }
  return total;
}

std::vector<ListLine> FusionLines(const Game& game, const std::vector<FusionRecipe>& recipes) {
  const long long defeated = DefeatedTotal(game);
  std::vector<ListLine> lines;
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    if (defeated >= recipes[i].ListedFrom) {
      lines.push_back({StringText(recipes[i].NameId), static_cast<int>(i)});
    } else {
      // Hidden recipes keep their place, so the list has one line per recipe in recipe order.
      lines.push_back({StringText(kPlaceholderText), kFusionPlaceholder});
    }
  }
  return lines;
}

std::string FusionLabel(int data, const std::vector<FusionRecipe>& recipes) {
  const FusionRecipe* recipe = RecipeOf(data, recipes);
  if (recipe == nullptr) return StringText(kPromptText);
  return StringText(kPromptText) + "\n\n" + StringText(recipe->NameId + kFusionDescriptionOffset);
}

bool FuseRecipe(Game& game, Ui& ui, int data, const std::vector<FusionRecipe>& recipes) {
  // The question comes before any check, so a placeholder line still asks first and is refused
  // afterwards.
  if (!Ask(ui, "合体させて良いですか？")) return false;
  const FusionRecipe* recipe = RecipeOf(data, recipes);
  // A product outside 1..kItemCount-1 is refused before anything changes.
  if (recipe == nullptr || recipe->Product < 1 || recipe->Product >= kItemCount) {
    Say(ui, "合体できません");
    return false;
  }
  if (!PartyHasMaterials(game, *recipe)) {
    Say(ui, StringText(kShortText));
    return false;
  }
  const int product = recipe->Product;
  ChangeAndSave(game, [&] {
    for (const int item : recipe->Materials) UseUpMaterial(game, item);
    // Using up the materials freed a slot, so somebody has room.
    for (int i = 1; i <= game.PartyCount; ++i) {
      const int k = game.Party[static_cast<std::size_t>(i)];
      Character& c = game.Roster[static_cast<std::size_t>(k)];
      const auto slot = static_cast<std::size_t>(FirstFreeSlot(c));
      if (slot == 0) continue;
      c.ItemId[slot] = static_cast<Integer>(product);
      c.ItemState[slot] = CanEquip(game, k, product);
      // The receiver becomes game.CurChar, and the search ends at the first member with room.
      game.CurChar = static_cast<Integer>(k);
      break;
    }
    Item& made = game.Items[static_cast<std::size_t>(product)];
    // The count stops at 32767, so repeated fusions never push it past that.
    if (made.Obtained < 32767) ++made.Obtained;
  });
  // The message comes after the save and names the product from the item table.
  Say(ui, game.Items[static_cast<std::size_t>(product)].Name.Utf8() + "を手に入れた");
  return true;
}

}  // namespace quorvath
