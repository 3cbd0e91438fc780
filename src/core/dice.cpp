#include "core/dice.h"

#include <algorithm>
#include <limits>

namespace quorvath {

Long Dice::Roll(int n, int s, int b) {
  if (n < 1) return b;
  if (!script_.empty()) {
    const Long r = script_.front();
    script_.pop_front();
    return r;
  }
  std::uniform_int_distribution<int> die(1, std::max(s, 1));
  std::int64_t sum = b;
  for (int i = 0; i < n; ++i) sum += die(engine_);
  return static_cast<Long>(std::clamp<std::int64_t>(sum, std::numeric_limits<Long>::min(),
                                                    std::numeric_limits<Long>::max()));
}

}  // namespace quorvath
