#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/string_table.h"
#include "qeldata/checks.h"

namespace quorvath::qeldata {

// The workshop shows a recipe by its name and describes it by the text 100
// further on; a material named twice would take two of one item while the
// player is told it takes one.
void CheckFusionRecipes(const Content& c, std::vector<Problem>& out) {
  const StringTable& texts = StringTable::BuiltIn();
  std::set<int> names;
  for (const FusionRecipe& r : c.Recipes) {
    const std::string recipe = "recipe " + std::to_string(r.NameId);
    if (!names.insert(r.NameId).second) out.push_back({c.RecipesFile, 0, recipe + " is listed twice"});
    for (const int id : {r.NameId, r.NameId + kFusionDescriptionOffset}) {
      if (!texts.Has(id)) {
        out.push_back({c.RecipesFile, 0,
                       recipe + ": strings.txt has no text " + std::to_string(id) +
                           (id == r.NameId ? " (its name)" : " (its description)")});
      }
    }
    std::vector<int> sorted = r.Materials;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
      out.push_back({c.RecipesFile, 0, recipe + " names a material twice; one of each is used up"});
    }
  }
}

}  // namespace quorvath::qeldata
