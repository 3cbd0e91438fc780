// What every guarded action pays before it runs: a save point (the player
// tables and the state of play), kept so that an action that fails half-way
// can be undone. The copy is
// measured beside the one thing every action ends with, the save's encoding.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/full_game.h"
#include "core/codec.h"
#include "core/save_point.h"

namespace quorvath::bench {
namespace {

void BM_GameSnapshot(benchmark::State& state) {
  const std::unique_ptr<Game> game = MakeFullGame();
  for (auto _ : state) {
    const SavePoint point(*game);
    benchmark::DoNotOptimize(&point);
  }
}
BENCHMARK(BM_GameSnapshot)->Unit(benchmark::kMicrosecond);

void BM_GameRestore(benchmark::State& state) {
  const std::unique_ptr<Game> game = MakeFullGame();
  auto target = std::make_unique<Game>(*game);
  const SavePoint point(*game);
  for (auto _ : state) {
    point.Restore(*target);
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
