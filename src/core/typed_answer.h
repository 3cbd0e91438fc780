#pragma once

#include <string>
#include <string_view>

namespace quorvath {

// What the player types as an answer (a trap's name, a riddle's word) is
// compared in one form, so that the way it was typed does not matter: letters
// are upper case, half-width characters become full-width ("ｸﾗﾔﾐ" ->
// "クラヤミ") and hiragana become katakana ("くらやみ" -> "クラヤミ"). Two
// answers are the same when their folded forms are equal.
std::string FoldAnswer(std::string_view typed);
bool SameAnswer(std::string_view typed, std::string_view expected);

}  // namespace quorvath
