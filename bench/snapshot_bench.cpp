// What every guarded action pays before it runs: a copy of the whole game,
// kept so that an action that fails half-way can be undone. The copy is
// measured beside the one thing every action ends with, the save's encoding.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/full_game.h"
#include "core/codec.h"

namespace quorvath::bench {
namespace {

void BM_GameSnapshot(benchmark::State& state) {
  const std::unique_ptr<Game> game = MakeFullGame();
  for (auto _ : state) {
    auto copy = std::make_unique<Game>(*game);
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_GameSnapshot)->Unit(benchmark::kMicrosecond);

void BM_GameRestore(benchmark::State& state) {
  const std::unique_ptr<Game> game = MakeFullGame();
  auto target = std::make_unique<Game>(*game);
  for (auto _ : state) {
    *target = *game;
    benchmark::DoNotOptimize(target.get());
  }
}
BENCHMARK(BM_GameRestore)->Unit(benchmark::kMicrosecond);

void BM_EncodePlayerTablesForComparison(benchmark::State& state) {
  const std::unique_ptr<Game> game = MakeFullGame();
  for (auto _ : state) benchmark::DoNotOptimize(EncodePlayerTables(*game));
}
BENCHMARK(BM_EncodePlayerTablesForComparison)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvath::bench
