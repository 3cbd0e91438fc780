#include "core/dice.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace quorvath {

Long Dice::Roll(int n, int s, int b) {
  if (n < 1) return b;
  if (!script_.empty()) {
    const Long r = script_.front();
    script_.pop_front();
    return r;
  }
  // A game rolls from the seed it was started with; a roll before any seed
  // would be a run nobody can repeat.
  if (!seeded_) throw std::logic_error("Dice: a roll before the dice were seeded");
  std::uniform_int_distribution<int> die(1, std::max(s, 1));
  std::int64_t sum = b;
  for (int i = 0; i < n; ++i) sum += die(engine_);
  return static_cast<Long>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<Long>::min(), std::numeric_limits<Long>::max()));
}

}  // namespace quorvath
