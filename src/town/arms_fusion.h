#pragma once

#include <string>
#include <vector>

#include "core/fusion_recipes.h"
#include "core/game.h"
#include "core/ui.h"

namespace quorvath {

// The line data of a recipe not yet revealed.
inline constexpr int kFusionPlaceholder = -1;

// Monsters defeated in all: the sum of every Defeated counter of monsters
// 1..500 that is above 0. Recipes are revealed as it grows.
long long DefeatedTotal(const Game& game);

// One line per recipe, in recipe order: its name with the recipe's index as
// data once DefeatedTotal reaches its threshold, else the placeholder text
// with kFusionPlaceholder.
std::vector<ListLine> FusionLines(const Game& game,
                                  const std::vector<FusionRecipe>& recipes = BuiltInFusionRecipes());

// The workshop's label while the line with `data` is highlighted: the
// prompt, and below it the recipe's description.
std::string FusionLabel(int data, const std::vector<FusionRecipe>& recipes = BuiltInFusionRecipes());

// Enter on a line: asks whether to fuse, then makes the product from one of
// each material carried by the party. A placeholder, or a party short of a
// material, is refused and changes nothing. Returns true when an item was
// made (and saved).
bool FuseRecipe(Game& game, Ui& ui, int data,
                const std::vector<FusionRecipe>& recipes = BuiltInFusionRecipes());

}  // namespace quorvath
