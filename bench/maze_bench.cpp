// The maze's rules against the 16 ms of one frame: computing the view's draw
// operations, and one whole step of PartyMove.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "core/game.h"
#include "core/silent_ui.h"
#include "core/ui.h"
#include "maze/event_script.h"
#include "maze/maze.h"
#include "maze/view.h"

namespace quorvath {
namespace {

// A player who says no and sees nothing: the step's own cost is measured.
class NullUi : public SilentUi {
 public:
  std::string Message(std::string_view, std::string_view, MessageMode, std::string_view) override {
    return "0";
  }
};

// Floor 8 walled and doored at random (a fixed seed), one dark square in
// five, and a party of six walking it: three regenerating, one poisoned
// with hit points to spare. The shipped floor's events stay out of it: they
// would lead the party off its lap.
std::unique_ptr<Game> BusyFloor() {
  auto game = std::make_unique<Game>();
  game->dice.Seed(20240601);
  std::mt19937 rng(20240601);
  for (int x = 0; x < kFloorSide; ++x) {
    for (int y = 0; y < kFloorSide; ++y) {
      game->WallsAt(8, x, y) = static_cast<Integer>(rng() % 16);
      game->DoorsAt(8, x, y) = static_cast<Integer>(rng() % 4 == 0 ? rng() % 16 : 0);
      game->CellFlagsAt(8, x, y) = static_cast<Integer>(rng() % 5 == 0 ? kCellDark : 0);
    }
  }
  for (int row = 1; row < kEncounterRows; row += 3) {
    game->Encounter(row, 1) = static_cast<Integer>(row);
    game->Encounter(row, 2) = 8;
  }
  static const EventBook kNoEvents;
  game->Events = &kNoEvents;
  game->Floor = 8;
  game->CurrentPartyNo = 1;
  LoadFloor(*game);
  for (int k = 1; k <= 6; ++k) {
    Character& c = game->Roster[static_cast<std::size_t>(k)];
    c.Id = k;
    c.Name = "メンバー";
    c.PartyNo = 1;
    c.MazeFloor = 8;
    c.MaxHP = 2000000000;
    c.HP = k == 6 ? 1000000000 : 1000;
    c.Regen = static_cast<Integer>(k <= 3 ? 1 : 0);
    c.Status = k == 6 ? kStatusPoisoned : 0;
    game->Party[static_cast<std::size_t>(k)] = static_cast<Integer>(k);
  }
  game->PartyCount = 6;
  return game;
}

// Every square and facing of a light floor (no dark squares, so every view
// is drawn in full), one view per iteration.
void BM_MazeViewOps(benchmark::State& state) {
  auto game = BusyFloor();
  for (int x = 0; x < kFloorSide; ++x) {
    for (int y = 0; y < kFloorSide; ++y) game->CellFlagsAt(8, x, y) = 0;
  }
  int square = 0;
  std::size_t ops = 0;
  for (auto _ : state) {
    game->PosX = static_cast<Integer>(square % kFloorSide);
    game->PosY = static_cast<Integer>((square / kFloorSide) % kFloorSide);
    game->Facing = static_cast<Integer>((square / 400) % 4);
    const auto view = MazeViewOps(*game);
    ops += view.size();
    benchmark::DoNotOptimize(view.data());
    square = (square + 1) % 1600;
  }
  state.counters["ops/view"] =
      benchmark::Counter(static_cast<double>(ops) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MazeViewOps);

// One whole step: the move, poison and regeneration, the view redrawn (the
// draw operations computed, as the window does on the redraw notice), the
// party-down check, the square and the encounter roll. The party walks a
// lap of the floor, turning where a step would leave the row.
void BM_PartyMoveStep(benchmark::State& state) {
  auto game = BusyFloor();
  class ViewUi : public NullUi {
   public:
    explicit ViewUi(const Game& g) : game_(g) {}
    void RedrawMaze() override { benchmark::DoNotOptimize(MazeViewOps(game_).data()); }

   private:
    const Game& game_;
  } ui(*game);
  int steps = 0;
  for (auto _ : state) {
    PartyMove(*game, ui, ++steps % 20 == 0 ? kMoveRight : kMoveStep);
  }
  benchmark::DoNotOptimize(game->PosX);
}
BENCHMARK(BM_PartyMoveStep);

}  // namespace
}  // namespace quorvath
