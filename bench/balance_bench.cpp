// Whole fights as the balance run plays them: the shipped bestiary against
// the standard party, from the encounter to the last blow, nothing shown.
// One iteration is one fight.
#include <benchmark/benchmark.h>

#include <memory>

#include "qeldata/balance.h"
#include "qeldata/content.h"

namespace quorvath::qeldata {
namespace {

constexpr int kFightsPerSeries = 100;

void BM_BalanceFights(benchmark::State& state) {
  std::vector<Problem> problems;
  const Content content = LoadSources(QUORVATH_SOURCE_DIR "/data", problems);
  if (!problems.empty()) {
    state.SkipWithError("the content does not load");
    return;
  }
  auto tables = std::make_unique<Game>();
  static_cast<PlayerTables&>(*tables) = *content.Player;
  static_cast<MasterTables&>(*tables) = *content.Master;
  const int floor = static_cast<int>(state.range(0));
  std::uint64_t seed = 1;
  std::int64_t fights = 0;
  for (auto _ : state) {
    const BalanceResult r = PlayFights(*tables, floor, 0, floor, kFightsPerSeries, seed++);
    benchmark::DoNotOptimize(r.Won);
    fights += r.Battles;
  }
  state.SetItemsProcessed(fights);
  state.counters["battles/s"] = benchmark::Counter(static_cast<double>(fights), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalanceFights)->Arg(1)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvath::qeldata
