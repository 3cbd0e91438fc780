#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "core/records.h"

namespace quorvath {

// Every die of the game. One engine, seeded once when the game starts; a run
// started with the same seed rolls the same dice. Rolling dice that were never
// seeded is a fault (std::logic_error): every run, and every test, says its
// seed. Tests queue the exact results they need.
class Dice {
 public:
  Dice() = default;
  explicit Dice(std::uint64_t seed) : engine_(seed), seeded_(true) {}

  void Seed(std::uint64_t seed) {
    engine_.seed(seed);
    seeded_ = true;
  }

  // n dice of s sides plus b. n below 1 rolls nothing and gives b; a die of
  // fewer than one side counts as one side. A queued result, when there is
  // one, stands for the whole roll.
  Long Roll(int n, int s, int b);

  // Queues whole results of the next Roll calls (those that roll at least one
  // die), first in first out.
  void Script(std::initializer_list<Long> results) { script_.insert(script_.end(), results); }
  std::size_t ScriptLeft() const { return script_.size(); }

 private:
  std::mt19937_64 engine_;
  bool seeded_ = false;
  std::deque<Long> script_;
};

}  // namespace quorvath
