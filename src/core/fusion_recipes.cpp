/*
 * Turns the tab-separated fusion recipe table into FusionRecipe values and keeps the table built
 * into the program. ParseFusionRecipes splits the text into lines and each line into fields,
 * checks every number, and throws std::invalid_argument at the first bad line.
 * BuiltInFusionRecipes parses the linked-in bytes on its first call and returns that same vector
 * from then on.
 */
#include "core/fusion_recipes.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace quorvath {

extern const unsigned char kFusionRecipesSource[];
extern const std::size_t kFusionRecipesSourceSize;

namespace {

// Always gives at least one part. Empty text gives one empty part, and two separators in a row
// give an empty part between them, so "a\t\tb" splits into three.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// A whole non-negative number and nothing else.
bool ReadNumber(std::string_view text, long& value) {
  if (text.empty()) return false;
  // from_chars takes no leading space or '+'. A '-' parses but fails the value check, trailing
  // text fails the end check, and a number too large for long returns an error.
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && value >= 0;
}

}  // namespace

std::vector<FusionRecipe> ParseFusionRecipes(std::string_view source) {
  std::vector<FusionRecipe> recipes;
  int lineNo = 0;
  // Skipped lines are counted too, so an error names the line as it stands in the file.
  for (std::string_view line : Split(source, '\n')) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto fail = [&](const std::string& what) {
      throw std::invalid_argument("recipes.txt line " + std::to_string(lineNo) + ": " + what);
    };
    const auto fields = Split(line, '\t');
    if (fields.size() != 4) fail("expected name<TAB>listed<TAB>materials<TAB>product");
    long name = 0;
    long listed = 0;
    long product = 0;
    if (!ReadNumber(fields[0], name) || name > 32767) fail("the name is not a string id");
    if (!ReadNumber(fields[1], listed) || listed > 2147483647L) fail("the threshold is not a number");
    if (!ReadNumber(fields[3], product) || product > 32767) fail("the product is not an item number");
    FusionRecipe recipe;
    recipe.NameId = static_cast<int>(name);
    recipe.ListedFrom = listed;
    recipe.Product = static_cast<int>(product);
    for (std::string_view material : Split(fields[2], ' ')) {
      if (material.empty()) continue;
      long item = 0;
      if (!ReadNumber(material, item) || item > 32767) fail("a material is not an item number");
      recipe.Materials.push_back(static_cast<int>(item));
    }
    if (recipe.Materials.empty()) fail("the recipe has no materials");
    recipes.push_back(std::move(recipe));
  }
  return recipes;
}

const std::vector<FusionRecipe>& BuiltInFusionRecipes() {
  // Built on the first call. A malformed embedded table makes that call throw, and the next call
  // tries again.
  static const std::vector<FusionRecipe> recipes = ParseFusionRecipes(
      std::string_view(reinterpret_cast<const char*>(kFusionRecipesSource), kFusionRecipesSourceSize));
  return recipes;
}

}  // namespace quorvath
