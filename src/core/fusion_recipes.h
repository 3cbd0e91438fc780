#pragma once

#include <string_view>
#include <vector>

namespace quorvath {

// One recipe of the star-reading house's arms fusion.
struct FusionRecipe {
  int NameId = 0;              // string id of its name; NameId + 100 describes it
  long ListedFrom = 0;         // monsters defeated in all before it is listed
  std::vector<int> Materials;  // item numbers, one of each is used up
  int Product = 0;             // the item made
};

// The string id of a recipe's description.
inline constexpr int kFusionDescriptionOffset = 100;

// Parses the recipe table (data/recipes.txt): "name<TAB>listed<TAB>materials
// <TAB>product" lines, materials separated by spaces, '#' lines and blank
// lines ignored. Throws std::invalid_argument naming the line of a malformed
// entry.
std::vector<FusionRecipe> ParseFusionRecipes(std::string_view source);

// The recipes built into the program, in the order the workshop lists them.
const std::vector<FusionRecipe>& BuiltInFusionRecipes();

}  // namespace quorvath
