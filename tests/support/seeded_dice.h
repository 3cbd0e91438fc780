#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/game.h"

namespace quorvath::testing {

// Seeds a test's dice and names the seed in every failure of the test, so a
// failing run can be repeated exactly. Keep it beside the game it seeds.
class SeededDice {
 public:
  SeededDice(Game& game, std::uint64_t seed)
      : trace_(__FILE__, __LINE__, "dice seed " + std::to_string(seed)) {
    game.dice.Seed(seed);
  }

 private:
  ::testing::ScopedTrace trace_;
};

}  // namespace quorvath::testing
